#pragma once
// Bringing a recovery copy back into the editor: the copy's chart is read in
// place of the current one, unsaved and under its old file name, and the copy
// becomes the running editor's own, so the restored work always has a copy.
// A copy that cannot be read is moved aside, never opened half.

#include <string>

#include "document/FileResult.h"
#include "document/RecoveryStore.h"
#include "model/ReportHeader.h"

namespace vok {

class CEditorContext;

struct RecoveryOutcome {
    bool restored = false;
    // Where a copy that could not be read was moved (empty when it was
    // restored, or when it could not be moved and was removed instead).
    std::string movedAside;
    // Why the chart in the copy was refused, when it was.
    FileResult read;
};

RecoveryOutcome RestoreRecoveryCopy(RecoveryStore& store, const RecoveryCopy& copy,
                                    CEditorContext& context, REPORT_HEADER& report);

} // namespace vok
