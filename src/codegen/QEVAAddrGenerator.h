#pragma once
// The address table: which symbol holds each of the robot program's 251
// addresses. The start is always at 0, the end at 1, every other symbol at
// the lowest free address from 2 to 250.

#include <array>
#include <cstdint>
#include <optional>

namespace vok {

class QEVAAddrGenerator {
public:
    static constexpr int ENTRY_COUNT = 251;
    static constexpr int FIRST_FREE_ADDRESS = 2;

    virtual ~QEVAAddrGenerator() = default;

    // The address given to a symbol of this kind, or nothing when all of
    // 2..250 are taken (then nothing changes).
    std::optional<int> allocate(int kind, std::int32_t id);
    // First address whose entry holds the id's low 16 bits; id 0 is never found.
    std::optional<int> find(std::int32_t id) const;
    void release(int address);

    std::uint32_t Entry(int address) const { return entries_.at(address); }
    void SetEntry(int address, std::int32_t id);
    // Entries in use: the chart's symbol count.
    int UsedCount() const;
    void Clear() { entries_.fill(0); }

private:
    std::array<std::uint32_t, ENTRY_COUNT> entries_{};
};

} // namespace vok
