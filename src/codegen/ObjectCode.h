#pragma once
// Instruction formats of the symbols and the way a stored symbol gets its
// kind and code back from its names and argument bytes.

#include <cstdint>

#include "model/FlowTypes.h"

namespace vok {

class QEVAAddrGenerator;
class CONNECTORS;

constexpr std::uint8_t NO_LINK = 0xFF;

// The link byte for the object linked at a connector key: its address, or
// 0xFF when nothing is linked, the id is unknown or it sits at address 0
// (nothing links into the start).
std::uint8_t ResolveLink(const CONNECTORS& connectors, int key, const QEVAAddrGenerator& addresses);

// Kind, placeholder flag and code words of a symbol read from a chart file.
// The record's kind is -1 and placeholder 1 when the names, indexes and
// function objects do not describe a symbol this editor knows.
FLOW_RECORD deriveCode(const FLOW_RECORD& record);

// Sensor opcode (0x81..0x86) for a sensor type index 11..18, 0 for others.
std::uint8_t SensorOpcodeForTypeIndex(int typeIndex);

} // namespace vok
