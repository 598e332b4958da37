/*
 * Turns flow-chart objects into the code pairs sent to the robot, and rebuilds a stored record's
 * code from its settings. ResolveLink maps a connector's first linked object to that object's
 * address, or to NO_LINK. ObjectCode starts from an object's own code and patches only the link
 * bytes that suit its kind. deriveCode checks a record's settings against the instruction table
 * and, if they match, fills the template with the stored arguments; otherwise it marks the record
 * as a placeholder.
 */
#include "codegen/ObjectCode.h"

#include "instructions/InstructionSet.h"

#include "model/Connectors.h"
#include "model/FlowObjects.h"
#include "model/QEVAAddrGenerator.h"

namespace vok {

// An object id of 0, an object without an address, or address 0 all give NO_LINK.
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

// Starts from the object's stored code, so parameter bytes set in the dialogs stay as they are and
// only link bytes are overwritten.
CodePair ObjectCode(const IFLOWOBJECT& object, const QEVAAddrGenerator& addresses) {
    CodePair c = object.Code();
    const CONNECTORS& connectors = object.Connectors();
    switch (object.Kind()) {
    case KIND_START: {
        const std::uint8_t next = ResolveLink(connectors, CONNECTOR_NEXT, addresses);
        // Byte 1 is reset from the start template, and the next address is written into both of
        // its slots.
        c.SetInstructionByte(1, isa::kTypes[isa::START_TYPE].defaultInstruction[1]);
        c.SetInstructionByte(isa::START_NEXT_BYTE, next);
        c.SetInstructionByte(isa::START_NEXT_COPY_BYTE, next);
        break;
    }
    case KIND_END: {
        // Whatever the template holds, the end is always the same instruction.
        const isa::Instruction& end = isa::kTypes[isa::END_TYPE].defaultInstruction;
        for (int k = 1; k < isa::INSTRUCTION_SIZE; ++k)
            c.SetInstructionByte(k, end[static_cast<std::size_t>(k)]);
        break;
    }
    // A sensor has two ways out: NEXT and BRANCH, each resolved separately.
    case KIND_SENSOR:
        c.SetInstructionByte(isa::SENSOR_NEXT_BYTE,
                             ResolveLink(connectors, CONNECTOR_NEXT, addresses));
        c.SetInstructionByte(isa::SENSOR_BRANCH_BYTE,
                             ResolveLink(connectors, CONNECTOR_BRANCH, addresses));
        break;
    case KIND_LOOPBEGIN:
    case KIND_LOOPEND:
        c.SetInstructionByte(isa::LOOP_NEXT_BYTE,
                             ResolveLink(connectors, CONNECTOR_NEXT, addresses));
        break;
    // Other kinds that are symbols are treated as motor operations and get only a NEXT link.
    // Everything else keeps its code unchanged.
    default:
        if (IsSymbolKind(object.Kind())) // a motor operation
            c.SetInstructionByte(isa::MOTOR_NEXT_BYTE,
                                 ResolveLink(connectors, CONNECTOR_NEXT, addresses));
        break;
    }
    return c;
}

namespace {

// Missing arguments count as 0. For example, args {3} gives 3 at index 0 and 0 at indexes 1 and 2.
std::uint8_t ArgumentOrZero(const std::vector<std::uint8_t>& args, std::size_t i) {
    return i < args.size() ? args[i] : 0;
}

} // namespace

// Works on a copy. The kind is set to -1 and the placeholder flag to 1 first, so every early
// return hands back a placeholder record.
FLOW_RECORD deriveCode(FLOW_RECORD r) {
    r.kind = -1;
    r.settings.placeholder = 1;
    // Only the names, indexes and function objects are read below; the
    // placeholder flag and the code words are the ones written.
    const FLOW_SETTINGS& s = r.settings;
    if (s.symbolIndex == -1)
        return r;
    // Exactly one function object is needed, and its index must be typeIndex + 1.
    if (s.funcObjects.size() != 1 || s.funcObjects[0].index != s.typeIndex + 1)
        return r;
    const int t = s.typeIndex;
    // Checks bounds before indexing kTypes.
    if (t < 0 || t >= isa::TYPE_COUNT)
        return r;
    const isa::TypeFormat& row = isa::kTypes[static_cast<std::size_t>(t)];
    // The symbol must be the one the table gives for this type.
    if (s.symbolIndex != row.symbolIndex)
        return r;
    const auto& args = s.funcObjects[0].args;

    // The stored arguments go into the bytes the settings dialogs edit.
    CodePair code{1, InstructionWord(row.defaultInstruction)};
    if (t >= isa::FIRST_MOTOR_TYPE && t <= isa::LAST_MOTOR_TYPE) {
        if (!args.empty()) {
            // The first argument goes into the high nibble and the motor operation into the low
            // one. For example, argument 2 with operation 5 gives 0x25.
            code.SetInstructionByte(isa::OPCODE_BYTE,
                                    static_cast<std::uint8_t>(((args[0] << 4) & 0xFF) |
                                                              isa::MotorOperationOf(row.opcode)));
        } else {
            code.SetInstructionByte(isa::MOTOR_NEXT_BYTE, 0);
        }
        code.SetInstructionByte(isa::MOTOR_TIME_HIGH_BYTE, ArgumentOrZero(args, 1));
        code.SetInstructionByte(isa::MOTOR_TIME_LOW_BYTE, ArgumentOrZero(args, 2));
    } else if (t >= isa::FIRST_SENSOR_TYPE && t <= isa::LAST_SENSOR_TYPE) {
        code.SetInstructionByte(isa::SENSOR_PARAMETER_BYTE, ArgumentOrZero(args, 0));
    } else if (t == isa::LOOP_BEGIN_TYPE) {
        code.SetInstructionByte(isa::LOOP_COUNT_BYTE, ArgumentOrZero(args, 0));
    }
    // Only a record that passed every check gets a real kind and a cleared placeholder flag.
    r.kind = row.kind;
    r.settings.placeholder = 0;
    r.settings.codeA = 1;
    r.settings.codeB = code.codeB;
    return r;
}

} // namespace vok
