#pragma once
// The edit history: the last ten changes to the chart, each as one step that
// holds what is needed to reverse it. Deleted objects stay in the chart until
// the step that deleted them leaves the history; the caller purges them then.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "model/FlowObjectManager.h"
#include "model/FlowTypes.h"

namespace vok {

// One reversible action.
struct RECORD {
    enum Type : std::int32_t {
        CREATED = 0,
        DELETED = 1,
        MOVED = 2,
        CODE_CHANGED = 4,
    };

    RECORD() = default;
    RECORD(std::int32_t t, std::vector<ObjectId> objectIds) : type(t), ids(std::move(objectIds)) {}
    RECORD(const RECORD&) = default;
    RECORD(RECORD&&) noexcept = default;
    RECORD& operator=(const RECORD&) = default;
    RECORD& operator=(RECORD&&) noexcept = default;
    virtual ~RECORD() = default;

    std::int32_t type = CREATED;
    std::vector<ObjectId> ids;
    std::int32_t dx = 0; // MOVED: the distance the objects moved
    std::int32_t dy = 0;
    std::uint32_t codeA = 0; // CODE_CHANGED: the code words before the change
    std::uint32_t codeB = 0xFFFFFFFFu;
    // CODE_CHANGED: the whole settings before the change, so that undo puts
    // back names, indexes and argument bytes with the code words and the
    // label, the saved file and the program agree again.
    std::optional<FLOW_SETTINGS> settings;
};

// One undo step.
struct RECORDS {
    RECORDS() = default;
    RECORDS(const RECORDS&) = default;
    RECORDS(RECORDS&&) noexcept = default;
    RECORDS& operator=(const RECORDS&) = default;
    RECORDS& operator=(RECORDS&&) noexcept = default;
    virtual ~RECORDS() = default;

    // Work area scroll position (cells) to show again when undone.
    std::int32_t scrollX = 0;
    std::int32_t scrollY = 0;
    std::vector<ObjectId> ids;          // selection to restore
    std::vector<RECORD> records;        // undone in list order
    std::vector<AddressPair> addresses; // entries deleted symbols held
};

class CHistorys {
public:
    static constexpr std::size_t MAX_STEPS = 10;

    CHistorys() = default;
    CHistorys(const CHistorys&) = delete;
    CHistorys& operator=(const CHistorys&) = delete;
    virtual ~CHistorys() = default;

    // Appends a step; when the history is full the oldest step goes first and
    // the ids its deletions held are returned for purging.
    std::vector<ObjectId> Push(RECORDS step);
    std::optional<RECORDS> PopNewest();
    // Removes the oldest step; the ids its deletions held, or nothing when empty.
    std::optional<std::vector<ObjectId>> PopOldest();
    std::size_t Count() const { return steps_.size(); }
    // The newest step, for inspection; null when empty.
    const RECORDS* Newest() const { return steps_.empty() ? nullptr : &steps_.back(); }

private:
    std::deque<RECORDS> steps_; // oldest first
};

} // namespace vok
