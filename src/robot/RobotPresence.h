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
#include "robot/RobotTexts.h"
#include "robot/RobotWindowPort.h"
#include "robot/TransferOutcome.h"
#include "robot/TransferWorker.h"
#include "robot/UsbInterface.h"
#include "robot/WorkAreaPages.h"

namespace vok {

inline constexpr int ROBOT_RESCAN_TIMER = 12;
inline constexpr int ROBOT_RESCAN_DELAY_MS = 1000;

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

    // The device watcher's events; always true.
    bool OnDeviceChange(unsigned eventType, const DeviceBroadcast* data);
    // True when the timer was the rescan timer.
    bool OnTimer(int id);
    // The window's message filter for the messages the worker and the
    // device handling post; true when it was one of them.
    bool HandleMessage(const PostedMessage& message);
    // The pupil picked another page: on the flowchart and robot settings
    // pages the worker re-reads the robot's information.
    void OnPageChanged(int page);

    const InformationDisplay& Information() const { return display_; }

private:
    void SetConnected(bool connected);
    void HideRobotControls();
    void Redraw();
    void ActOnTransferStatus(const TransferStatusReport& report);

    RobotPresenceServices s_;
    bool connected_ = false;
    int batteryType_ = 0; // kept across disconnections
    int rawVoltage_ = 0;
    InformationDisplay display_;
};

} // namespace vok
