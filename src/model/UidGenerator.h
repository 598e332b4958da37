#pragma once
// The pool that hands out object ids. Ids given back are reused oldest first
// so the numbers stay small however long the program runs.

#include <cstdint>
#include <deque>

namespace vok {

class UidGenerator {
public:
    static constexpr std::int32_t MAX_ID = 65535;

    virtual ~UidGenerator() = default;

    // A fresh id, or 0 when none is left.
    std::int32_t NewId();
    // Gives an id back. 0 means "no id" and is ignored, so a failed creation
    // can never plant a 0 in the queue that a later placement would receive.
    void ReleaseId(std::int32_t id);

    std::size_t ReleasedCount() const { return released_.size(); }

private:
    std::int64_t counter_ = 0; // keeps counting past MAX_ID, as the pool is exhausted then
    std::deque<std::int32_t> released_;
};

} // namespace vok
