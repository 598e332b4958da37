// Following a program image as the robot runs it, on images written byte by
// byte: where loops lead when one loop body is entered from several places,
// and which ways round can go on for ever.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>

#include "check/ProgramFlow.h"
#include "support/ProgramImageBuilder.h"

namespace vok::check {
namespace {

constexpr std::uint8_t X = isa::NO_LINK;

// A program written by address, as the robot's links name them, in the
// few words these cases need.
class Program {
public:
    Program& Start(std::uint8_t next) {
        image_.Start(next);
        return *this;
    }
    Program& End() {
        image_.End();
        return *this;
    }
    Program& Move(int address, std::uint8_t next) {
        image_.Motor(address, isa::SPEED_DEFAULT, isa::MOTOR_FWD, 100, next);
        return *this;
    }
    Program& Sensor(int address, std::uint8_t yes, std::uint8_t no) {
        image_.Sensor(address, 1, yes, no);
        return *this;
    }
    Program& LoopBegin(int address, std::uint8_t body, std::uint8_t count = 2) {
        image_.LoopBegin(address, body, count);
        return *this;
    }
    Program& LoopEnd(int address, std::uint8_t next) {
        image_.LoopEnd(address, next);
        return *this;
    }
    Program& Word(int address, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
        image_.Put(address, b0, b1, b2, b3);
        return *this;
    }

    ProgramFlow Follow() const { return FollowProgram(image_.Image()); }

private:
    testing::ProgramImageBuilder image_;
};

SlotSet SlotsOfAddresses(std::initializer_list<int> addresses) {
    SlotSet set;
    for (int a : addresses)
        set.set(static_cast<std::size_t>(isa::SlotOfAddress(a)));
    return set;
}

TEST(ProgramFlow, ALoopClosedLeadsOnWhereverItWasOpened) {
    // The loop at 3 is opened inside the loop at 2 and, later, with no loop
    // open. Closed by the loop end at 5 it leads on to the sensor at 6 in
    // both places; from the top level the sensor's "no" then comes to the
    // loop end at 7 with no loop open.
    const ProgramFlow flow = Program()
                                 .Start(2)
                                 .End()
                                 .LoopBegin(2, 3)
                                 .LoopBegin(3, 4)
                                 .Move(4, 5)
                                 .LoopEnd(5, 6)
                                 .Sensor(6, 3, 7)
                                 .LoopEnd(7, 8)
                                 .Sensor(8, 3, 1)
                                 .Follow();
    EXPECT_EQ(flow.reached, SlotsOfAddresses({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(flow.endReached);
    EXPECT_EQ(flow.loopEndsOutsideLoops, SlotsOfAddresses({7}));
    EXPECT_TRUE(flow.loopsWithoutLoopEnd.none());
    EXPECT_THAT(flow.openExits, ::testing::IsEmpty());
    EXPECT_TRUE(flow.endless); // the sensors can send it round again and again
}

TEST(ProgramFlow, ALoopWhoseBodyOpensItAgainNeverCloses) {
    // Each pass opens one more loop until the robot has too many: no way
    // round that goes on for ever, and no end.
    const ProgramFlow flow = Program().Start(2).End().LoopBegin(2, 3).Move(3, 2).Follow();
    EXPECT_EQ(flow.loopsWithoutLoopEnd, SlotsOfAddresses({2}));
    EXPECT_FALSE(flow.endless);
    EXPECT_FALSE(flow.endReached);
    EXPECT_EQ(flow.reached, SlotsOfAddresses({0, 2, 3}));
}

TEST(ProgramFlow, WaysRoundWithoutMotionOrSensor) {
    struct Case {
        const char* name;
        Program program;
        std::vector<std::vector<int>> idle; // by slot
        bool endless;
    } cases[] = {
        // Going back to a loop's start happens only as often as its count says.
        {"a loop end that only goes back", Program().Start(2).End().LoopBegin(2, 3).LoopEnd(3, 1), {}, false},
        {"a loop closed and opened again", Program().Start(4).End().Move(4, 2).LoopBegin(2, 3).LoopEnd(3, 2),
         {{isa::SlotOfAddress(2)}}, true},
        {"a loop closed through an inner loop", Program().Start(2).End().LoopBegin(2, 3).LoopBegin(3, 4).LoopEnd(4, 5).LoopEnd(5, 2),
         {{isa::SlotOfAddress(2)}}, true},
        {"loop ends with no loop open, round and round", Program().Start(2).End().LoopEnd(2, 3).LoopEnd(3, 2),
         {{isa::SlotOfAddress(2), isa::SlotOfAddress(3)}}, true},
        {"a motor operation in the way round", Program().Start(2).End().LoopBegin(2, 3).Move(3, 4).LoopEnd(4, 2),
         {}, true},
        {"a sensor waiting", Program().Start(2).End().Sensor(2, 1, 2), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramFlow flow = c.program.Follow();
        EXPECT_EQ(flow.idleCycles, c.idle);
        EXPECT_EQ(flow.endless, c.endless);
    }
}

TEST(ProgramFlow, ExitsThatLeadNowhere) {
    // A link to an empty slot, a link past the image and no link at all
    // stop the robot; nothing past an unknown instruction is come to.
    const ProgramFlow flow = Program()
                                 .Start(2)
                                 .End()
                                 .Sensor(2, 3, 4)
                                 .Move(3, 9)
                                 .Sensor(4, 200, 7)
                                 .Sensor(7, 5, X)
                                 .Word(5, 0x11, 6, 0, 0)
                                 .Move(6, 1)
                                 .Follow();
    EXPECT_THAT(flow.openExits, ::testing::ElementsAre(OpenExit{isa::SlotOfAddress(3), FlowExit::Next},
                                                       OpenExit{isa::SlotOfAddress(4), FlowExit::Yes},
                                                       OpenExit{isa::SlotOfAddress(7), FlowExit::No}));
    EXPECT_EQ(flow.unknownReached, SlotsOfAddresses({5}));
    EXPECT_FALSE(flow.endReached);
    EXPECT_EQ(flow.reached, SlotsOfAddresses({0, 2, 3, 4, 5, 7}));

    const ProgramFlow empty = Program().Follow();
    EXPECT_FALSE(empty.hasStart);
    EXPECT_TRUE(empty.reached.none());
}

} // namespace
} // namespace vok::check
