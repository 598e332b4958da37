// The four "設定編集" dialogs: their controls and items, sizes in dialog
// units, focus, OK and Cancel, and the Qt settings dialogs that run them.

#ifndef QTEST_QPA_MOUSE_HANDLING
#define QTEST_QPA_MOUSE_HANDLING
#endif

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "EditorRig.h"
#include "editor/DialogUnits.h"
#include "editor/DlgFlowSettingLoopBegin.h"
#include "editor/DlgFlowSettingNone.h"
#include "editor/DlgFlowSettingOperation.h"
#include "editor/DlgFlowSettingSensor.h"
#include "editor/EditorTexts.h"
#include "editor/FlowSettingDialogs.h"

using namespace vok;
using namespace vok::editortest;

namespace {

// Reads a combo box's item texts in row order, so a whole item table can be checked with one
// QCOMPARE against Texts.
QStringList Items(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

// Converts each UTF-8 C string of a fixed-size table to a QString, in order. The array reference
// keeps N known, so no entry can be left out and the result lines up row for row with Items.
template <std::size_t N> QStringList Texts(const char* const (&texts)[N]) {
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// findChildren searches recursively, so this returns the text of every QLabel in the dialog. Tests
// that compare the whole list fail if any label is added or removed.
QStringList Labels(const QWidget* dialog) {
    QStringList out;
    for (const QLabel* l : dialog->findChildren<QLabel*>())
        out << l->text();
    return out;
}

// Focus and key tests need a window that is exposed and active; QTRY_VERIFY keeps processing
// events until activation arrives or the timeout passes.
void Show(QDialog& dialog) {
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_VERIFY(dialog.isActiveWindow());
}

} // namespace

class SettingsDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // The None dialog carries the shared frame, so this test fixes the size, caption, button texts
    // and placement that every dialog shows. Each expected pixel value goes through the dialog's
    // own DialogUnits, so the checks follow whatever font is in use. Base units must be positive,
    // or every converted size would be zero.
    void everyDialogIs176By87DialogUnitsWithOkAndCancel() {
        CDlgFlowSetting_None dialog(nullptr);
        const DialogUnits& u = dialog.Units();
        QVERIFY(u.BaseX() > 0 && u.BaseY() > 0);
        QCOMPARE(dialog.size(), QSize(u.X(176), u.Y(87)));
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8(texts::kSettingsCaption));
        QCOMPARE(dialog.OkButton()->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.CancelButton()->text(), QString::fromUtf8(texts::kCancel));
        QCOMPARE(dialog.OkButton()->geometry(), u.Rect(65, 67, 50, 14));
        QCOMPARE(dialog.CancelButton()->geometry(), u.Rect(119, 67, 50, 14));
        // Because OK is the default button, Enter accepts the dialog while focus is on a control
        // that is not a button, as the Enter test shows.
        QVERIFY(dialog.OkButton()->isDefault());
        QCOMPARE(Labels(&dialog), QStringList{QString::fromUtf8(texts::kNothingToSet)});
        // Dialog units follow the font: a quarter of the average letter width
        // across, an eighth of the height down.
        QCOMPARE(u.X(4), u.BaseX());
        QCOMPARE(u.Y(8), u.BaseY());
    }

    // Each row sets where focus is before Enter. In the list, Enter goes to the default OK button.
    // On a button, Enter presses that button, so on Cancel it rejects.
    void enterPressesTheFocusedButtonAndOkElsewhere_data() {
        QTest::addColumn<int>("focus"); // 0 the sensor list, 1 OK, 2 キャンセル
        QTest::addColumn<int>("result");
        QTest::newRow("in the list") << 0 << int(QDialog::Accepted);
        QTest::newRow("on OK") << 1 << int(QDialog::Accepted);
        QTest::newRow("on Cancel") << 2 << int(QDialog::Rejected);
    }
    void enterPressesTheFocusedButtonAndOkElsewhere() {
        QFETCH(int, focus);
        QFETCH(int, result);
        // The sensor dialog gives a focusable control that is not a button: its list.
        CDlgFlowSetting_Sensor dialog(2, nullptr);
        Show(dialog);
        QWidget* target = focus == 0   ? static_cast<QWidget*>(dialog.SensorList())
                          : focus == 1 ? static_cast<QWidget*>(dialog.OkButton())
                                       : static_cast<QWidget*>(dialog.CancelButton());
        // Focus is asked for only after Show. QTRY_VERIFY waits because the change arrives through
        // the event loop.
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(dialog.result(), result);
    }

    // Opens on motion row 5, speed row 2 and time "1.50", then checks items, object names,
    // selected rows, labels and layout before any input.
    void theOperationDialogOpensOnTheCurrentValuesWithTheTimeFocused() {
        CDlgFlowSetting_Operation dialog(OperationChoice{5, 2, "1.50"}, nullptr);
        QCOMPARE(Items(dialog.MotionList()), Texts(texts::kMotionItems));
        QCOMPARE(Items(dialog.SpeedList()), Texts(texts::kSpeedItems));
        // Object names are compared as exact strings, so renaming a control breaks these checks.
        QCOMPARE(dialog.MotionList()->objectName(), QStringLiteral("1009"));
        QCOMPARE(dialog.SpeedList()->objectName(), QStringLiteral("1010"));
        QCOMPARE(dialog.TimeEdit()->objectName(), QStringLiteral("1012"));
        // These texts are items 5 and 2 of their tables. If either table's order changes, these
        // expectations change too.
        QCOMPARE(dialog.MotionList()->currentText(), QStringLiteral("後左旋回"));
        QCOMPARE(dialog.SpeedList()->currentText(), QStringLiteral("高速"));
        QCOMPARE(dialog.TimeEdit()->text(), QStringLiteral("1.50"));
        const QStringList labels = Labels(&dialog);
        for (const char* t :
             {texts::kMotionLabel, texts::kSpeedLabel, texts::kTimeLabel, texts::kSecondsLabel})
            QVERIFY(labels.contains(QString::fromUtf8(t)));
        const DialogUnits& u = dialog.Units();
        QCOMPARE(dialog.TimeEdit()->geometry(), u.Rect(44, 48, 99, 14));
        // Only the motion list's position and its width of 111 units are fixed; its height is left
        // to the widget.
        QCOMPARE(dialog.MotionList()->geometry().topLeft(), QPoint(u.X(44), u.Y(10)));
        QCOMPARE(dialog.MotionList()->width(), u.X(111));
        Show(dialog);
        // The time edit gets the opening focus, not the first list in the dialog.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.TimeEdit()));
        // Typing replaces the time; Enter confirms.
        QTest::keyClicks(dialog.TimeEdit(), "2.25");
        dialog.MotionList()->setCurrentIndex(0);
        // Choice reports the row indices and the time as the typed text, not as a number. Motion
        // comes from setCurrentIndex(0), speed keeps its opening row 2, and "2.25" has replaced
        // "1.50".
        QTest::keyClick(dialog.TimeEdit(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Choice(), (OperationChoice{0, 2, "2.25"}));
    }

    // Index -1 means no item is selected. Both dialogs keep it, and Choice returns -1 unchanged. A
    // value that has no row therefore comes back as it went in and is not turned into row 0.
    void valuesWithoutAnItemOpenWithNothingSelected() {
        CDlgFlowSetting_Operation dialog(OperationChoice{-1, -1, "0.00"}, nullptr);
        QCOMPARE(dialog.MotionList()->currentIndex(), -1);
        QCOMPARE(dialog.SpeedList()->currentIndex(), -1);
        QCOMPARE(dialog.Choice(), (OperationChoice{-1, -1, "0.00"}));
        CDlgFlowSetting_Sensor sensor(-1, nullptr);
        QCOMPARE(sensor.SensorList()->currentIndex(), -1);
        QCOMPARE(sensor.Choice(), -1);
    }

    // Value 4 selects the fifth sensor item. This dialog has exactly one label.
    void theSensorDialogListsTheEightSensors() {
        CDlgFlowSetting_Sensor dialog(4, nullptr);
        QCOMPARE(Items(dialog.SensorList()), Texts(texts::kSensorItems));
        QCOMPARE(dialog.SensorList()->currentText(), QStringLiteral("センサ3:ライントレース右"));
        QCOMPARE(Labels(&dialog), QStringList{QString::fromUtf8(texts::kSensorLabel)});
        QCOMPARE(dialog.SensorList()->geometry().topLeft(),
                 QPoint(dialog.Units().X(44), dialog.Units().Y(23)));
        Show(dialog);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.SensorList()));
        dialog.SensorList()->setCurrentIndex(7);
        // Escape rejects the dialog even after the row was changed, so the changed row is not
        // confirmed.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void theLoopDialogTakesDigitsOnly() {
        CDlgFlowSetting_LoopBegin dialog("2", nullptr);
        QCOMPARE(dialog.CountEdit()->text(), QStringLiteral("2"));
        QCOMPARE(dialog.CountEdit()->geometry(), dialog.Units().Rect(44, 22, 99, 14));
        const QStringList labels = Labels(&dialog);
        QVERIFY(labels.contains(QString::fromUtf8(texts::kRepeatLabel)));
        QVERIFY(labels.contains(QString::fromUtf8(texts::kTimesLabel)));
        Show(dialog);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.CountEdit()));
        // Of "a1-b5." only the digits are kept, giving "15". The opening "2" is gone as well, so
        // typing replaced the text the dialog opened with.
        QTest::keyClicks(dialog.CountEdit(), "a1-b5.");
        QCOMPARE(dialog.Choice(), std::string("15"));
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // CFlowSettingDialogs runs each dialog modally for the host. OnNextModal handles the next
    // modal dialog from inside its loop, so every block sets up its answer before calling the Edit
    // function. Each block has its own scope, so each OnNextModal handles one dialog only.
    void theQtDialogsHandBackTheChoiceOrNothing() {
        RecordingHost host;
        CFlowSettingDialogs dialogs(host);
        {
            OnNextModal answer(
                [](QWidget* w) {
                    auto* d = qobject_cast<CDlgFlowSetting_Operation*>(w);
                    QVERIFY(d);
                    d->SpeedList()->setCurrentIndex(0);
                    QTest::mouseClick(d->OkButton(), Qt::LeftButton);
                },
                OnNextModal::Dialog);
            const auto choice = dialogs.EditOperation(OperationChoice{0, 1, "5.00"});
            QVERIFY(answer.seen);
            QVERIFY(choice.has_value());
            // Only the speed changed, from 1 to 0. Motion and time come back as they were passed
            // in.
            QCOMPARE(*choice, (OperationChoice{0, 0, "5.00"}));
        }
        {
            OnNextModal answer(
                [](QWidget* w) {
                    // Casting to the base class is enough, because CancelButton is on
                    // CDlgFlowSettingBase. This block works whichever concrete dialog EditSensor
                    // opens.
                    auto* d = qobject_cast<CDlgFlowSettingBase*>(w);
                    QVERIFY(d);
                    QTest::mouseClick(d->CancelButton(), Qt::LeftButton);
                },
                OnNextModal::Dialog);
            // Cancel gives an empty optional, so no sensor value comes back.
            QVERIFY(!dialogs.EditSensor(3).has_value());
            QVERIFY(answer.seen);
        }
        {
            OnNextModal answer(
                [](QWidget* w) {
                    auto* d = qobject_cast<CDlgFlowSetting_LoopBegin*>(w);
                    QVERIFY(d);
                    d->CountEdit()->clear();
                    QTest::keyClick(d->CountEdit(), Qt::Key_Return);
                },
                OnNextModal::Dialog);
            // An emptied count confirmed with Enter still counts as accepted: the optional holds
            // an empty string, which keeps it apart from a Cancel. The work area tests show an
            // empty count stored as 2.
            QCOMPARE(dialogs.EditLoopBegin("9"), std::optional<std::string>(""));
        }
        {
            QString label;
            OnNextModal answer(
                [&](QWidget* w) {
                    auto* d = qobject_cast<CDlgFlowSetting_None*>(w);
                    QVERIFY(d);
                    label = Labels(d).join(QString());
                    QTest::mouseClick(d->OkButton(), Qt::LeftButton);
                },
                OnNextModal::Dialog);
            dialogs.ShowNoSettings();
            QCOMPARE(label, QString::fromUtf8(texts::kNothingToSet));
        }
    }
};

QTEST_MAIN(SettingsDialogsTest)
#include "settings_dialogs_test.moc"
