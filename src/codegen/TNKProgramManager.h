#pragma once
// Lays the chart out as the robot's program: each symbol's instruction at
// its address plus one, slot 0 zero, every other slot 0xFF.

#include <array>
#include <cstdint>

#include "model/FlowTypes.h"

namespace vok {

class CFlowObjectManager;

using isa::PROGRAM_IMAGE_SIZE;
using ProgramImage = std::array<std::uint8_t, PROGRAM_IMAGE_SIZE>;

class TNKProgramManager {
public:
    // The flow image: more slots than the program has, of which the first
    // PROGRAM_SLOTS are sent.
    static constexpr int SLOT_COUNT = 512;
    static constexpr int SENT_SLOTS = isa::PROGRAM_SLOTS;

    TNKProgramManager();
    virtual ~TNKProgramManager() = default;

    // Rebuilds the flow image from the chart, holding the chart's lock for
    // the whole build.
    void BuildImage(const CFlowObjectManager& chart);

    const CodePair& Slot(int index) const { return slots_.at(index); }
    // The PROGRAM_IMAGE_SIZE bytes that are sent: codeB of slots
    // 0..SENT_SLOTS - 1, least significant byte first.
    ProgramImage Image() const;

private:
    std::array<CodePair, SLOT_COUNT> slots_;
};

// Convenience: a fresh build of the chart's program image.
ProgramImage BuildProgramImage(const CFlowObjectManager& chart);

} // namespace vok
