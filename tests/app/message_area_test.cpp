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

class MessageAreaTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithTheStartedLineAndTheRobotSearch() {
        ShellHost host;
        host.robot.Unplug();
        CVOKDlg& window = host.Open();
        QCOMPARE(
            window.MessageArea().ShownLines(),
            (QStringList{QStringLiteral("起動しました"), QStringLiteral("USBの準備に成功しました"),
                         QStringLiteral("テヌカが見つかりませんでした")}));
        QVERIFY(window.MessageArea().isReadOnly());
        QCOMPARE(window.MessageArea().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void keepsAtMostAHundredLinesWithTheNewestInView() {
        ShellHost host;
        host.robot.Unplug();
        CVOKDlg& window = host.OpenShown();
        for (int i = 1; i <= 100; ++i)
            host.context.Log().AddLine("message " + std::to_string(i));
        const QStringList shown = window.MessageArea().ShownLines();
        QCOMPARE(shown.size(), 100);
        // The first line has gone, and with it the two that followed it.
        QVERIFY(!shown.contains(QStringLiteral("起動しました")));
        QCOMPARE(shown.front(), QStringLiteral("message 1"));
        QCOMPARE(shown.back(), QStringLiteral("message 100"));
        QScrollBar* bar = window.MessageArea().verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        host.context.Log().AddLine("one more");
        QCOMPARE(window.MessageArea().ShownLines().front(), QStringLiteral("message 2"));
        QCOMPARE(window.MessageArea().ShownLines().back(), QStringLiteral("one more"));
    }

    void newMessageTakesTheFocus() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.ToolBar().Button(IDC_TB_NEW)->setFocus();
        QTRY_VERIFY(!window.MessageArea().hasFocus());
        host.context.Log().AddLine("ファイルを新規作成しました。");
        QTRY_VERIFY(window.MessageArea().hasFocus());
    }
};

QTEST_MAIN(MessageAreaTest)
#include "message_area_test.moc"
