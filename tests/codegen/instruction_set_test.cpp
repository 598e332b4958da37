#include <gtest/gtest.h>

#include "codegen/ObjectCode.h"
#include "instructions/InstructionSet.h"
#include "model/NameTables.h"
#include "model/SymbolSettings.h"
#include "support/Engine.h"

using namespace vok;
using vok::testing::Engine;

namespace {
std::array<std::uint8_t, 4> Bytes(CodePair c) {
    return {c.InstructionByte(0), c.InstructionByte(1), c.InstructionByte(2), c.InstructionByte(3)};
}
} // namespace

// The table agrees with the name tables, with what a stored symbol derives
// to, and with what a new symbol of each kind carries.
TEST(InstructionSet, EveryTypeRowAgreesWithTheChartAndTheCodeGeneration) {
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
        r.settings.funcObjects = {FUNC_OBJECT{std::string(row.typeName), t + 1,
                                              {row.defaultArgs.begin(), row.defaultArgs.begin() + row.argCount}}};
        const FLOW_RECORD derived = deriveCode(r);
        EXPECT_EQ(derived.kind, row.kind);
        EXPECT_EQ(Bytes({1, derived.settings.codeB})[0], row.opcode);
        if (row.kind == isa::KIND_SENSOR) {
            EXPECT_EQ(SensorOpcodeForTypeIndex(t), row.opcode);
        }
        EXPECT_NE(isa::ClassOf(row.opcode), isa::InstructionClass::Unknown);

        if (isa::DefaultTypeIndexOfKind(row.kind) == t) {
            const FLOW_SETTINGS s = e.chart.DefaultSettings(row.kind);
            EXPECT_EQ(s.typeName, row.typeName);
            EXPECT_EQ(Bytes({1, s.codeB}), row.defaultInstruction);
            ASSERT_EQ(s.funcObjects.size(), 1u);
            EXPECT_EQ(s.funcObjects[0].args,
                      std::vector<std::uint8_t>(row.defaultArgs.begin(), row.defaultArgs.begin() + row.argCount));
        }
    }
}

TEST(InstructionSet, ClassifiesOpcodesAsTheRobotReadsThem) {
    struct Case {
        std::uint8_t opcode;
        isa::InstructionClass expected;
    };
    using C = isa::InstructionClass;
    const Case cases[] = {
        {0xC1, C::Start},     {0xC2, C::End},     {0xD1, C::LoopBegin}, {0xD2, C::LoopEnd},
        {0x81, C::Sensor},    {0x86, C::Sensor},  {0x80, C::Unknown},   {0x87, C::Unknown},
        {0x21, C::Motor},     {0x6C, C::Motor},   {0x4B, C::Motor},     {0x48, C::Unknown},
        {0x31, C::Unknown},   {0x01, C::Unknown}, {0xFF, C::Unknown},   {0x00, C::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isa::ClassOf(c.opcode), c.expected) << std::hex << int(c.opcode);
    EXPECT_EQ(isa::MotorOpcode(isa::SPEED_FAST, isa::MOTOR_RTWIST), 0x65);
    EXPECT_EQ(isa::SlotOfAddress(isa::HIGHEST_PROGRAM_ADDRESS), isa::PROGRAM_SLOTS - 1);
}
