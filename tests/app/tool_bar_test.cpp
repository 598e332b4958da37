// The tool bar: buttons and separators where they belong with their tips,
// the after-transfer list, the enabling and page rules, posted commands and
// buttons whose picture is missing.

#include <QComboBox>
#include <QFrame>
#include <QSignalSpy>
#include <QtTest>

#include "ShellTestHost.h"
#include "app/ToolBar.h"
#include "editor/CommandIds.h"

using namespace vok;
using namespace vok::testing;

namespace {
// The eleven button ids, the same ones the layout table in the first test checks. The click test
// enables each id before clicking it, because transfer and detach start disabled and a disabled
// button takes no click.
const int kAllButtons[] = {IDC_TB_NEW,        IDC_TB_OPEN,     IDC_TB_SAVE,  IDC_TB_CUT,
                           IDC_TB_COPY,       IDC_TB_PASTE,    IDC_TB_UNDO,  IDC_TB_NORMAL_VIEW,
                           IDC_TB_WHOLE_VIEW, IDC_TB_TRANSFER, IDC_TB_DETACH};
}

// Each slot builds its own CDlgToolBar over a fresh ScriptedPrompts and RobotPageValues, so no
// state carries from one test to the next. Only the last two slots go through the whole window
// that ShellHost opens.
class ToolBarTest : public QObject {
    Q_OBJECT

private slots:
    void buttonsSeparatorsAndTipsAreWhereTheyBelong() {
        ScriptedPrompts prompts;
        RobotPageValues values;
        CDlgToolBar bar(prompts, values);
        QVERIFY(prompts.messages.empty()); // every picture loaded
        // The bar starts 1024 wide and 24 high. The buttons are 24 square and the separators 24
        // high, so everything sits in a single row.
        QCOMPARE(bar.geometry(), QRect(0, 0, 1024, 24));
        // Buttons in one group step by 32, e.g. 8, 40, 72. A separator sits 8 past the right edge
        // of the group's last button, and the next button starts 8 past the separator. Save ends
        // at 72 + 24 = 96, so the separator is at 104 and cut is at 112. The same gap gives undo
        // 208, separator 240, normal view 248.
        const struct {
            int id, x, command;
            const char* tip;
        } buttons[] = {
            {IDC_TB_NEW, 8, ID_FILE_NEW, "新規作成"},
            {IDC_TB_OPEN, 40, ID_FILE_OPEN, "開く"},
            {IDC_TB_SAVE, 72, ID_FILE_SAVE, "上書き保存"},
            {IDC_TB_CUT, 112, ID_EDIT_CUT, "切り取り"},
            {IDC_TB_COPY, 144, ID_EDIT_COPY, "コピー"},
            {IDC_TB_PASTE, 176, ID_EDIT_PASTE, "貼り付け"},
            {IDC_TB_UNDO, 208, ID_EDIT_UNDO, "元にもどす"},
            {IDC_TB_NORMAL_VIEW, 248, ID_VIEW_NORMAL, "通常表示"},
            {IDC_TB_WHOLE_VIEW, 280, ID_VIEW_WHOLE, "全体表示"},
            {IDC_TB_TRANSFER, 320, ID_TRANSFER, "転送"},
            {IDC_TB_DETACH, 352, ID_ROBOT_DETACH, "取り外す"},
        };
        for (const auto& b : buttons) {
            GUIButton* button = bar.Button(b.id);
            QVERIFY(button);
            QCOMPARE(button->geometry(), QRect(b.x, 0, 24, 24));
            QVERIFY(button->HasPicture());
            QCOMPARE(button->toolTip(), QString::fromUtf8(b.tip));
            // CommandOf is static, so the mapping from button id to command is checked without any
            // of the bar's state.
            QCOMPARE(CDlgToolBar::CommandOf(b.id), b.command);
        }
        for (const auto& [id, x] :
             {std::pair{IDC_TB_SEPARATOR_FILE, 104}, std::pair{IDC_TB_SEPARATOR_EDIT, 240},
              std::pair{IDC_TB_SEPARATOR_VIEW, 312}}) {
            QFrame* line = bar.Separator(id);
            QVERIFY(line);
            QCOMPARE(line->geometry(), QRect(x, 0, 2, 24));
            QCOMPARE(line->frameShape(), QFrame::VLine);
        }
        QVERIFY(bar.testAttribute(Qt::WA_AlwaysShowToolTips));
        // SetRightEdge changes only the width; x, y and the height of 24 stay as they were.
        bar.SetRightEdge(1300);
        QCOMPARE(bar.geometry(), QRect(0, 0, 1300, 24));
    }

    void afterTransferListStartsAtDetachAndIsMirrored() {
        ScriptedPrompts prompts;
        RobotPageValues values;
        // The value is preset to KEEP to show that the constructor overrides it. The list still
        // opens on index 1, and DETACH is written back into the shared values.
        values.afterTransfer = AFTER_TRANSFER_KEEP;
        CDlgToolBar bar(prompts, values);
        QComboBox* list = bar.AfterTransferList();
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), QStringLiteral("転送後取り外さない"));
        QCOMPARE(list->itemText(1), QStringLiteral("転送後取り外す"));
        QCOMPARE(list->currentIndex(), 1);
        QCOMPARE(values.afterTransfer.load(), AFTER_TRANSFER_DETACH);
        // At y 2 the list's bottom must stay under 24, so it fits inside the bar's height.
        QCOMPARE(list->pos(), QPoint(568, 2));
        QVERIFY(list->geometry().bottom() < 24);
        // Each change of index is written into values at once, in both directions, with no
        // separate apply step.
        list->setCurrentIndex(0);
        QCOMPARE(values.afterTransfer.load(), AFTER_TRANSFER_KEEP);
        list->setCurrentIndex(1);
        QCOMPARE(values.afterTransfer.load(), AFTER_TRANSFER_DETACH);
    }

    void transferAndDetachStartDisabled() {
        ScriptedPrompts prompts;
        RobotPageValues values;
        CDlgToolBar bar(prompts, values);
        // These two are disabled before any RefreshToolBar call, while the file buttons are
        // enabled from the start.
        QVERIFY(!bar.Button(IDC_TB_TRANSFER)->isEnabled());
        QVERIFY(!bar.Button(IDC_TB_DETACH)->isEnabled());
        QVERIFY(bar.Button(IDC_TB_NEW)->isEnabled());
    }

    void enablingFollowsTheState_data() {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<bool>("undo");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("robot");
        // The rows test each flag alone or in pairs. Undo and whole view are set together in one
        // row to show that they do not couple.
        QTest::newRow("nothing") << false << false << false << false;
        QTest::newRow("everything") << true << true << true << true;
        QTest::newRow("clipboard only") << true << false << false << false;
        QTest::newRow("history and whole view") << false << true << true << false;
        QTest::newRow("robot only") << false << false << false << true;
    }
    void enablingFollowsTheState() {
        QFETCH(bool, paste);
        QFETCH(bool, undo);
        QFETCH(bool, whole);
        QFETCH(bool, robot);
        ScriptedPrompts prompts;
        RobotPageValues values;
        CDlgToolBar bar(prompts, values);
        bar.RefreshToolBar(ToolBarState{paste, undo, whole, robot});
        QCOMPARE(bar.Button(IDC_TB_PASTE)->isEnabled(), paste);
        QCOMPARE(bar.Button(IDC_TB_UNDO)->isEnabled(), undo);
        // Normal view is enabled only in whole view and whole view only outside it, so exactly one
        // of the two is enabled in every row.
        QCOMPARE(bar.Button(IDC_TB_NORMAL_VIEW)->isEnabled(), whole);
        QCOMPARE(bar.Button(IDC_TB_WHOLE_VIEW)->isEnabled(), !whole);
        QCOMPARE(bar.Button(IDC_TB_TRANSFER)->isEnabled(), robot);
        QCOMPARE(bar.Button(IDC_TB_DETACH)->isEnabled(), robot);
        // New, open, save, cut and copy are enabled whatever the state holds.
        for (int id : {IDC_TB_NEW, IDC_TB_OPEN, IDC_TB_SAVE, IDC_TB_CUT, IDC_TB_COPY})
            QVERIFY(bar.Button(id)->isEnabled());
        // A disabled button shows its disabled frame.
        QCOMPARE(bar.Button(IDC_TB_PASTE)->CurrentFrame(), paste ? 0 : 3);
    }

    void pagesShowTheirButtons_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("transfer");
        QTest::newRow("flowchart") << 0 << true << true;
        QTest::newRow("robot settings") << 1 << false << true;
        QTest::newRow("report") << 2 << false << false;
    }
    void pagesShowTheirButtons() {
        QFETCH(int, page);
        QFETCH(bool, editing);
        QFETCH(bool, transfer);
        ScriptedPrompts prompts;
        RobotPageValues values;
        CDlgToolBar bar(prompts, values);
        // Showing the report page first puts each row in the state with the fewest buttons shown.
        // Rows 0 and 1 must therefore turn buttons back on, not just leave them as they were.
        bar.ShowButtonsForPage(Page::Report);
        bar.ShowButtonsForPage(static_cast<Page>(page));
        for (int id : {IDC_TB_CUT, IDC_TB_COPY, IDC_TB_PASTE, IDC_TB_UNDO, IDC_TB_NORMAL_VIEW,
                       IDC_TB_WHOLE_VIEW})
            QCOMPARE(bar.Button(id)->isVisibleTo(&bar), editing);
        QCOMPARE(bar.Button(IDC_TB_TRANSFER)->isVisibleTo(&bar), transfer);
        for (int id : {IDC_TB_NEW, IDC_TB_OPEN, IDC_TB_SAVE, IDC_TB_DETACH})
            QVERIFY(bar.Button(id)->isVisibleTo(&bar));
        // The after-transfer list and the edit separator stay visible on every page, even where
        // the edit buttons are hidden.
        QVERIFY(bar.AfterTransferList()->isVisibleTo(&bar));
        QVERIFY(bar.Separator(IDC_TB_SEPARATOR_EDIT)->isVisibleTo(&bar));
        // A value that is no page changes nothing.
        bar.ShowButtonsForPage(static_cast<Page>(7));
        // The out-of-range value leaves visibility exactly as the row's own page set it.
        QCOMPARE(bar.Button(IDC_TB_CUT)->isVisibleTo(&bar), editing);
    }

    void clickPostsTheButtonsCommand() {
        ScriptedPrompts prompts;
        RobotPageValues values;
        CDlgToolBar bar(prompts, values);
        // The bar is shown and exposed so that the mouse clicks reach a real, mapped widget.
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy posted(&bar, &CDlgToolBar::commandPosted);
        for (int id : kAllButtons)
            bar.Button(id)->setEnabled(true);
        for (int id : kAllButtons) {
            // Point 12, 12 is the centre of a 24 by 24 button.
            QTest::mouseClick(bar.Button(id), Qt::LeftButton, {}, QPoint(12, 12));
            // Posted: not yet delivered while the click is handled.
            QCOMPARE(posted.count(), 0);
            // wait returns once the queued signal is delivered by the event loop. takeFirst
            // removes it, so the spy is empty again and the zero check before the next button's
            // wait holds.
            QVERIFY(posted.wait(2000));
            QCOMPARE(posted.takeFirst().at(0).toInt(), CDlgToolBar::CommandOf(id));
        }
    }

    void buttonsStayInFrameZeroUnderTheMouse() {
        ScriptedPrompts prompts;
        RobotPageValues values;
        CDlgToolBar bar(prompts, values);
        GUIButton* open = bar.Button(IDC_TB_OPEN);
        // The enter event lands at local 5, 5 inside the open button. The button marks itself
        // hovered but keeps frame 0, so hovering does not change its picture.
        QEnterEvent enter(QPointF(5, 5), QPointF(45, 5), QPointF(45, 5));
        QApplication::sendEvent(open, &enter);
        QVERIFY(open->Hovered());
        QCOMPARE(open->CurrentFrame(), 0);
    }

    void missingPictureIsReportedOncePerButton() {
        ScriptedPrompts prompts;
        RobotPageValues values;
        // The fourth argument replaces the picture loader. It refuses ids 181 and 187 without
        // calling LoadPicture and loads all the others normally, so exactly two loads fail.
        CDlgToolBar bar(prompts, values, nullptr, [](GUIButton& button, int id) {
            return id != 181 && id != 187 && button.LoadPicture(id);
        });
        // One message comes for each failed button, each with the same text, and the constructor
        // finishes anyway.
        QCOMPARE(prompts.messages.size(), std::size_t(2));
        for (const auto& shown : prompts.messages)
            QCOMPARE(shown.text, std::string("ボタン画像の読み込み失敗"));
        GUIButton* paste = bar.Button(IDC_TB_PASTE);
        QVERIFY(!paste->HasPicture());
        QCOMPARE(paste->geometry(), QRect(176, 0, 24, 24)); // placed as the others
        QVERIFY(bar.Button(IDC_TB_COPY)->HasPicture());
        // It still posts its command.
        paste->setEnabled(true);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy posted(&bar, &CDlgToolBar::commandPosted);
        QTest::mouseClick(paste, Qt::LeftButton, {}, QPoint(12, 12));
        QVERIFY(posted.wait(2000));
        QCOMPARE(posted.takeFirst().at(0).toInt(), int(ID_EDIT_PASTE));
    }

    // The window refreshes its own bar from the robot's state. After opening, both robot buttons
    // are enabled; after it executes ID_ROBOT_DETACH, both are disabled.
    void windowToolBarFollowsTheRobot() {
        ShellHost host;
        CVOKDlg& window = host.Open();
        CDlgToolBar& toolBar = PartOf<CDlgToolBar>(window);
        QVERIFY(toolBar.Button(IDC_TB_TRANSFER)->isEnabled());
        QVERIFY(toolBar.Button(IDC_TB_DETACH)->isEnabled());
        window.ExecuteCommand(ID_ROBOT_DETACH);
        QVERIFY(!toolBar.Button(IDC_TB_TRANSFER)->isEnabled());
        QVERIFY(!toolBar.Button(IDC_TB_DETACH)->isEnabled());
    }

    // CommandLog records the ids the window executes. The QTRY forms are needed because clicks are
    // posted and reach the window only later, in the event loop.
    void windowTakesTheButtonsCommands() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        CommandLog commands(window);
        QTest::mouseClick(PartOf<CDlgToolBar>(window).Button(IDC_TB_SAVE), Qt::LeftButton, {},
                          QPoint(12, 12));
        QTRY_COMPARE(commands.ids, std::vector<int>{ID_FILE_SAVE});
        QTest::mouseClick(PartOf<CDlgToolBar>(window).Button(IDC_TB_DETACH), Qt::LeftButton, {},
                          QPoint(12, 12));
        // Clicking detach ends the communication: the window logs the line and the host's USB
        // connection is no longer open.
        QTRY_VERIFY(host.Logged("テヌカとの通信を終了しました。"));
        QVERIFY(!host.usb.IsOpen());
    }
};

QTEST_MAIN(ToolBarTest)
#include "tool_bar_test.moc"
