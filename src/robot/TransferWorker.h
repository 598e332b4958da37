#pragma once
// The conversation with the robot once it is open: one worker thread per
// connection reads the robot's initial information and sends the flowchart
// program, the user settings or a machine-code file. The user-interface
// thread only sets the worker state; the worker answers through the window
// port.
//
// A worker that does not end in time after a stop is let go (a thread cannot
// be ended safely from outside). From the moment of the stop it touches
// nothing outside its own shared state: every write, read, post, state
// change and look at the window's values first checks the stop flag under
// the worker's gate, and the stop sets that flag under the same gate.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "codegen/MachineData.h"
#include "model/MessageLog.h"
#include "model/Prompts.h"
#include "robot/RobotPageValues.h"
#include "robot/RobotTexts.h"
#include "robot/RobotWindowPort.h"
#include "robot/Sleeper.h"
#include "robot/UsbInterface.h"

namespace vok {

class CFlowObjectManager;

enum WorkerState : int {
    Stopped = 0,
    Starting = 1,
    ReadInfo = 2,
    RereadInfo = 3,
    Idle = 4,
    SendFlow = 5,
    SendSettings = 6,
    SendMachineCode = 7,
};

// Product timing of the worker.
inline constexpr int WORKER_PASS_MS = 10;
inline constexpr int AFTER_INFO_READ_MS = 100;
inline constexpr int SETTINGS_GAP_MS = 10;
inline constexpr int AFTER_END_MESSAGE_MS = 100;
inline constexpr int STOP_TIMEOUT_MS = 5000;

struct TransferWorkerServices {
    UsbInterface& usb;
    IRobotWindowPort& port;
    IMessageLog& log;
    IPrompts& prompts;
    RobotPageValues& page;
    CMachineData& machineData;
};

struct WorkerOptions {
    int stopTimeoutMs = STOP_TIMEOUT_MS;
};

class TransferWorker {
public:
    TransferWorker(TransferWorkerServices services, std::shared_ptr<ISleeper> sleeper,
                   WorkerOptions options = {});
    virtual ~TransferWorker();
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;

    // The chart a flowchart transfer compiles; it must outlive the worker or
    // be replaced first. Null sends the program of an empty chart.
    void SetChart(const CFlowObjectManager* chart);

    // --- user-interface thread ----------------------------------------------
    // False when a worker already runs (it keeps its state).
    bool StartWorker();
    // Signals the stop and waits up to the stop time-out; a worker still
    // running then is let go with "スレッド強制停止". The main window is
    // enabled again if the worker left it disabled.
    void StopWorker();
    // Lets a worker that hangs in a transfer go at once: the robot stopped
    // answering, so waiting for it is of no use. The window is enabled
    // again; nothing is shown (the caller says that the transfer failed).
    void AbandonTransfer();
    bool IsRunning() const { return thread_.joinable(); }
    int State() const;
    // Whether a transfer is under way, and a count that goes up whenever the
    // robot took or gave a report (or a transfer began).
    bool Transferring() const;
    std::uint64_t Progress() const;
    // The transfer command: the caller says what to send (the window asks
    // the application's TransferKindForPage). The flowchart and the user settings are taken
    // only by an idle worker of an open robot, else the message area says
    // texts::kDeviceNotReady; the machine code is RequestMachineCodeTransfer.
    void RequestTransfer(TransferKind kind);
    // After the machine-code command has filled the buffer: sent whatever
    // the worker is doing.
    void RequestMachineCodeTransfer();
    void RequestInfoReread();

    // One pass of the worker's work for the given state, on the calling
    // thread and without the pass pause, exactly as the worker thread runs
    // it; for measurements. False while a worker thread runs.
    bool RunPass(int state);

    struct Shared;
    struct Run;

private:
    void Stop(int waitMs, bool sayForcedStop);

    TransferWorkerServices services_;
    WorkerOptions options_;
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<Run> run_;
    std::thread thread_;
};

} // namespace vok
