/*
 * Keeps the address table as 251 entries holding each symbol id's low 16 bits, with 0 marking a
 * free entry. allocate puts a start at address 0 and an end at address 1, overwriting whatever was
 * there, and any other symbol at the lowest free address from 2 up.
 */
#include "codegen/QEVAAddrGenerator.h"

#include "model/FlowTypes.h"

namespace vok {

std::optional<int> QEVAAddrGenerator::allocate(int kind, std::int32_t id) {
    // Only the low 16 bits are kept, so ids 0x10005 and 5 give the same entry; find masks the same
    // way.
    const auto value = static_cast<std::uint32_t>(id) & 0xFFFFu;
    if (kind == KIND_START) {
        entries_[0] = value;
        return 0;
    }
    if (kind == KIND_END) {
        entries_[1] = value;
        return 1;
    }
    for (int a = FIRST_FREE_ADDRESS; a < ENTRY_COUNT; ++a) {
        if (entries_[a] == 0) {
            entries_[a] = value;
            return a;
        }
    }
    return std::nullopt;
}

std::optional<int> QEVAAddrGenerator::find(std::int32_t id) const {
    const auto value = static_cast<std::uint32_t>(id) & 0xFFFFu;
    // A masked 0 would match every free entry, so it is rejected.
    if (value == 0)
        return std::nullopt;
    for (int a = 0; a < ENTRY_COUNT; ++a)
        if (entries_[a] == value)
            return a;
    return std::nullopt;
}

void QEVAAddrGenerator::release(int address) {
    if (address >= 0 && address < ENTRY_COUNT)
        entries_[address] = 0;
}

void QEVAAddrGenerator::SetEntry(int address, std::int32_t id) {
    if (address >= 0 && address < ENTRY_COUNT)
        entries_[address] = static_cast<std::uint32_t>(id) & 0xFFFFu;
}

int QEVAAddrGenerator::UsedCount() const {
    int n = 0;
    for (auto e : entries_)
        if (e != 0)
            ++n;
    return n;
}

} // namespace vok
