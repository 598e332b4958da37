/*
 * Checks how a chart symbol becomes four bytes of machine code. ObjectCode fills in link bytes
 * from the symbol's connectors and the address table. deriveCode rebuilds kind and code words from
 * a stored record, or marks it as a placeholder when the record does not hang together.
 * QEVAAddrGenerator hands out addresses: 0 for the start, 1 for the end, and the lowest free one
 * from 2 for every other symbol. A randomized run compares it with a plain search.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "codegen/ObjectCode.h"
#include "support/Engine.h"

using namespace vok;
using vok::testing::Engine;

namespace {
// Bytes are returned as ints so they compare directly with int array literals.
std::array<int, 4> Bytes(CodePair c) {
    return {c.InstructionByte(0), c.InstructionByte(1), c.InstructionByte(2), c.InstructionByte(3)};
}

// Builds a record as it would be read back from a file. Type, symbol and function-object indices
// are looked up by name, and kind and code words are left for deriveCode to fill.
FLOW_RECORD Stored(const NameTables& t, const std::string& type, const std::string& symbol,
                   std::vector<FUNC_OBJECT> funcs) {
    FLOW_RECORD r;
    r.settings.typeName = type;
    r.settings.typeIndex = t.flowObjects.lookup(type).index;
    r.settings.symbolName = symbol;
    r.settings.symbolIndex = t.symbols.lookup(symbol).index;
    for (auto& f : funcs)
        f.index = t.funcObjects.lookup(f.name).index;
    r.settings.funcObjects = std::move(funcs);
    return r;
}
} // namespace

// Creation order fixes the addresses: start 0, end 1, then sensor 2, move 3, loop 4. Those numbers
// appear in the link bytes below.
TEST(ObjectCode, LinkBytesFollowTheConnectorsAndTheAddressTable) {
    Engine e;
    ObjectId start = e.chart.CreateSymbol(KIND_START, 0, 0);
    ObjectId sensor = e.chart.CreateSymbol(KIND_SENSOR, 0, 96);
    ObjectId move = e.chart.CreateSymbol(KIND_FWD, 240, 192);
    ObjectId loop = e.chart.CreateSymbol(KIND_LOOPBEGIN, 0, 336);
    ObjectId end = e.chart.CreateSymbol(KIND_END, 0, 480);
    const auto& a = e.addresses;
    // Nothing linked yet.
    EXPECT_EQ(Bytes(ObjectCode(*e.Find(start), a)), (std::array<int, 4>{0xC1, 0, 0xFF, 0xFF}));
    EXPECT_EQ(Bytes(ObjectCode(*e.Find(move), a)), (std::array<int, 4>{0x41, 0xFF, 0x01, 0xF4}));
    EXPECT_EQ(Bytes(ObjectCode(*e.Find(sensor), a)), (std::array<int, 4>{0x81, 0, 0xFF, 0xFF}));
    EXPECT_EQ(Bytes(ObjectCode(*e.Find(end), a)), (std::array<int, 4>{0xC2, 0, 1, 1}));

    ASSERT_NE(e.Link(start, CONNECTOR_NEXT, sensor), 0);
    ASSERT_NE(e.Link(sensor, CONNECTOR_BRANCH, move), 0);
    ASSERT_NE(e.Link(move, CONNECTOR_NEXT, loop, {{288, 288}}), 0);
    // The start's next address fills both bytes 2 and 3.
    EXPECT_EQ(Bytes(ObjectCode(*e.Find(start), a)), (std::array<int, 4>{0xC1, 0, 2, 2}));
    // A sensor keeps its next address in byte 2 and its branch in byte 3. A motor keeps its next
    // address in byte 1, so the move's link to the loop puts 4 there.
    EXPECT_EQ(Bytes(ObjectCode(*e.Find(sensor), a)), (std::array<int, 4>{0x81, 0, 0xFF, 3}))
        << "only the branch is linked";
    EXPECT_EQ(Bytes(ObjectCode(*e.Find(move), a)), (std::array<int, 4>{0x41, 4, 0x01, 0xF4}));
    EXPECT_EQ(Bytes(ObjectCode(*e.Find(loop), a)), (std::array<int, 4>{0xD1, 0xFF, 0, 2}));
    // ObjectCode only computes bytes. The stored codeB still holds 0xFF in the link byte.
    EXPECT_EQ(e.Find(move)->Code().codeB, 0xF401FF41u) << "slot 11 leaves the object alone";
}

TEST(ObjectCode, EndAlwaysYieldsItsFixedInstruction) {
    Engine e;
    FLOW_SETTINGS s = e.chart.DefaultSettings(KIND_END);
    s.codeB = 0x778899C2u;
    // Even a changed codeB on an end symbol is ignored, and the fixed {0xC2, 0, 1, 1} comes out.
    ObjectId end = e.chart.CreateFromRecord({e.ids.NewId(), KIND_END, 0, 0, s});
    EXPECT_EQ(Bytes(ObjectCode(*e.Find(end), e.addresses)), (std::array<int, 4>{0xC2, 0, 1, 1}));
}

TEST(ObjectCode, ALinkIntoAddressZeroOrAnUnknownIdIsNoLink) {
    Engine e;
    ObjectId move = e.chart.CreateSymbol(KIND_FWD, 0, 0);
    ObjectId start = e.chart.CreateSymbol(KIND_START, 0, 200);
    auto m = e.Find(move);
    // The start sits at address 0, which a link may not target, so the link byte stays 0xFF, just
    // as for an id the address table does not know.
    m->Connectors().AddLink(CONNECTOR_NEXT, start);
    EXPECT_EQ(ObjectCode(*m, e.addresses).InstructionByte(1), 0xFF);
    m->Connectors().RemoveLink(CONNECTOR_NEXT, 0);
    m->Connectors().AddLink(CONNECTOR_NEXT, 4242);
    EXPECT_EQ(ObjectCode(*m, e.addresses).InstructionByte(1), 0xFF);
}

TEST(ObjectCode, DerivingStoredSymbols) {
    NameTables t;
    struct Case {
        const char* name;
        FLOW_RECORD record;
        int kind;
        std::uint32_t codeB;
    };
    // Missing arguments come out as zero bytes. The first argument's low bits set the speed, so
    // 0x16 gives opcode 0x61 and 0x02 with back-left turn gives 0x2C. A sensor's argument goes
    // into byte 1, and a loop count into byte 3 (7 gives 0x0700FFD1).
    const Case cases[] = {
        {"start", Stored(t, "start_flow", "端子", {{"start_flow", 0, {0}}}), KIND_START,
         0xFFFF00C1u},
        {"end", Stored(t, "end_flow", "端子", {{"end_flow", 0, {0}}}), KIND_END, 0x010100C2u},
        {"fast right twist 1 s",
         Stored(t, "op_rtwist", "処理", {{"op_rtwist", 0, {0x06, 0x00, 0x64}}}), KIND_RTWIST,
         0x6400FF65u},
        {"back-left turn", Stored(t, "op_blturn", "処理", {{"op_blturn", 0, {0x02, 0x01, 0x00}}}),
         KIND_BLTURN, 0x0001FF2Cu},
        {"forward without args", Stored(t, "op_fwd", "処理", {{"op_fwd", 0, {}}}), KIND_FWD,
         0x00000041u},
        {"forward, speed only", Stored(t, "op_fwd", "処理", {{"op_fwd", 0, {0x16}}}), KIND_FWD,
         0x0000FF61u},
        {"line right", Stored(t, "op_sensor32", "判断", {{"op_sensor32", 0, {0x05}}}), KIND_SENSOR,
         0xFFFF0583u},
        {"light, no arg", Stored(t, "op_sensor6", "判断", {{"op_sensor6", 0, {}}}), KIND_SENSOR,
         0xFFFF0086u},
        {"loop begin 7", Stored(t, "loop_begin", "ループ端", {{"loop_begin", 0, {7}}}),
         KIND_LOOPBEGIN, 0x0700FFD1u},
        {"loop begin without count", Stored(t, "loop_begin", "ループ端", {{"loop_begin", 0, {}}}),
         KIND_LOOPBEGIN, 0x0000FFD1u},
        {"loop end", Stored(t, "loop_end", "ループ端", {{"loop_end", 0, {0}}}), KIND_LOOPEND,
         0x0000FFD2u},
    };
    for (const auto& c : cases) {
        FLOW_RECORD r = deriveCode(c.record);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        // A record that derives cleanly gets placeholder 0 and codeA 1.
        EXPECT_EQ(r.settings.placeholder, 0) << c.name;
        EXPECT_EQ(r.settings.codeA, 1u) << c.name;
        EXPECT_EQ(r.settings.codeB, c.codeB) << c.name;
    }
}

TEST(ObjectCode, InconsistentStoredSymbolsAreRejected) {
    NameTables t;
    struct Case {
        const char* name;
        FLOW_RECORD record;
    };
    const Case cases[] = {
        {"forward as a decision", Stored(t, "op_fwd", "判断", {{"op_fwd", 0, {4, 1, 0xF4}}})},
        {"forward as a terminal", Stored(t, "op_fwd", "端子", {{"op_fwd", 0, {4, 1, 0xF4}}})},
        {"two function objects",
         Stored(t, "op_fwd", "処理", {{"op_fwd", 0, {4}}, {"op_fwd", 0, {4}}})},
        {"no function object", Stored(t, "op_fwd", "処理", {})},
        {"function of another kind", Stored(t, "op_fwd", "処理", {{"op_back", 0, {4, 1, 0xF4}}})},
        {"unknown symbol name", Stored(t, "op_fwd", "箱", {{"op_fwd", 0, {4, 1, 0xF4}}})},
        {"unknown type", Stored(t, "op_jump", "処理", {{"op_jump", 0, {}}})},
        {"nop", Stored(t, "nop", "処理", {{"nop", 0, {}}})},
        {"start as a loop limit", Stored(t, "start_flow", "ループ端", {{"start_flow", 0, {0}}})},
        {"loop end as a process", Stored(t, "loop_end", "処理", {{"loop_end", 0, {0}}})},
        {"sensor as a process", Stored(t, "op_sensor1", "処理", {{"op_sensor1", 0, {0}}})},
    };
    // A rejected record gets kind -1 and placeholder 1, and its code words are passed through
    // unchanged.
    for (const auto& c : cases) {
        FLOW_RECORD r = deriveCode(c.record);
        EXPECT_EQ(r.kind, -1) << c.name;
        EXPECT_EQ(r.settings.placeholder, 1) << c.name;
        EXPECT_EQ(r.settings.codeA, c.record.settings.codeA) << c.name;
        EXPECT_EQ(r.settings.codeB, c.record.settings.codeB) << c.name;
    }
}

TEST(AddressTable, AllocationFindAndRelease) {
    QEVAAddrGenerator a;
    EXPECT_EQ(a.allocate(KIND_FWD, 10), 2);
    EXPECT_EQ(a.allocate(KIND_END, 11), 1);
    EXPECT_EQ(a.allocate(KIND_START, 12), 0);
    // The earlier start, id 12, is no longer found after this.
    EXPECT_EQ(a.allocate(KIND_START, 13), 0) << "a second start overwrites entry 0";
    EXPECT_EQ(a.find(12), std::nullopt);
    EXPECT_EQ(a.find(13), 0);
    // Id 0 is never found, even though the table's free entries presumably read as 0.
    EXPECT_EQ(a.find(0), std::nullopt);
    // The low 16 bits of 0x1000A are 0x000A, which matches id 10 at address 2.
    EXPECT_EQ(a.find(0x1000A), 2) << "ids compare by their low 16 bits";
    a.release(2);
    // A released address is handed out again at once, because it is the lowest free one.
    EXPECT_EQ(a.allocate(KIND_SENSOR, 14), 2);
    EXPECT_EQ(a.UsedCount(), 3);
}

// Whatever releases, undo's re-claims and clearing come in between, a symbol
// gets the lowest free address from 2, as a plain search finds it.
TEST(AddressTable, AlwaysHandsOutTheLowestFreeAddress) {
    // The fixed seed makes each failing step reproducible. Of every 1000 picks, 550 allocate, 300
    // release, 148 set an entry as undo does, and 2 clear.
    std::mt19937 rng(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    QEVAAddrGenerator table;
    std::array<std::int32_t, QEVAAddrGenerator::ENTRY_COUNT> plain{};
    std::int32_t nextId = 1;
    int full = 0;
    for (int step = 0; step < 20000; ++step) {
        const int what = pick(0, 999);
        if (what < 550) {
            // Ids run from 1 to 60000. They stay non-zero and fit in 16 bits, so the low-16-bit
            // comparison never merges two live ids within 20000 steps.
            const std::int32_t id = nextId++ % 60000 + 1;
            std::optional<int> expected;
            // The model searches from FIRST_FREE_ADDRESS up. Releases and SetEntry may still touch
            // entries 0 and 1, and the search never counts those.
            for (int a = QEVAAddrGenerator::FIRST_FREE_ADDRESS; a < QEVAAddrGenerator::ENTRY_COUNT;
                 ++a)
                if (plain[static_cast<std::size_t>(a)] == 0) {
                    expected = a;
                    break;
                }
            ASSERT_EQ(table.allocate(KIND_FWD, id), expected) << "step " << step;
            if (expected)
                plain[static_cast<std::size_t>(*expected)] = id;
            else
                ++full;
        } else if (what < 850) {
            const int a = pick(0, QEVAAddrGenerator::ENTRY_COUNT - 1);
            table.release(a);
            // Releasing an address that is already free must leave it free in both tables.
            plain[static_cast<std::size_t>(a)] = 0;
        } else if (what < 998) {
            // Undo puts a symbol back where it was.
            const int a = pick(0, QEVAAddrGenerator::ENTRY_COUNT - 1);
            const std::int32_t id = nextId++ % 60000 + 1;
            table.SetEntry(a, id);
            plain[static_cast<std::size_t>(a)] = id;
        } else {
            table.Clear();
            plain.fill(0);
        }
    }
    // Makes sure the run reached the case where every address is taken and allocate returns
    // nothing.
    EXPECT_GT(full, 0) << "the table never filled up";
}
