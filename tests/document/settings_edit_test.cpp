// Settings changes through the editor context: what the pupil's choices in
// the dialogs turn into, which edits are recorded, and that undo puts back
// everything the dialog rewrote.

#include <clocale>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "support/DecimalCommaLocale.h"

#include "EditorContextFixture.h"
#include "codegen/TNKProgramManager.h"
#include "document/ChartFile.h"

namespace vok::testing::editing {
namespace {

using SettingsEdit = EditorContextTest;

// Reads the time a symbol stores in bytes 2 and 3 of its instruction, high byte first, in
// hundredths of a second: bytes 234 and 96 give 234 * 256 + 96 = 60000.
int TimeOf(const IFLOWOBJECT& o) {
    const CodePair c = o.Code();
    return c.InstructionByte(2) * 256 + c.InstructionByte(3);
}

TEST_F(SettingsEdit, OperationDialogOpensWithTheSymbolsValues) {
    const ObjectId id = context.PlaceSymbol(KIND_FWD, 96, 96);
    // No answer is scripted, so the dialog is taken as cancelled and the call returns 0, yet what
    // the dialog was shown is still recorded.
    EXPECT_EQ(context.ChangeSettings(id), 0); // cancelled
    ASSERT_EQ(dialogs.operationShown.size(), 1u);
    EXPECT_EQ(dialogs.operationShown[0].motionItem, 0); // 前進
    EXPECT_EQ(dialogs.operationShown[0].speedItem, 1);  // 中速
    EXPECT_EQ(dialogs.operationShown[0].timeText, "5.00");
}

// The cases show the text read as seconds and rounded to the nearest hundredth (0.005 gives 1,
// 0.004 gives 0), a leading blank and trailing letters tolerated, an exponent read (1e1 gives
// 1000), negative or unreadable text giving 0, and anything past 600 seconds held at 60000.
TEST_F(SettingsEdit, TimeTextBecomesHundredthsClampedToTenMinutes) {
    struct Case {
        const char* text;
        int hundredths;
    } cases[] = {
        {"1.234", 123}, {"1.5", 150},      {"0.005", 1}, {"700", 60000},
        {"-5", 0},      {"", 0},           {"abc", 0},   {" 2.5s", 250},
        {"600", 60000}, {"599.99", 59999}, {"0.004", 0}, {"1e1", 1000},
    };
    const ObjectId id = context.PlaceSymbol(KIND_FWD, 96, 96);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::size_t steps = context.History().Count();
        dialogs.operationAnswers.push_back(OperationChoice{6, 2, c.text}); // 右ツイスト, 高速
        ASSERT_EQ(context.ChangeSettings(id), 1);
        const auto o = chart().FindObject(id);
        EXPECT_EQ(TimeOf(*o), c.hundredths);
        // For motion item 6 the first instruction byte is expected as 5 + 6 * 16 = 101.
        EXPECT_EQ(o->Code().InstructionByte(0), 5 + 6 * 16);
        EXPECT_EQ(o->Settings().typeName, "op_rtwist");
        ASSERT_EQ(o->Settings().funcObjects.size(), 1u);
        EXPECT_EQ(o->Settings().funcObjects[0].name, "op_rtwist");
        // The arguments are the motion item followed by the time's high and low bytes: 60000
        // hundredths gives {6, 234, 96}.
        EXPECT_EQ(o->Settings().funcObjects[0].args,
                  (std::vector<std::uint8_t>{6, static_cast<std::uint8_t>(c.hundredths / 256),
                                             static_cast<std::uint8_t>(c.hundredths % 256)}));
        // Each accepted dialog adds one step, but the history holds at most 10, so once it is full
        // the count stays at 10 as the oldest steps give way.
        EXPECT_EQ(context.History().Count(), std::min<std::size_t>(steps + 1, 10));
    }
    // Reopening shows the stored time again.
    context.ChangeSettings(id);
    // The last case, "1e1", stored 1000 hundredths, which the dialog shows with two decimals.
    EXPECT_EQ(dialogs.operationShown.back().timeText, "10.00");
}

// The pupil's locale must not change what "1.5" means.
TEST_F(SettingsEdit, TimeTextIsReadTheSameUnderADecimalCommaLocale) {
    // The previous locale is copied into a string, since the text setlocale returns may be
    // overwritten by the next call.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const std::string chosen = vok::testing::UseDecimalCommaLocale();
    // An empty name means no decimal-comma locale could be set; the test fails rather than passing
    // without having tried one.
    if (chosen.empty()) {
        std::setlocale(LC_ALL, saved.c_str());
        FAIL() << "no locale with a decimal comma could be set up (scripts/install-deps.sh "
                  "installs the locale sources)";
    }
    const ObjectId id = context.PlaceSymbol(KIND_FWD, 96, 96);
    dialogs.operationAnswers.push_back(OperationChoice{0, 0, "1.5"});
    // The results are gathered under the decimal-comma locale, and the old locale is put back
    // before any of them is checked.
    const int changed = context.ChangeSettings(id);
    const int time = TimeOf(*chart().FindObject(id));
    context.ChangeSettings(id); // reopening formats the time in the same locale
    const std::string shown = dialogs.operationShown.back().timeText;
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(time, 150) << chosen;
    EXPECT_EQ(shown, "1.50") << chosen;
}

TEST_F(SettingsEdit, NoMotionGivesAnEmptyTypeNameAndOpensWithNothingSelected) {
    const ObjectId id = context.PlaceSymbol(KIND_BACK, 96, 96);
    // -1 for both items means nothing is selected in either list.
    dialogs.operationAnswers.push_back(OperationChoice{-1, -1, "1"});
    ASSERT_EQ(context.ChangeSettings(id), 1);
    const auto o = chart().FindObject(id);
    EXPECT_EQ(o->Code().InstructionByte(0), 0);
    EXPECT_EQ(o->Settings().typeName, "");
    EXPECT_EQ(o->Settings().typeIndex, -1);
    EXPECT_EQ(o->Settings().symbolName, "処理");
    EXPECT_EQ(o->Settings().funcObjects[0].name, "");
    EXPECT_EQ(o->Settings().funcObjects[0].index, -1);
    // The time "1" becomes 100 hundredths, high byte 0 and low byte 100, after a first argument of
    // 0 for no motion.
    EXPECT_EQ(o->Settings().funcObjects[0].args, (std::vector<std::uint8_t>{0, 0, 100}));

    context.ChangeSettings(id);
    EXPECT_EQ(dialogs.operationShown.back().motionItem, -1);
    EXPECT_EQ(dialogs.operationShown.back().speedItem, -1);
}

TEST_F(SettingsEdit, SensorRowsSetTheByteAndTheTypeIndex) {
    struct Case {
        int item;
        int byte;
        int typeIndex;
        const char* typeName;
    } cases[] = {
        {0, 0x81, 11, "op_sensor1"},  {1, 0x82, 12, "op_sensor2"},  {2, 0x83, 13, "op_sensor31"},
        {3, 0x84, 14, "op_sensor41"}, {4, 0x83, 15, "op_sensor32"}, {5, 0x84, 16, "op_sensor42"},
        {6, 0x85, 17, "op_sensor5"},  {7, 0x86, 18, "op_sensor6"},
    };
    // The expected bytes repeat (rows 2 and 4 both give 0x83), so only the type index, 11 plus the
    // row, tells such rows apart.
    const ObjectId id = context.PlaceSymbol(KIND_SENSOR, 96, 96);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        dialogs.sensorAnswers.push_back(c.item);
        ASSERT_EQ(context.ChangeSettings(id), 1);
        const auto o = chart().FindObject(id);
        EXPECT_EQ(o->Code().InstructionByte(0), c.byte);
        EXPECT_EQ(o->Settings().typeIndex, c.typeIndex);
        EXPECT_EQ(o->Settings().typeName, c.typeName);
        EXPECT_EQ(o->Settings().symbolName, "判断");
        EXPECT_EQ(o->Settings().funcObjects[0].name, c.typeName);
        EXPECT_EQ(o->Settings().funcObjects[0].args.at(0), 0);
        // The next opening selects the row just chosen, though rows 2 and 4
        // (and 3 and 5) share their byte.
        context.ChangeSettings(id);
        EXPECT_EQ(dialogs.sensorShown.back(), c.item);
    }

    // OK with no row selected keeps byte and type.
    const CodePair before = chart().FindObject(id)->Code();
    // -1 is OK pressed with no row selected: the call still returns 1, and type index 18 from the
    // last row, 7, is kept.
    dialogs.sensorAnswers.push_back(-1);
    EXPECT_EQ(context.ChangeSettings(id), 1);
    EXPECT_EQ(chart().FindObject(id)->Code(), before);
    EXPECT_EQ(chart().FindObject(id)->Settings().typeIndex, 18);
}

// The cases show leading digits read and the rest ignored ("3x" gives 3), unreadable or empty text
// taken as 2, and a number too large for an int still ending at 200.
TEST_F(SettingsEdit, LoopCountIsClampedToTwoToTwoHundred) {
    struct Case {
        const char* text;
        int count;
    } cases[] = {{"0", 2},   {"1", 2},     {"abc", 2}, {"250", 200}, {"-7", 2},
                 {"37", 37}, {"200", 200}, {"3x", 3},  {"", 2},      {"99999999999", 200}};
    const ObjectId id = context.PlaceSymbol(KIND_LOOPBEGIN, 96, 96);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs.loopAnswers.push_back(c.text);
        ASSERT_EQ(context.ChangeSettings(id), 1);
        const auto o = chart().FindObject(id);
        // The count is stored twice, in instruction byte 3 and as the only argument byte, and both
        // are checked.
        EXPECT_EQ(o->Code().InstructionByte(3), c.count);
        EXPECT_EQ(o->Settings().typeName, "loop_begin");
        EXPECT_EQ(o->Settings().symbolName, "ループ端");
        EXPECT_EQ(o->Settings().funcObjects[0].args,
                  (std::vector<std::uint8_t>{static_cast<std::uint8_t>(c.count)}));
    }

    // A count below the range, as a file may carry, opens as 2.
    CodePair code = chart().FindObject(id)->Code();
    // Byte 3 is set to 1 straight through the chart, past the dialog's clamping; with no answer
    // scripted the dialog is only shown, so the call returns 0.
    code.SetInstructionByte(3, 1);
    chart().SetObjectsCode({id}, code);
    EXPECT_EQ(context.ChangeSettings(id), 0);
    EXPECT_EQ(dialogs.loopShown.back(), "2");
}

TEST_F(SettingsEdit, SymbolsWithoutSettingsShowTheNoSettingsDialogAndRecordNothing) {
    const ObjectId start = context.PlaceSymbol(KIND_START, 0, 0);
    const ObjectId end = context.PlaceSymbol(KIND_END, 0, 96);
    const ObjectId loopEnd = context.PlaceSymbol(KIND_LOOPEND, 0, 192);
    const ObjectId fwd = context.PlaceSymbol(KIND_FWD, 0, 288);
    // Marking the forward symbol as a placeholder makes it, like start, end and loop end, a symbol
    // that gets the no-settings dialog.
    FLOW_SETTINGS placeholder = chart().FindObject(fwd)->Settings();
    placeholder.placeholder = 1;
    chart().SetObjectsSettings({fwd}, placeholder);
    // History is cleared after the setup edits, so a count of 0 later means ChangeSettings
    // recorded nothing.
    context.ClearHistory();
    const auto before = Snap();
    for (ObjectId id : {start, end, loopEnd, fwd})
        EXPECT_EQ(context.ChangeSettings(id), 0) << id;
    EXPECT_EQ(dialogs.noSettingsShown, 4);
    EXPECT_TRUE(dialogs.operationShown.empty());
    EXPECT_EQ(context.History().Count(), 0u);
    EXPECT_EQ(Snap(), before);
}

TEST_F(SettingsEdit, CancelledDialogsChangeNothing) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const ObjectId fwd = context.PlaceSymbol(KIND_FWD, 0, 0);
    const ObjectId sensor = context.PlaceSymbol(KIND_SENSOR, 0, 96);
    const ObjectId loop = context.PlaceSymbol(KIND_LOOPBEGIN, 0, 192);
    prompts.saveChoices.push_back(dir.File("a.xml"));
    // Saving first leaves the chart clean and titled, so the checks below show that cancelling
    // neither marks it changed nor alters the window title.
    ASSERT_EQ(context.SaveChart(REPORT_HEADER{}), 1);
    const auto before = Snap();
    // No answers are scripted: every dialog is cancelled.
    for (ObjectId id : {fwd, sensor, loop})
        EXPECT_EQ(context.ChangeSettings(id), 0);
    EXPECT_EQ(dialogs.operationShown.size() + dialogs.sensorShown.size() + dialogs.loopShown.size(),
              3u);
    EXPECT_EQ(Snap(), before);
    EXPECT_EQ(context.History().Count(), 0u);
    EXPECT_EQ(context.Dirty(), 0);
    EXPECT_EQ(window.Current(), kBase + dir.File("a.xml"));
}

// Undo puts back names, indexes and argument bytes with the code words, so
// that the label, the saved file and the program agree again.
TEST_F(SettingsEdit, UndoRestoresTheWholeSettingsOfEachKind) {
    const ObjectId start = context.PlaceSymbol(KIND_START, 96, 0);
    const ObjectId fwd = context.PlaceSymbol(KIND_FWD, 96, 96);
    const ObjectId sensor = context.PlaceSymbol(KIND_SENSOR, 96, 192);
    const ObjectId loop = context.PlaceSymbol(KIND_LOOPBEGIN, 96, 288);
    Link(start, CONNECTOR_NEXT, fwd);
    Link(fwd, CONNECTOR_NEXT, sensor);
    Link(sensor, CONNECTOR_NEXT, loop);
    // Cleared so that the three settings changes are the only steps and three undos reach exactly
    // the placed state.
    context.ClearHistory();

    const REPORT_HEADER report{};
    const std::string fileBefore = ChartDocumentText(chart(), report);
    // The saved text and the built program image are taken before the changes, to show afterwards
    // that undo brings both back, not only the stored settings.
    const ProgramImage imageBefore = BuildProgramImage(chart());
    const auto before = Snap();

    // Each dialog kind has its own answer queue, so all three answers can be queued before the
    // three calls.
    dialogs.operationAnswers.push_back(OperationChoice{3, 2, "12.34"});
    dialogs.sensorAnswers.push_back(4);
    dialogs.loopAnswers.push_back("17");
    ASSERT_EQ(context.ChangeSettings(fwd), 1);
    ASSERT_EQ(context.ChangeSettings(sensor), 1);
    ASSERT_EQ(context.ChangeSettings(loop), 1);
    EXPECT_NE(ChartDocumentText(chart(), report), fileBefore);
    EXPECT_NE(BuildProgramImage(chart()), imageBefore);
    // Motion item 3 is expected to give the type name "op_lturn".
    EXPECT_EQ(chart().FindObject(fwd)->Settings().typeName, "op_lturn");

    ASSERT_EQ(context.History().Count(), 3u);
    // The newest step is the loop change; its record carries the loop's code words and whole
    // settings as they were before the change.
    const RECORD& r = context.History().Newest()->records.at(0);
    EXPECT_EQ(r.type, RECORD::CODE_CHANGED);
    EXPECT_EQ(r.ids, (std::vector<ObjectId>{loop}));
    // Index 3 is the loop symbol, the fourth one placed.
    const FLOW_SETTINGS& loopBefore = before.symbols.at(3).settings;
    EXPECT_EQ(r.codeA, loopBefore.codeA);
    EXPECT_EQ(r.codeB, loopBefore.codeB);
    ASSERT_TRUE(r.settings.has_value());
    EXPECT_EQ(*r.settings, loopBefore);

    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(context.Undo(), 1);
    EXPECT_EQ(Snap(), before);
    EXPECT_EQ(ChartDocumentText(chart(), report), fileBefore);
    EXPECT_EQ(BuildProgramImage(chart()), imageBefore);
    // Undo runs loop, sensor, then fwd, and the selection is left on fwd, the symbol of the last
    // step undone.
    EXPECT_EQ(chart().Selection(), (std::vector<ObjectId>{fwd}));
}

} // namespace
} // namespace vok::testing::editing
