/*
 * Keeps breakpoint marks as weak pointers keyed by symbol id, and reads the chart under its lock.
 * MarkedSymbol is the shared test: a mark counts only while its weak pointer still resolves and
 * the chart holds that very object under the id, so a reused id never inherits a mark. Toggle and
 * Assign mark only live symbols, and Live and IsMarked also hide deleted ones. DropGone removes
 * marks whose object has gone or been replaced, but keeps those on deleted symbols the chart still
 * holds.
 */
#include "editor/BreakpointSet.h"

#include <mutex>

#include "model/FlowObjectManager.h"
#include "model/FlowObjects.h"

namespace vok {

namespace {

// The symbol the chart holds under this id now, when it is still the one
// the mark was made on (deleted or not).
std::shared_ptr<IFLOWOBJECT> MarkedSymbol(const CFlowObjectManager& chart, ObjectId id,
                                          const std::weak_ptr<IFLOWOBJECT>& mark) {
    // An expired pointer means no owner holds the symbol any more, so nothing can bring it back.
    const std::shared_ptr<IFLOWOBJECT> marked = mark.lock();
    if (!marked)
        return nullptr;
    std::shared_ptr<IFLOWOBJECT> now = chart.FindObject(id);
    // The pointers are compared: a different object under the same id means the id was given out
    // again.
    return now == marked ? now : nullptr;
}

} // namespace

std::shared_ptr<IFLOWOBJECT> LiveSymbol(const CFlowObjectManager& chart, ObjectId id) {
    // Id 0 is answered with null without looking it up.
    if (id == 0)
        return nullptr;
    std::shared_ptr<IFLOWOBJECT> object = chart.FindObject(id);
    if (!object || object->IsLine() || object->Deleted())
        return nullptr;
    return object;
}

std::vector<ObjectId> BreakpointSet::Live(const CFlowObjectManager& chart) const {
    std::vector<ObjectId> out;
    // marks_ is a std::map, so the ids come out in ascending order.
    std::lock_guard lock(chart.Lock());
    for (const auto& [id, mark] : marks_) {
        const std::shared_ptr<IFLOWOBJECT> symbol = MarkedSymbol(chart, id, mark);
        if (symbol && !symbol->Deleted())
            out.push_back(id);
    }
    return out;
}

bool BreakpointSet::IsMarked(const CFlowObjectManager& chart, ObjectId id) const {
    const auto it = marks_.find(id);
    if (it == marks_.end())
        return false;
    std::lock_guard lock(chart.Lock());
    const std::shared_ptr<IFLOWOBJECT> symbol = MarkedSymbol(chart, id, it->second);
    return symbol && !symbol->Deleted();
}

bool BreakpointSet::Toggle(const CFlowObjectManager& chart, ObjectId id) {
    std::lock_guard lock(chart.Lock());
    const std::shared_ptr<IFLOWOBJECT> symbol = LiveSymbol(chart, id);
    if (!symbol)
        return false;
    // Deciding with IsMarked rather than by the key alone means that a stale mark left under a
    // reused id is overwritten with the new symbol instead of being toggled off.
    if (IsMarked(chart, id))
        marks_.erase(id);
    else
        marks_[id] = symbol;
    return true;
}

void BreakpointSet::Assign(const CFlowObjectManager& chart, const std::vector<ObjectId>& ids) {
    std::lock_guard lock(chart.Lock());
    // All old marks go first. Ids that name no live symbol are skipped, and a repeated id just
    // marks the same symbol again.
    marks_.clear();
    for (ObjectId id : ids)
        if (const std::shared_ptr<IFLOWOBJECT> symbol = LiveSymbol(chart, id))
            marks_[id] = symbol;
}

void BreakpointSet::DropGone(const CFlowObjectManager& chart) {
    std::lock_guard lock(chart.Lock());
    // erase returns the iterator after the removed mark, so the loop moves on by itself only when
    // it keeps a mark.
    for (auto it = marks_.begin(); it != marks_.end();) {
        // A deleted symbol the chart still holds may come back with undo.
        if (MarkedSymbol(chart, it->first, it->second))
            ++it;
        else
            it = marks_.erase(it);
    }
}

} // namespace vok
