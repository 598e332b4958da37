// The chart checks: for each kind of trouble a small chart that has it, with
// the symbol named and the text said; charts without trouble say nothing;
// checking changes nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "check/ChartCheck.h"
#include "check/CheckTexts.h"
#include "codegen/TNKProgramManager.h"
#include "support/ChartSketch.h"

namespace vok::check {
namespace {

using isa::MotorOperation;
using testing::ChartSketch;

// What a test compares: the kind, the symbol as a list names it and the text.
struct Said {
    FindingKind kind;
    std::string symbol;
    std::string text;
    // Defaulted equality compares kind, symbol and text member by member, which ElementsAreArray
    // needs to match a whole list of findings against the expected one.
    friend bool operator==(const Said&, const Said&) = default;
    // Printing through FindingKindName lets gtest show a mismatching finding as kind | symbol |
    // text rather than as raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const Said& s) {
        return os << FindingKindName(s.kind) << " | " << s.symbol << " | " << s.text;
    }
};

// SaidOf keeps CheckChart's order, so every expected list below also fixes the order in which
// findings are reported; level, address and connector are dropped here and checked in the later
// tests.
std::vector<Said> SaidOf(const std::vector<Finding>& findings) {
    std::vector<Said> said;
    for (const Finding& f : findings)
        said.push_back({f.kind, SymbolTitle(f), f.text});
    return said;
}

// The name goes into SCOPED_TRACE, and draw builds the chart on a fresh sketch; expected is the
// whole list of findings, and an empty list means the chart must pass with no finding at all.
struct Case {
    const char* name;
    std::function<void(ChartSketch&)> draw;
    std::vector<Said> expected;
};

// A function-local static builds the lambdas and strings once, on first use, and the reference
// returned stays valid for the whole test run.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"a straight run", [](ChartSketch& c) {
             c.Chain({c.Start(), c.Move(isa::MOTOR_FWD, 150), c.End()});
         }, {}},
        {"a loop with its loop end", [](ChartSketch& c) {
             // Start and End are drawn first. The expected titles show the start at address 0, the
             // end at 1 and later symbols from 2 onward, in the order they are drawn.
             const ObjectId start = c.Start(), end = c.End();
             const ObjectId loop = c.LoopBegin(3), move = c.Move(isa::MOTOR_RTURN, 50), back = c.LoopEnd();
             c.Chain({start, loop, move, back, end});
         }, {}},
        {"waiting for a touch", [](ChartSketch& c) {
             const ObjectId start = c.Start(), end = c.End();
             const ObjectId touch = c.Sensor("op_sensor1"), wait = c.Move(isa::MOTOR_STOP, 10);
             c.Chain({start, touch, end});
             // The branch line leads to a stop of 0.10 s and back to the sensor, a loop that
             // waits. The way round passes a sensor and a motor operation, so no idle cycle is
             // expected.
             c.Line(touch, wait, CONNECTOR_BRANCH);
             c.Line(wait, touch);
         }, {}},
        {"driving round for ever", [](ChartSketch& c) {
             const ObjectId start = c.Start();
             const ObjectId loop = c.LoopBegin(4), move = c.Move(isa::MOTOR_FWD, 100), back = c.LoopEnd();
             // The loop end leads back to the loop begin and no end symbol exists. Even so, no
             // finding is expected, not even a missing way to the end.
             c.Chain({start, loop, move, back, loop});
         }, {}},
        {"an empty chart", [](ChartSketch&) {},
         {{FindingKind::NoStart, "", texts::kNoStart}}},
        {"no start", [](ChartSketch& c) {
             // With a move and an end but no start, only NoStart is said; neither symbol is
             // reported as unreachable.
             c.Chain({c.Move(isa::MOTOR_FWD, 100), c.End()});
         }, {{FindingKind::NoStart, "", texts::kNoStart}}},
        {"a start with no line", [](ChartSketch& c) {
             // Both symbols stand unlinked. The start's open exit, its lack of a way to the end
             // and the unreachable end are expected in that order.
             c.Start();
             c.End();
         }, {{FindingKind::OpenExit, "[0] 開始", texts::kOpenNext},
             {FindingKind::NoWayToEnd, "[0] 開始", texts::kNoWayToEnd},
             {FindingKind::Unreachable, "[1] 終了", texts::kUnreachable}}},
        {"an operation with no line below", [](ChartSketch& c) {
             // With the case above, these expectations put findings in address order: NoWayToEnd
             // at [0] comes before the OpenExit at [2], while at a single address OpenExit comes
             // first.
             c.Chain({c.Start(), c.Move(isa::MOTOR_BACK, 200)});
         }, {{FindingKind::NoWayToEnd, "[0] 開始", texts::kNoWayToEnd},
             {FindingKind::OpenExit, "[2] 後進 2.00 秒", texts::kOpenNext}}},
        {"a sensor without its いいえ line", [](ChartSketch& c) {
             // Chain links only the sensor's plain exit, its はい line, so its いいえ exit, the branch
             // connector, is left open.
             const ObjectId start = c.Start(), end = c.End(), light = c.Sensor("op_sensor6");
             c.Chain({start, light, end});
         }, {{FindingKind::OpenExit, "[2] 光", texts::kOpenNo}}},
        {"a sensor without its はい line", [](ChartSketch& c) {
             const ObjectId start = c.Start(), end = c.End(), touch = c.Sensor("op_sensor2");
             // Only a branch line leaves the sensor, so the exit left open is its はい line.
             c.Line(start, touch);
             c.Line(touch, end, CONNECTOR_BRANCH);
         }, {{FindingKind::OpenExit, "[2] ﾀｯﾁ左", texts::kOpenYes}}},
        {"a symbol nothing leads to", [](ChartSketch& c) {
             c.Chain({c.Start(), c.End()});
             // The twist is drawn after the chain and never linked, so it takes address 2 and is
             // reported only as unreachable.
             c.Move(isa::MOTOR_LTWIST, 150);
         }, {{FindingKind::Unreachable, "[2] 左ﾂｲｽﾄ 1.50 秒", texts::kUnreachable}}},
        {"a loop end with no loop open", [](ChartSketch& c) {
             c.Chain({c.Start(), c.LoopEnd(), c.End()});
         }, {{FindingKind::LoopEndOutsideLoop, "[2] もどる", texts::kLoopEndOutsideLoop}}},
        {"a loop that never comes back", [](ChartSketch& c) {
             const ObjectId start = c.Start(), end = c.End();
             c.Chain({start, c.LoopBegin(2), c.Move(isa::MOTOR_FWD, 100), end});
         }, {{FindingKind::LoopWithoutLoopEnd, "[2] くり返し 2 回", texts::kLoopWithoutLoopEnd}}},
        {"an operation of no time", [](ChartSketch& c) {
             const ObjectId start = c.Start(), end = c.End();
             // A time of 0 is kept in the chart and shown as 0.00 秒; the level test below shows
             // this finding is a warning, not an error.
             c.Chain({start, c.Move(isa::MOTOR_FWD, 0), end});
         }, {{FindingKind::ZeroTime, "[2] 前進 0.00 秒", texts::kZeroTime}}},
        {"a way round with nothing in it", [](ChartSketch& c) {
             const ObjectId start = c.Start(), move = c.Move(isa::MOTOR_FWD, 100);
             const ObjectId loop = c.LoopBegin(3), back = c.LoopEnd();
             // Addresses run start 0, move 2, loop begin 3 and loop end 4. The way round from 3 to
             // 4 and back holds no motion or sensor, so the idle cycle is named at the loop begin.
             c.Chain({start, move, loop, back, loop});
         }, {{FindingKind::IdleCycle, "[3] くり返し 3 回", texts::kIdleCycle}}},
        {"port 3 as a line and as an infrared sensor", [](ChartSketch& c) {
             const ObjectId start = c.Start(), end = c.End();
             // The expected finding names the later of the two sensors, at address 3, and carries
             // its own text with the port in it instead of a constant from texts.
             const ObjectId line = c.Sensor("op_sensor32"), infrared = c.Sensor("op_sensor31");
             c.Chain({start, line, infrared, end});
             c.Line(line, end, CONNECTOR_BRANCH);
             c.Line(infrared, end, CONNECTOR_BRANCH);
         }, {{FindingKind::PortConflict, "[3] 赤外線右",
              "ポート3をラインセンサーと赤外線センサーの両方に使っています。1つのポートには1つのセンサーしかつけられません。"}}},
        {"ports 3 and 4 each with one sensor", [](ChartSketch& c) {
             const ObjectId start = c.Start(), end = c.End();
             // This is the same shape with op_sensor41 in place of op_sensor31. The empty expected
             // list shows that the shared port alone caused the finding in the case above.
             const ObjectId line = c.Sensor("op_sensor32"), infrared = c.Sensor("op_sensor41");
             c.Chain({start, line, infrared, end});
             c.Line(line, end, CONNECTOR_BRANCH);
             c.Line(infrared, end, CONNECTOR_BRANCH);
         }, {}},
        {"an instruction the robot does not know", [](ChartSketch& c) {
             // A speed of 5 cannot be chosen, but a file can hold it.
             const ObjectId start = c.Start(), end = c.End();
             // The unknown word at address 2 is not followed, so the check also reports no way to
             // the end and an unreachable end.
             c.Chain({start, c.Move(isa::MOTOR_FWD, 100, 5), end});
         }, {{FindingKind::NoWayToEnd, "[0] 開始", texts::kNoWayToEnd},
             {FindingKind::Unreachable, "[1] 終了", texts::kUnreachable},
             {FindingKind::UnknownInstruction, "[2] 前進 1.00 秒", texts::kUnknownInstruction}}},
    };
    return cases;
}

// Each case draws on a fresh sketch, and SCOPED_TRACE labels any failure with the case name, so
// one bad case does not hide the others.
TEST(ChartCheck, NamesTheSymbolAndSaysWhatTheRobotDoes) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        ChartSketch sketch;
        c.draw(sketch);
        EXPECT_THAT(SaidOf(CheckChart(sketch.chart)), ::testing::ElementsAreArray(c.expected));
    }
}

TEST(ChartCheck, LevelsAndWhatAWindowNeeds) {
    ChartSketch c;
    // There is no start or end, yet the move still gets address 2. The sensor linked after it adds
    // no finding here.
    const ObjectId move = c.Move(isa::MOTOR_FWD, 0);
    const ObjectId touch = c.Sensor("op_sensor1");
    c.Line(move, touch);
    const std::vector<Finding> findings = CheckChart(c.chart);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].kind, FindingKind::NoStart);
    EXPECT_EQ(findings[0].level, Level::Error);
    // A finding tied to no symbol holds 0 in symbol. The zero-time warning holds the move's id,
    // its address and a label without the bracketed address.
    EXPECT_EQ(findings[0].symbol, 0);
    EXPECT_EQ(findings[1].kind, FindingKind::ZeroTime);
    EXPECT_EQ(findings[1].level, Level::Warning);
    EXPECT_EQ(findings[1].symbol, move);
    EXPECT_EQ(findings[1].address, 2);
    EXPECT_EQ(findings[1].label, "前進 0.00 秒");
    // CountFindings tallies by level, here one error for the missing start and one warning for the
    // zero time.
    const FindingCount count = CountFindings(findings);
    EXPECT_EQ(count.errors, 1);
    EXPECT_EQ(count.warnings, 1);

    // An open exit says which connector it is.
    ChartSketch open;
    const ObjectId start = open.Start(), end = open.End(), light = open.Sensor("op_sensor6");
    open.Chain({start, light, end});
    const std::vector<Finding> exits = CheckChart(open.chart);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].symbol, light);
    // connector tells a window which of the sensor's two exits is open; here it is the branch, the
    // missing いいえ line.
    EXPECT_EQ(exits[0].connector, CONNECTOR_BRANCH);
}

TEST(ChartCheck, ADeletedSymbolIsNotChecked) {
    ChartSketch c;
    const ObjectId start = c.Start(), end = c.End(), stray = c.Move(isa::MOTOR_FWD, 0);
    c.Chain({start, end});
    ASSERT_EQ(CheckChart(c.chart).size(), 2u); // unreachable and no time
    // The stray move is selected and the selection deleted. Afterwards the check must find
    // nothing, so a deleted symbol must leave no trace in what CheckChart walks.
    c.chart.Select(stray, true, 0, 0);
    c.chart.DeleteSelection();
    EXPECT_THAT(CheckChart(c.chart), ::testing::IsEmpty());
}

TEST(ChartCheck, AProgramThatCannotHoldEverySymbolIsAnError) {
    // A file may hold more symbols than the palette lets a pupil place; the
    // robot takes addresses up to 126.
    ChartSketch c;
    ObjectId previous = c.Start();
    // Addresses 0 and 1 are kept for start and end, so the 126 moves take addresses 2 to 127. The
    // last lands one past what the robot takes, and LostSymbols comes first, naming it.
    for (int i = 0; i < 126; ++i) {
        const ObjectId move = c.Move(isa::MOTOR_FWD, 10);
        c.Line(previous, move);
        previous = move;
    }
    const std::vector<Finding> findings = CheckChart(c.chart);
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings[0].kind, FindingKind::LostSymbols);
    EXPECT_EQ(findings[0].level, Level::Error);
    EXPECT_EQ(SymbolTitle(findings[0]), "[127] 前進 0.10 秒");
}

TEST(ChartCheck, ChangesNothing) {
    ChartSketch c;
    const ObjectId start = c.Start(), loop = c.LoopBegin(2), move = c.Move(isa::MOTOR_FWD, 0);
    c.Chain({start, loop, move});
    // Selecting the move first gives a non-empty selection that the check must leave as it is.
    c.chart.Select(move, true, 0, 0);
    // Revision, selection, object count and program image are taken before checking. Each is
    // compared after two checks, which must also return equal findings.
    const std::uint64_t revision = c.chart.Revision();
    const std::vector<ObjectId> selection = c.chart.Selection();
    const std::size_t objects = c.chart.ObjectCount();
    const ProgramImage image = BuildProgramImage(c.chart);

    const std::vector<Finding> first = CheckChart(c.chart);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(CheckChart(c.chart), first);
    EXPECT_EQ(c.chart.Revision(), revision);
    EXPECT_EQ(c.chart.Selection(), selection);
    EXPECT_EQ(c.chart.ObjectCount(), objects);
    EXPECT_EQ(BuildProgramImage(c.chart), image);
}

} // namespace
} // namespace vok::check
