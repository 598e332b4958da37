/*
 * Hands out counter ids until some are released, then reuses released ones oldest first.
 */
#include "model/UidGenerator.h"

namespace vok {

std::int32_t UidGenerator::NewId() {
    if (released_.empty()) {
        ++counter_;
        return counter_ > MAX_ID ? 0 : static_cast<std::int32_t>(counter_);
    }
    std::int32_t id = released_.front();
    released_.pop_front();
    return id > MAX_ID ? 0 : id;
}

void UidGenerator::ReleaseId(std::int32_t id) {
    // Only the low 16 bits are queued; for example, 0x10005 becomes 5.
    std::int32_t low = id & 0xFFFF;
    if (low == 0)
        return;
    released_.push_back(low);
}

} // namespace vok
