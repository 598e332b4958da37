#include "codegen/TNKProgramManager.h"

#include <mutex>

#include "codegen/ObjectCode.h"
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
    std::lock_guard guard(chart.Lock());
    slots_.fill(kEmptySlot);
    const QEVAAddrGenerator& addresses = chart.Services().addresses;
    chart.ForEachObject([&](const IFLOWOBJECT& object) {
        if (object.Deleted() || object.IsLine())
            return;
        int slot = 0;
        if (object.Id() != 0)
            slot = addresses.find(object.Id()).value_or(0);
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

} // namespace vok
