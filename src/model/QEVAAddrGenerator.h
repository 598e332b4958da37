#pragma once
// The address table: which symbol holds each of the robot program's 251
// addresses. The start is always at 0, the end at 1, every other symbol at
// the lowest free address from 2 to 250.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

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
    int UsedCount() const { return used_; }
    void Clear();

    QEVAAddrGenerator();

private:
    void Store(int address, std::uint32_t value);

    std::array<std::uint32_t, ENTRY_COUNT> entries_{};
    // Every address from FIRST_FREE_ADDRESS up to this one is taken, so the
    // search for a free one starts here: a chart that is opened takes its
    // addresses one after the other.
    int lowestFree_ = FIRST_FREE_ADDRESS;
    // For every 16-bit id up to the largest stored so far, the first address
    // holding it, or -1: lookups run for every link of every symbol while the
    // program image is built.
    std::vector<std::int16_t> firstAddress_;
    int used_ = 0;
};

} // namespace vok
