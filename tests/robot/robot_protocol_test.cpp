/*
 * Checks the robot protocol's pure helpers byte by byte: the trim position table, the layouts of
 * data, settings and end-of-transfer messages, the information report, the page item mappings and
 * the supply voltage judgement. Each message is compared against literal byte tables across all 64
 * bytes, so a change to any layout fails here first. The trim test writes a position through the
 * settings block and reads it back through the information report, so writer and reader must
 * agree. The voltage rows are a parameterised suite placed on either side of each threshold. The
 * last test shows the judgement only takes effect while connected.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "robot/RobotProtocol.h"

namespace vok {
namespace {

TEST(TrimTable, EveryPositionSurvivesTheRoundTripThroughTheRobotsInformation) {
    // Indexed by position + 6: position -6 is entry 0 {6, 0xF9}, 0 is entry 6 {0, 0} and 6 is
    // entry 12 {0xF9, 6}. Going from 0 toward -6 first raises the first byte 2, 4, 6, then lowers
    // the second byte 0xFD, 0xFB, 0xF9. Positive positions mirror this with the two bytes swapped.
    const std::pair<std::uint8_t, std::uint8_t> expected[13] = {
        {6, 0xF9}, {6, 0xFB}, {6, 0xFD}, {6, 0},    {4, 0},    {2, 0},   {0, 0},
        {0, 2},    {0, 4},    {0, 6},    {0xFD, 6}, {0xFB, 6}, {0xF9, 6}};
    for (int p = TRIM_MIN; p <= TRIM_MAX; ++p) {
        SCOPED_TRACE(p);
        auto bytes = TrimBytesFromPosition(p);
        EXPECT_EQ(bytes, expected[p + 6]);
        // Written in the settings block, read back at positions 33 and 34.
        RobotMessage block = MakeUserSettingsBlock(p, 1, 0);
        RobotReport info{};
        // Bytes 8 and 10 of the settings block hold trim1 and trim2, and 9 and 11 hold their
        // complements. Copying them into the report checks that the writer and the reader agree.
        info[INFO_TRIM1] = block[8];
        info[INFO_TRIM2] = block[10];
        const RobotInformation read = ReadRobotInformation(info);
        EXPECT_EQ(PositionFromTrimBytes(read.trim1, read.trim2), p);
    }
}

// Neither direction fails: out-of-range input is mapped to the middle instead of an error.
TEST(TrimTable, OutsideTheScaleAndUnknownPairsFallBackToTheMiddle) {
    const std::pair<std::uint8_t, std::uint8_t> middle{0, 0};
    // Positions one step past the -6..6 scale give the middle pair, not the nearest end.
    EXPECT_EQ(TrimBytesFromPosition(-7), middle);
    EXPECT_EQ(TrimBytesFromPosition(7), middle);
    // Pairs that are not in the table read back as position 0, as do both end bytes doubled and
    // (1, 0), which lies between table steps.
    EXPECT_EQ(PositionFromTrimBytes(6, 6), 0);
    EXPECT_EQ(PositionFromTrimBytes(0xF9, 0xF9), 0);
    EXPECT_EQ(PositionFromTrimBytes(1, 0), 0);
}

TEST(Messages, DataBlockAndEndOfTransferLayout) {
    std::uint8_t payload[32];
    for (int i = 0; i < 32; ++i)
        payload[i] = static_cast<std::uint8_t>(i + 1);
    // 0x1E0 is 480 = 32 × 15, the address of the last block. Byte 1 takes its low byte 0xE0 and
    // byte 2 its high byte 0x01, byte 0 is 0x01, and byte 3 is the length 0x20 (32).
    RobotMessage block = MakeDataBlock(0x1E0, payload);
    EXPECT_EQ(block[0], 0x01);
    EXPECT_EQ(block[1], 0xE0);
    EXPECT_EQ(block[2], 0x01);
    EXPECT_EQ(block[3], 0x20);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(block[4 + i], i + 1);
    // After 4 header bytes and 32 payload bytes, bytes 36 to 63 are 0xFF padding.
    for (int i = 36; i < 64; ++i)
        EXPECT_EQ(block[i], 0xFF) << i;

    for (std::uint8_t area : {AREA_PROGRAM, AREA_SETTINGS}) {
        // An end of transfer is 0x08, two zero bytes, the area in byte 3, then 0xFF from byte 4
        // on, for both areas.
        RobotMessage end = MakeEndOfTransfer(area);
        EXPECT_EQ(end[0], 0x08);
        EXPECT_EQ(end[1], 0);
        EXPECT_EQ(end[2], 0);
        EXPECT_EQ(end[3], area);
        for (int i = 4; i < 64; ++i)
            EXPECT_EQ(end[i], 0xFF) << i;
    }
}

TEST(Messages, BlockIOfAProgramCarriesItsThirtyTwoBytesAtAddressThirtyTwoI) {
    ProgramImage program;
    // i × 7 cut to a byte makes neighbouring bytes differ, so a copy shifted by a few bytes would
    // not match.
    for (int i = 0; i < 512; ++i)
        program[i] = static_cast<std::uint8_t>(i * 7);
    // Block b starts at address 32 × b. For b = 9, 288 = 0x120 gives byte 1 = 0x20 and byte 2 = 1.
    // Blocks 0 to 7 stay below 256, so their high byte is 0. Sixteen blocks cover the 512 bytes.
    for (int b = 0; b < 16; ++b) {
        RobotMessage m = MakeBlock(program, b);
        EXPECT_EQ(m[1], (32 * b) & 0xFF);
        EXPECT_EQ(m[2], b < 8 ? 0 : 1);
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ(m[4 + i], program[32 * b + i]) << b << ":" << i;
    }
}

TEST(Messages, UserSettingsBlockPairsEachValueWithItsComplement) {
    RobotMessage m = MakeUserSettingsBlock(-6, 2, 1);
    // The header matches a data block at address 0 with length 0x20. Then come value/complement
    // pairs: 0/0xFF twice, the trim pair for -6 (6/0xF9 and 0xF9/0x06), then 2/0xFD and 1/0xFE
    // from the last two arguments.
    const std::uint8_t expected[16] = {0x01, 0x00, 0x00, 0x20, 0x00, 0xFF, 0x00, 0xFF,
                                       6,    0xF9, 0xF9, 0x06, 2,    0xFD, 1,    0xFE};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], expected[i]) << i;
    for (int i = 16; i < 64; ++i)
        EXPECT_EQ(m[i], 0xFF) << i;
}

TEST(Messages, RobotInformationIsReadFromItsBytes) {
    RobotReport r{};
    r[33] = 0x06;
    r[34] = 0xF9;
    r[35] = 0x02;
    r[36] = 0x8C;
    r[37] = 0x01;
    // The struct's order is not the byte order: its fourth value comes from byte 37 and its fifth
    // from byte 36.
    EXPECT_EQ(ReadRobotInformation(r), (RobotInformation{0x06, 0xF9, 0x02, 0x01, 0x8C}));
}

TEST(PageItems, BatteryAndMotorItemsMapBothWays) {
    // Item 0 is battery type 1 and item 1 is type 2. Any other item gives type 1, and any other
    // type gives item 0.
    EXPECT_EQ(BatteryTypeFromItem(0), 1);
    EXPECT_EQ(BatteryTypeFromItem(1), 2);
    EXPECT_EQ(BatteryTypeFromItem(5), 1);
    EXPECT_EQ(BatteryItemFromType(2), 1);
    EXPECT_EQ(BatteryItemFromType(1), 0);
    EXPECT_EQ(BatteryItemFromType(7), 0);
    // Motor items 0 to 2 survive the round trip. An unknown item gives type 0 and an unknown type
    // gives item 0.
    for (int m = 0; m < 3; ++m)
        EXPECT_EQ(MotorItemFromType(MotorTypeFromItem(m)), m);
    EXPECT_EQ(MotorTypeFromItem(9), 0);
    EXPECT_EQ(MotorItemFromType(3), 0);
}

// One row of the voltage table: battery type, raw reading, then the expected voltage line, red
// flag and advice line.
struct VoltageCase {
    int battery;
    int raw;
    const char* line;
    bool red;
    const char* advice;
};

// gtest finds this by argument lookup, so a failing row prints as e.g. battery1_raw124 instead of
// a raw byte dump.
void PrintTo(const VoltageCase& c, std::ostream* os) {
    *os << "battery" << c.battery << "_raw" << c.raw;
}

class SupplyVoltage : public ::testing::TestWithParam<VoltageCase> {};

TEST_P(SupplyVoltage, Judgement) {
    const VoltageCase& c = GetParam();
    VoltageJudgement j = JudgeSupplyVoltage(c.battery, c.raw);
    EXPECT_EQ(j.voltageLine, c.line);
    EXPECT_EQ(j.red, c.red);
    EXPECT_EQ(j.adviceLine, c.advice);
}

constexpr const char* kUnknown = " 電源電圧：?? v\n\n";
constexpr const char* kReplace = " 電池を交換してください\n\n";
constexpr const char* kCharge = " 充電してください\n\n";

// For battery type 1, the advice stops between 124 and 125 and red ends between 137 and 138. For
// type 2, the advice stops between 109 and 110 and red ends between 132 and 133. Readings below 70
// or from 190 up give the unknown line without red. Below 70 the advice for types 1 and 2 still
// shows. Battery types 0 and 3 give no advice at all.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, SupplyVoltage,
    ::testing::Values(
        VoltageCase{1, 124, " 電源電圧：2.4 v\n\n", true, kReplace},
        VoltageCase{1, 125, " 電源電圧：2.4 v\n\n", true, ""},
        VoltageCase{1, 137, " 電源電圧：2.6 v\n\n", true, ""},
        VoltageCase{1, 138, " 電源電圧：2.7 v\n\n", false, ""},
        VoltageCase{1, 130, " 電源電圧：2.5 v\n\n", true, ""},
        VoltageCase{1, 100, " 電源電圧：1.9 v\n\n", true, kReplace},
        VoltageCase{1, 189, " 電源電圧：3.7 v\n\n", false, ""},
        VoltageCase{2, 109, " 電源電圧：2.1 v\n\n", true, kCharge},
        VoltageCase{2, 110, " 電源電圧：2.1 v\n\n", true, ""},
        VoltageCase{2, 132, " 電源電圧：2.5 v\n\n", true, ""},
        VoltageCase{2, 133, " 電源電圧：2.6 v\n\n", false, ""},
        VoltageCase{1, 69, kUnknown, false, kReplace}, VoltageCase{2, 69, kUnknown, false, kCharge},
        VoltageCase{1, 70, " 電源電圧：1.3 v\n\n", true, kReplace},
        VoltageCase{1, 190, kUnknown, false, ""}, VoltageCase{2, 190, kUnknown, false, ""},
        VoltageCase{0, 150, kUnknown, false, ""}, VoltageCase{3, 60, kUnknown, false, ""}));

TEST(InformationArea, ShowsTheJudgementOnlyWhileConnected) {
    InformationDisplay off = ComposeInformation(false, 1, 124);
    EXPECT_EQ(off.title, "テヌカ未接続");
    // Disconnected leaves the judgement default-constructed, although the same inputs give a red
    // 2.4 v line once connected.
    EXPECT_EQ(off.voltage, VoltageJudgement{});
    InformationDisplay on = ComposeInformation(true, 1, 124);
    EXPECT_EQ(on.title, "テヌカ接続中");
    EXPECT_EQ(on.voltage.voltageLine, " 電源電圧：2.4 v\n\n");
    EXPECT_TRUE(on.voltage.red);
    // Battery type 0 with reading 0 falls in the unknown row, with no advice.
    InformationDisplay fresh = ComposeInformation(true, 0, 0);
    EXPECT_EQ(fresh.voltage.voltageLine, kUnknown);
    EXPECT_EQ(fresh.voltage.adviceLine, "");
}

} // namespace
} // namespace vok
