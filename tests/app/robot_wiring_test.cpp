// The robot as the window sees it, with the virtual robot: connecting at
// start, its information, transfers, detaching, unplugging and plugging in
// through the device watcher, and the worker's calls arriving on the window's
// thread.

#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QThread>
#include <QtTest>
#include <thread>

#include "ShellTestHost.h"
#include "app/InformationArea.h"
#include "app/MainMenu.h"
#include "app/MessageAreaView.h"
#include "app/QtRobotWindowPort.h"
#include "app/ToolBar.h"
#include "editor/CommandIds.h"
#include "model/FlowObjects.h"

using namespace vok;
using namespace vok::testing;

namespace {
// Copies the host's log lines into a vector, so a whole run of lines can be compared with
// QCOMPARE.
std::vector<std::string> LinesOf(const ShellHost& host) {
    return {host.Lines().begin(), host.Lines().end()};
}
// The expected log lines are compared byte for byte, so a change in the window's wording must be
// mirrored here.
const char* const kInfoRead = "テヌカから初期情報を読み込みました。";
const char* const kSendingFlow =
    "フローチャートデータを転送中です。終了するまでハードを取り外さないで下さい。";
const char* const kSendingSettings =
    "ユーザ設定データを転送中です。終了するまでハードを取り外さないで下さい。";
const char* const kFinished = "データ転送が完了しました。";
const char* const kClosed = "テヌカとの通信を終了しました。";
} // namespace

class RobotWiringTest : public QObject {
    Q_OBJECT

private slots:
    void connectsAtStartAndShowsTheRobotsInformation() {
        ShellHost host;
        // The robot's stored values and supply voltage are set before Open, so the first
        // connection reads them.
        host.robot.SetSettings({6, 0xF9, 2, 1});
        host.robot.SetSupplyVoltage(150);
        CVOKDlg& window = host.Open();
        CDlgSetting& settingsPage = PartOf<CDlgSetting>(window);
        // The connection is made during Open itself, so the information area already shows it
        // before WaitConnected.
        QVERIFY(PartOf<CDlgInformationArea>(window).Display().connected);
        QVERIFY(host.WaitConnected());
        // Start-up logs exactly these four lines in this order.
        QCOMPARE(LinesOf(host),
                 (std::vector<std::string>{"起動しました", "USBの準備に成功しました",
                                           "テヌカとの通信を開始しました", kInfoRead}));
        // The controls are shown through a queued call from the worker, so the test polls.
        QTRY_VERIFY(settingsPage.RobotControlsShown());
        // The robot's values 6, 0xF9, 2, 1 show as trim -6, battery item 1 and motor item 1.
        QCOMPARE(settingsPage.TrimPosition(), -6);
        QCOMPARE(settingsPage.BatteryItem(), 1);
        QCOMPARE(settingsPage.MotorItem(), 1);
        // The window's shared page values hold the same trim the page shows.
        QCOMPARE(window.PageValues().trimPosition.load(), -6);
        QCOMPARE(PartOf<CDlgInformationArea>(window).Display().voltage.voltageLine,
                 std::string(" 電源電圧：2.9 v\n\n"));
        // After a successful start the link watches for devices being plugged and unplugged.
        QVERIFY(PartOf<RobotLink>(window).WatchingDevices());
    }

    void startWithoutTheRobot() {
        ShellHost host;
        // Unplugged before Open, so start-up ends with the not-found line.
        host.robot.Unplug();
        CVOKDlg& window = host.Open();
        QCOMPARE(LinesOf(host), (std::vector<std::string>{"起動しました", "USBの準備に成功しました",
                                                          "テヌカが見つかりませんでした"}));
        QVERIFY(!PartOf<CDlgInformationArea>(window).Display().connected);
        // No worker thread runs without a robot.
        QVERIFY(!PartOf<RobotLink>(window).Worker().IsRunning());
        // A transfer request then only logs the not-ready line.
        window.RequestTransfer();
        QCOMPARE(host.Lines().back(), std::string("デバイスの準備が完了していません。"));
    }

    void f8SendsTheChartAndLetsTheRobotGo() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        QVERIFY(host.WaitConnected());
        // Waits for the worker to go idle after the initial read, so the transfer starts from a
        // known state.
        QVERIFY(
            QTest::qWaitFor([&] { return PartOf<RobotLink>(window).Worker().State() == Idle; }));
        // A chart the checks find nothing in: the transfer says what it
        // always said, and nothing more.
        const ObjectId start = host.context.PlaceSymbol(KIND_START, 48, 48);
        const ObjectId end = host.context.PlaceSymbol(KIND_END, 48, 144);
        CFlowObjectManager& chart = host.context.Chart();
        const Point from = chart.FindObject(start)->Connectors().Find(CONNECTOR_NEXT)->Anchor();
        const Point to = chart.FindObject(end)->Connectors().Find(CONNECTOR_IN)->Anchor();
        chart.BeginLine(CONNECTOR_NEXT, start, from.x, from.y);
        QVERIFY(host.context.CompleteLine(end, to.x, to.y) != 0);
        // Clearing the reports and counting the lines first means only this transfer's reports and
        // lines are checked.
        host.robot.ClearReports();
        const std::size_t before = host.Lines().size();

        // F8 pressed in the message area goes through the window's key routing and starts the
        // flowchart transfer. The test waits up to 10 seconds for the closing line.
        QTest::keyClick(&PartOf<CMessageAreaView>(window), Qt::Key_F8);
        QVERIFY(QTest::qWaitFor([&] { return host.Logged(kClosed); }, 10000));
        const std::vector<std::string> lines = LinesOf(host);
        // Only the lines logged after the key press are compared.
        QCOMPARE(std::vector<std::string>(lines.begin() + before, lines.end()),
                 (std::vector<std::string>{kSendingFlow, kFinished, kClosed}));
        // 16 blocks and the end message, each written twice.
        QCOMPARE(host.robot.ReportCount(), std::size_t(34));
        // The program was committed exactly once.
        QCOMPARE(host.robot.ProgramCommits(), 1);
        // With the default after-transfer choice the robot is let go. The device is closed, the
        // area shows no connection and the transfer button is disabled.
        QVERIFY(!host.usb.IsOpen());
        QVERIFY(!PartOf<CDlgInformationArea>(window).Display().connected);
        QVERIFY(!PartOf<CDlgToolBar>(window).Button(IDC_TB_TRANSFER)->isEnabled());
        QVERIFY(window.isEnabled()); // enabled again after the transfer
    }

    void keepAttachedAfterAFlowchartButNotAfterUserSettings() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        RobotLink& robotLink = PartOf<RobotLink>(window);
        QVERIFY(host.WaitConnected());
        QVERIFY(QTest::qWaitFor([&] { return robotLink.Worker().State() == Idle; }));
        // Index 0 of the after-transfer list keeps the robot attached after a flowchart transfer.
        PartOf<CDlgToolBar>(window).AfterTransferList()->setCurrentIndex(0); // "転送後取り外さない"

        window.ExecuteCommand(ID_TRANSFER);
        QVERIFY(QTest::qWaitFor([&] { return host.Logged(kFinished); }, 10000));
        // Waiting for idle and processing events lets queued calls land before the device is
        // checked as still open.
        QVERIFY(QTest::qWaitFor([&] { return robotLink.Worker().State() == Idle; }));
        QCoreApplication::processEvents();
        QVERIFY(host.usb.IsOpen());
        QVERIFY(!host.Logged(kClosed));

        // The settings page's transfer always lets the robot go.
        SelectPage(window, 1);
        QVERIFY(QTest::qWaitFor([&] { return robotLink.Worker().State() == Idle; }));
        const std::size_t before = host.Lines().size();
        QTest::keyClick(&PartOf<CMessageAreaView>(window), Qt::Key_F8);
        QVERIFY(QTest::qWaitFor([&] { return host.Logged(kClosed); }, 10000));
        const std::vector<std::string> lines = LinesOf(host);
        QCOMPARE(std::vector<std::string>(lines.begin() + before, lines.end()),
                 (std::vector<std::string>{kSendingSettings, kFinished, kClosed}));
        // The settings were committed exactly once.
        QCOMPARE(host.robot.SettingsCommits(), 1);
    }

    void unplugAndPlugInThroughTheDeviceWatcher() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        QVERIFY(host.WaitConnected());
        // Watching must be on, or the events sent below would not reach the link.
        QVERIFY(PartOf<RobotLink>(window).WatchingDevices());
        const std::size_t before = host.Lines().size();

        host.robot.Unplug();
        // The removal event through the watcher detaches the robot. This logs the closing line and
        // hides the settings page's robot controls.
        host.watcher.Send(host.robot.RemovalEvent());
        QTRY_VERIFY(host.Logged(kClosed));
        QVERIFY(!PartOf<CDlgInformationArea>(window).Display().connected);
        QVERIFY(!PartOf<CDlgSetting>(window).RobotControlsShown());
        // aboutToShow is emitted by hand, as when the menu opens, before the transfer action's
        // enabled state is read.
        emit PartOf<CMainMenu>(window).Menu(3)->aboutToShow();
        QVERIFY(!PartOf<CMainMenu>(window).Action(ID_TRANSFER)->isEnabled());

        // Plugged in again: one rescan a second after the last arrival.
        host.robot.Plug();
        // Two arrival events in a row still give a single connection. The lines after the removal
        // hold only one start line.
        host.watcher.Send(host.robot.ArrivalEvent());
        host.watcher.Send(host.robot.ArrivalEvent());
        QVERIFY(
            QTest::qWaitFor([&] { return host.Logged("テヌカとの通信を開始しました。"); }, 5000));
        // The information is read after the connection, so the test waits up to 10 seconds for it
        // to be the last line.
        QVERIFY(QTest::qWaitFor([&] { return host.Lines().back() == kInfoRead; }, 10000));
        const std::vector<std::string> lines = LinesOf(host);
        QCOMPARE(std::vector<std::string>(lines.begin() + before, lines.end()),
                 (std::vector<std::string>{kClosed, "テヌカとの通信を開始しました。", kInfoRead}));
        QVERIFY(PartOf<CDlgInformationArea>(window).Display().connected);
        // The transfer button is enabled again once the robot is back.
        QVERIFY(PartOf<CDlgToolBar>(window).Button(IDC_TB_TRANSFER)->isEnabled());
    }

    void rescanAndDetachFromTheMenu() {
        ShellHost host;
        host.robot.Unplug();
        // Start-up without the robot; it is plugged in only afterwards, so only the menu's rescan
        // can find it.
        CVOKDlg& window = host.Open();
        host.robot.Plug();
        // The rescan logs its start line before returning, so the last line is checked at once.
        PartOf<CMainMenu>(window).Action(ID_ROBOT_RESCAN)->trigger();
        QCOMPARE(host.Lines().back(), std::string("テヌカとの通信を開始しました。"));
        QVERIFY(host.WaitConnected());
        // Detaching logs the closing line at once as well.
        PartOf<CMainMenu>(window).Action(ID_ROBOT_DETACH)->trigger();
        QCOMPARE(host.Lines().back(), std::string(kClosed));
        // Detaching again closes nothing and says nothing.
        const std::size_t count = host.Lines().size();
        // A second detach with nothing attached adds no line.
        window.ExecuteCommand(ID_ROBOT_DETACH);
        QCOMPARE(host.Lines().size(), count);
        QVERIFY(!PartOf<CDlgInformationArea>(window).Display().connected);
    }

    // The port is tested on its own. Each handler records its value and ANDs in whether it ran on
    // the GUI thread.
    void workerCallsArriveOnTheWindowsThreadInOrder() {
        std::vector<RobotEvent> handled;
        std::vector<bool> enables;
        int shows = 0;
        bool allOnThisThread = true;
        QThread* const gui = QThread::currentThread();
        QtRobotWindowPort port(
            QtRobotWindowPort::Handlers{[&](const RobotEvent& e) {
                                            allOnThisThread &= QThread::currentThread() == gui;
                                            handled.push_back(e);
                                        },
                                        [&](bool e) {
                                            allOnThisThread &= QThread::currentThread() == gui;
                                            enables.push_back(e);
                                        },
                                        [&] {
                                            allOnThisThread &= QThread::currentThread() == gui;
                                            ++shows;
                                        }});
        // A plain std::thread plays the worker. It disables, posts 50 information events, shows
        // the controls, then enables, which is the order a transfer uses.
        std::thread worker([&] {
            port.EnableMainWindow(false);
            for (std::uint8_t i = 0; i < 50; ++i)
                port.Post(RobotInformation{i, 0, 0, 0, static_cast<std::uint8_t>(i + 1)});
            port.ShowRobotControls();
            port.EnableMainWindow(true);
        });
        // The worker thread is joined before any event processing, so every call is still waiting
        // in the queue.
        worker.join();
        // Queued: nothing has been handled inside the calls.
        QVERIFY(handled.empty());
        // The final enable is the last call made. Once both enables have arrived, the 50 posts and
        // the show made before it must have arrived too if order is kept.
        QTRY_COMPARE(enables.size(), std::size_t(2));
        QCOMPARE(handled.size(), std::size_t(50));
        // Each event arrives intact and in the order posted: event i carries i and i + 1.
        for (std::uint8_t i = 0; i < 50; ++i)
            QVERIFY((handled[i] ==
                     RobotEvent{RobotInformation{i, 0, 0, 0, static_cast<std::uint8_t>(i + 1)}}));
        QCOMPARE(enables, (std::vector<bool>{false, true}));
        QCOMPARE(shows, 1);
        // A single handler run off the GUI thread would have made this false.
        QVERIFY(allOnThisThread);
    }
};

QTEST_MAIN(RobotWiringTest)
#include "robot_wiring_test.moc"
