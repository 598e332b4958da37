#pragma once
// An editor context as a freshly started editor has it: its own id pool,
// address table and name tables, so that no test depends on another's
// leftovers, and the prompts double watching the chart's lock. A call of the
// prompts under the lock fails a Google Test by default; a Qt Test suite
// hands over its own failure (support/QtTestFailure.h). What a window adds to
// the context (observers, the settings dialogs, the log bound) each fixture
// adds itself.

#include <vector>

#include "document/EditorContext.h"
#include "model/FlowObjects.h"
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

// Draws a line from a symbol's outgoing connector `key` to another's
// incoming one, bending at `bends`, the way the work area does, and
// completes it through the context; 0 when either connector is missing.
inline ObjectId Link(CEditorContext& context, ObjectId from, int key, ObjectId to,
                     const std::vector<Point>& bends = {}) {
    CFlowObjectManager& chart = context.Chart();
    const auto a = chart.FindObject(from);
    const auto b = chart.FindObject(to);
    if (!a || !b || !a->Connectors().Find(key) || !b->Connectors().Find(CONNECTOR_IN))
        return 0;
    const Point s = a->Connectors().Find(key)->Anchor();
    const Point e = b->Connectors().Find(CONNECTOR_IN)->Anchor();
    context.BeginLine(key, from, s.x, s.y);
    for (const Point p : bends)
        context.AddLinePoint(p.x, p.y);
    return context.CompleteLine(to, e.x, e.y);
}

} // namespace vok::testing
