// Pasting into the window's text boxes: the report page's comment and
// fields, the settings dialogs' edit boxes and the message area. A clipboard
// or X selection that holds no data (its program was closed, or nothing was
// ever copied) pastes nothing and must not bring the editor down; one that
// holds text pastes it as plain text where the box takes typing.
//
// Run on the offscreen platform (the clipboard only) and under Xvfb (the X
// clipboard and the X selection, pasted with the middle button).

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QtTest>
#include <functional>
#include <memory>

#include "ShellTestHost.h"
#include "app/MessageAreaView.h"
#include "editor/DlgFlowSettingLoopBegin.h"
#include "editor/DlgFlowSettingOperation.h"
#include "editor/ReportPage.h"

using namespace vok;
using namespace vok::testing;

namespace {

// Every text box of the window, shown, each holding "あい".
struct TextBoxes {
    ShellHost host;
    std::unique_ptr<CDlgFlowSetting_Operation> operation;
    std::unique_ptr<CDlgFlowSetting_LoopBegin> loop;

    TextBoxes() {
        CVOKDlg& window = host.OpenShown();
        SelectPage(window, 2);
        operation = std::make_unique<CDlgFlowSetting_Operation>(OperationChoice{}, nullptr);
        loop = std::make_unique<CDlgFlowSetting_LoopBegin>("2", nullptr);
        operation->show();
        loop->show();
    }

    QWidget* Find(const QString& name) {
        if (name == QLatin1String("operation time"))
            return operation->TimeEdit();
        if (name == QLatin1String("loop count"))
            return loop->CountEdit();
        if (name == QLatin1String("message area"))
            return &PartOf<CMessageAreaView>(*host.window);
        return static_cast<CDlgReport&>(host.window->Report()).findChild<QWidget*>(name);
    }
};

QString TextOf(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    return static_cast<QPlainTextEdit*>(box)->toPlainText();
}

// Fills the box as if typed, the cursor at its end.
void Fill(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setText(text);
        line->end(false);
        return;
    }
    auto* edit = static_cast<QPlainTextEdit*>(box);
    edit->setPlainText(text);
    edit->moveCursor(QTextCursor::End);
}

// Where the box takes the mouse: a multi-line box takes it on its viewport.
QWidget* MouseTarget(QWidget* box) {
    if (auto* edit = qobject_cast<QPlainTextEdit*>(box))
        return edit->viewport();
    return box;
}

// The gesture that pastes from the clipboard or the X selection.
void Paste(QWidget* box, QClipboard::Mode mode, bool shiftInsert = false) {
    box->activateWindow();
    box->setFocus();
    if (mode == QClipboard::Selection) {
        QWidget* target = MouseTarget(box);
        QTest::mouseClick(target, Qt::MiddleButton, Qt::NoModifier,
                          QPoint(target->width() - 4, target->height() / 2));
    } else if (shiftInsert) {
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
}

const char* const kBoxes[] = {"comment", "school", "grade",          "class",      "number",
                              "name",    "title",  "operation time", "loop count", "message area"};

enum class Emptiness {
    NoData,  // the clipboard's owner offers nothing at all
    NoOwner, // nobody owns it (its program was closed)
};

void MakeEmpty(QClipboard::Mode mode, Emptiness how) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (how == Emptiness::NoData)
        clipboard->setMimeData(new QMimeData, mode);
    else
        clipboard->clear(mode);
}

} // namespace

class PasteGuardTest : public QObject {
    Q_OBJECT

private slots:
    void nothingToPasteLeavesEveryBoxAsItWas_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("shiftInsert");
        const struct {
            const char* name;
            QClipboard::Mode mode;
            Emptiness how;
            bool shiftInsert;
        } gestures[] = {
            {"Ctrl+V, clipboard without data", QClipboard::Clipboard, Emptiness::NoData, false},
            {"Ctrl+V, clipboard without owner", QClipboard::Clipboard, Emptiness::NoOwner, false},
            {"Shift+Insert, clipboard without data", QClipboard::Clipboard, Emptiness::NoData,
             true},
            {"middle button, selection without data", QClipboard::Selection, Emptiness::NoData,
             false},
            {"middle button, selection without owner", QClipboard::Selection, Emptiness::NoOwner,
             false},
        };
        for (const char* box : kBoxes)
            for (const auto& g : gestures)
                QTest::addRow("%s: %s", box, g.name)
                    << QString::fromLatin1(box) << int(g.mode) << int(g.how) << g.shiftInsert;
    }
    void nothingToPasteLeavesEveryBoxAsItWas() {
        QFETCH(QString, box);
        QFETCH(int, mode);
        QFETCH(int, how);
        QFETCH(bool, shiftInsert);
        const auto clipboardMode = static_cast<QClipboard::Mode>(mode);
        if (clipboardMode == QClipboard::Selection &&
            !QGuiApplication::clipboard()->supportsSelection())
            QSKIP("this platform has no selection to paste from");

        TextBoxes boxes;
        QWidget* field = boxes.Find(box);
        QVERIFY(field);
        Fill(field, QStringLiteral("12"));
        MakeEmpty(clipboardMode, static_cast<Emptiness>(how));
        Paste(field, clipboardMode, shiftInsert);
        QCOMPARE(TextOf(field), QStringLiteral("12"));
        // Still a working box: typing reaches it afterwards.
        if (field != &PartOf<CMessageAreaView>(*boxes.host.window)) {
            QTest::keyClicks(field, QStringLiteral("3"));
            QCOMPARE(TextOf(field), QStringLiteral("123"));
        }
    }

    void textIsPastedPlainWhereTheBoxTakesTyping_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("after");
        for (const char* box : kBoxes)
            for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection})
                QTest::addRow("%s: %s", box, mode == QClipboard::Clipboard ? "Ctrl+V" : "middle")
                    << QString::fromLatin1(box) << int(mode)
                    << (QLatin1String(box) == QLatin1String("message area")
                            ? QStringLiteral("12")
                            : QStringLiteral("1245"));
    }
    void textIsPastedPlainWhereTheBoxTakesTyping() {
        QFETCH(QString, box);
        QFETCH(int, mode);
        QFETCH(QString, after);
        const auto clipboardMode = static_cast<QClipboard::Mode>(mode);
        if (clipboardMode == QClipboard::Selection &&
            !QGuiApplication::clipboard()->supportsSelection())
            QSKIP("this platform has no selection to paste from");

        TextBoxes boxes;
        QWidget* field = boxes.Find(box);
        QVERIFY(field);
        Fill(field, QStringLiteral("12"));
        // Copied from a page in a browser: the same text with its formatting.
        auto* data = new QMimeData;
        data->setText(QStringLiteral("45"));
        data->setHtml(QStringLiteral("<b style=\"color:red\">45</b>"));
        QGuiApplication::clipboard()->setMimeData(data, clipboardMode);
        Paste(field, clipboardMode);
        QCOMPARE(TextOf(field), after);
        if (auto* edit = qobject_cast<QPlainTextEdit*>(field))
            QVERIFY(!edit->document()->toHtml().contains(QLatin1String("color:red")));
    }
};

QTEST_MAIN(PasteGuardTest)
#include "paste_guard_test.moc"
