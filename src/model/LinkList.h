#pragma once
// The ids at the other ends of a connector's lines, in the order they were
// added. Nearly every connector has none, one or two: those are kept inside
// the list itself, so that building a chart's connectors and lines does not
// allocate once for every line end.

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "model/FlowTypes.h"

namespace vok {

class LinkList {
public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    const ObjectId* begin() const { return Data(); }
    const ObjectId* end() const { return Data() + count_; }
    ObjectId front() const { return *Data(); }
    bool Contains(ObjectId id) const { return std::find(begin(), end(), id) != end(); }

    void push_back(ObjectId id) {
        if (count_ < kInline) {
            inline_[count_++] = id;
            return;
        }
        if (count_ == kInline)
            spilled_.assign(inline_.begin(), inline_.end());
        spilled_.push_back(id);
        ++count_;
    }

    // Removes the first entry equal to id, keeping the order of the rest.
    void Remove(ObjectId id) {
        if (count_ <= kInline) {
            ObjectId* const last = inline_.data() + count_;
            ObjectId* const it = std::find(inline_.data(), last, id);
            if (it == last)
                return;
            std::copy(it + 1, last, it);
            --count_;
            return;
        }
        const auto it = std::find(spilled_.begin(), spilled_.end(), id);
        if (it == spilled_.end())
            return;
        spilled_.erase(it);
        if (--count_ == kInline) {
            std::copy(spilled_.begin(), spilled_.end(), inline_.begin());
            spilled_.clear();
        }
    }

    void clear() {
        count_ = 0;
        spilled_.clear();
    }

    std::vector<ObjectId> ToVector() const { return {begin(), end()}; }

private:
    static constexpr std::size_t kInline = 2;

    const ObjectId* Data() const { return count_ <= kInline ? inline_.data() : spilled_.data(); }

    std::array<ObjectId, kInline> inline_{};
    std::size_t count_ = 0;
    std::vector<ObjectId> spilled_; // every entry, once there are more than kInline
};

} // namespace vok
