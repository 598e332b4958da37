/*
 * Decides when the editor holds the robot and turns the worker's posted events into log lines, the
 * information area and the settings values. An arrival from the device watcher starts a one-second
 * rescan timer, and a removal is posted back as RobotLost. Both come back through HandleEvent to
 * ConnectRobot or DetachRobot. While a transfer runs, a 250 ms watch timer compares the worker's
 * progress counter and abandons the transfer after three quiet seconds. abandoned_ and sending_
 * link that abandon path to ActOnTransferStatus, so one late ending report from a worker already
 * let go is dropped.
 */
#include "robot/RobotPresence.h"

#include <vector>

#include "model/DeveloperTrace.h"

namespace vok {

// The information area starts as not connected, with zero battery type and voltage, so
// Information() is valid before Start.
CRobotPresence::CRobotPresence(RobotPresenceServices services)
    : s_(services), display_(ComposeInformation(false, 0, 0)) {}

void CRobotPresence::Start() {
    s_.usb.Initialize();
    s_.log.AddLine(texts::kUsbReady);
    ConnectRobot(ConnectVariant::StartUp);
}

void CRobotPresence::ConnectRobot(ConnectVariant variant) {
    const bool startUp = variant == ConnectVariant::StartUp;
    std::vector<UsbDeviceInfo> list;
    // Only the first device listed is opened. An empty list or a failed open stops the worker and
    // hides the robot controls.
    s_.usb.EnumerateDevices(list);
    if (list.empty()) {
        StopWorker();
        s_.log.AddLine(startUp ? texts::kRobotNotFoundAtStart : texts::kRobotNotFoundByRescan);
    } else {
        UsbDeviceInfo attributes;
        if (s_.usb.OpenDevice(list.front().devicePath, attributes)) {
            s_.log.AddLine(startUp ? texts::kRobotOpenedAtStart : texts::kRobotOpenedByRescan);
            SetConnected(true);
            // A worker that already runs keeps its state; a new one starts by
            // reading the robot's information.
            s_.worker.StartWorker();
        } else {
            StopWorker();
        }
    }
    // Device notifications are registered once, at start-up, whether or not a robot was found, so
    // a later plug-in can still be noticed.
    if (startUp)
        s_.usb.RegisterNotification();
    s_.view.RefreshToolBar();
}

void CRobotPresence::DetachRobot() {
    // The watch timer is killed first so no stall check runs against a stopped worker. The log
    // line appears only when CloseDevice reports true.
    StopWatching();
    StopWorker();
    if (s_.usb.CloseDevice())
        s_.log.AddLine(texts::kRobotClosed);
    SetConnected(false);
    HideRobotControls();
    s_.view.RefreshToolBar();
}

void CRobotPresence::StopWorker() {
    s_.worker.StopWorker();
    SetConnected(false);
    HideRobotControls();
}

bool CRobotPresence::OnDeviceChange(unsigned eventType, const DeviceBroadcast* data) {
    std::string path;
    // Case 1 is traced as a found device and case 2 as a lost one; any other result is ignored.
    switch (UsbInterface::ClassifyDeviceChange(eventType, data, path)) {
    case 1:
        Trace(texts::kTraceDeviceFound);
        // A burst of arrivals gives one rescan, a second after the last.
        s_.timer.SetTimer(ROBOT_RESCAN_TIMER, ROBOT_RESCAN_DELAY_MS);
        break;
    case 2:
        Trace(texts::kTraceDeviceLost);
        // A removal is posted rather than handled here, so DetachRobot runs later from
        // HandleEvent, in order with the worker's own posted events.
        s_.port.Post(RobotLost{});
        break;
    default:
        break;
    }
    return true;
}

bool CRobotPresence::OnTimer(int id) {
    if (id == TRANSFER_WATCH_TIMER) {
        CheckTransferProgress();
        return true;
    }
    if (id != ROBOT_RESCAN_TIMER)
        return false;
    // Killing the timer on its first tick makes the rescan one-shot. Since SetTimer restarts it on
    // each arrival, three arrivals 200 ms apart give one rescan 1000 ms after the third.
    s_.timer.KillTimer(ROBOT_RESCAN_TIMER);
    s_.port.Post(RobotRescan{});
    return true;
}

void CRobotPresence::WatchTransfer() {
    // The watch starts from the current progress, so only movement after this point counts.
    lastProgress_ = s_.worker.Progress();
    quietMs_ = 0;
    watching_ = true;
    s_.timer.SetTimer(TRANSFER_WATCH_TIMER, TRANSFER_WATCH_PERIOD_MS);
}

void CRobotPresence::StopWatching() {
    if (!watching_)
        return;
    watching_ = false;
    s_.timer.KillTimer(TRANSFER_WATCH_TIMER);
}

void CRobotPresence::CheckTransferProgress() {
    if (!watching_)
        return;
    if (!s_.worker.Transferring()) {
        // Ended; its outcome is on its way.
        StopWatching();
        return;
    }
    const std::uint64_t progress = s_.worker.Progress();
    if (progress != lastProgress_) {
        lastProgress_ = progress;
        quietMs_ = 0;
        return;
    }
    // With a 250 ms period and a 3000 ms limit, twelve ticks in a row with the same progress
    // abandon the transfer. Any change resets the count to 0.
    quietMs_ += TRANSFER_WATCH_PERIOD_MS;
    if (quietMs_ >= TRANSFER_STALL_MS)
        AbandonTransfer();
}

void CRobotPresence::AbandonTransfer() {
    StopWatching();
    if (!s_.worker.Transferring())
        return;
    // The kind is kept before sending_ is cleared, so the failure report still names what was
    // being sent.
    const std::optional<TransferKind> kind = sending_;
    s_.worker.AbandonTransfer();
    // The let-go worker may still post an ending report, and abandoned_ makes ActOnTransferStatus
    // drop it.
    abandoned_ = true;
    sending_.reset();
    s_.log.AddLine(texts::kTransferFailed);
    DetachRobot();
    s_.view.OnTransferStatus(TransferStatusReport{TransferOutcome::Failed, kind});
}

void CRobotPresence::HandleEvent(const RobotEvent& event) {
    if (const auto* report = std::get_if<TransferStatusReport>(&event))
        ActOnTransferStatus(*report);
    else if (const auto* info = std::get_if<RobotInformation>(&event))
        ShowRobotInformation(*info);
    else if (std::holds_alternative<RobotRescan>(event))
        RescanRobot();
    else if (std::holds_alternative<RobotLost>(event))
        DetachRobot();
}

void CRobotPresence::ShowRobotInformation(const RobotInformation& info) {
    const int position = PositionFromTrimBytes(info.trim1, info.trim2);
    const int batteryItem = BatteryItemFromType(info.batteryType);
    const int motorItem = MotorItemFromType(info.motorType);
    // The values go into the shared atomics for the worker as well as to the page. Battery type
    // and raw voltage stay for the information area after a disconnect.
    s_.page.trimPosition = position;
    s_.page.batteryItem = batteryItem;
    s_.page.motorItem = motorItem;
    s_.view.ShowRobotValues(position, batteryItem, motorItem);
    batteryType_ = info.batteryType;
    rawVoltage_ = info.rawVoltage;
    Redraw();
}

void CRobotPresence::RereadInformation() {
    // With no open device, the request is dropped rather than kept for later.
    if (s_.usb.IsOpen())
        s_.worker.RequestInfoReread();
}

void CRobotPresence::ActOnTransferStatus(const TransferStatusReport& report) {
    const bool ending = report.outcome == TransferOutcome::Finished ||
                        report.outcome == TransferOutcome::FinishedAndDetach ||
                        report.outcome == TransferOutcome::Failed;
    // Only one late ending report is dropped, because abandoned_ is cleared here. A Started report
    // also clears it.
    if (ending && abandoned_) {
        // Posted by the worker that was let go, before it was: the pupil
        // has already been told that this transfer failed.
        abandoned_ = false;
        return;
    }
    switch (report.outcome) {
    case TransferOutcome::InformationRead:
        s_.log.AddLine(texts::kInfoRead);
        break;
    case TransferOutcome::Started:
        abandoned_ = false;
        sending_ = report.kind;
        // A kind that none of the three names gives the generic sending line.
        s_.log.AddLine(report.kind == KIND_FLOWCHART       ? texts::kSendingFlowchart
                       : report.kind == KIND_USER_SETTINGS ? texts::kSendingSettings
                       : report.kind == KIND_MACHINE_CODE  ? texts::kSendingMachineCode
                                                           : texts::kSendingData);
        // The watch starts only if the worker is still transferring when this report is handled.
        if (s_.worker.Transferring())
            WatchTransfer();
        break;
    case TransferOutcome::Finished:
        // FinishedAndDetach and Failed stop the watch inside DetachRobot.
        StopWatching();
        sending_.reset();
        s_.log.AddLine(texts::kTransferFinished);
        break;
    case TransferOutcome::FinishedAndDetach:
        sending_.reset();
        s_.log.AddLine(texts::kTransferFinished);
        DetachRobot();
        break;
    case TransferOutcome::Failed:
        sending_.reset();
        // As after an unplug: the robot is let go and must be found again.
        s_.log.AddLine(texts::kTransferFailed);
        DetachRobot();
        break;
    case TransferOutcome::NotSent:
        // The robot is as it was; the pupil is told why nothing was sent.
        s_.log.AddLine(texts::kTransferFailed);
        // When ProgramFitText gives null, only the failure line is logged.
        if (const char* why = ProgramFitText(report.fit))
            s_.log.AddLine(why);
        break;
    }
    // Every report except a dropped late one reaches the view, after its log line and any detach.
    s_.view.OnTransferStatus(report);
}

void CRobotPresence::SetConnected(bool connected) {
    connected_ = connected;
    // Every change of the connected state redraws the information area.
    Redraw();
}

void CRobotPresence::HideRobotControls() {
    s_.page.ResetRobotValues();
    s_.view.HideRobotControls();
}

void CRobotPresence::Redraw() {
    display_ = ComposeInformation(connected_, batteryType_, rawVoltage_);
    s_.view.ShowInformation(display_);
}

} // namespace vok
