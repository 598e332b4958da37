/*
 * Keeps at most MAX_STEPS undo steps in a deque, oldest first; whenever a step leaves from the
 * front, the ids its deletions held go back to the caller for purging.
 */
#include "document/History.h"

#include <algorithm>

namespace vok {

namespace {
// Ids of the step's deletions, each once, in order of first appearance.
std::vector<ObjectId> DeletedIds(const RECORDS& step) {
    // A linear find keeps the order of first appearance, so an id deleted twice in one step comes
    // back once.
    std::vector<ObjectId> ids;
    for (const RECORD& r : step.records) {
        if (r.type != RECORD::DELETED)
            continue;
        for (ObjectId id : r.ids)
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
    }
    return ids;
}
} // namespace

std::vector<ObjectId> CHistorys::Push(RECORDS step) {
    std::vector<ObjectId> purge;
    // With ten steps held, pushing an eleventh first drops the oldest, so Count never exceeds ten.
    if (steps_.size() >= MAX_STEPS) {
        purge = DeletedIds(steps_.front());
        steps_.pop_front();
    }
    steps_.push_back(std::move(step));
    return purge;
}

std::optional<RECORDS> CHistorys::PopNewest() {
    if (steps_.empty())
        return std::nullopt;
    RECORDS step = std::move(steps_.back());
    steps_.pop_back();
    return step;
}

std::optional<std::vector<ObjectId>> CHistorys::PopOldest() {
    if (steps_.empty())
        return std::nullopt;
    std::vector<ObjectId> ids = DeletedIds(steps_.front());
    steps_.pop_front();
    return ids;
}

} // namespace vok
