// Double-clicking a symbol opens its settings dialog; what the pupil
// confirms there becomes the symbol's code and is recorded for undo, and
// Cancel leaves everything as it was.

#include "EditorRig.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/CommandIds.h"
#include "editor/DlgFlowSettingLoopBegin.h"
#include "editor/DlgFlowSettingNone.h"
#include "editor/DlgFlowSettingOperation.h"
#include "editor/DlgFlowSettingSensor.h"
#include "editor/EditorTexts.h"

using namespace vok;
using namespace vok::editortest;

namespace {

// Double-clicks the symbol at sheet point (x, y) and lets `answer` work the
// dialog that opens. Returns whether a dialog opened; `lockFree` tells
// whether the chart's lock was free while it was open.
template <class Dialog>
bool DoubleClickAndAnswer(EditorRig& rig, QPoint sheet, std::function<void(Dialog*)> answer,
                          bool* lockFree = nullptr) {
    // `seen` alone would be true for any dialog. `right` records that the dialog had the requested
    // type and was answered.
    bool right = false;
    OnNextModal watch(
        [&](QWidget* w) {
            // The lock is sampled while the modal dialog is open. True means the chart lock was
            // not held by this thread during the dialog.
            if (lockFree)
                *lockFree = !rig.chart().Lock().HeldByThisThread();
            auto* dialog = qobject_cast<Dialog*>(w);
            // A dialog of the wrong type is closed without being answered, so its modal loop ends
            // and the helper returns false instead of waiting forever.
            if (!dialog) {
                w->close();
                return;
            }
            right = true;
            answer(dialog);
        },
        OnNextModal::Dialog);
    rig.DoubleClick(rig.Client(sheet.x(), sheet.y()));
    return watch.seen && right;
}

// The time is built from bytes 2 and 3, with byte 2 as the high byte. For example, bytes 0x01 and
// 0xF4 give 500, which is 5.00 seconds in hundredths.
std::uint16_t TimeOf(const IFLOWOBJECT& o) {
    return static_cast<std::uint16_t>(o.Code().InstructionByte(2) << 8 |
                                      o.Code().InstructionByte(3));
}

} // namespace

class WorkAreaDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // The symbol is placed at 48,48, and the double-click at 60,60 falls inside it.
    void theOperationDialogSetsMotionSpeedAndTime() {
        EditorRig rig;
        const ObjectId id = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        rig.context.ClearSelection();
        // History is counted after placing, so the only step left to check is the dialog's own.
        const std::size_t steps = rig.context.History().Count();
        OperationChoice opened;
        bool lockFree = false;
        QVERIFY(DoubleClickAndAnswer<CDlgFlowSetting_Operation>(
            rig, {60, 60},
            [&](CDlgFlowSetting_Operation* d) {
                opened = d->Choice();
                d->MotionList()->setCurrentIndex(1); // 後進
                d->SpeedList()->setCurrentIndex(2);  // 高速
                // The time is stored in hundredths and rounded, so "1.234" becomes 123, as the
                // rounding test rows also show.
                QTest::keyClicks(d->TimeEdit(), "1.234");
                QTest::mouseClick(d->OkButton(), Qt::LeftButton);
            },
            &lockFree));
        // The chart lock was not held while the dialog ran.
        QVERIFY(lockFree);
        // The kind's defaults: forward, middle speed, 5 seconds.
        QCOMPARE(opened, (OperationChoice{0, 1, "5.00"}));
        const auto symbol = rig.chart().FindObject(id);
        // Byte 0 changes as a whole for the new motion and speed. Undo must bring back the 1 + 4 *
        // 16 it held before.
        QCOMPARE(symbol->Code().InstructionByte(0), std::uint8_t(2 + 6 * 16));
        QCOMPARE(TimeOf(*symbol), std::uint16_t(123));
        QCOMPARE(symbol->Settings().typeName, std::string("op_back"));
        QCOMPARE(rig.context.History().Count(), steps + 1);
        // After the edit, the edited symbol is the only one selected, and the title gains a
        // trailing "*".
        QCOMPARE(rig.chart().Selection(), std::vector<ObjectId>{id});
        QVERIFY(rig.context.Title().ends_with("*"));

        // Undo brings the old settings back.
        rig.workArea->ExecuteCommand(ID_EDIT_UNDO);
        // Undo restores byte 0 and the time 500, which is the "5.00" the dialog opened with.
        QCOMPARE(rig.chart().FindObject(id)->Code().InstructionByte(0), std::uint8_t(1 + 4 * 16));
        QCOMPARE(TimeOf(*rig.chart().FindObject(id)), std::uint16_t(500));
    }

    // Times are stored in hundredths. 1.234 rounds to 123, and 0.005 rounds up to 1. 700 seconds
    // would be 70000, so it is clamped to 60000. Negative, empty and non-numeric text all store 0.
    void typedTimesAreRoundedAndClamped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("1.234") << "1.234" << 123;
        QTest::newRow("1.5") << "1.5" << 150;
        QTest::newRow("0.005") << "0.005" << 1;
        QTest::newRow("700") << "700" << 60000;
        QTest::newRow("-5") << "-5" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("text") << "abc" << 0;
    }
    void typedTimesAreRoundedAndClamped() {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        EditorRig rig;
        // A stop symbol also opens the operation dialog.
        const ObjectId id = rig.context.PlaceSymbol(KIND_STOP, 48, 48);
        QVERIFY(DoubleClickAndAnswer<CDlgFlowSetting_Operation>(
            rig, {60, 60}, [&](CDlgFlowSetting_Operation* d) {
                // Clearing first means the typed text is the whole time, with nothing left from
                // the default.
                d->TimeEdit()->clear();
                QTest::keyClicks(d->TimeEdit(), typed);
                QTest::keyClick(d->TimeEdit(), Qt::Key_Return);
            }));
        QCOMPARE(int(TimeOf(*rig.chart().FindObject(id))), stored);
    }

    // Cancel, even after the motion and time were changed, leaves the code exactly as it was and
    // adds no history step.
    void cancelLeavesTheSymbolAndTheHistoryAlone() {
        EditorRig rig;
        const ObjectId id = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        const CodePair before = rig.chart().FindObject(id)->Code();
        const std::size_t steps = rig.context.History().Count();
        QVERIFY(DoubleClickAndAnswer<CDlgFlowSetting_Operation>(
            rig, {60, 60}, [](CDlgFlowSetting_Operation* d) {
                d->MotionList()->setCurrentIndex(8);
                QTest::keyClicks(d->TimeEdit(), "9");
                QTest::mouseClick(d->CancelButton(), Qt::LeftButton);
            }));
        QCOMPARE(rig.chart().FindObject(id)->Code(), before);
        QCOMPARE(rig.context.History().Count(), steps);
    }

    // Byte 0 is written directly with a motion that has no list item. The dialog then opens with
    // no row selected. OK keeps the low four bits at zero, leaves typeName empty and sets
    // typeIndex to -1, instead of choosing row 0.
    void aMotionWithoutAnItemOpensWithNothingSelected() {
        EditorRig rig;
        const ObjectId id = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        CodePair code = rig.chart().FindObject(id)->Code();
        code.SetInstructionByte(0, 0x40); // motion 0, middle speed
        rig.chart().SetObjectsCode({id}, code);
        int motionShown = 99;
        QVERIFY(DoubleClickAndAnswer<CDlgFlowSetting_Operation>(
            rig, {60, 60}, [&](CDlgFlowSetting_Operation* d) {
                motionShown = d->MotionList()->currentIndex();
                QTest::mouseClick(d->OkButton(), Qt::LeftButton);
            }));
        QCOMPARE(motionShown, -1);
        const auto symbol = rig.chart().FindObject(id);
        QCOMPARE(symbol->Code().InstructionByte(0) & 0x0F, 0);
        QCOMPARE(symbol->Settings().typeName, std::string());
        QCOMPARE(symbol->Settings().typeIndex, -1);
    }

    // Confirming row 4 stores byte 0 as 0x83 and typeIndex 15. Reopening the dialog checks that
    // the stored code maps back to the same row.
    void theSensorDialogChoosesTheSensorByItsRow() {
        EditorRig rig;
        const ObjectId id = rig.context.PlaceSymbol(KIND_SENSOR, 48, 48);
        QVERIFY(DoubleClickAndAnswer<CDlgFlowSetting_Sensor>(
            rig, {60, 60}, [](CDlgFlowSetting_Sensor* d) {
                d->SensorList()->setCurrentIndex(4); // センサ3:ライントレース右
                QTest::mouseClick(d->OkButton(), Qt::LeftButton);
            }));
        const auto symbol = rig.chart().FindObject(id);
        QCOMPARE(symbol->Code().InstructionByte(0), std::uint8_t(0x83));
        QCOMPARE(symbol->Settings().typeIndex, 15);
        int shown = -2;
        QVERIFY(DoubleClickAndAnswer<CDlgFlowSetting_Sensor>(
            rig, {60, 60}, [&](CDlgFlowSetting_Sensor* d) {
                shown = d->SensorList()->currentIndex();
                QTest::mouseClick(d->CancelButton(), Qt::LeftButton);
            }));
        // The reopened dialog shows row 4 again, so the row survives a store and reload.
        QCOMPARE(shown, 4);
    }

    // before is written into byte 3, shown is the text the dialog opens with, and stored is byte 3
    // after OK. Out-of-range counts are clamped both ways: 1 opens as 2, 255 opens as 200, and
    // typed 0, 1, empty or refused letters store 2, while 250 stores 200.
    void theLoopCountIsKeptBetween2And200_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("1 shows 2") << 1 << "2"
                                   << "" << 2;
        QTest::newRow("0") << 5 << "5"
                           << "0" << 2;
        QTest::newRow("1") << 5 << "5"
                           << "1" << 2;
        QTest::newRow("250") << 5 << "5"
                             << "250" << 200;
        QTest::newRow("letters are not taken") << 5 << "5"
                                               << "abc" << 2;
        QTest::newRow("255 shows 200") << 255 << "200"
                                       << "37" << 37;
    }
    void theLoopCountIsKeptBetween2And200() {
        QFETCH(int, before);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        EditorRig rig;
        const ObjectId id = rig.context.PlaceSymbol(KIND_LOOPBEGIN, 48, 48);
        CodePair code = rig.chart().FindObject(id)->Code();
        // Byte 3 is written directly, so counts the dialog would never produce can be tested.
        code.SetInstructionByte(3, static_cast<std::uint8_t>(before));
        rig.chart().SetObjectsCode({id}, code);
        QString opened;
        QVERIFY(DoubleClickAndAnswer<CDlgFlowSetting_LoopBegin>(
            rig, {60, 60}, [&](CDlgFlowSetting_LoopBegin* d) {
                opened = d->CountEdit()->text();
                d->CountEdit()->clear();
                QTest::keyClicks(d->CountEdit(), typed);
                QTest::mouseClick(d->OkButton(), Qt::LeftButton);
            }));
        QCOMPARE(opened, shown);
        QCOMPARE(int(rig.chart().FindObject(id)->Code().InstructionByte(3)), stored);
    }

    // Start, end and loop end all open the None dialog. The rows cover both buttons.
    void symbolsWithNothingToSetChangeNothingWhateverIsPressed_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("ok");
        QTest::newRow("start, OK") << int(KIND_START) << true;
        QTest::newRow("end, Cancel") << int(KIND_END) << false;
        QTest::newRow("loop end, OK") << int(KIND_LOOPEND) << true;
        QTest::newRow("loop end, Cancel") << int(KIND_LOOPEND) << false;
    }
    void symbolsWithNothingToSetChangeNothingWhateverIsPressed() {
        QFETCH(int, kind);
        QFETCH(bool, ok);
        EditorRig rig;
        const ObjectId id = rig.context.PlaceSymbol(kind, 48, 48);
        const FLOW_SETTINGS before = rig.chart().FindObject(id)->Settings();
        const std::size_t steps = rig.context.History().Count();
        QString label;
        QVERIFY(
            DoubleClickAndAnswer<CDlgFlowSetting_None>(rig, {60, 60}, [&](CDlgFlowSetting_None* d) {
                for (const QLabel* l : d->findChildren<QLabel*>())
                    label += l->text();
                QTest::mouseClick(ok ? d->OkButton() : d->CancelButton(), Qt::LeftButton);
            }));
        QCOMPARE(label, QString::fromUtf8(texts::kNothingToSet));
        // Settings are compared as a whole, and the history count is unchanged. Even OK writes
        // nothing and records nothing.
        QCOMPARE(rig.chart().FindObject(id)->Settings(), before);
        QCOMPARE(rig.context.History().Count(), steps);
    }

    void aDoubleClickOnTheEmptySheetOrALineOpensNothing() {
        EditorRig rig;
        rig.context.PlaceSymbol(KIND_START, 48, 48);
        rig.context.PlaceSymbol(KIND_END, 48, 240);
        // Clicking start's outgoing connector at 96,96 starts a line, and the second click
        // finishes it on end, so the sheet now has a line and the mode returns to Idle.
        rig.Click(rig.Client(96, 96));
        rig.Click(rig.Client(96, 240)); // a line from start to end
        QCOMPARE(rig.view.mouseMode, MouseMode::Idle);
        // The watcher closes whatever might open so the test cannot hang. seen stays false only if
        // neither double-click opened a dialog.
        OnNextModal watch([](QWidget* w) { w->close(); }, OnNextModal::Dialog);
        rig.DoubleClick(rig.Client(600, 500));
        // 600,500 is empty sheet, and 97,170 lies on the line running down from 96 to 240.
        rig.DoubleClick(rig.Client(97, 170));
        QVERIFY(!watch.seen);
    }
};

QTEST_MAIN(WorkAreaDialogsTest)
#include "work_area_dialogs_test.moc"
