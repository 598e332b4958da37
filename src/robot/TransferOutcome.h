#pragma once
// What became of the robot's information read or of a transfer, as the
// worker posts it to the window and vok-cli, so that no caller has to read
// the message area to know whether the robot took its program.

#include <cstdint>
#include <optional>

#include "codegen/TNKProgramManager.h"

namespace vok {

// What a transfer sends.
enum TransferKind : std::uint32_t {
    KIND_FLOWCHART = 0,
    KIND_USER_SETTINGS = 1,
    KIND_MACHINE_CODE = 3,
};

enum class TransferOutcome {
    InformationRead,   // the robot's initial information is in
    Started,           // a transfer began
    Finished,          // the robot took it and stays attached
    FinishedAndDetach, // the robot took it and is let go
    Failed,            // the robot did not take a write or stopped answering; it is let go
    NotSent,           // the chart's program would lose symbols; nothing was sent
};

struct TransferStatusReport {
    TransferStatusReport() = default;
    TransferStatusReport(TransferOutcome what, std::optional<TransferKind> sent = std::nullopt,
                         ProgramFit why = ProgramFit::Fits)
        : outcome(what), kind(sent), fit(why) {}

    TransferOutcome outcome = TransferOutcome::Started;
    // What is being sent, for Started, Failed and NotSent (the posts of the
    // others do not say).
    std::optional<TransferKind> kind;
    // For NotSent: why the program was not sent.
    ProgramFit fit = ProgramFit::Fits;
    friend bool operator==(const TransferStatusReport&, const TransferStatusReport&) = default;
};

// Whether the robot took the whole transfer.
inline bool TransferSucceeded(TransferOutcome outcome) {
    return outcome == TransferOutcome::Finished || outcome == TransferOutcome::FinishedAndDetach;
}

} // namespace vok
