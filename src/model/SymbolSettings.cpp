#include "model/SymbolSettings.h"

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#if !defined(_WIN32)
#include <locale.h>
#endif

#include "model/NameTables.h"

namespace vok {

namespace {
constexpr int kMotionValues[9] = {1, 2, 3, 4, 11, 12, 5, 6, 7};
constexpr int kSpeedValues[3] = {2, 4, 6};

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The leading number of a text as the C library reads it in the "C" locale
// (blanks, sign, decimal or hexadecimal digits, exponent), whatever locale
// the pupil's desktop uses; 0 when the text does not start with a number.
double LeadingNumber(const std::string& text) {
#if defined(_WIN32)
    static const _locale_t c = _create_locale(LC_NUMERIC, "C");
    return _strtod_l(text.c_str(), nullptr, c);
#else
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text.c_str(), nullptr, c);
#endif
}

const FUNC_OBJECT& EnsureFuncObject(FLOW_SETTINGS& s) {
    if (s.funcObjects.empty())
        s.funcObjects.emplace_back();
    return s.funcObjects.front();
}

void SetFirstFuncObject(FLOW_SETTINGS& s, const NameTables& names, const std::string& typeName,
                        std::initializer_list<std::uint8_t> args) {
    EnsureFuncObject(s);
    FUNC_OBJECT& f = s.funcObjects.front();
    NameEntry e = names.funcObjects.lookup(typeName);
    f.name = e.name;
    f.index = e.index;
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
    switch (motionValue) {
    case 1:
        return "op_fwd";
    case 2:
        return "op_back";
    case 3:
        return "op_rturn";
    case 4:
        return "op_lturn";
    case 5:
        return "op_rtwist";
    case 6:
        return "op_ltwist";
    case 7:
        return "op_stop";
    case 11:
        return "op_brturn";
    case 12:
        return "op_blturn";
    default:
        return "";
    }
}

int ParseTimeText(const std::string& text) {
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
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 1000000)
            break; // far beyond the clamp; stops overflow on absurd input
    }
    return ClampLoopCount(static_cast<int>(negative ? -value : value));
}

int ClampLoopCount(int count) {
    return count < 2 ? 2 : (count > 200 ? 200 : count);
}

int SensorItemForTypeIndex(int typeIndex) {
    return typeIndex >= 11 && typeIndex <= 18 ? typeIndex - 11 : -1;
}

int SensorTypeIndexForItem(int item) {
    return item >= 0 && item <= 7 ? item + 11 : -1;
}

std::uint8_t SensorOpcodeForTypeIndex(int typeIndex) {
    // Port 3 and port 4 each serve two sensors; only the type name differs.
    static constexpr std::uint8_t opcodes[8] = {0x81, 0x82, 0x83, 0x84, 0x83, 0x84, 0x85, 0x86};
    if (typeIndex < 11 || typeIndex > 18)
        return 0;
    return opcodes[typeIndex - 11];
}

OperationChoice OperationChoiceFromCode(CodePair code) {
    const std::uint8_t b0 = code.InstructionByte(0);
    OperationChoice c;
    c.motionItem = MotionItemForValue(b0 & 0x0F);
    c.speedItem = SpeedItemForValue((b0 >> 4) & 0x07);
    c.timeText = FormatTimeText(code.InstructionByte(2) * 256 + code.InstructionByte(3));
    return c;
}

CodePair ApplyOperationChoice(CodePair code, const OperationChoice& choice) {
    const int motion = MotionValueForItem(choice.motionItem);
    const int speed = SpeedValueForItem(choice.speedItem);
    code.SetInstructionByte(0, static_cast<std::uint8_t>(motion + speed * 16));
    const int time = ParseTimeText(choice.timeText);
    code.SetInstructionByte(2, static_cast<std::uint8_t>(time / 256));
    code.SetInstructionByte(3, static_cast<std::uint8_t>(time % 256));
    return code;
}

void ApplySensorChoice(CodePair& code, int& typeIndex, int item) {
    if (item < 0 || item > 7)
        return;
    typeIndex = SensorTypeIndexForItem(item);
    code.SetInstructionByte(0, SensorOpcodeForTypeIndex(typeIndex));
}

std::string LoopCountTextFromCode(CodePair code) {
    return std::to_string(ClampLoopCount(code.InstructionByte(3)));
}

CodePair ApplyLoopCount(CodePair code, const std::string& text) {
    code.SetInstructionByte(3, static_cast<std::uint8_t>(ParseLoopCount(text)));
    return code;
}

void RefreshMoveNames(FLOW_SETTINGS& s, const NameTables& names) {
    CodePair code{s.codeA, s.codeB};
    const std::uint8_t b0 = code.InstructionByte(0);
    const std::string type = MotorTypeNameForMotion(b0 & 0x0F);
    SetNames(s, names, type, "処理");
    SetFirstFuncObject(s, names, type,
                       {static_cast<std::uint8_t>((b0 >> 4) & 0x07), code.InstructionByte(2),
                        code.InstructionByte(3)});
}

void RefreshSensorNames(FLOW_SETTINGS& s, int chosenTypeIndex, const NameTables& names) {
    std::string type;
    if (chosenTypeIndex >= 11 && chosenTypeIndex <= 18)
        type = kFlowObjectNames[chosenTypeIndex];
    SetNames(s, names, type, "判断");
    SetFirstFuncObject(s, names, type, {0});
}

void RefreshLoopBeginNames(FLOW_SETTINGS& s, const NameTables& names) {
    CodePair code{s.codeA, s.codeB};
    SetNames(s, names, "loop_begin", "ループ端");
    SetFirstFuncObject(s, names, "loop_begin", {code.InstructionByte(3)});
}

} // namespace vok
