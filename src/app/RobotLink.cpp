#include "app/RobotLink.h"

#include "app/DeviceWatcherNotifier.h"
#include "app/QtRobotWindowPort.h"
#include "robot/UsbInterface.h"

namespace vok {

RobotLink::RobotLink(Services s, QObject* parent) : QObject(parent), usb_(s.usb) {
    // The worker reports through queued calls on this object's thread.
    port_ = new QtRobotWindowPort(
        QtRobotWindowPort::Handlers{[this](const RobotEvent& e) { presence_->HandleEvent(e); },
                                    std::move(s.enableWindow), std::move(s.showRobotControls)},
        this);
    worker_ = std::make_unique<TransferWorker>(
        TransferWorkerServices{s.usb, *port_, s.log, s.prompts, s.pageValues, s.machineData},
        s.sleeper, WorkerOptions{s.workerStopTimeoutMs});
    presence_ = std::make_unique<CRobotPresence>(
        RobotPresenceServices{s.usb, *worker_, *port_, s.log, s.view, *this, s.pageValues});
    rescanTimer_.setSingleShot(false);
    connect(&rescanTimer_, &QTimer::timeout, this,
            [this] { presence_->OnTimer(ROBOT_RESCAN_TIMER); });
    connect(&transferWatchTimer_, &QTimer::timeout, this,
            [this] { presence_->OnTimer(TRANSFER_WATCH_TIMER); });
}

RobotLink::~RobotLink() {
    deviceNotifier_.reset();
    worker_->StopWorker();
}

void RobotLink::Start() {
    presence_->Start();
    if (IDeviceWatcher* watcher = usb_.Watcher(); watcher && watcher->IsRunning())
        deviceNotifier_ = std::make_unique<DeviceWatcherNotifier>(
            *watcher, [this](const DeviceEvent& e) { presence_->OnDeviceChange(e.eventType, &e.data); });
}

bool RobotLink::WatchingDevices() const {
    return deviceNotifier_ && deviceNotifier_->Watching();
}

void RobotLink::SetTimer(int id, int milliseconds) {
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
