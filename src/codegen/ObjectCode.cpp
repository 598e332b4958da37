#include "codegen/ObjectCode.h"

#include "model/Connectors.h"
#include "model/FlowObjects.h"
#include "model/QEVAAddrGenerator.h"
#include "model/SymbolSettings.h"

namespace vok {

std::uint8_t ResolveLink(const CONNECTORS& connectors, int key,
                         const QEVAAddrGenerator& addresses) {
    ObjectId target = connectors.FirstLink(key);
    if (target == 0)
        return NO_LINK;
    auto address = addresses.find(target);
    if (!address || *address == 0)
        return NO_LINK;
    return static_cast<std::uint8_t>(*address);
}

CodePair ObjectCode(const IFLOWOBJECT& object, const QEVAAddrGenerator& addresses) {
    CodePair c = object.Code();
    const CONNECTORS& connectors = object.Connectors();
    switch (object.Kind()) {
    case KIND_START: {
        const std::uint8_t next = ResolveLink(connectors, CONNECTOR_NEXT, addresses);
        c.SetInstructionByte(1, 0x00);
        c.SetInstructionByte(2, next);
        c.SetInstructionByte(3, next);
        break;
    }
    case KIND_END:
        c.SetInstructionByte(1, 0x00);
        c.SetInstructionByte(2, 0x01);
        c.SetInstructionByte(3, 0x01);
        break;
    case KIND_SENSOR:
        c.SetInstructionByte(2, ResolveLink(connectors, CONNECTOR_NEXT, addresses));
        c.SetInstructionByte(3, ResolveLink(connectors, CONNECTOR_BRANCH, addresses));
        break;
    default:
        // Motor operations, loop begins and loop ends: byte 1 is the next link.
        if (IsSymbolKind(object.Kind()))
            c.SetInstructionByte(1, ResolveLink(connectors, CONNECTOR_NEXT, addresses));
        break;
    }
    return c;
}

namespace {

struct MotorRow {
    int kind;
    std::uint8_t opcode;
};

// By type index 2..10 of the flow-object name table.
constexpr MotorRow kMotorRows[9] = {
    {KIND_FWD, 0x41},    {KIND_BACK, 0x42},   {KIND_RTURN, 0x43},
    {KIND_LTURN, 0x44},  {KIND_RTWIST, 0x45}, {KIND_LTWIST, 0x46},
    {KIND_BRTURN, 0x4B}, {KIND_BLTURN, 0x4C}, {KIND_STOP, 0x47},
};

CodePair FromBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    CodePair c{1, 0};
    c.SetInstructionByte(0, b0);
    c.SetInstructionByte(1, b1);
    c.SetInstructionByte(2, b2);
    c.SetInstructionByte(3, b3);
    return c;
}

} // namespace

FLOW_RECORD deriveCode(FLOW_RECORD r) {
    r.kind = -1;
    r.settings.placeholder = 1;
    // Only the names, indexes and function objects are read below; the
    // placeholder flag and the code words are the ones written.
    const FLOW_SETTINGS& s = r.settings;
    if (s.symbolIndex == -1)
        return r;
    if (s.funcObjects.size() != 1 || s.funcObjects[0].index != s.typeIndex + 1)
        return r;
    const auto& args = s.funcObjects[0].args;
    auto arg = [&](std::size_t i) -> int { return i < args.size() ? args[i] : -1; };

    int kind = -1;
    CodePair code;
    const int t = s.typeIndex;
    if (t == 0) {
        if (s.symbolIndex != 0)
            return r;
        kind = KIND_START;
        code.codeB = 0xFFFF00C1u;
    } else if (t == 1) {
        if (s.symbolIndex != 0)
            return r;
        kind = KIND_END;
        code.codeB = 0x010100C2u;
    } else if (t >= 2 && t <= 10) {
        if (s.symbolIndex != 1)
            return r;
        const MotorRow& row = kMotorRows[t - 2];
        kind = row.kind;
        code = FromBytes(row.opcode, 0xFF, 0x01, 0xF4);
        if (arg(0) >= 0) {
            code.SetInstructionByte(
                0, static_cast<std::uint8_t>(((arg(0) << 4) & 0xFF) | (row.opcode & 0x0F)));
        } else {
            code.SetInstructionByte(1, 0);
        }
        code.SetInstructionByte(2, static_cast<std::uint8_t>(arg(1) >= 0 ? arg(1) : 0));
        code.SetInstructionByte(3, static_cast<std::uint8_t>(arg(2) >= 0 ? arg(2) : 0));
    } else if (t >= 11 && t <= 18) {
        if (s.symbolIndex != 2)
            return r;
        kind = KIND_SENSOR;
        code = FromBytes(SensorOpcodeForTypeIndex(t),
                         static_cast<std::uint8_t>(arg(0) >= 0 ? arg(0) : 0), 0xFF, 0xFF);
    } else if (t == 19) {
        if (s.symbolIndex != 3)
            return r;
        kind = KIND_LOOPBEGIN;
        code = FromBytes(0xD1, 0xFF, 0x00, static_cast<std::uint8_t>(arg(0) >= 0 ? arg(0) : 0));
    } else if (t == 20) {
        if (s.symbolIndex != 3)
            return r;
        kind = KIND_LOOPEND;
        code.codeB = 0x0000FFD2u;
    } else {
        return r;
    }
    r.kind = kind;
    r.settings.placeholder = 0;
    r.settings.codeA = 1;
    r.settings.codeB = code.codeB;
    return r;
}

} // namespace vok
