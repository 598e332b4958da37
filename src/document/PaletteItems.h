#pragma once
// The palette's items and the symbol kind each one places. The palette lists
// the fourteen symbol kinds in their own order, top to bottom: start, end,
// the nine operations, sensor, loop begin, loop end.

#include "model/FlowTypes.h"

namespace vok {

inline constexpr int PALETTE_ITEM_COUNT = 14;

// The symbol kind of the palette item at index; -1 outside 0..13.
constexpr int PaletteItemKind(int index) {
    return index >= 0 && index < PALETTE_ITEM_COUNT ? index : -1;
}

static_assert(PaletteItemKind(0) == KIND_START && PaletteItemKind(1) == KIND_END &&
              PaletteItemKind(2) == KIND_FWD && PaletteItemKind(10) == KIND_STOP &&
              PaletteItemKind(11) == KIND_SENSOR && PaletteItemKind(12) == KIND_LOOPBEGIN &&
              PaletteItemKind(13) == KIND_LOOPEND,
              "the palette lists the symbol kinds in their own order");

} // namespace vok
