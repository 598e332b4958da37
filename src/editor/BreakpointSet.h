#pragma once
// The symbols the pupil marked for a simulated run to stop at. They belong
// to the window, not to the chart: never saved, never in the edit history.
// Each mark holds on to its symbol itself, not only to its id, so a mark
// never passes to another symbol that later gets the same id (a new or
// opened chart reuses the ids given back). A deleted symbol shows no mark;
// undo, which brings the very symbol back, brings its mark back with it.

#include <map>
#include <memory>
#include <vector>

#include "model/FlowTypes.h"

namespace vok {

class CFlowObjectManager;
class IFLOWOBJECT;

class BreakpointSet {
public:
    // The marked symbols still on the chart, ascending by id.
    std::vector<ObjectId> Live(const CFlowObjectManager& chart) const;
    bool IsMarked(const CFlowObjectManager& chart, ObjectId id) const;
    // Marks or unmarks a symbol on the chart (never a line or a deleted
    // symbol); false when there is no such symbol.
    bool Toggle(const CFlowObjectManager& chart, ObjectId id);
    // Exactly these symbols, those of them on the chart.
    void Assign(const CFlowObjectManager& chart, const std::vector<ObjectId>& ids);
    void Clear() { marks_.clear(); }
    // Forgets the marks whose symbol has left the chart for good (no undo
    // can bring it back any more).
    void DropGone(const CFlowObjectManager& chart);

private:
    std::map<ObjectId, std::weak_ptr<IFLOWOBJECT>> marks_;
};

// A symbol on the chart (not a line, not deleted); null for id 0.
std::shared_ptr<IFLOWOBJECT> LiveSymbol(const CFlowObjectManager& chart, ObjectId id);

} // namespace vok
