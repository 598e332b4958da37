#pragma once
// Instruction formats of the symbols: the object-code record of a symbol
// with its link bytes filled in from the address table, and the way a stored
// symbol gets its kind and code back from its names and argument bytes.

#include <cstdint>

#include "model/FlowTypes.h"

namespace vok {

class CONNECTORS;
class IFLOWOBJECT;
class QEVAAddrGenerator;

using isa::NO_LINK;

// The link byte for the object linked at a connector key: its address, or
// 0xFF when nothing is linked, the id is unknown or it sits at address 0
// (nothing links into the start).
std::uint8_t ResolveLink(const CONNECTORS& connectors, int key, const QEVAAddrGenerator& addresses);

// The 8-byte object-code record of a flow object: its code words with the
// link bytes of its kind filled in. The object itself is not changed; a line
// (or anything that is no symbol) gives its code words unchanged.
CodePair ObjectCode(const IFLOWOBJECT& object, const QEVAAddrGenerator& addresses);

// Kind, placeholder flag and code words of a symbol read from a chart file.
// The record's kind is -1 and placeholder 1 when the names, indexes and
// function objects do not describe a symbol this editor knows. The record
// is taken by value: a reader that hands it over with std::move gets it back
// without a copy of its names and function objects.
FLOW_RECORD deriveCode(FLOW_RECORD record);

} // namespace vok
