/*
 * Keeps the address table of 16-bit ids, together with a count of nonzero entries, a
 * lowest-free-address hint and an index from each id to the first address holding it. Every write
 * goes through Store, which keeps all four in step. allocate puts the start and end at fixed
 * addresses 0 and 1, overwriting whatever stood there. Every other kind goes to the first zero
 * entry at or after the hint.
 */
#include "model/QEVAAddrGenerator.h"

#include <algorithm>

#include "model/FlowTypes.h"

namespace vok {

QEVAAddrGenerator::QEVAAddrGenerator() = default;

void QEVAAddrGenerator::Clear() {
    entries_.fill(0);
    firstAddress_.clear();
    used_ = 0;
    lowestFree_ = FIRST_FREE_ADDRESS;
}

void QEVAAddrGenerator::Store(int address, std::uint32_t value) {
    // Store does not check the address. allocate only passes addresses it produced, and release
    // and SetEntry check theirs first.
    const std::uint32_t old = entries_[address];
    if (old == value)
        return;
    entries_[address] = value;
    // The bools add as 0 or 1. 0→5 adds 1, 5→0 subtracts 1, and 5→7 adds 0.
    used_ += (value != 0) - (old != 0);
    // Addresses 0 and 1 never lower the hint, because the free search covers only 2 and up.
    if (value == 0 && address >= FIRST_FREE_ADDRESS && address < lowestFree_)
        lowestFree_ = address;
    // Steps the hint past taken entries, such as the one just written at it.
    while (lowestFree_ < ENTRY_COUNT && entries_[lowestFree_] != 0)
        ++lowestFree_;
    // The first address of an id is its smallest one, so a replacement can only lie further on.
    if (old != 0 && firstAddress_[old] == address) {
        // The old id may still stand further on.
        firstAddress_[old] = -1;
        for (int a = address + 1; a < ENTRY_COUNT; ++a) {
            if (entries_[a] == old) {
                firstAddress_[old] = static_cast<std::int16_t>(a);
                break;
            }
        }
    }
    if (value == 0)
        return;
    if (value >= firstAddress_.size()) {
        // Grown with the ids in use, which stay small since the pool hands
        // out released ids first: a small chart touches a few entries only.
        const std::size_t grown = std::max<std::size_t>(value + 1, 2 * firstAddress_.size());
        // Values are masked to 16 bits, so the cap of 0x10000 still holds any index. An empty
        // index asked for 5 grows to max(6, 0) = 6; a size of 6 asked for 7 grows to max(8, 12) =
        // 12.
        firstAddress_.resize(std::min<std::size_t>(grown, 0x10000), -1);
    }
    // Keeps the smallest address when the id is stored more than once.
    if (firstAddress_[value] < 0 || address < firstAddress_[value])
        firstAddress_[value] = static_cast<std::int16_t>(address);
}

std::optional<int> QEVAAddrGenerator::allocate(int kind, std::int32_t id) {
    const auto value = static_cast<std::uint32_t>(id) & 0xFFFFu;
    if (kind == KIND_START) {
        Store(0, value);
        return 0;
    }
    if (kind == KIND_END) {
        Store(1, value);
        return 1;
    }
    for (int a = lowestFree_; a < ENTRY_COUNT; ++a) {
        if (entries_[a] == 0) {
            Store(a, value);
            return a;
        }
    }
    return std::nullopt;
}

std::optional<int> QEVAAddrGenerator::find(std::int32_t id) const {
    const auto value = static_cast<std::uint32_t>(id) & 0xFFFFu;
    // An id of 0 marks an empty entry, so it is never reported.
    if (value == 0 || value >= firstAddress_.size() || firstAddress_[value] < 0)
        return std::nullopt;
    return firstAddress_[value];
}

void QEVAAddrGenerator::release(int address) {
    if (address >= 0 && address < ENTRY_COUNT)
        Store(address, 0);
}

void QEVAAddrGenerator::SetEntry(int address, std::int32_t id) {
    if (address >= 0 && address < ENTRY_COUNT)
        Store(address, static_cast<std::uint32_t>(id) & 0xFFFFu);
}

} // namespace vok
