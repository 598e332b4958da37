#pragma once
// One transfer without a window, for the command-line tool: find the first
// robot as the editor does at start-up, wait for its information, send the
// chart's program or a machine-code image through the same worker, and let
// the robot go again.

#include <memory>
#include <optional>
#include <string>

#include "document/MachineData.h"
#include "model/MessageLog.h"
#include "model/Prompts.h"
#include "robot/HidDevice.h"
#include "robot/Sleeper.h"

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
    int status = 1;     // 0 sent, 1 not sent
    std::string reason; // the log line that tells why, when not sent
};

// Every log line goes to log as the message area would show it.
TransferJobResult RunTransferJob(const TransferJob& job, IHidBackend& backend, IMessageLog& log,
                                 IPrompts& prompts);

} // namespace vok
