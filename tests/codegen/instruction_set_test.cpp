/*
 * Checks the instruction table (isa::kTypes) row by row against hand-written robot formats, then
 * against the name tables, deriveCode, the chart's default settings and the opcode classifier, so
 * that all four stay in step. Each row is reached by its type index t, so the hand-written cases
 * must stay in table order. That order is not kind order: op_brturn (kind 6) comes after the
 * twists (kinds 8 and 9).
 */
#include <gtest/gtest.h>

#include "codegen/ObjectCode.h"
#include "instructions/InstructionSet.h"
#include "model/NameTables.h"
#include "model/SymbolSettings.h"
#include "support/Engine.h"

using namespace vok;
using vok::testing::Engine;

namespace {
// Splits a code word into its four instruction bytes. Byte 0 is the opcode, so for op_fwd's
// 0xF401FF41 this gives {0x41, 0xFF, 0x01, 0xF4}.
std::array<std::uint8_t, 4> Bytes(CodePair c) {
    return {c.InstructionByte(0), c.InstructionByte(1), c.InstructionByte(2), c.InstructionByte(3)};
}
} // namespace

// The table itself, against the robot's formats written out by hand: each
// type's kind, symbol name, default instruction word and argument bytes.
TEST(InstructionSet, EveryTypeRowHoldsTheRobotsDefaultInstruction) {
    struct Case {
        const char* type;
        int kind;
        const char* symbol;
        std::uint32_t codeB;
        std::vector<std::uint8_t> args;
    };
    const std::vector<std::uint8_t> motor = {0x04, 0x01, 0xF4};
    const Case cases[] = {
        {"start_flow", 0, "端子", 0xFFFF00C1u, {0x00}},
        {"end_flow", 1, "端子", 0x010100C2u, {0x00}},
        {"op_fwd", 2, "処理", 0xF401FF41u, motor},
        {"op_back", 3, "処理", 0xF401FF42u, motor},
        {"op_rturn", 4, "処理", 0xF401FF43u, motor},
        {"op_lturn", 5, "処理", 0xF401FF44u, motor},
        {"op_rtwist", 8, "処理", 0xF401FF45u, motor},
        {"op_ltwist", 9, "処理", 0xF401FF46u, motor},
        {"op_brturn", 6, "処理", 0xF401FF4Bu, motor},
        {"op_blturn", 7, "処理", 0xF401FF4Cu, motor},
        {"op_stop", 10, "処理", 0xF401FF47u, motor},
        {"op_sensor1", 11, "判断", 0xFFFF0081u, {0x00}},
        {"op_sensor2", 11, "判断", 0xFFFF0082u, {0x00}},
        {"op_sensor31", 11, "判断", 0xFFFF0083u, {0x00}},
        {"op_sensor41", 11, "判断", 0xFFFF0084u, {0x00}},
        {"op_sensor32", 11, "判断", 0xFFFF0083u, {0x00}},
        {"op_sensor42", 11, "判断", 0xFFFF0084u, {0x00}},
        {"op_sensor5", 11, "判断", 0xFFFF0085u, {0x00}},
        {"op_sensor6", 11, "判断", 0xFFFF0086u, {0x00}},
        {"loop_begin", 12, "ループ端", 0x0200FFD1u, {0x02}},
        {"loop_end", 13, "ループ端", 0x0000FFD2u, {0x00}},
    };
    // Without this check, a table row added or dropped would shift every later case onto the wrong
    // row.
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(isa::TYPE_COUNT));
    for (int t = 0; t < isa::TYPE_COUNT; ++t) {
        const Case& c = cases[t];
        const isa::TypeFormat& row = isa::kTypes[static_cast<std::size_t>(t)];
        SCOPED_TRACE(c.type);
        EXPECT_EQ(row.typeName, c.type);
        EXPECT_EQ(row.kind, c.kind);
        EXPECT_EQ(row.symbolName, c.symbol);
        EXPECT_EQ(isa::kSymbolNames[static_cast<std::size_t>(row.symbolIndex)], c.symbol);
        EXPECT_EQ(InstructionWord(row.defaultInstruction), c.codeB);
        // The opcode is the low byte of the default word, e.g. 0x41 for op_fwd.
        EXPECT_EQ(row.opcode, c.codeB & 0xFF);
        EXPECT_EQ(std::vector<std::uint8_t>(row.defaultArgs.begin(),
                                            row.defaultArgs.begin() + row.argCount),
                  c.args);
        // Kinds 2 to 10 are the motor kinds. Their operation is the opcode's low nibble: 0x41
        // gives 1 and 0x4B gives 0xB. Sensor rows (kind 11) keep the port as opcode minus 0x80, so
        // 0x83 gives 3. op_sensor31 and op_sensor32 share that port.
        const bool isMotor = c.kind >= 2 && c.kind <= 10;
        EXPECT_EQ(row.motorOperation, isMotor ? int(c.codeB & 0x0F) : 0);
        EXPECT_EQ(row.sensorPort, c.kind == 11 ? int(c.codeB & 0xFF) - 0x80 : 0);
    }
    // The speed sits in bits 4 to 6: 0xE1 has bits 4 to 6 equal to 0b110, which is 6. 0x6C's low
    // nibble C is the back-left turn.
    EXPECT_EQ(isa::MotorSpeedOf(0xE1), 6) << "bit 7 is not part of the speed";
    EXPECT_EQ(isa::MotorOperationOf(0x6C), isa::MOTOR_BLTURN);
}

// The table agrees with the name tables, with what a stored symbol derives
// to, and with what a new symbol of each kind carries.
TEST(InstructionSet, EveryTypeRowAgreesWithTheChartAndTheCodeGeneration) {
    // A chart's name-table index for each type must equal the table index, and a stored symbol
    // built from the row's defaults must derive back to the row's kind and opcode.
    Engine e;
    for (int t = 0; t < isa::TYPE_COUNT; ++t) {
        const isa::TypeFormat& row = isa::kTypes[t];
        SCOPED_TRACE(std::string(row.typeName));
        EXPECT_EQ(e.names.flowObjects.lookup(std::string(row.typeName)).index, t);
        EXPECT_EQ(isa::TypeIndexOf(row.typeName), t);

        FLOW_RECORD r;
        r.settings.typeName = row.typeName;
        r.settings.typeIndex = t;
        r.settings.symbolName = row.symbolName;
        r.settings.symbolIndex = e.names.symbols.lookup(std::string(row.symbolName)).index;
        r.settings.funcObjects = {
            FUNC_OBJECT{std::string(row.typeName),
                        t + 1,
                        {row.defaultArgs.begin(), row.defaultArgs.begin() + row.argCount}}};
        const FLOW_RECORD derived = deriveCode(r);
        EXPECT_EQ(derived.kind, row.kind);
        EXPECT_EQ(Bytes({1, derived.settings.codeB})[0], row.opcode);
        if (row.kind == isa::KIND_SENSOR) {
            EXPECT_EQ(SensorOpcodeForTypeIndex(t), row.opcode);
        }
        EXPECT_NE(isa::ClassOf(row.opcode), isa::InstructionClass::Unknown);

        // Several types share kind 11, and only the kind's default type is what a new symbol of
        // that kind gets. Only that type is checked against DefaultSettings.
        if (isa::DefaultTypeIndexOfKind(row.kind) == t) {
            const FLOW_SETTINGS s = e.chart.DefaultSettings(row.kind);
            EXPECT_EQ(s.typeName, row.typeName);
            EXPECT_EQ(Bytes({1, s.codeB}), row.defaultInstruction);
            ASSERT_EQ(s.funcObjects.size(), 1u);
            EXPECT_EQ(s.funcObjects[0].args,
                      std::vector<std::uint8_t>(row.defaultArgs.begin(),
                                                row.defaultArgs.begin() + row.argCount));
        }
    }
}

TEST(InstructionSet, ClassifiesOpcodesAsTheRobotReadsThem) {
    struct Case {
        std::uint8_t opcode;
        isa::InstructionClass expected;
    };
    using C = isa::InstructionClass;
    // Sensor opcodes are only 0x81 to 0x86. 0x80 and 0x87 fall outside, and 0x48 is Unknown
    // although 0x4B is a motor opcode.
    const Case cases[] = {
        {0xC1, C::Start},   {0xC2, C::End},     {0xD1, C::LoopBegin}, {0xD2, C::LoopEnd},
        {0x81, C::Sensor},  {0x86, C::Sensor},  {0x80, C::Unknown},   {0x87, C::Unknown},
        {0x21, C::Motor},   {0x6C, C::Motor},   {0x4B, C::Motor},     {0x48, C::Unknown},
        {0x31, C::Unknown}, {0x01, C::Unknown}, {0xFF, C::Unknown},   {0x00, C::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isa::ClassOf(c.opcode), c.expected) << std::hex << int(c.opcode);
    EXPECT_EQ(isa::MotorOpcode(isa::SPEED_FAST, isa::MOTOR_RTWIST), 0x65);
    // The highest program address must fall in the last slot, not one past it.
    EXPECT_EQ(isa::SlotOfAddress(isa::HIGHEST_PROGRAM_ADDRESS), isa::PROGRAM_SLOTS - 1);
}
