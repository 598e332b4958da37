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
    // a copy. Where that fails, the next copy is written from the chart.
    if (store.Adopt(copy) != 0)
        store.Delete(copy);
    return outcome;
}

} // namespace vok
