#pragma once
// The robot's instruction set, written once: the program image's layout,
// every opcode, the speed and operation nibbles of a motor instruction, the
// sensor ports, and for each of the 21 flow-object types its names, symbol
// kind, default instruction and default argument bytes. The chart's
// defaults, the settings dialogs' rules, code generation, the simulator and
// the chart checks all read this table. It depends on nothing but the
// standard library.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vok::isa {

// --- the program image ------------------------------------------------------------
// 128 slots of 4 bytes. Slot 0 holds 00 00 00 00, slot a + 1 the instruction
// of the symbol at address a, unused slots FF FF FF FF. A link byte n
// designates slot n + 1; 0xFF is no link.
inline constexpr int PROGRAM_IMAGE_SIZE = 512;
inline constexpr int INSTRUCTION_SIZE = 4;
inline constexpr int PROGRAM_SLOTS = PROGRAM_IMAGE_SIZE / INSTRUCTION_SIZE;
inline constexpr int HIGHEST_PROGRAM_ADDRESS = PROGRAM_SLOTS - 2; // 126, in slot 127
inline constexpr std::uint8_t NO_LINK = 0xFF;
inline constexpr int START_ADDRESS = 0;
inline constexpr int END_ADDRESS = 1;

constexpr int SlotOfAddress(int address) {
    return address + 1;
}

// --- opcodes (instruction byte 0) ---------------------------------------------------
inline constexpr std::uint8_t OPCODE_START = 0xC1;
inline constexpr std::uint8_t OPCODE_END = 0xC2;
inline constexpr std::uint8_t OPCODE_LOOP_BEGIN = 0xD1;
inline constexpr std::uint8_t OPCODE_LOOP_END = 0xD2;
inline constexpr std::uint8_t OPCODE_SENSOR_BASE = 0x80; // + port 1..6

// A motor instruction: speed in the high nibble, operation in the low one.
inline constexpr int SPEED_SLOW = 2;
inline constexpr int SPEED_MEDIUM = 4;
inline constexpr int SPEED_FAST = 6;
inline constexpr int SPEED_DEFAULT = SPEED_MEDIUM;

enum MotorOperation : std::uint8_t {
    MOTOR_FWD = 0x1,
    MOTOR_BACK = 0x2,
    MOTOR_RTURN = 0x3,
    MOTOR_LTURN = 0x4,
    MOTOR_RTWIST = 0x5,
    MOTOR_LTWIST = 0x6,
    MOTOR_STOP = 0x7,
    MOTOR_BRTURN = 0xB,
    MOTOR_BLTURN = 0xC,
};

constexpr std::uint8_t MotorOpcode(int speed, MotorOperation op) {
    return static_cast<std::uint8_t>(((speed << 4) & 0xF0) | (op & 0x0F));
}

// The default time of a motor operation: 5.00 seconds, in hundredths.
inline constexpr int DEFAULT_TIME = 500;
// The default repeat count of a loop begin.
inline constexpr int DEFAULT_LOOP_COUNT = 2;

// --- sensor ports --------------------------------------------------------------------
inline constexpr int SENSOR_PORT_TOUCH_RIGHT = 1;
inline constexpr int SENSOR_PORT_TOUCH_LEFT = 2;
inline constexpr int SENSOR_PORT_RIGHT = 3; // infrared or line, right
inline constexpr int SENSOR_PORT_LEFT = 4;  // infrared or line, left
inline constexpr int SENSOR_PORT_IR_RECEIVER = 5;
inline constexpr int SENSOR_PORT_LIGHT = 6;

// What a port 3 or 4 sensor symbol says is plugged in there.
enum class PortSensor { None, Infrared, Line };

// --- the flow-object types ------------------------------------------------------------
// Symbol kinds, as the chart numbers them.
inline constexpr int KIND_START = 0;
inline constexpr int KIND_END = 1;
inline constexpr int KIND_FWD = 2;
inline constexpr int KIND_BACK = 3;
inline constexpr int KIND_RTURN = 4;
inline constexpr int KIND_LTURN = 5;
inline constexpr int KIND_BRTURN = 6;
inline constexpr int KIND_BLTURN = 7;
inline constexpr int KIND_RTWIST = 8;
inline constexpr int KIND_LTWIST = 9;
inline constexpr int KIND_STOP = 10;
inline constexpr int KIND_SENSOR = 11;
inline constexpr int KIND_LOOPBEGIN = 12;
inline constexpr int KIND_LOOPEND = 13;

struct TypeFormat {
    std::string_view typeName;   // flow-object type name, its index is the row
    int kind;                    // symbol kind
    std::string_view symbolName; // flowchart symbol name
    std::uint8_t opcode;         // default instruction byte 0
    std::array<std::uint8_t, 4> defaultInstruction;
    std::uint8_t argCount; // argument bytes of the function object
    std::array<std::uint8_t, 3> defaultArgs;
    int sensorPort;             // 1..6 for a sensor type, 0 otherwise
    PortSensor portSensor;      // for ports 3 and 4
};

inline constexpr int TYPE_COUNT = 21;
inline constexpr int FIRST_MOTOR_TYPE = 2;
inline constexpr int LAST_MOTOR_TYPE = 10;
inline constexpr int FIRST_SENSOR_TYPE = 11;
inline constexpr int LAST_SENSOR_TYPE = 18;
inline constexpr int LOOP_BEGIN_TYPE = 19;
inline constexpr int LOOP_END_TYPE = 20;

// By flow-object type index (the order of the flow-object name table).
inline constexpr std::array<TypeFormat, TYPE_COUNT> kTypes = {{
    {"start_flow", KIND_START, "端子", OPCODE_START, {0xC1, 0x00, 0xFF, 0xFF}, 1, {0x00, 0, 0}, 0, PortSensor::None},
    {"end_flow", KIND_END, "端子", OPCODE_END, {0xC2, 0x00, 0x01, 0x01}, 1, {0x00, 0, 0}, 0, PortSensor::None},
    {"op_fwd", KIND_FWD, "処理", 0x41, {0x41, 0xFF, 0x01, 0xF4}, 3, {0x04, 0x01, 0xF4}, 0, PortSensor::None},
    {"op_back", KIND_BACK, "処理", 0x42, {0x42, 0xFF, 0x01, 0xF4}, 3, {0x04, 0x01, 0xF4}, 0, PortSensor::None},
    {"op_rturn", KIND_RTURN, "処理", 0x43, {0x43, 0xFF, 0x01, 0xF4}, 3, {0x04, 0x01, 0xF4}, 0, PortSensor::None},
    {"op_lturn", KIND_LTURN, "処理", 0x44, {0x44, 0xFF, 0x01, 0xF4}, 3, {0x04, 0x01, 0xF4}, 0, PortSensor::None},
    {"op_rtwist", KIND_RTWIST, "処理", 0x45, {0x45, 0xFF, 0x01, 0xF4}, 3, {0x04, 0x01, 0xF4}, 0, PortSensor::None},
    {"op_ltwist", KIND_LTWIST, "処理", 0x46, {0x46, 0xFF, 0x01, 0xF4}, 3, {0x04, 0x01, 0xF4}, 0, PortSensor::None},
    {"op_brturn", KIND_BRTURN, "処理", 0x4B, {0x4B, 0xFF, 0x01, 0xF4}, 3, {0x04, 0x01, 0xF4}, 0, PortSensor::None},
    {"op_blturn", KIND_BLTURN, "処理", 0x4C, {0x4C, 0xFF, 0x01, 0xF4}, 3, {0x04, 0x01, 0xF4}, 0, PortSensor::None},
    {"op_stop", KIND_STOP, "処理", 0x47, {0x47, 0xFF, 0x01, 0xF4}, 3, {0x04, 0x01, 0xF4}, 0, PortSensor::None},
    {"op_sensor1", KIND_SENSOR, "判断", 0x81, {0x81, 0x00, 0xFF, 0xFF}, 1, {0x00, 0, 0}, 1, PortSensor::None},
    {"op_sensor2", KIND_SENSOR, "判断", 0x82, {0x82, 0x00, 0xFF, 0xFF}, 1, {0x00, 0, 0}, 2, PortSensor::None},
    {"op_sensor31", KIND_SENSOR, "判断", 0x83, {0x83, 0x00, 0xFF, 0xFF}, 1, {0x00, 0, 0}, 3, PortSensor::Infrared},
    {"op_sensor41", KIND_SENSOR, "判断", 0x84, {0x84, 0x00, 0xFF, 0xFF}, 1, {0x00, 0, 0}, 4, PortSensor::Infrared},
    {"op_sensor32", KIND_SENSOR, "判断", 0x83, {0x83, 0x00, 0xFF, 0xFF}, 1, {0x00, 0, 0}, 3, PortSensor::Line},
    {"op_sensor42", KIND_SENSOR, "判断", 0x84, {0x84, 0x00, 0xFF, 0xFF}, 1, {0x00, 0, 0}, 4, PortSensor::Line},
    {"op_sensor5", KIND_SENSOR, "判断", 0x85, {0x85, 0x00, 0xFF, 0xFF}, 1, {0x00, 0, 0}, 5, PortSensor::None},
    {"op_sensor6", KIND_SENSOR, "判断", 0x86, {0x86, 0x00, 0xFF, 0xFF}, 1, {0x00, 0, 0}, 6, PortSensor::None},
    {"loop_begin", KIND_LOOPBEGIN, "ループ端", OPCODE_LOOP_BEGIN, {0xD1, 0xFF, 0x00, 0x02}, 1, {0x02, 0, 0}, 0, PortSensor::None},
    {"loop_end", KIND_LOOPEND, "ループ端", OPCODE_LOOP_END, {0xD2, 0xFF, 0x00, 0x00}, 1, {0x00, 0, 0}, 0, PortSensor::None},
}};

// The type index of a name, or nothing.
constexpr std::optional<int> TypeIndexOf(std::string_view typeName) {
    for (int i = 0; i < TYPE_COUNT; ++i)
        if (kTypes[i].typeName == typeName)
            return i;
    return std::nullopt;
}

// The type index a new symbol of a kind gets (a sensor starts as touch right).
constexpr int DefaultTypeIndexOfKind(int kind) {
    for (int i = 0; i < TYPE_COUNT; ++i)
        if (kTypes[i].kind == kind)
            return i;
    return -1;
}

// --- reading an instruction -------------------------------------------------------------
enum class InstructionClass { Start, End, Motor, Sensor, LoopBegin, LoopEnd, Unknown };

// What the robot makes of an opcode. A motor instruction has a speed nibble
// of 2, 4 or 6 and one of the nine operations; a sensor one a port 1..6.
constexpr InstructionClass ClassOf(std::uint8_t opcode) {
    switch (opcode) {
    case OPCODE_START:
        return InstructionClass::Start;
    case OPCODE_END:
        return InstructionClass::End;
    case OPCODE_LOOP_BEGIN:
        return InstructionClass::LoopBegin;
    case OPCODE_LOOP_END:
        return InstructionClass::LoopEnd;
    default:
        break;
    }
    if (opcode > OPCODE_SENSOR_BASE && opcode <= OPCODE_SENSOR_BASE + SENSOR_PORT_LIGHT)
        return InstructionClass::Sensor;
    const int speed = opcode >> 4;
    const int op = opcode & 0x0F;
    const bool knownSpeed = speed == SPEED_SLOW || speed == SPEED_MEDIUM || speed == SPEED_FAST;
    const bool knownOp = (op >= MOTOR_FWD && op <= MOTOR_STOP) || op == MOTOR_BRTURN || op == MOTOR_BLTURN;
    return knownSpeed && knownOp ? InstructionClass::Motor : InstructionClass::Unknown;
}

// The time of a motor instruction in hundredths of a second (bytes 2, 3).
constexpr int MotorTime(const std::array<std::uint8_t, 4>& instruction) {
    return instruction[2] * 256 + instruction[3];
}

} // namespace vok::isa
