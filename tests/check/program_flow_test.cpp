// Following a program image as the robot runs it, on images written byte by
// byte: where loops lead when one loop body is entered from several places,
// and which ways round can go on for ever.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>

#include "check/ProgramFlow.h"

namespace vok::check {
namespace {

constexpr std::uint8_t X = isa::NO_LINK;

// A program written by address, as the robot's links name them.
class Program {
public:
    Program() {
        image_.fill(0xFF);
        for (int i = 0; i < 4; ++i)
            image_[static_cast<std::size_t>(i)] = 0;
    }
    Program& At(int address, std::initializer_list<std::uint8_t> bytes) {
        std::size_t at = static_cast<std::size_t>(isa::SlotOfAddress(address)) * isa::INSTRUCTION_SIZE;
        for (std::uint8_t b : bytes)
            image_[at++] = b;
        return *this;
    }
    Program& Start(std::uint8_t next) { return At(0, {isa::OPCODE_START, 0, next, next}); }
    Program& End() { return At(1, {isa::OPCODE_END, 0, 1, 1}); }
    Program& Move(int address, std::uint8_t next) { return At(address, {0x41, next, 0x00, 0x64}); }
    Program& Sensor(int address, std::uint8_t yes, std::uint8_t no) { return At(address, {0x81, 0, yes, no}); }
    Program& LoopBegin(int address, std::uint8_t body, int count = 2) {
        return At(address, {isa::OPCODE_LOOP_BEGIN, body, 0, static_cast<std::uint8_t>(count)});
    }
    Program& LoopEnd(int address, std::uint8_t next) { return At(address, {isa::OPCODE_LOOP_END, next, 0, 0}); }

    ProgramFlow Follow() const { return FollowProgram(image_); }

private:
    ProgramImage image_;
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
                                 .At(5, {0x11, 6, 0, 0})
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
