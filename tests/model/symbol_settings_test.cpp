/*
 * Checks how symbol settings convert between text or list choices and a symbol's stored code pair:
 * time text to hundredths of a second and back, loop counts, an operation's motion, speed and
 * time, and sensor rows. Every parse is expected to clamp rather than fail, so bad or out-of-range
 * text gives a bound or zero. Time text must read with a full stop whatever the process's numeric
 * locale is.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "model/SymbolSettings.h"
#include "support/DecimalCommaLocale.h"

using namespace vok;

TEST(SymbolSettings, TimeTextToHundredths) {
    struct Case {
        const char* text;
        int hundredths;
    };
    // Text is read as seconds, rounded to hundredths (1.234 gives 123, 0.005 gives 1) and clamped
    // to 0..60000, so 600 s is the cap. Leading space, a sign and hex are read, and trailing text
    // such as a comma or a unit is ignored. Unreadable text, NaN, negatives and underflow give 0.
    const Case cases[] = {
        {"1.234", 123}, {"1.5", 150},      {"0.005", 1},     {"700", 60000}, {"-5", 0},
        {"", 0},        {"abc", 0},        {" +2.5秒", 250}, {"1e-400", 0},  {"1e400", 60000},
        {"nan", 0},     {"-inf", 0},       {"inf", 60000},   {"0x10", 1600}, {"655.35", 60000},
        {"600", 60000}, {"599.99", 59999}, {"0", 0},         {".5", 50},     {"3,5", 300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseTimeText(c.text), c.hundredths) << '"' << c.text << '"';
}

TEST(SymbolSettings, TimeTextIgnoresTheDesktopsDecimalComma) {
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (vok::testing::UseDecimalCommaLocale(LC_NUMERIC).empty())
        FAIL() << "no locale with a decimal comma could be set up (scripts/install-deps.sh "
                  "installs the locale sources)";
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5) << "the desktop locale reads a comma";
    // With the comma locale in force, "1,5" still stops at the comma and reads as 1 second.
    // Formatting writes a full stop with two decimals.
    EXPECT_EQ(ParseTimeText("1.5"), 150);
    EXPECT_EQ(ParseTimeText("1,5"), 100);
    EXPECT_EQ(FormatTimeText(150), "1.50");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(SymbolSettings, OperationChoicesAndTheirBytes) {
    CodePair code{1, 0xF401FF41u}; // forward, medium, 5.00 s
    OperationChoice shown = OperationChoiceFromCode(code);
    EXPECT_EQ(shown.motionItem, 0);
    EXPECT_EQ(shown.speedItem, 1);
    EXPECT_EQ(shown.timeText, "5.00");
    // Time 1.5 becomes 150 hundredths, which the checks below find in byte 3 with byte 2 cleared.
    CodePair changed = ApplyOperationChoice(code, {4, 2, "1.5"}); // back-right turn, fast
    EXPECT_EQ(changed.InstructionByte(0), 0x6B);
    EXPECT_EQ(changed.InstructionByte(1), 0xFF) << "the link byte is left alone";
    EXPECT_EQ(changed.InstructionByte(2), 0x00);
    EXPECT_EQ(changed.InstructionByte(3), 150);
    // Choosing no motion (-1) clears byte 0.
    CodePair none = ApplyOperationChoice(code, {-1, -1, "0"});
    EXPECT_EQ(none.InstructionByte(0), 0x00);
    EXPECT_EQ(OperationChoiceFromCode({1, 0x0000FF08u}).motionItem, -1) << "motion 8 has no item";
}

TEST(SymbolSettings, LoopCountsAreClampedToTwoThroughTwoHundred) {
    struct Case {
        const char* text;
        int count;
    };
    // Counts clamp to 2..200. Zero, one, negatives and text without digits give 2, a count past
    // the integer range gives 200, and digits before trailing text are kept.
    const Case cases[] = {{"0", 2}, {"1", 2},     {"abc", 2}, {"250", 200},
                          {"7", 7}, {" 12x", 12}, {"-40", 2}, {"99999999999999999999", 200}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseLoopCount(c.text), c.count) << c.text;
    EXPECT_EQ(LoopCountTextFromCode({1, 0x0100FFD1u}), "2") << "count 1 opens as 2";
    // Here the byte that held the count 1 above is at its highest, and the text is clamped to 200.
    EXPECT_EQ(LoopCountTextFromCode({1, 0xFF00FFD1u}), "200");
}

TEST(SymbolSettings, SensorRowsShareOpcodesAndDifferByTypeIndex) {
    CodePair code{1, 0xFFFF0081u};
    int typeIndex = 11;
    // Row 4 gives type index 15 and index 18 maps back to row 7, both eleven above the row; index
    // 19 has no row.
    ApplySensorChoice(code, typeIndex, 4); // line trace, right
    EXPECT_EQ(code.InstructionByte(0), 0x83);
    EXPECT_EQ(typeIndex, 15);
    ApplySensorChoice(code, typeIndex, -1);
    EXPECT_EQ(typeIndex, 15) << "no row chosen keeps everything";
    EXPECT_EQ(SensorItemForTypeIndex(18), 7);
    EXPECT_EQ(SensorItemForTypeIndex(19), -1);
}
