#pragma once
// When the editor is connected to the robot: the search at start-up and on
// rescan, the detach, the rescan one second after the robot is plugged in,
// the detach when it is pulled out, and what the main window makes of the
// worker's posted messages (log lines, the information area, the settings
// page). Runs on the user-interface thread only; the window forwards its
// timer, the device watcher's events and the posted messages here.

#include <cstdint>
#include <string>

#include "model/MessageLog.h"
#include "robot/DeviceWatcher.h"
#include "robot/RobotPageValues.h"
#include "robot/RobotProtocol.h"
#include "robot/RobotWindowPort.h"
#include "robot/TransferWorker.h"
#include "robot/UsbInterface.h"

namespace vok {

inline constexpr int ROBOT_RESCAN_TIMER = 12;
inline constexpr int ROBOT_RESCAN_DELAY_MS = 1000;

namespace texts {
inline constexpr const char* kUsbReady = "USBの準備に成功しました";
inline constexpr const char* kRobotOpenedAtStart = "テヌカとの通信を開始しました";
inline constexpr const char* kRobotNotFoundAtStart = "テヌカが見つかりませんでした";
inline constexpr const char* kRobotOpenedByRescan = "テヌカとの通信を開始しました。";
inline constexpr const char* kRobotNotFoundByRescan = "テヌカが見つかりませんでした。";
inline constexpr const char* kRobotClosed = "テヌカとの通信を終了しました。";
inline constexpr const char* kInfoRead = "テヌカから初期情報を読み込みました。";
inline constexpr const char* kSendingFlowchart =
    "フローチャートデータを転送中です。終了するまでハードを取り外さないで下さい。";
inline constexpr const char* kSendingSettings =
    "ユーザ設定データを転送中です。終了するまでハードを取り外さないで下さい。";
inline constexpr const char* kSendingMachineCode =
    "機械語データを転送中です。終了するまでハードを取り外さないで下さい。";
inline constexpr const char* kSendingData =
    "データを転送中です。終了するまでハードを取り外さないで下さい。";
inline constexpr const char* kTransferFinished = "データ転送が完了しました。";
inline constexpr const char* kTransferFailed = "データ転送に失敗しました。";
} // namespace texts

// The main window's timers.
class ITimerPort {
public:
    virtual ~ITimerPort() = default;
    // Starts the timer, or restarts it when it runs.
    virtual void SetTimer(int id, int milliseconds) = 0;
    virtual void KillTimer(int id) = 0;
};

// What the presence logic shows; user-interface thread.
class IRobotView {
public:
    virtual ~IRobotView() = default;
    // The information area: connected or not, and the voltage lines.
    virtual void ShowInformation(const InformationDisplay& display) = 0;
    // The settings page takes the robot's values and shows its combo boxes
    // and trackbar.
    virtual void ShowRobotValues(int trimPosition, int batteryItem, int motorItem) = 0;
    // The settings page hides its robot controls and resets them to
    // position 0, battery item 0, motor item 0.
    virtual void HideRobotControls() = 0;
    virtual void RefreshToolBar() = 0;
};

enum class ConnectVariant { StartUp, Rescan };

struct RobotPresenceServices {
    UsbInterface& usb;
    TransferWorker& worker;
    IRobotWindowPort& port;
    IMessageLog& log;
    IRobotView& view;
    ITimerPort& timer;
    RobotPageValues& page;
};

class CRobotPresence {
public:
    explicit CRobotPresence(RobotPresenceServices services);
    virtual ~CRobotPresence() = default;

    // The window's initialisation: USB ready, then the start-up search.
    void Start();
    void ConnectRobot(ConnectVariant variant);
    void DetachRobot();
    void RescanRobot() { ConnectRobot(ConnectVariant::Rescan); }
    // Stops the worker and shows the robot as not connected.
    void StopWorker();

    // The device watcher's events; always true.
    bool OnDeviceChange(unsigned eventType, const DeviceBroadcast* data);
    // True when the timer was the rescan timer.
    bool OnTimer(int id);
    // The window's message filter for the messages the worker and the
    // device handling post; true when it was one of them.
    bool HandleMessage(const PostedMessage& message);
    // The pupil picked another page: the worker re-reads the robot.
    void OnPageChanged(int page);

    const InformationDisplay& Information() const { return display_; }

private:
    void SetConnected(bool connected);
    void HideRobotControls();
    void Redraw();

    RobotPresenceServices s_;
    bool connected_ = false;
    int batteryType_ = 0; // kept across disconnections
    int rawVoltage_ = 0;
    InformationDisplay display_;
};

} // namespace vok
