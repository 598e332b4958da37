#pragma once
// The robot's wiring into the window's event loop: the port the transfer
// worker posts through, the worker and the presence logic (`RobotParts`, as
// the command-line tool builds them too), the presence logic's two timers
// (the rescan a second after a plug-in, the watch of a running transfer) and
// the device watcher's notifier. The main window shows what the presence logic
// tells its IRobotView and hands the robot commands to the parts here.

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "robot/RobotPageValues.h"
#include "robot/RobotParts.h"
#include "robot/Sleeper.h"

namespace vok {

class CMachineData;
class DeviceWatcherNotifier;
class IMessageLog;
class IPrompts;
class QtRobotWindowPort;
class UsbInterface;

class RobotLink final : public QObject, private ITimerPort {
    Q_OBJECT

public:
    struct Services {
        UsbInterface& usb;
        IMessageLog& log;
        IPrompts& prompts;
        RobotPageValues& pageValues;
        CMachineData& machineData;
        IRobotView& view;
        std::shared_ptr<ISleeper> sleeper;
        int workerStopTimeoutMs = STOP_TIMEOUT_MS;
        // The worker's queued calls on the window's thread.
        std::function<void(bool)> enableWindow;
        std::function<void()> showRobotControls;
    };

    explicit RobotLink(Services services, QObject* parent = nullptr);
    // Stops watching the devices and stops the worker.
    ~RobotLink() override;

    // The USB access and the search for the robot; the device watcher's
    // events from then on.
    void Start();

    TransferWorker& Worker() { return parts_->worker; }
    CRobotPresence& Presence() { return parts_->presence; }
    bool WatchingDevices() const;

private:
    void SetTimer(int id, int milliseconds) override;
    void KillTimer(int id) override;

    UsbInterface& usb_;
    QtRobotWindowPort* port_ = nullptr;
    std::unique_ptr<RobotParts> parts_;
    QTimer rescanTimer_;
    QTimer transferWatchTimer_;
    std::unique_ptr<DeviceWatcherNotifier> deviceNotifier_;
};

} // namespace vok
