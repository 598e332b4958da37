#pragma once
// Lays the chart out as the robot's program: each symbol's instruction at
// its address plus one, slot 0 zero, every other slot 0xFF. The robot takes
// 128 slots, so addresses 0 to 126; a chart read from a file may hold more
// symbols than that, or a second start or end that has no address of its
// own, and such a chart's program would lose symbols: the build says so.

#include <array>
#include <cstdint>

#include "model/FlowTypes.h"

namespace vok {

class CFlowObjectManager;

using isa::PROGRAM_IMAGE_SIZE;
using ProgramImage = std::array<std::uint8_t, PROGRAM_IMAGE_SIZE>;

// Whether every live symbol's instruction is in the program that is sent
// (the worker posts the value to the window).
enum class ProgramFit : int {
    Fits = 0,
    TooManySymbols = 1,       // a symbol's address is beyond the last slot sent
    SymbolWithoutAddress = 2, // a start or end that another one took the address of
};

class TNKProgramManager {
public:
    // The flow image: more slots than the program has, of which the first
    // PROGRAM_SLOTS are sent.
    static constexpr int SLOT_COUNT = 512;
    static constexpr int SENT_SLOTS = isa::PROGRAM_SLOTS;
    // The highest address whose instruction is sent (in slot 127).
    static constexpr int LAST_SENT_ADDRESS = isa::HIGHEST_PROGRAM_ADDRESS;

    TNKProgramManager();
    virtual ~TNKProgramManager() = default;

    // Rebuilds the flow image from the chart, holding the chart's lock for
    // the whole build.
    void BuildImage(const CFlowObjectManager& chart);
    // Of the last build: whether the program holds every live symbol.
    ProgramFit Fit() const { return fit_; }

    const CodePair& Slot(int index) const { return slots_.at(index); }
    // The PROGRAM_IMAGE_SIZE bytes that are sent: codeB of slots
    // 0..SENT_SLOTS - 1, least significant byte first.
    ProgramImage Image() const;

private:
    std::array<CodePair, SLOT_COUNT> slots_;
    ProgramFit fit_ = ProgramFit::Fits;
};

// Convenience: a fresh build of the chart's program image.
ProgramImage BuildProgramImage(const CFlowObjectManager& chart);
// The same, with whether it holds every symbol.
ProgramImage BuildProgramImage(const CFlowObjectManager& chart, ProgramFit& fit);

// Why a chart's program is not made or sent (model/ChartTexts.h); null when
// it fits.
const char* ProgramFitText(ProgramFit fit);

} // namespace vok
