#include "robot/TransferWorker.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "codegen/TNKProgramManager.h"
#include "model/DeveloperTrace.h"
#include "model/FlowObjectManager.h"
#include "robot/RobotProtocol.h"

namespace vok {

// What every worker thread of this worker reaches. The references to the
// window's objects are used only under a run's gate while it is not stopped.
struct TransferWorker::Shared {
    UsbInterface* usb;
    IRobotWindowPort* port;
    RobotPageValues* page;
    CMachineData* machineData;
    std::shared_ptr<ISleeper> sleeper;
    std::atomic<int> state{Stopped};
    std::atomic<const CFlowObjectManager*> chart{nullptr};
};

// One worker thread's stop event and hand-back.
struct TransferWorker::Run {
    std::mutex gate;
    std::condition_variable ended;
    std::atomic<bool> stop{false};
    bool finished = false;       // under gate
    bool windowDisabled = false; // under gate
    // While a transfer runs, and a count that goes up with every report the
    // robot took or gave, so that the window can tell a robot that stopped
    // answering from one that is busy.
    std::atomic<bool> sending{false};
    std::atomic<std::uint64_t> progress{0};
};

namespace {

using Shared = TransferWorker::Shared;
using Run = TransferWorker::Run;

class WorkerThread {
public:
    WorkerThread(std::shared_ptr<Shared> shared, std::shared_ptr<Run> run)
        : sh_(std::move(shared)), run_(std::move(run)) {}

    void Loop() {
        while (!run_->stop.load()) {
            Pass(sh_->state.load());
            Sleep(WORKER_PASS_MS);
        }
        {
            std::lock_guard g(run_->gate);
            run_->finished = true;
        }
        run_->ended.notify_all();
    }

    void Pass(int state) {
        switch (state) {
        case Starting:
            SetState(ReadInfo);
            break;
        case ReadInfo:
            if (ReadInitialInformation()) {
                Guarded([&] { sh_->port->ShowRobotControls(); });
                SetState(Idle);
                Post(TransferStatusReport{TransferOutcome::InformationRead});
            }
            break;
        case RereadInfo:
            ReadInitialInformation();
            SetState(Idle);
            break;
        case SendFlow: {
            // The program is made before anything is sent: one that would
            // lose symbols is not sent at all.
            ProgramImage image = EmptyProgramImage();
            ProgramFit fit = ProgramFit::Fits;
            if (!BuildFlowImage(image, fit))
                break;
            if (fit != ProgramFit::Fits) {
                NotSent(fit);
                break;
            }
            Sending sending(*run_);
            Post(TransferStatusReport{TransferOutcome::Started, KIND_FLOWCHART});
            if (SendFlowchart(image))
                DetachChoice();
            else
                Failed(KIND_FLOWCHART);
            break;
        }
        case SendSettings: {
            Sending sending(*run_);
            Post(TransferStatusReport{TransferOutcome::Started, KIND_USER_SETTINGS});
            if (SendUserSettings()) {
                // The robot takes new settings only after a restart, so it
                // is always let go.
                SetState(Idle);
                Post(TransferStatusReport{TransferOutcome::FinishedAndDetach});
            } else {
                Failed(KIND_USER_SETTINGS);
            }
            break;
        }
        case SendMachineCode: {
            Sending sending(*run_);
            Post(TransferStatusReport{TransferOutcome::Started, KIND_MACHINE_CODE});
            if (SendMachineCodeBuffer())
                DetachChoice();
            else
                Failed(KIND_MACHINE_CODE);
            break;
        }
        default:
            break;
        }
    }

private:
    // Marks a transfer as running for as long as the pass sends.
    class Sending {
    public:
        explicit Sending(Run& run) : run_(run) {
            run_.progress.fetch_add(1);
            run_.sending.store(true);
        }
        ~Sending() { run_.sending.store(false); }
        Sending(const Sending&) = delete;
        Sending& operator=(const Sending&) = delete;

    private:
        Run& run_;
    };

    // Runs f under the gate unless the worker was stopped.
    template <class F> bool Guarded(F&& f) {
        std::lock_guard g(run_->gate);
        if (run_->stop.load())
            return false;
        f();
        return true;
    }

    bool Post(const RobotEvent& event) {
        return Guarded([&] { sh_->port->Post(event); });
    }
    void SetState(int state) {
        Guarded([&] { sh_->state.store(state); });
    }
    void Sleep(int milliseconds) {
        if (!run_->stop.load())
            sh_->sleeper->Sleep(milliseconds);
    }
    bool EnableWindow(bool enable) {
        return Guarded([&] {
            sh_->port->EnableMainWindow(enable);
            run_->windowDisabled = !enable;
        });
    }
    std::shared_ptr<IHidDevice> Device() {
        std::shared_ptr<IHidDevice> device;
        Guarded([&] { device = sh_->usb->Acquire(); });
        return device;
    }
    // Every message goes out twice, and the stop is checked before each
    // write. The device itself is used outside the gate: a write that hangs
    // must not hold up the stop.
    bool Write(const RobotMessage& message) {
        RobotReport report{};
        std::copy(message.begin(), message.end(), report.begin() + 1);
        for (int i = 0; i < 2; ++i) {
            auto device = Device();
            if (!device ||
                device->Write(report.data(), report.size()) != static_cast<int>(REPORT_SIZE))
                return false;
            run_->progress.fetch_add(1);
        }
        return true;
    }

    bool ReadInitialInformation() {
        auto device = Device();
        if (!device)
            return false;
        RobotReport report;
        if (!UsbInterface::ReadInputReportFrom(*device, report))
            return false;
        run_->progress.fetch_add(1);
        Sleep(AFTER_INFO_READ_MS);
        return Post(ReadRobotInformation(report));
    }

    // The chart's program under the chart's lock; false once stopped.
    bool BuildFlowImage(ProgramImage& image, ProgramFit& fit) {
        return Guarded([&] {
            if (const CFlowObjectManager* chart = sh_->chart.load()) {
                manager_.BuildImage(*chart);
                image = manager_.Image();
                fit = manager_.Fit();
            }
        });
    }

    // Nothing was sent: the robot stays as it was and the window hears why.
    void NotSent(ProgramFit fit) {
        Guarded([&] {
            sh_->state.store(Idle);
            sh_->port->Post(TransferStatusReport{TransferOutcome::NotSent, KIND_FLOWCHART, fit});
        });
    }

    bool SendFlowchart(const ProgramImage& image) {
        if (!EnableWindow(false))
            return false;
        Trace(texts::kTraceFlowStart);
        for (int i = 0; i < PROGRAM_BLOCKS; ++i)
            if (!Write(MakeBlock(image, i)))
                return false;
        if (!Write(MakeEndOfTransfer(AREA_PROGRAM)))
            return false;
        Trace(texts::kTraceFlowEnd);
        Sleep(AFTER_END_MESSAGE_MS);
        return EnableWindow(true);
    }

    bool SendUserSettings() {
        if (!EnableWindow(false))
            return false;
        Trace(texts::kTraceSettingsStart);
        RobotMessage block{};
        bool read = Guarded([&] {
            const RobotPageValues& page = *sh_->page;
            block = MakeUserSettingsBlock(page.trimPosition.load(),
                                          BatteryTypeFromItem(page.batteryItem.load()),
                                          MotorTypeFromItem(page.motorItem.load()));
        });
        if (!read || !Write(block))
            return false;
        Sleep(SETTINGS_GAP_MS);
        if (!Write(MakeEndOfTransfer(AREA_SETTINGS)))
            return false;
        Sleep(AFTER_END_MESSAGE_MS);
        Trace(texts::kTraceSettingsEnd);
        return EnableWindow(true);
    }

    bool SendMachineCodeBuffer() {
        if (!EnableWindow(false))
            return false;
        Trace(texts::kTraceMachineCodeStart);
        int loaded = 0;
        CMachineData::Bytes bytes{};
        if (!Guarded([&] {
                loaded = sh_->machineData->Loaded();
                bytes = sh_->machineData->Snapshot();
            }))
            return false;
        for (int i = 0; i < PROGRAM_BLOCKS; ++i) {
            RobotMessage message;
            if (loaded)
                message = MakeDataBlock(BLOCK_PAYLOAD * i, bytes.data() + BLOCK_PAYLOAD * i);
            else
                message.fill(0xFF);
            if (!Write(message))
                return false;
        }
        if (!Write(MakeEndOfTransfer(AREA_PROGRAM)))
            return false;
        if (!Guarded([&] { sh_->machineData->Empty(); }))
            return false;
        Trace(texts::kTraceMachineCodeEnd);
        Sleep(AFTER_END_MESSAGE_MS);
        return EnableWindow(true);
    }

    void DetachChoice() {
        Guarded([&] {
            if (sh_->page->afterTransfer.load() == AFTER_TRANSFER_KEEP) {
                sh_->port->Post(TransferStatusReport{TransferOutcome::Finished});
                sh_->state.store(Idle);
            } else {
                sh_->state.store(Idle);
                sh_->port->Post(TransferStatusReport{TransferOutcome::FinishedAndDetach});
            }
        });
    }

    // A write the robot did not take ends the transfer: the window comes
    // back and the window hears of the failure (it then lets the robot go).
    void Failed(TransferKind kind) {
        Guarded([&] {
            if (run_->windowDisabled) {
                sh_->port->EnableMainWindow(true);
                run_->windowDisabled = false;
            }
            sh_->state.store(Idle);
            sh_->port->Post(TransferStatusReport{TransferOutcome::Failed, kind});
        });
    }

    std::shared_ptr<Shared> sh_;
    std::shared_ptr<Run> run_;
    TNKProgramManager manager_;
};

} // namespace

TransferWorker::TransferWorker(TransferWorkerServices services, std::shared_ptr<ISleeper> sleeper,
                               WorkerOptions options)
    : services_(services), options_(options), shared_(std::make_shared<Shared>()) {
    shared_->usb = &services.usb;
    shared_->port = &services.port;
    shared_->page = &services.page;
    shared_->machineData = &services.machineData;
    shared_->sleeper = sleeper ? std::move(sleeper) : std::make_shared<SystemSleeper>();
}

TransferWorker::~TransferWorker() {
    StopWorker();
}

void TransferWorker::SetChart(const CFlowObjectManager* chart) {
    shared_->chart.store(chart);
}

int TransferWorker::State() const {
    return shared_->state.load();
}

bool TransferWorker::StartWorker() {
    if (thread_.joinable())
        return false;
    shared_->state.store(Starting);
    run_ = std::make_shared<Run>();
    thread_ = std::thread([shared = shared_, run = run_] {
        auto worker = std::make_unique<WorkerThread>(shared, run);
        worker->Loop();
    });
    Trace(texts::kTraceStartThread);
    return true;
}

void TransferWorker::StopWorker() {
    Stop(options_.stopTimeoutMs, true);
}

void TransferWorker::AbandonTransfer() {
    Stop(0, false);
}

bool TransferWorker::Transferring() const {
    return run_ && run_->sending.load();
}

std::uint64_t TransferWorker::Progress() const {
    return run_ ? run_->progress.load() : 0;
}

void TransferWorker::Stop(int waitMs, bool sayForcedStop) {
    std::shared_ptr<Run> run = std::move(run_);
    if (run) {
        std::lock_guard g(run->gate);
        run->stop.store(true);
    }
    // After the flag: a worker can no longer overwrite this.
    shared_->state.store(Stopped);
    if (!thread_.joinable())
        return;
    bool ended;
    bool reenable;
    {
        std::unique_lock lock(run->gate);
        ended = run->ended.wait_for(lock, std::chrono::milliseconds(waitMs),
                                    [&] { return run->finished; });
        reenable = run->windowDisabled;
        run->windowDisabled = false;
    }
    if (ended)
        thread_.join();
    else
        thread_.detach(); // it owns what it still touches; see the class comment
    if (reenable)
        services_.port.EnableMainWindow(true);
    if (!ended && sayForcedStop)
        services_.prompts.MessageBox(texts::kThreadForcedStop, MessageIcon::None);
    Trace(texts::kTraceStopThread);
}

void TransferWorker::RequestTransfer(TransferKind kind) {
    int request;
    switch (kind) {
    case KIND_FLOWCHART:
        request = SendFlow;
        break;
    case KIND_USER_SETTINGS:
        request = SendSettings;
        break;
    case KIND_MACHINE_CODE:
        RequestMachineCodeTransfer();
        return;
    default:
        return;
    }
    if (!services_.usb.IsOpen()) {
        services_.log.AddLine(texts::kDeviceNotReady);
        return;
    }
    // Only an idle worker takes a request; anything else means it is still
    // reading the robot's information or busy sending.
    int expected = Idle;
    if (!shared_->state.compare_exchange_strong(expected, request))
        services_.log.AddLine(texts::kDeviceNotReady);
}

void TransferWorker::RequestMachineCodeTransfer() {
    shared_->state.store(SendMachineCode);
}

void TransferWorker::RequestInfoReread() {
    if (services_.usb.IsOpen())
        shared_->state.store(RereadInfo);
}

bool TransferWorker::RunPass(int state) {
    if (thread_.joinable())
        return false;
    WorkerThread worker(shared_, std::make_shared<Run>());
    worker.Pass(state);
    return true;
}

} // namespace vok
