#pragma once
// Kinds, records and settings of flow objects, shared by the chart, the code
// generator, the chart file and the edit history.

#include <cstdint>
#include <string>
#include <vector>

#include "instructions/InstructionSet.h"
#include "model/Geometry.h"

namespace vok {

using ObjectId = std::int32_t;

// The symbol kinds are the instruction set's; a line has none there.
enum ObjectKind : std::int32_t {
    KIND_START = isa::KIND_START,
    KIND_END = isa::KIND_END,
    KIND_FWD = isa::KIND_FWD,
    KIND_BACK = isa::KIND_BACK,
    KIND_RTURN = isa::KIND_RTURN,
    KIND_LTURN = isa::KIND_LTURN,
    KIND_BRTURN = isa::KIND_BRTURN,
    KIND_BLTURN = isa::KIND_BLTURN,
    KIND_RTWIST = isa::KIND_RTWIST,
    KIND_LTWIST = isa::KIND_LTWIST,
    KIND_STOP = isa::KIND_STOP,
    KIND_SENSOR = isa::KIND_SENSOR,
    KIND_LOOPBEGIN = isa::KIND_LOOPBEGIN,
    KIND_LOOPEND = isa::KIND_LOOPEND,
    KIND_LINE = 14,
};

constexpr bool IsSymbolKind(int kind) {
    return kind >= KIND_START && kind <= KIND_LOOPEND;
}

constexpr int MAX_SYMBOLS = 100;
constexpr int MAX_LOOPS = 10;
constexpr int MAX_BEND_POINTS = 9;

// Connector keys.
constexpr int CONNECTOR_IN = 0;
constexpr int CONNECTOR_NEXT = 1;
constexpr int CONNECTOR_BRANCH = 2;

// Hit flags.
constexpr std::uint8_t HIT_BODY = 0x01;
constexpr std::uint8_t HIT_LINE = 0x02;
constexpr std::uint8_t HIT_IN = 0x04;
constexpr std::uint8_t HIT_NEXT = 0x08;
constexpr std::uint8_t HIT_BRANCH = 0x10;

struct HIT_RESULT {
    ObjectId id = 0;
    std::uint8_t flags = 0;
    friend bool operator==(const HIT_RESULT&, const HIT_RESULT&) = default;
};

struct FUNC_OBJECT {
    std::string name;
    std::int32_t index = -1;
    std::vector<std::uint8_t> args;
    friend bool operator==(const FUNC_OBJECT&, const FUNC_OBJECT&) = default;
};

struct FLOW_SETTINGS {
    std::int32_t placeholder = 0;
    std::uint32_t codeA = 0;
    std::uint32_t codeB = 0xFFFFFFFFu;
    std::string typeName;
    std::int32_t typeIndex = -1;
    std::string symbolName;
    std::int32_t symbolIndex = -1;
    std::vector<FUNC_OBJECT> funcObjects;
    friend bool operator==(const FLOW_SETTINGS&, const FLOW_SETTINGS&) = default;
};

struct LINE_INFO {
    std::int32_t startValid = 0;
    ObjectId startId = 0;
    std::int32_t startKey = -1;
    Point start;
    std::int32_t endValid = 0;
    ObjectId endId = 0;
    std::int32_t endKey = -1;
    Point end;
    std::vector<Point> points; // bend points, at most MAX_BEND_POINTS
    friend bool operator==(const LINE_INFO&, const LINE_INFO&) = default;
};

struct FLOW_RECORD {
    ObjectId id = 0;
    std::int32_t kind = -1;
    std::int32_t x = 0;
    std::int32_t y = 0;
    FLOW_SETTINGS settings;
    friend bool operator==(const FLOW_RECORD&, const FLOW_RECORD&) = default;
};

struct LINE_RECORD {
    ObjectId id = 0;
    std::int32_t kind = KIND_LINE;
    std::int32_t reserved1 = 0;
    std::int32_t reserved2 = 0;
    LINE_INFO info;
    friend bool operator==(const LINE_RECORD&, const LINE_RECORD&) = default;
};

// The two code words of an object: bytes 0-3 are codeA, bytes 4-7 codeB,
// each least significant byte first. Bytes 4-7 are the robot instruction.
struct CodePair {
    std::uint32_t codeA = 0;
    std::uint32_t codeB = 0xFFFFFFFFu;
    friend bool operator==(const CodePair&, const CodePair&) = default;

    // Instruction byte k (0..3) = record byte 4 + k.
    std::uint8_t InstructionByte(int k) const {
        return static_cast<std::uint8_t>((codeB >> (8 * k)) & 0xFFu);
    }
    void SetInstructionByte(int k, std::uint8_t value) {
        codeB = (codeB & ~(0xFFu << (8 * k))) | (static_cast<std::uint32_t>(value) << (8 * k));
    }
};

// An instruction as codeB holds it: byte 0 least significant.
constexpr std::uint32_t InstructionWord(const isa::Instruction& bytes) {
    std::uint32_t word = 0;
    for (int k = isa::INSTRUCTION_SIZE - 1; k >= 0; --k)
        word = (word << 8) | bytes[static_cast<std::size_t>(k)];
    return word;
}

} // namespace vok
