/*
 * Turns a posted window message back into a transfer status report. Anything that is not a known
 * status message yields nothing.
 */
#include "robot/TransferOutcome.h"

namespace vok {

std::optional<TransferStatusReport> ReadTransferStatus(const PostedMessage& message) {
    if (message.message != WM_TRANSFER_STATUS)
        return std::nullopt;
    // lParam carries the transfer kind for most statuses but the program fit for STATUS_NOT_SENT.
    const auto kind = static_cast<TransferKind>(message.lParam);
    switch (message.wParam) {
    case STATUS_INFO_READ:
        return TransferStatusReport{TransferOutcome::InformationRead};
    case STATUS_STARTED:
        return TransferStatusReport{TransferOutcome::Started, kind};
    case STATUS_FINISHED:
        return TransferStatusReport{TransferOutcome::Finished};
    case STATUS_FINISHED_DETACH:
        return TransferStatusReport{TransferOutcome::FinishedAndDetach};
    case STATUS_FAILED:
        return TransferStatusReport{TransferOutcome::Failed, kind};
    case STATUS_NOT_SENT: {
        const auto fit = static_cast<ProgramFit>(message.lParam);
        // Only the two failing fits are accepted, so a not-sent post that claims Fits or an
        // unknown value yields nothing.
        if (fit != ProgramFit::TooManySymbols && fit != ProgramFit::SymbolWithoutAddress)
            return std::nullopt;
        return TransferStatusReport{TransferOutcome::NotSent, KIND_FLOWCHART, fit};
    }
    default:
        return std::nullopt;
    }
}

} // namespace vok
