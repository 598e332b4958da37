/*
 * Builds the robot's program image from the chart. Each live symbol's object code goes into the
 * slot of its address, and then the whole table shifts up one slot. Image copies the first
 * SENT_SLOTS slots out as bytes. BuildImage also records in fit_ whether a symbol had no address,
 * or one beyond the last sent address.
 */
#include "codegen/TNKProgramManager.h"

#include <mutex>
#include <optional>

#include "codegen/ObjectCode.h"
#include "model/ChartTexts.h"
#include "model/FlowObjectManager.h"
#include "model/QEVAAddrGenerator.h"

namespace vok {

namespace {
constexpr CodePair kEmptySlot{0xFFFFFFFFu, 0xFFFFFFFFu};
}

TNKProgramManager::TNKProgramManager() {
    slots_.fill(kEmptySlot);
}

void TNKProgramManager::BuildImage(const CFlowObjectManager& chart) {
    // Held through the walk so the objects and the address table cannot change mid-build.
    std::lock_guard guard(chart.Lock());
    slots_.fill(kEmptySlot);
    fit_ = ProgramFit::Fits;
    const QEVAAddrGenerator& addresses = chart.Services().addresses;
    chart.ForEachObject([&](const IFLOWOBJECT& object) {
        if (object.Deleted() || object.IsLine())
            return;
        const std::optional<int> address =
            object.Id() != 0 ? addresses.find(object.Id()) : std::nullopt;
        // SymbolWithoutAddress always overwrites fit_, while TooManySymbols is set only while fit_
        // is still Fits, so a missing address takes precedence.
        if (!address)
            fit_ = ProgramFit::SymbolWithoutAddress;
        else if (*address > LAST_SENT_ADDRESS && fit_ == ProgramFit::Fits)
            fit_ = ProgramFit::TooManySymbols;
        // A symbol with no address is written to slot 0, where it and the address-0 symbol
        // overwrite each other in chart order. Records with codeA 0 leave their slot at 0xFF.
        const int slot = address.value_or(0);
        CodePair record = ObjectCode(object, addresses);
        if (record.codeA != 0)
            slots_[slot] = record;
    });
    // Everything moves up one place: the symbol at address a lands in slot
    // a + 1 and slot 0 carries a zero instruction.
    for (int k = SLOT_COUNT - 2; k >= 0; --k)
        slots_[k + 1] = slots_[k];
    slots_[0].codeB = 0;
}

ProgramImage TNKProgramManager::Image() const {
    ProgramImage image{};
    for (int k = 0; k < SENT_SLOTS; ++k)
        for (int b = 0; b < isa::INSTRUCTION_SIZE; ++b)
            image[static_cast<std::size_t>(isa::INSTRUCTION_SIZE * k + b)] =
                slots_[k].InstructionByte(b);
    return image;
}

ProgramImage BuildProgramImage(const CFlowObjectManager& chart) {
    TNKProgramManager manager;
    manager.BuildImage(chart);
    return manager.Image();
}

ProgramImage BuildProgramImage(const CFlowObjectManager& chart, ProgramFit& fit) {
    TNKProgramManager manager;
    manager.BuildImage(chart);
    fit = manager.Fit();
    return manager.Image();
}

// Null for Fits, so callers can test the result to decide whether to report.
const char* ProgramFitText(ProgramFit fit) {
    switch (fit) {
    case ProgramFit::TooManySymbols:
        return texts::kProgramTooManySymbols;
    case ProgramFit::SymbolWithoutAddress:
        return texts::kProgramSymbolWithoutAddress;
    case ProgramFit::Fits:
        break;
    }
    return nullptr;
}

} // namespace vok
