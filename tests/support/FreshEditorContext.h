#pragma once
// An editor context as a freshly started editor has it: its own id pool,
// address table and name tables, so that no test depends on another's
// leftovers, and the prompts double watching the chart's lock. A call of the
// prompts under the lock fails a Google Test by default; a Qt Test suite
// hands over its own failure (support/QtTestFailure.h). What a window adds to
// the context (observers, the settings dialogs, the log bound) each fixture
// adds itself.

#include "document/EditorContext.h"
#include "model/NameTables.h"
#include "model/QEVAAddrGenerator.h"
#include "model/UidGenerator.h"
#include "support/ScriptedPrompts.h"

namespace vok::testing {

struct FreshEditorContext {
    explicit FreshEditorContext(ScriptedPrompts::FailureReporter failure = nullptr) {
        prompts.WatchChartLock(&context.Chart().Lock());
        prompts.ReportFailuresWith(failure);
    }
    FreshEditorContext(const FreshEditorContext&) = delete;
    FreshEditorContext& operator=(const FreshEditorContext&) = delete;

    UidGenerator ids;
    QEVAAddrGenerator addresses;
    NameTables names;
    ScriptedPrompts prompts;
    CEditorContext context{ChartServices{ids, addresses, names}, prompts};
};

} // namespace vok::testing
