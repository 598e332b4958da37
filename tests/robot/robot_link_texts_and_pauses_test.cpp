// What the pupil reads in the message area about the robot, written out
// letter for letter (a lost "。" must show), and the fixed pauses each kind
// of work asks for.

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "RobotTestHost.h"

namespace vok {
namespace {

using namespace std::chrono_literals;
using testing::RobotHost;
using Lines = std::vector<std::string>;

// Starts the editor with the robot plugged in and waits for its information.
void StartWithRobot(RobotHost& h) {
    h.presence.Start();
    // Waits for three log lines by count, not by text, so a changed text still arrives and the
    // exact comparison in the test shows it.
    ASSERT_TRUE(h.PumpUntil([&] { return h.log.lines.size() == 3; }));
    // The worker must also be back at Idle, so each case's next step starts from the same settled
    // state.
    ASSERT_TRUE(h.PumpUntilIdle());
}

// Each case builds a new host, so its lines are the whole log from Start(). The start-up lines
// carry no full stop, while the rescan lines do.
TEST(RobotLinkTexts, TheMessageAreaLinesLetterForLetter) {
    struct Case {
        const char* name;
        std::function<void(RobotHost&)> act;
        Lines lines; // the whole message area from the start
    };
    const Case cases[] = {
        {"start-up with the robot",
         [](RobotHost& h) { StartWithRobot(h); },
         {"USBの準備に成功しました", "テヌカとの通信を開始しました",
          "テヌカから初期情報を読み込みました。"}},
        {"start-up without the robot",
         [](RobotHost& h) {
             // Unplugging before Start() makes the open at start-up fail, which gives the
             // not-found line.
             h.robot.Unplug();
             h.presence.Start();
         },
         {"USBの準備に成功しました", "テヌカが見つかりませんでした"}},
        {"a rescan finds the robot",
         [](RobotHost& h) {
             h.robot.Unplug();
             h.presence.Start();
             h.robot.Plug();
             h.presence.RescanRobot();
         },
         {"USBの準備に成功しました", "テヌカが見つかりませんでした",
          "テヌカとの通信を開始しました。", "テヌカから初期情報を読み込みました。"}},
        {"a rescan finds nothing",
         [](RobotHost& h) {
             StartWithRobot(h);
             h.robot.Unplug();
             h.presence.RescanRobot();
         },
         {"USBの準備に成功しました", "テヌカとの通信を開始しました",
          "テヌカから初期情報を読み込みました。", "テヌカが見つかりませんでした。"}},
        {"unplugged while idle",
         [](RobotHost& h) {
             StartWithRobot(h);
             h.robot.Unplug();
             const DeviceEvent removal = h.robot.RemovalEvent();
             // The removal is passed straight to OnDeviceChange. The log then gets the line for
             // ending the link.
             h.presence.OnDeviceChange(removal.eventType, &removal.data);
         },
         {"USBの準備に成功しました", "テヌカとの通信を開始しました",
          "テヌカから初期情報を読み込みました。", "テヌカとの通信を終了しました。"}},
        {"flowchart, detached after the transfer",
         [](RobotHost& h) {
             StartWithRobot(h);
             h.worker->RequestTransfer(KIND_FLOWCHART);
         },
         {"USBの準備に成功しました", "テヌカとの通信を開始しました",
          "テヌカから初期情報を読み込みました。",
          "フローチャートデータを転送中です。終了するまでハードを取り外さないで下さい。",
          "データ転送が完了しました。", "テヌカとの通信を終了しました。"}},
        {"user settings, kept attached is not honoured",
         [](RobotHost& h) {
             StartWithRobot(h);
             // AFTER_TRANSFER_KEEP is set, yet the expected lines still end with the line for
             // ending the link after user settings.
             h.page.afterTransfer = AFTER_TRANSFER_KEEP;
             h.worker->RequestTransfer(KIND_USER_SETTINGS);
         },
         {"USBの準備に成功しました", "テヌカとの通信を開始しました",
          "テヌカから初期情報を読み込みました。",
          "ユーザ設定データを転送中です。終了するまでハードを取り外さないで下さい。",
          "データ転送が完了しました。", "テヌカとの通信を終了しました。"}},
        {"machine code, kept attached",
         [](RobotHost& h) {
             StartWithRobot(h);
             // For machine code, KEEP leaves the robot attached, so no line for ending the link
             // follows.
             h.page.afterTransfer = AFTER_TRANSFER_KEEP;
             h.worker->RequestTransfer(KIND_MACHINE_CODE);
         },
         {"USBの準備に成功しました", "テヌカとの通信を開始しました",
          "テヌカから初期情報を読み込みました。",
          "機械語データを転送中です。終了するまでハードを取り外さないで下さい。",
          "データ転送が完了しました。"}},
        {"a transfer of another kind",
         [](RobotHost& h) {
             StartWithRobot(h);
             // A Started report is posted straight onto the queue, with no worker involved. Its
             // kind comes from casting 2, and the expected line is the generic one without a
             // kind-specific prefix.
             h.port.Post(
                 TransferStatusReport{TransferOutcome::Started, static_cast<TransferKind>(2)});
         },
         {"USBの準備に成功しました", "テヌカとの通信を開始しました",
          "テヌカから初期情報を読み込みました。",
          "データを転送中です。終了するまでハードを取り外さないで下さい。"}},
        {"transfer command without a robot",
         [](RobotHost& h) {
             h.robot.Unplug();
             h.presence.Start();
             // The worker was never started here, yet the request still leads to the not-ready
             // line and no prompt.
             h.worker->RequestTransfer(KIND_FLOWCHART);
         },
         {"USBの準備に成功しました", "テヌカが見つかりませんでした",
          "デバイスの準備が完了していません。"}},
        {"the robot refuses a write",
         [](RobotHost& h) {
             StartWithRobot(h);
             // Writes fail only after the start-up read has finished, so the failure line comes
             // after the sending line.
             h.robot.SetFailWrites(true);
             h.worker->RequestTransfer(KIND_FLOWCHART);
         },
         {"USBの準備に成功しました", "テヌカとの通信を開始しました",
          "テヌカから初期情報を読み込みました。",
          "フローチャートデータを転送中です。終了するまでハードを取り外さないで下さい。",
          "データ転送に失敗しました。", "テヌカとの通信を終了しました。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RobotHost host;
        c.act(host);
        // First waits up to 5 s for at least the expected number of lines. Then the queue is
        // drained so that any extra line also shows up in the comparison.
        host.PumpUntil([&] { return host.log.lines.size() >= c.lines.size(); }, 5s);
        host.PumpUntil([&] { return host.port.Pending() == 0; });
        EXPECT_EQ(host.log.lines, c.lines);
        // None of these cases may open a dialog; every outcome goes only to the message area.
        EXPECT_TRUE(host.prompts.messages.empty());
    }
}

// Records every pause asked for, with the number of reports the robot had
// received by then, and sleeps a twentieth of it so that a worker thread
// still yields.
class RecordingSleeper final : public ISleeper {
public:
    struct Pause {
        int milliseconds = 0;
        // ReportCount() read at the moment of the pause, which tells which write the pause
        // follows.
        std::size_t reportsBefore = 0;
        friend bool operator==(const Pause&, const Pause&) = default;
    };
    explicit RecordingSleeper(const VirtualRobot& robot) : robot_(robot) {}
    void Sleep(int milliseconds) override {
        {
            std::lock_guard g(mutex_);
            // The lock is needed because Sleep() runs on the worker thread while the test reads
            // Pauses() on its own thread.
            pauses_.push_back({milliseconds, robot_.ReportCount()});
        }
        // 50 µs per requested millisecond, so a 100 ms pause really takes 5 ms.
        std::this_thread::sleep_for(std::chrono::microseconds(50LL * milliseconds));
    }
    // Returns a copy made under the lock, so callers never see the vector while it grows.
    std::vector<Pause> Pauses() const {
        std::lock_guard g(mutex_);
        return pauses_;
    }

private:
    const VirtualRobot& robot_;
    mutable std::mutex mutex_;
    std::vector<Pause> pauses_;
};

std::ostream& operator<<(std::ostream& out, const RecordingSleeper::Pause& p) {
    return out << p.milliseconds << " ms after " << p.reportsBefore << " reports";
}

// No device watcher and no presence logic. The worker is built without options, so it uses their
// defaults.
struct PauseSetUp {
    VirtualRobot robot;
    UsbInterface usb{robot};
    RobotMessageQueue port;
    testing::RecordingLog log;
    testing::ScriptedPrompts prompts;
    RobotPageValues page;
    CMachineData machine;
    std::shared_ptr<RecordingSleeper> sleeper = std::make_shared<RecordingSleeper>(robot);
    TransferWorker worker{TransferWorkerServices{usb, port, log, prompts, page, machine}, sleeper};
};

// RunPass(state) runs one pass of that state on the test thread, so the pauses are recorded in a
// fixed order without timing.
TEST(RobotLinkPauses, EachKindOfWorkAsksForItsFixedPauses) {
    using Pause = RecordingSleeper::Pause;
    struct Case {
        const char* name;
        int state;
        std::function<void(PauseSetUp&)> prepare;
        std::vector<Pause> pauses;
    };
    const Case cases[] = {
        // 100 ms after the information read, before it is posted.
        {"information read", ReadInfo, nullptr, {{100, 0}}},
        {"information read once more", RereadInfo, nullptr, {{100, 0}}},
        {"information read that fails",
         ReadInfo,
         [](PauseSetUp& s) { s.robot.SetFailReads(true); },
         {}},
        // 16 blocks and the end message, each twice, then 100 ms.
        {"flowchart", SendFlow, nullptr, {{100, 34}}},
        // The block twice, 10 ms, the end message twice, 100 ms.
        {"user settings", SendSettings, nullptr, {{10, 2}, {100, 4}}},
        {"machine code",
         SendMachineCode,
         [](PauseSetUp& s) {
             CMachineData::Bytes bytes;
             bytes.fill(0x42);
             // 0x42 is filler. The expected pauses equal those of the empty buffer, 34 reports
             // then 100 ms, so the contents do not change the count.
             s.machine.Load(bytes);
         },
         {{100, 34}}},
        {"machine code with an empty buffer", SendMachineCode, nullptr, {{100, 34}}},
        {"idle", Idle, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PauseSetUp s;
        UsbDeviceInfo attributes;
        // The device is opened directly, with no presence logic, so RunPass has something to write
        // to.
        ASSERT_TRUE(s.usb.OpenDevice(VirtualRobot::kDevicePath, attributes));
        if (c.prepare)
            c.prepare(s);
        // RunPass still returns true when the read fails, as the failing read case requires.
        ASSERT_TRUE(s.worker.RunPass(c.state));
        EXPECT_EQ(s.sleeper->Pauses(), c.pauses);
    }
}

TEST(RobotLinkPauses, TheWorkerLoopPausesTenMillisecondsAfterEveryPass) {
    PauseSetUp s;
    UsbDeviceInfo attributes;
    ASSERT_TRUE(s.usb.OpenDevice(VirtualRobot::kDevicePath, attributes));
    ASSERT_TRUE(s.worker.StartWorker());
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Polls for up to 10 s for six pauses. The ASSERT below catches the case where the time runs
    // out.
    while (s.sleeper->Pauses().size() < 6 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    // The worker is stopped before the pauses are read, so the list no longer grows while it is
    // checked.
    s.worker.StopWorker();

    // Starting, then the information read with its own pause, then idle.
    const auto pauses = s.sleeper->Pauses();
    ASSERT_GE(pauses.size(), 6u);
    // The first pass (starting) ends in a 10 ms pause. The information read then adds its own 100
    // ms pause.
    EXPECT_EQ(pauses[0].milliseconds, 10);
    EXPECT_EQ(pauses[1].milliseconds, 100);
    for (std::size_t i = 2; i < pauses.size(); ++i)
        EXPECT_EQ(pauses[i].milliseconds, 10) << i;
}

} // namespace
} // namespace vok
