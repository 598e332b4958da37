/*
 * Keeps the copied symbol and line records and counts the copied start, end and loop symbols as
 * they are added, so those counts can be read without scanning the copies.
 */
#include "model/CopyObjectMemory.h"

namespace vok {

// Empties the id map as well, so ids mapped by an earlier paste do not carry over.
void CopyObjectMemory::Clear() {
    idMap_.clear();
    symbols_.clear();
    lines_.clear();
    starts_ = ends_ = loopBegins_ = loopEnds_ = 0;
}

void CopyObjectMemory::AddSymbol(const FLOW_RECORD& record) {
    symbols_.push_back(record);
    switch (record.kind) {
    case KIND_START: ++starts_; break;
    case KIND_END: ++ends_; break;
    case KIND_LOOPBEGIN: ++loopBegins_; break;
    case KIND_LOOPEND: ++loopEnds_; break;
    default: break;
    }
}

} // namespace vok
