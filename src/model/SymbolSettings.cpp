/*
 * Translates between the settings dialogs' raw choices, list positions and texts, and a symbol's
 * code bytes and its type, symbol and function-object names. Item-to-value maps use fixed tables
 * in dialog order, and an out-of-range input maps to 0 or -1. The text parsers clamp time to
 * 0..60000 hundredths and loop counts to 2..200, reading numbers independently of the desktop
 * locale. The Apply functions write opcode and argument bytes into a CodePair. The Refresh
 * functions derive names and the first function object from the codeA/codeB bytes in the settings,
 * through NameTables, so the names follow whatever bytes stand there when they run.
 */
#include "model/SymbolSettings.h"

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#if !defined(_WIN32)
#include <locale.h>
#endif

#include "instructions/InstructionSet.h"
#include "model/NameTables.h"

namespace vok {

namespace {
// The operation dialog's lists, in the order of their items.
constexpr int kMotionValues[9] = {
    isa::MOTOR_FWD,    isa::MOTOR_BACK,   isa::MOTOR_RTURN,  isa::MOTOR_LTURN, isa::MOTOR_BRTURN,
    isa::MOTOR_BLTURN, isa::MOTOR_RTWIST, isa::MOTOR_LTWIST, isa::MOTOR_STOP,
};
constexpr int kSpeedValues[3] = {isa::SPEED_SLOW, isa::SPEED_MEDIUM, isa::SPEED_FAST};
// The dialog has one row per sensor type in the isa range, in type order.
constexpr int kSensorItems = isa::LAST_SENSOR_TYPE - isa::FIRST_SENSOR_TYPE + 1;

std::string TypeName(int typeIndex) {
    return std::string(isa::kTypes[static_cast<std::size_t>(typeIndex)].typeName);
}

std::string SymbolName(int symbol) {
    return std::string(isa::kSymbolNames[static_cast<std::size_t>(symbol)]);
}

bool IsSpace(char c) {
    // Space plus tab, newline, vertical tab, form feed and carriage return, with no dependence on
    // the locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The leading number of a text as the C library reads it in the "C" locale
// (blanks, sign, decimal or hexadecimal digits, exponent), whatever locale
// the pupil's desktop uses; 0 when the text does not start with a number.
double LeadingNumber(const std::string& text) {
#if defined(_WIN32)
    // The "C" locale is created on the first call and kept for the rest of the process.
    static const _locale_t c = _create_locale(LC_NUMERIC, "C");
    return _strtod_l(text.c_str(), nullptr, c);
#else
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text.c_str(), nullptr, c);
#endif
}

const FUNC_OBJECT& EnsureFuncObject(FLOW_SETTINGS& s) {
    // Adds a default function object only when there is none, so later ones are never touched.
    if (s.funcObjects.empty())
        s.funcObjects.emplace_back();
    return s.funcObjects.front();
}

void SetFirstFuncObject(FLOW_SETTINGS& s, const NameTables& names, const std::string& typeName,
                        std::initializer_list<std::uint8_t> args) {
    EnsureFuncObject(s);
    FUNC_OBJECT& f = s.funcObjects.front();
    // An unknown type name keeps its text with index -1, as lookup promises.
    NameEntry e = names.funcObjects.lookup(typeName);
    f.name = e.name;
    f.index = e.index;
    // The argument list only grows: existing arguments beyond the new ones stay as they were.
    if (f.args.size() < args.size())
        f.args.resize(args.size());
    std::size_t i = 0;
    for (auto b : args)
        f.args[i++] = b;
}

void SetNames(FLOW_SETTINGS& s, const NameTables& names, const std::string& typeName,
              const std::string& symbolName) {
    NameEntry t = names.flowObjects.lookup(typeName);
    s.typeName = t.name;
    s.typeIndex = t.index;
    NameEntry sym = names.symbols.lookup(symbolName);
    s.symbolName = sym.name;
    s.symbolIndex = sym.index;
}
} // namespace

int MotionValueForItem(int item) {
    // Dialog items -1 or out of range give 0, so no table value comes back.
    return item >= 0 && item < 9 ? kMotionValues[item] : 0;
}

int MotionItemForValue(int value) {
    for (int i = 0; i < 9; ++i)
        if (kMotionValues[i] == value)
            return i;
    return -1;
}

int SpeedValueForItem(int item) {
    return item >= 0 && item < 3 ? kSpeedValues[item] : 0;
}

int SpeedItemForValue(int value) {
    for (int i = 0; i < 3; ++i)
        if (kSpeedValues[i] == value)
            return i;
    return -1;
}

const char* MotorTypeNameForMotion(int motionValue) {
    for (int t = isa::FIRST_MOTOR_TYPE; t <= isa::LAST_MOTOR_TYPE; ++t)
        if (isa::kTypes[static_cast<std::size_t>(t)].motorOperation == motionValue)
            return isa::kTypes[static_cast<std::size_t>(t)].typeName.data();
    // When no motor type carries the motion, the empty name looks up to index -1.
    return "";
}

int ParseTimeText(const std::string& text) {
    // Adding 0.5 before truncation rounds to the nearest hundredth. "1.555" gives 156, and text
    // with no leading number gives 0.
    double scaled = LeadingNumber(text) * 100.0 + 0.5;
    // NaN and negatives become 0, anything too large 60000.
    if (!(scaled >= 0))
        return 0;
    if (scaled > 60000.0)
        return 60000;
    return static_cast<int>(scaled);
}

std::string FormatTimeText(int hundredths) {
    char buf[32];
    // 305 gives "3.05"; the remainder keeps two digits through %02d.
    std::snprintf(buf, sizeof buf, "%d.%02d", hundredths / 100, hundredths % 100);
    return buf;
}

int ParseLoopCount(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    // Parsing stops at the first non-digit: "12abc" reads as 12, and an empty or blank text reads
    // as 0, which the clamp raises to 2.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping above 1000000 keeps the value well inside int for the cast below. The clamp
        // still yields 200.
        if (value > 1000000)
            break; // far beyond the clamp; stops overflow on absurd input
    }
    return ClampLoopCount(static_cast<int>(negative ? -value : value));
}

int ClampLoopCount(int count) {
    // 0 and -5 become 2, 250 becomes 200, and 7 stays 7.
    return count < 2 ? 2 : (count > 200 ? 200 : count);
}

int SensorItemForTypeIndex(int typeIndex) {
    return typeIndex >= isa::FIRST_SENSOR_TYPE && typeIndex <= isa::LAST_SENSOR_TYPE
               ? typeIndex - isa::FIRST_SENSOR_TYPE
               : -1;
}

int SensorTypeIndexForItem(int item) {
    return item >= 0 && item < kSensorItems ? item + isa::FIRST_SENSOR_TYPE : -1;
}

std::uint8_t SensorOpcodeForTypeIndex(int typeIndex) {
    // Port 3 and port 4 each serve two sensors; only the type name differs.
    if (SensorItemForTypeIndex(typeIndex) < 0)
        return 0;
    // The opcode is the one stored for that type in the instruction set's type table.
    return isa::kTypes[static_cast<std::size_t>(typeIndex)].opcode;
}

OperationChoice OperationChoiceFromCode(CodePair code) {
    const std::uint8_t opcode = code.InstructionByte(isa::OPCODE_BYTE);
    OperationChoice c;
    c.motionItem = MotionItemForValue(isa::MotorOperationOf(opcode));
    c.speedItem = SpeedItemForValue(isa::MotorSpeedOf(opcode));
    // The same high-times-256-plus-low decoding as MotionFieldsOf, formatted as the dialog
    // expects.
    c.timeText = FormatTimeText(code.InstructionByte(isa::MOTOR_TIME_HIGH_BYTE) * 256 +
                                code.InstructionByte(isa::MOTOR_TIME_LOW_BYTE));
    return c;
}

CodePair ApplyOperationChoice(CodePair code, const OperationChoice& choice) {
    const int motion = MotionValueForItem(choice.motionItem);
    const int speed = SpeedValueForItem(choice.speedItem);
    // An unselected item, -1, writes motion 0 and speed 0 into the opcode.
    code.SetInstructionByte(isa::OPCODE_BYTE,
                            isa::MotorOpcode(speed, static_cast<isa::MotorOperation>(motion)));
    const int time = ParseTimeText(choice.timeText);
    // Split back into two bytes: 300 becomes 1 and 44. The 60000 cap keeps the high byte at most
    // 234.
    code.SetInstructionByte(isa::MOTOR_TIME_HIGH_BYTE, static_cast<std::uint8_t>(time / 256));
    code.SetInstructionByte(isa::MOTOR_TIME_LOW_BYTE, static_cast<std::uint8_t>(time % 256));
    return code;
}

void ApplySensorChoice(CodePair& code, int& typeIndex, int item) {
    // An unselected or out-of-range item, including -1 after OK with nothing selected, changes
    // neither the code nor the type.
    if (item < 0 || item >= kSensorItems)
        return;
    typeIndex = SensorTypeIndexForItem(item);
    code.SetInstructionByte(isa::OPCODE_BYTE, SensorOpcodeForTypeIndex(typeIndex));
}

std::string LoopCountTextFromCode(CodePair code) {
    // Clamping lets the dialog open with a valid count: a stored 0 shows as "2".
    return std::to_string(ClampLoopCount(code.InstructionByte(isa::LOOP_COUNT_BYTE)));
}

CodePair ApplyLoopCount(CodePair code, const std::string& text) {
    // ParseLoopCount returns 2..200, so the value fits the byte unchanged.
    code.SetInstructionByte(isa::LOOP_COUNT_BYTE, static_cast<std::uint8_t>(ParseLoopCount(text)));
    return code;
}

void RefreshMoveNames(FLOW_SETTINGS& s, const NameTables& names) {
    CodePair code{s.codeA, s.codeB};
    const std::uint8_t opcode = code.InstructionByte(isa::OPCODE_BYTE);
    // The motion in the opcode picks the type name. The speed and both time bytes become the
    // function object's three arguments.
    const std::string type = MotorTypeNameForMotion(isa::MotorOperationOf(opcode));
    SetNames(s, names, type, SymbolName(isa::SYMBOL_PROCESS));
    SetFirstFuncObject(s, names, type,
                       {static_cast<std::uint8_t>(isa::MotorSpeedOf(opcode)),
                        code.InstructionByte(isa::MOTOR_TIME_HIGH_BYTE),
                        code.InstructionByte(isa::MOTOR_TIME_LOW_BYTE)});
}

void RefreshSensorNames(FLOW_SETTINGS& s, int chosenTypeIndex, const NameTables& names) {
    std::string type;
    // An index outside the sensor range leaves the type name empty, so both type lookups come back
    // with -1.
    if (SensorItemForTypeIndex(chosenTypeIndex) >= 0)
        type = TypeName(chosenTypeIndex);
    SetNames(s, names, type, SymbolName(isa::SYMBOL_DECISION));
    SetFirstFuncObject(s, names, type, {0});
}

void RefreshLoopBeginNames(FLOW_SETTINGS& s, const NameTables& names) {
    CodePair code{s.codeA, s.codeB};
    const std::string type = TypeName(isa::LOOP_BEGIN_TYPE);
    SetNames(s, names, type, SymbolName(isa::SYMBOL_LOOP_LIMIT));
    // The loop count byte is the function object's only argument.
    SetFirstFuncObject(s, names, type, {code.InstructionByte(isa::LOOP_COUNT_BYTE)});
}

} // namespace vok
