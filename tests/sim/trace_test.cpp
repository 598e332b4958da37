// The trace as CSV: its header, one row per tick, and numbers that do not
// depend on the locale.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <sstream>

#include "SimTestSupport.h"
#include "sim/Trace.h"
#include "support/DecimalCommaLocale.h"

namespace vok::sim {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(Trace, OneRowPerTickAfterTheHeader) {
    test::Program p;
    p.Start(2).Motor(2, isa::SPEED_FAST, isa::MOTOR_RTURN, 150, 1).End();
    const RunResult run = Simulate(p.Image(), RobotConfig{}, test::OpenField(), 10000);
    const std::vector<std::string> lines = Lines(TraceCsv(run.trace));
    ASSERT_EQ(lines.size(), 1 + 152u);
    EXPECT_EQ(lines[0], "time_s,slot,x_mm,y_mm,heading_deg,left_mm_s,right_mm_s,touch_right,touch_left,port3,port4,"
                        "ir_receiver,light");
    EXPECT_EQ(lines[1], "0.00,1,1000.00,1000.00,0.00,0.0,0.0,0,0,0,0,0,0");
    // Tick 1: the right wheel stands, the left one turns at 375 mm/s; the
    // robot pivots on its right wheel by 3.75 mm / 80 mm of a radian.
    EXPECT_EQ(lines[2], "0.01,3,1000.04,998.13,2.69,375.0,0.0,0,0,0,0,0,0");
    EXPECT_THAT(lines[123], ::testing::StartsWith("1.22,3,"));
    EXPECT_THAT(lines.back(), ::testing::StartsWith("1.51,2,"));
}

TEST(Trace, NumbersKeepTheirPointWhateverTheLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    ASSERT_FALSE(vok::testing::UseDecimalCommaLocale().empty()) << "no locale with a decimal comma";
    TickRecord t;
    t.tick = 1234;
    t.pose = {12.346, -0.001, 359.999};
    t.wheels = {-112.5, 0};
    const std::string csv = TraceCsv({t});
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(Lines(csv).at(1), "12.34,0,12.35,0.00,0.00,-112.5,0.0,0,0,0,0,0,0");
}

} // namespace
} // namespace vok::sim
