/*
 * Builds the Qt port first, then the RobotParts that get that port and this object as their timer
 * port. The presence logic's timer ids are mapped onto two QTimers. Timer timeouts, device changes
 * and the worker's events all lead back into Presence(). Teardown drops the device notifier before
 * stopping the worker.
 */
#include "app/RobotLink.h"

#include "app/DeviceWatcherNotifier.h"
#include "app/QtRobotWindowPort.h"
#include "robot/UsbInterface.h"

namespace vok {

// port_ is parented to this object, so Qt deletes it. It must exist before parts_, which holds
// *port_ by reference. The event lambda calls Presence() only when the queued call runs, after
// parts_ is set.
RobotLink::RobotLink(Services s, QObject* parent) : QObject(parent), usb_(s.usb) {
    // The worker reports through queued calls on this object's thread.
    port_ = new QtRobotWindowPort(
        QtRobotWindowPort::Handlers{[this](const RobotEvent& e) { Presence().HandleEvent(e); },
                                    std::move(s.enableWindow), std::move(s.showRobotControls)},
        this);
    parts_ = std::make_unique<RobotParts>(
        RobotPartsServices{s.usb, *port_, s.log, s.prompts, s.pageValues, s.machineData, s.view,
                           *this, s.sleeper, WorkerOptions{s.workerStopTimeoutMs}});
    // The rescan timer keeps firing at its interval until KillTimer stops it.
    rescanTimer_.setSingleShot(false);
    connect(&rescanTimer_, &QTimer::timeout, this,
            [this] { Presence().OnTimer(ROBOT_RESCAN_TIMER); });
    connect(&transferWatchTimer_, &QTimer::timeout, this,
            [this] { Presence().OnTimer(TRANSFER_WATCH_TIMER); });
}

RobotLink::~RobotLink() {
    // Device events stop reaching Presence() before the worker is stopped.
    deviceNotifier_.reset();
    Worker().StopWorker();
}

void RobotLink::Start() {
    Presence().Start();
    // The notifier is only made for a watcher that exists and is running. Otherwise
    // deviceNotifier_ stays null and WatchingDevices() returns false.
    if (IDeviceWatcher* watcher = usb_.Watcher(); watcher && watcher->IsRunning())
        deviceNotifier_ =
            std::make_unique<DeviceWatcherNotifier>(*watcher, [this](const DeviceEvent& e) {
                Presence().OnDeviceChange(e.eventType, &e.data);
            });
}

bool RobotLink::WatchingDevices() const {
    return deviceNotifier_ && deviceNotifier_->Watching();
}

void RobotLink::SetTimer(int id, int milliseconds) {
    // Ids other than the two known timers are ignored. start() on a running QTimer restarts it
    // with the new interval.
    if (id == ROBOT_RESCAN_TIMER)
        rescanTimer_.start(milliseconds);
    else if (id == TRANSFER_WATCH_TIMER)
        transferWatchTimer_.start(milliseconds);
}

void RobotLink::KillTimer(int id) {
    if (id == ROBOT_RESCAN_TIMER)
        rescanTimer_.stop();
    else if (id == TRANSFER_WATCH_TIMER)
        transferWatchTimer_.stop();
}

} // namespace vok
