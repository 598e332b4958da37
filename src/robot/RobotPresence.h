#pragma once
// When the editor is connected to the robot: the search at start-up and on
// rescan, the detach, the rescan one second after the robot is plugged in,
// the detach when it is pulled out, and what the main window makes of the
// worker's posted messages (log lines, the information area, the settings
// page). Runs on the user-interface thread only; the window forwards its
// timer, the device watcher's events and the posted events here.

#include <cstdint>
#include <optional>
#include <string>

#include "model/MessageLog.h"
#include "robot/DeviceWatcher.h"
#include "robot/RobotPageValues.h"
#include "robot/RobotProtocol.h"
#include "robot/RobotTexts.h"
#include "robot/RobotWindowPort.h"
#include "robot/TransferOutcome.h"
#include "robot/TransferWorker.h"
#include "robot/UsbInterface.h"

namespace vok {

inline constexpr int ROBOT_RESCAN_TIMER = 12;
inline constexpr int ROBOT_RESCAN_DELAY_MS = 1000;

// A transfer is watched while it runs; one that made no progress for
// TRANSFER_STALL_MS has failed. A full-speed USB HID device takes a 64-byte
// report (one packet) within one polling interval of its interrupt
// endpoint, which the USB standard caps at 255 ms, so even the slowest
// device takes both copies of a message within about half a second; the
// longest pause of the protocol itself is 100 ms. Three seconds without a
// single report is therefore no slow robot but one that stopped answering,
// and it is still below the 5 seconds the system waits for a USB transfer
// before it gives up on its own.
inline constexpr int TRANSFER_WATCH_TIMER = 13;
inline constexpr int TRANSFER_WATCH_PERIOD_MS = 250;
inline constexpr int TRANSFER_STALL_MS = 3000;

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
    // The worker's report, once the message area has its line and the
    // presence logic has acted on it (after a detach, the robot is closed).
    virtual void OnTransferStatus(const TransferStatusReport&) {}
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
    // A transfer that cannot end: the robot stopped answering, or the pupil
    // quits meanwhile. The worker is let go at once, the message area says
    // that the transfer failed, and the robot is let go as after an unplug.
    // Nothing happens when no transfer runs.
    void AbandonTransfer();

    // The device watcher's events; always true.
    bool OnDeviceChange(unsigned eventType, const DeviceBroadcast* data);
    // True when the timer was one of the robot's (the rescan timer or the
    // transfer's watch).
    bool OnTimer(int id);
    // What the worker and the device handling posted, on the window's thread.
    void HandleEvent(const RobotEvent& event);
    // A page that shows the robot's information came up: the worker re-reads
    // it when the robot is open.
    void RereadInformation();

    const InformationDisplay& Information() const { return display_; }

private:
    void SetConnected(bool connected);
    void HideRobotControls();
    void Redraw();
    void ActOnTransferStatus(const TransferStatusReport& report);
    void ShowRobotInformation(const RobotInformation& info);
    void WatchTransfer();
    void StopWatching();
    void CheckTransferProgress();

    RobotPresenceServices s_;
    bool connected_ = false;
    bool watching_ = false;
    std::uint64_t lastProgress_ = 0;
    int quietMs_ = 0;
    // A transfer was abandoned: what its worker posted before it was let go
    // is still on its way, and its outcome is already told.
    bool abandoned_ = false;
    std::optional<TransferKind> sending_;
    int batteryType_ = 0; // kept across disconnections
    int rawVoltage_ = 0;
    InformationDisplay display_;
};

} // namespace vok
