// The message area: the log's lines from "起動しました" on, at most 100 kept,
// the newest in view, and the keyboard focus taken by every new message.

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

#include "ShellTestHost.h"
#include "app/MessageAreaView.h"
#include "app/ToolBar.h"

using namespace vok;
using namespace vok::testing;

// Each slot builds its own ShellHost, so no window, log or robot state carries over from one slot
// to the next.
class MessageAreaTest : public QObject {
    Q_OBJECT

private slots:
    // The robot is unplugged before the window opens. The area should hold exactly three lines:
    // the start line, the USB-ready line and the line saying the robot was not found.
    void startsWithTheStartedLineAndTheRobotSearch() {
        ShellHost host;
        // Unplugging before Open makes the startup search fail. That failure produces the third
        // expected line.
        host.robot.Unplug();
        CVOKDlg& window = host.Open();
        CMessageAreaView& messageArea = PartOf<CMessageAreaView>(window);
        QCOMPARE(
            messageArea.ShownLines(),
            (QStringList{QStringLiteral("起動しました"), QStringLiteral("USBの準備に成功しました"),
                         QStringLiteral("テヌカが見つかりませんでした")}));
        // The log is shown only: the pupil cannot type into it.
        QVERIFY(messageArea.isReadOnly());
        QCOMPARE(messageArea.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    // Three startup lines plus 100 added ones make 103. With at most 100 kept, the three oldest
    // drop out and "message 1" becomes the first line. One more line then pushes out "message 1",
    // so the first line becomes "message 2".
    void keepsAtMostAHundredLinesWithTheNewestInView() {
        ShellHost host;
        host.robot.Unplug();
        // The window is shown here, unlike in the first slot, because the scroll bar's range
        // checked below depends on the widget's laid-out size.
        CVOKDlg& window = host.OpenShown();
        CMessageAreaView& messageArea = PartOf<CMessageAreaView>(window);
        for (int i = 1; i <= 100; ++i)
            host.context.Log().AddLine("message " + std::to_string(i));
        const QStringList shown = messageArea.ShownLines();
        QCOMPARE(shown.size(), 100);
        // The first line has gone, and with it the two that followed it.
        QVERIFY(!shown.contains(QStringLiteral("起動しました")));
        QCOMPARE(shown.front(), QStringLiteral("message 1"));
        QCOMPARE(shown.back(), QStringLiteral("message 100"));
        QScrollBar* bar = messageArea.verticalScrollBar();
        // A maximum above zero proves the 100 lines overflow the view. A value equal to the
        // maximum proves the view sits at the newest line.
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        host.context.Log().AddLine("one more");
        QCOMPARE(messageArea.ShownLines().front(), QStringLiteral("message 2"));
        QCOMPARE(messageArea.ShownLines().back(), QStringLiteral("one more"));
    }

    // The robot stays plugged in this slot. QTRY_VERIFY is used because focus changes arrive
    // through the event loop rather than at once.
    void newMessageTakesTheFocus() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        // Focus can only move within the active window, so the test waits for activation first.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The focus is parked on the tool bar's new button. That way the last check shows the new
        // log line took the focus back, not that it was already there.
        PartOf<CDlgToolBar>(window).Button(IDC_TB_NEW)->setFocus();
        QTRY_VERIFY(!PartOf<CMessageAreaView>(window).hasFocus());
        host.context.Log().AddLine("ファイルを新規作成しました。");
        QTRY_VERIFY(PartOf<CMessageAreaView>(window).hasFocus());
    }
};

QTEST_MAIN(MessageAreaTest)
#include "message_area_test.moc"
