#include "document/ChartRecovery.h"

#include "document/EditorContext.h"

namespace vok {

RecoveryOutcome RestoreRecoveryCopy(RecoveryStore& store, const RecoveryCopy& copy,
                                    CEditorContext& context, REPORT_HEADER& report) {
    RecoveryOutcome outcome;
    RecoveredText text;
    if (!store.Read(copy, text)) {
        outcome.movedAside = store.MoveAside(copy);
        return outcome;
    }
    outcome.read = context.RestoreChart(text.chartText, text.copy.chartPath, report);
    if (!outcome.read) {
        outcome.movedAside = store.MoveAside(copy);
        return outcome;
    }
    outcome.restored = true;
    // Taken over rather than rewritten: the restored work is never without
    // a copy. Where the rename fails, the copy is written again as this
    // editor's own, and where even that fails the old one is left to be
    // offered again rather than lost.
    if (store.Adopt(copy) != 0 &&
        store.Write(text.chartText, text.copy.chartPath, text.copy.savedAt) == 0)
        store.Delete(copy);
    return outcome;
}

} // namespace vok
