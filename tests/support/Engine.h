#pragma once
// A fresh set of the process-wide objects and a chart built on them, so that
// no test depends on another's leftovers.

#include "model/StandaloneChart.h"
#include "support/ScriptedPrompts.h"

namespace vok::testing {

struct Engine {
    Engine() { prompts.WatchChartLock(&chart.Lock()); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    ScriptedPrompts prompts;
    StandaloneChart world;
    UidGenerator& ids = world.ids;
    QEVAAddrGenerator& addresses = world.addresses;
    NameTables& names = world.names;
    CFlowObjectManager& chart = world.chart;

    // The live object with this id (asserting callers check for null).
    std::shared_ptr<IFLOWOBJECT> Find(ObjectId id) const { return chart.FindObject(id); }

    // Draws a line from a symbol's outgoing connector to another's incoming
    // one, optionally through bend points, the way the work area does.
    ObjectId Link(ObjectId from, int key, ObjectId to, std::vector<Point> bends = {}) {
        auto a = chart.FindObject(from);
        auto b = chart.FindObject(to);
        if (!a || !b || !a->Connectors().Find(key) || !b->Connectors().Find(CONNECTOR_IN))
            return 0;
        const Point s = a->Connectors().Find(key)->Anchor();
        const Point e = b->Connectors().Find(CONNECTOR_IN)->Anchor();
        chart.BeginLine(key, from, s.x, s.y);
        for (auto p : bends)
            chart.AddLinePoint(p.x, p.y);
        return chart.FinishLine(to, e.x, e.y);
    }
};

} // namespace vok::testing
