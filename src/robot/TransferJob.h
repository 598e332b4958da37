#pragma once
// One transfer without a window, for the command-line tool: find the first
// robot as the editor does at start-up, wait for its information, send the
// chart's program or a machine-code image through the same worker, and let
// the robot go again.

#include <memory>
#include <optional>
#include <string>

#include "codegen/MachineData.h"
#include "model/MessageLog.h"
#include "model/Prompts.h"
#include "robot/HidDevice.h"
#include "robot/Sleeper.h"
#include "robot/TransferOutcome.h"

namespace vok {

class CFlowObjectManager;

struct TransferJob {
    // The chart to compile, or a machine-code image to send instead.
    const CFlowObjectManager* chart = nullptr;
    std::optional<CMachineData::Bytes> machineCode;
    std::shared_ptr<ISleeper> sleeper; // null: real time
    int readyTimeoutMs = 10000;        // for the robot's information
    int transferTimeoutMs = 30000;
};

struct TransferJobResult {
    // Nothing when the robot was not found or never gave its information;
    // Finished or FinishedAndDetach when it took the whole transfer; Failed
    // when a write failed, the robot went away or stopped answering, or time
    // ran out; NotSent when the chart's program would lose symbols.
    std::optional<TransferOutcome> outcome;
    std::string reason; // the log line that tells why, when not sent

    // 1 when the robot took the whole transfer, else 0.
    int Sent() const { return outcome && TransferSucceeded(*outcome) ? 1 : 0; }
};

// Every log line goes to log as the message area would show it.
TransferJobResult RunTransferJob(const TransferJob& job, IHidBackend& backend, IMessageLog& log,
                                 IPrompts& prompts);

} // namespace vok
