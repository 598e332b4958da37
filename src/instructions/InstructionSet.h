#pragma once
// The robot's instruction set, written once: the program image's layout,
// every opcode, the speed and operation nibbles of a motor instruction, the
// sensor ports, where each instruction keeps its links and values, the
// flowchart symbol names, and for each of the 21 flow-object types its
// names, symbol kind, default instruction and default argument bytes. The
// chart's defaults, the name tables, the settings dialogs' rules, code
// generation, the simulator and the chart checks all read this table. It
// depends on nothing but the standard library.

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

// --- where an instruction keeps its fields (instruction bytes 0..3) ----------------------
// Byte 0 is always the opcode.
//   start       C1  00     next   next
//   end         C2  00     01     01
//   motor       op  next   time   time      (time in hundredths, high byte first)
//   sensor      op  param  next   branch
//   loop begin  D1  next   00     count
//   loop end    D2  next   00     00
inline constexpr int OPCODE_BYTE = 0;
inline constexpr int START_NEXT_BYTE = 2; // and again in byte 3
inline constexpr int START_NEXT_COPY_BYTE = 3;
inline constexpr int MOTOR_NEXT_BYTE = 1;
inline constexpr int MOTOR_TIME_HIGH_BYTE = 2;
inline constexpr int MOTOR_TIME_LOW_BYTE = 3;
inline constexpr int SENSOR_PARAMETER_BYTE = 1;
inline constexpr int SENSOR_NEXT_BYTE = 2;
inline constexpr int SENSOR_BRANCH_BYTE = 3;
inline constexpr int LOOP_NEXT_BYTE = 1; // loop begin and loop end
inline constexpr int LOOP_COUNT_BYTE = 3;

using Instruction = std::array<std::uint8_t, INSTRUCTION_SIZE>;

// The operation of a motor opcode (its low nibble).
constexpr int MotorOperationOf(std::uint8_t opcode) {
    return opcode & 0x0F;
}
// The speed as the settings dialog and the labels read it: bits 4 to 6 of
// the opcode (bit 7 is never set by the editor).
constexpr int MotorSpeedOf(std::uint8_t opcode) {
    return (opcode >> 4) & 0x07;
}

// --- the flowchart symbol names ---------------------------------------------------------
// By index in the symbol name table. The last two name no symbol kind.
inline constexpr int SYMBOL_TERMINAL = 0;
inline constexpr int SYMBOL_PROCESS = 1;
inline constexpr int SYMBOL_DECISION = 2;
inline constexpr int SYMBOL_LOOP_LIMIT = 3;
inline constexpr int SYMBOL_NAME_COUNT = 6;
inline constexpr std::array<std::string_view, SYMBOL_NAME_COUNT> kSymbolNames = {
    "端子", "処理", "判断", "ループ端", "定義済み処理", "並列処理",
};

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
    Instruction defaultInstruction;
    std::uint8_t argCount; // argument bytes of the function object
    std::array<std::uint8_t, 3> defaultArgs;
    int sensorPort;        // 1..6 for a sensor type, 0 otherwise
    PortSensor portSensor; // for ports 3 and 4
    int symbolIndex;       // of symbolName in kSymbolNames
    int motorOperation;    // the opcode's low nibble for a motor type, 0 otherwise
};

namespace rows {

constexpr TypeFormat Row(std::string_view typeName, int kind, int symbol, Instruction instruction,
                         std::uint8_t argCount, std::array<std::uint8_t, 3> args) {
    return {typeName,
            kind,
            kSymbolNames[symbol],
            instruction[OPCODE_BYTE],
            instruction,
            argCount,
            args,
            0,
            PortSensor::None,
            symbol,
            0};
}

// Default speed and time; the arguments are speed, time high and time low.
constexpr TypeFormat Motor(std::string_view typeName, int kind, MotorOperation operation) {
    constexpr auto high = static_cast<std::uint8_t>(DEFAULT_TIME >> 8);
    constexpr auto low = static_cast<std::uint8_t>(DEFAULT_TIME & 0xFF);
    TypeFormat row = Row(typeName, kind, SYMBOL_PROCESS,
                         {MotorOpcode(SPEED_DEFAULT, operation), NO_LINK, high, low}, 3,
                         {static_cast<std::uint8_t>(SPEED_DEFAULT), high, low});
    row.motorOperation = operation;
    return row;
}

// Sensor parameter 0; the one argument is that parameter.
constexpr TypeFormat Sensor(std::string_view typeName, int port, PortSensor plugged) {
    TypeFormat row =
        Row(typeName, KIND_SENSOR, SYMBOL_DECISION,
            {static_cast<std::uint8_t>(OPCODE_SENSOR_BASE + port), 0x00, NO_LINK, NO_LINK}, 1,
            {0x00, 0, 0});
    row.sensorPort = port;
    row.portSensor = plugged;
    return row;
}

} // namespace rows

inline constexpr int TYPE_COUNT = 21;
inline constexpr int START_TYPE = 0;
inline constexpr int END_TYPE = 1;
inline constexpr int FIRST_MOTOR_TYPE = 2;
inline constexpr int LAST_MOTOR_TYPE = 10;
inline constexpr int FIRST_SENSOR_TYPE = 11;
inline constexpr int LAST_SENSOR_TYPE = 18;
inline constexpr int LOOP_BEGIN_TYPE = 19;
inline constexpr int LOOP_END_TYPE = 20;

// By flow-object type index (the order of the flow-object name table, which
// differs from the kind order for the twists and the backward turns). The
// start, end and loop-end terminals carry one argument 0 that no instruction
// byte uses; a loop begin's argument is its count.
inline constexpr std::array<TypeFormat, TYPE_COUNT> kTypes = {{
    rows::Row("start_flow", KIND_START, SYMBOL_TERMINAL, {OPCODE_START, 0x00, NO_LINK, NO_LINK}, 1,
              {0x00, 0, 0}),
    rows::Row("end_flow", KIND_END, SYMBOL_TERMINAL, {OPCODE_END, 0x00, 0x01, 0x01}, 1,
              {0x00, 0, 0}),
    rows::Motor("op_fwd", KIND_FWD, MOTOR_FWD),
    rows::Motor("op_back", KIND_BACK, MOTOR_BACK),
    rows::Motor("op_rturn", KIND_RTURN, MOTOR_RTURN),
    rows::Motor("op_lturn", KIND_LTURN, MOTOR_LTURN),
    rows::Motor("op_rtwist", KIND_RTWIST, MOTOR_RTWIST),
    rows::Motor("op_ltwist", KIND_LTWIST, MOTOR_LTWIST),
    rows::Motor("op_brturn", KIND_BRTURN, MOTOR_BRTURN),
    rows::Motor("op_blturn", KIND_BLTURN, MOTOR_BLTURN),
    rows::Motor("op_stop", KIND_STOP, MOTOR_STOP),
    rows::Sensor("op_sensor1", SENSOR_PORT_TOUCH_RIGHT, PortSensor::None),
    rows::Sensor("op_sensor2", SENSOR_PORT_TOUCH_LEFT, PortSensor::None),
    rows::Sensor("op_sensor31", SENSOR_PORT_RIGHT, PortSensor::Infrared),
    rows::Sensor("op_sensor41", SENSOR_PORT_LEFT, PortSensor::Infrared),
    rows::Sensor("op_sensor32", SENSOR_PORT_RIGHT, PortSensor::Line),
    rows::Sensor("op_sensor42", SENSOR_PORT_LEFT, PortSensor::Line),
    rows::Sensor("op_sensor5", SENSOR_PORT_IR_RECEIVER, PortSensor::None),
    rows::Sensor("op_sensor6", SENSOR_PORT_LIGHT, PortSensor::None),
    rows::Row("loop_begin", KIND_LOOPBEGIN, SYMBOL_LOOP_LIMIT,
              {OPCODE_LOOP_BEGIN, NO_LINK, 0x00, DEFAULT_LOOP_COUNT}, 1,
              {DEFAULT_LOOP_COUNT, 0, 0}),
    rows::Row("loop_end", KIND_LOOPEND, SYMBOL_LOOP_LIMIT, {OPCODE_LOOP_END, NO_LINK, 0x00, 0x00},
              1, {0x00, 0, 0}),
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
    const bool knownOp =
        (op >= MOTOR_FWD && op <= MOTOR_STOP) || op == MOTOR_BRTURN || op == MOTOR_BLTURN;
    return knownSpeed && knownOp ? InstructionClass::Motor : InstructionClass::Unknown;
}

// The time of a motor instruction in hundredths of a second (bytes 2, 3).
constexpr int MotorTime(const std::array<std::uint8_t, 4>& instruction) {
    return instruction[2] * 256 + instruction[3];
}

} // namespace vok::isa
