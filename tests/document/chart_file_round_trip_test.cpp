/*
 * Generates random charts from fixed seeds, writes each with WriteChartFile, reads it back and
 * compares the two through views that ignore object ids. Each read chart is then saved again, and
 * both files must compile to the same program image. When the generator deleted nothing, the two
 * files must also match byte for byte and the images must match the original chart's. Settings
 * pass through deriveCode, so code words agree with argument bytes as they would in a saved chart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "DocumentTestSupport.h"
#include "codegen/ObjectCode.h"
#include "codegen/TNKProgramManager.h"
#include "document/ChartFile.h"

namespace vok {
namespace {

using testing::ChartEnv;
using testing::Link;
using testing::ReadText;
using testing::TempDir;

// Nine motor and eight sensor type names, matching the index ranges that pick draws from below.
const char* const kMotorTypes[] = {"op_fwd",    "op_back",   "op_rturn",  "op_lturn", "op_rtwist",
                                   "op_ltwist", "op_brturn", "op_blturn", "op_stop"};
const char* const kSensorTypes[] = {"op_sensor1",  "op_sensor2",  "op_sensor31", "op_sensor41",
                                    "op_sensor32", "op_sensor42", "op_sensor5",  "op_sensor6"};

// Joins 0 to 12 pieces chosen to test escaping: markup characters, quotes, a CDATA terminator, an
// already escaped entity, tabs, newlines and multibyte characters. A carriage return is appended
// when the piece count is a multiple of 3 and the caller allows it.
std::string RandomText(std::mt19937& rng, bool allowCarriageReturn) {
    static const std::vector<std::string> pieces = {
        "a", "Z", "0", " ", "<", ">", "&", "\"", "'", "\t", "\n", "花", "子", "ー", "]]>", "&amp;"};
    std::string text;
    const int n = std::uniform_int_distribution<int>(0, 12)(rng);
    for (int i = 0; i < n; ++i)
        text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(rng)];
    if (allowCarriageReturn && n % 3 == 0)
        text += "\r";
    return text;
}

// A symbol with random settings, built the way the settings dialogs leave a
// symbol: names and indexes from the tables, code words in step with the
// argument bytes.
ObjectId AddRandomSymbol(ChartEnv& env, std::mt19937& rng, const std::string& type,
                         std::string_view shape) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    FLOW_RECORD r;
    r.settings.symbolName = shape;
    r.settings.symbolIndex = env.names.symbols.lookup(r.settings.symbolName).index;
    r.settings.typeName = type;
    r.settings.typeIndex = env.names.flowObjects.lookup(type).index;
    FUNC_OBJECT f;
    f.name = type;
    f.index = env.names.funcObjects.lookup(type).index;
    // Zero to four random argument bytes.
    const int count = pick(0, 4);
    for (int i = 0; i < count; ++i)
        f.args.push_back(static_cast<std::uint8_t>(pick(0, 255)));
    r.settings.funcObjects.push_back(f);
    // deriveCode fills in the kind and the code words from the names and bytes; a negative kind
    // means no symbol can be made, so 0 is returned, as for a failed CreateSymbol.
    const FLOW_RECORD derived = deriveCode(r);
    if (derived.kind < 0)
        return 0;
    // Corners go up to 76,110 cells, which is 1824,2640 pixels, the point where the reader clamps
    // a far position, so no symbol is moved on reading.
    const ObjectId id =
        env.chart.CreateSymbol(derived.kind, pick(0, 76) * GRID_CELL, pick(0, 110) * GRID_CELL);
    if (id)
        env.chart.SetObjectsSettings({id}, derived.settings);
    return id;
}

// deletions marks charts in which the reader may renumber addresses, so the resaved bytes need not
// match.
struct Generated {
    REPORT_HEADER report;
    bool deletions = false;
};

Generated GenerateChart(ChartEnv& env, unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Generated g;
    // Seven report fields of random text; the last one, the comment, never gets a carriage return.
    g.report = {RandomText(rng, true), RandomText(rng, true), RandomText(rng, true),
                RandomText(rng, true), RandomText(rng, true), RandomText(rng, true),
                RandomText(rng, false)};

    std::vector<ObjectId> symbols;
    // Start and end symbols each appear with a chance of eight in ten.
    if (pick(0, 9) < 8)
        symbols.push_back(AddRandomSymbol(env, rng, "start_flow", "端子"));
    if (pick(0, 9) < 8)
        symbols.push_back(AddRandomSymbol(env, rng, "end_flow", "端子"));
    const int count = pick(0, 98);
    int loopBegins = 0;
    int loopEnds = 0;
    // Loop begins and ends are each capped at MAX_LOOPS. The ++ inside the condition counts a loop
    // only when one is added, and a capped family adds nothing that round.
    for (int i = 0; i < count; ++i) {
        const int family = pick(0, 3);
        if (family == 0)
            symbols.push_back(AddRandomSymbol(env, rng, kMotorTypes[pick(0, 8)], "処理"));
        else if (family == 1)
            symbols.push_back(AddRandomSymbol(env, rng, kSensorTypes[pick(0, 7)], "判断"));
        else if (family == 2 && loopBegins < MAX_LOOPS && ++loopBegins)
            symbols.push_back(AddRandomSymbol(env, rng, "loop_begin", "ループ端"));
        else if (family == 3 && loopEnds < MAX_LOOPS && ++loopEnds)
            symbols.push_back(AddRandomSymbol(env, rng, "loop_end", "ループ端"));
    }
    // Removes the 0 entries left by symbols that could not be made.
    std::erase(symbols, 0);

    // Start symbols are never link targets; any other symbol may be, including the source itself.
    std::vector<ObjectId> targets;
    for (ObjectId id : symbols)
        if (env.chart.FindObject(id)->Kind() != KIND_START)
            targets.push_back(id);
    // Zero to MAX_BEND_POINTS bends anywhere on an 80 by 112 cell area.
    auto randomBends = [&] {
        std::vector<Point> bends(static_cast<std::size_t>(pick(0, MAX_BEND_POINTS)));
        for (Point& p : bends)
            p = {pick(0, 79) * GRID_CELL, pick(0, 111) * GRID_CELL};
        return bends;
    };
    for (ObjectId id : symbols) {
        if (targets.empty())
            break;
        const auto& connectors = env.chart.FindObject(id)->Connectors();
        // Each connector the symbol actually has gets linked with a chance of seven in ten.
        for (int key : {CONNECTOR_NEXT, CONNECTOR_BRANCH})
            if (connectors.Find(key) && pick(0, 9) < 7)
                Link(env, id, key,
                     targets[static_cast<std::size_t>(
                         pick(0, static_cast<int>(targets.size()) - 1))],
                     randomBends());
    }

    // In one chart of four, one to three symbols, picked with repeats, are selected and deleted.
    if (!symbols.empty() && pick(0, 3) == 0) {
        env.chart.ClearSelection();
        for (int i = pick(1, 3); i > 0; --i)
            env.chart.Select(
                symbols[static_cast<std::size_t>(pick(0, static_cast<int>(symbols.size()) - 1))],
                false, 0, 0);
        env.chart.DeleteSelection();
        g.deletions = true;
    }
    return g;
}

// The chart as the file should keep it: symbols in address order with
// everything they carry, lines by the places of their ends in that order.
struct ChartView {
    std::vector<std::tuple<int, Rect, FLOW_SETTINGS>> symbols;
    std::vector<std::tuple<int, int, int, std::vector<std::pair<int, int>>>> lines;
    friend bool operator==(const ChartView&, const ChartView&) = default;
};

// Symbols are numbered by their rank in address order, not by address or id, so charts whose
// addresses differ only by gaps still compare equal. Lines are sorted because the two charts may
// list them in different orders. rank.at throws if a line ends at a symbol that is not in the
// view.
ChartView View(const ChartEnv& env) {
    std::vector<std::pair<int, std::shared_ptr<IFLOWOBJECT>>> byAddress;
    for (const auto& o : env.chart.Objects())
        if (!o->Deleted() && !o->IsLine())
            byAddress.emplace_back(env.addresses.find(o->Id()).value_or(-1), o);
    std::sort(byAddress.begin(), byAddress.end(),
              [](auto& a, auto& b) { return a.first < b.first; });
    std::map<ObjectId, int> rank;
    ChartView v;
    for (const auto& [address, o] : byAddress) {
        rank[o->Id()] = static_cast<int>(v.symbols.size());
        v.symbols.emplace_back(o->Kind(), o->Bounds(), o->Settings());
    }
    for (const auto& o : env.chart.Objects())
        if (!o->Deleted() && o->IsLine()) {
            const LINE_INFO& i = o->LineInfo();
            std::vector<std::pair<int, int>> points;
            for (const Point& p : i.points)
                points.emplace_back(p.x, p.y);
            v.lines.emplace_back(rank.at(i.startId), i.startKey, rank.at(i.endId), points);
        }
    std::sort(v.lines.begin(), v.lines.end());
    return v;
}

// Reads the file into a fresh env and builds its program image; EXPECT is used because gtest's
// ASSERT cannot be used in a function that returns a value.
ProgramImage Compile(const std::string& path) {
    ChartEnv env;
    REPORT_HEADER report;
    EXPECT_EQ(ReadChartFile(env.chart, path, report).ok, 1);
    return BuildProgramImage(env.chart);
}

// Runs 120 seeds; withLines must end above 100, so most charts exercise lines and not only
// symbols.
TEST(ChartFileRoundTrip, EveryWrittenChartReadsBackTheSame) {
    TempDir dir;
    const std::string x = dir.File("x.xml");
    const std::string resaved = dir.File("resaved.xml");
    int withLines = 0;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ChartEnv original;
        const Generated g = GenerateChart(original, seed);
        ASSERT_EQ(WriteChartFile(original.chart, x, g.report).ok, 1);

        ChartEnv read;
        REPORT_HEADER report;
        ASSERT_EQ(ReadChartFile(read.chart, x, report).ok, 1);
        const ChartView expected = View(original);
        ASSERT_EQ(View(read), expected);
        withLines += expected.lines.empty() ? 0 : 1;
        // The report must come back equal, including RandomText's escaped characters and carriage
        // returns.
        EXPECT_EQ(report, g.report);

        // Resaving: what the editor writes after opening the file.
        ASSERT_EQ(WriteChartFile(read.chart, resaved, report).ok, 1);
        // Even when deletions lead to renumbering, both files must compile to the same image.
        EXPECT_EQ(Compile(resaved), Compile(x));
        if (!g.deletions) {
            // Nothing renumbered: the same bytes and the same program.
            EXPECT_EQ(ReadText(resaved), ReadText(x));
            EXPECT_EQ(BuildProgramImage(read.chart), BuildProgramImage(original.chart));
        }
    }
    EXPECT_GT(withLines, 100);
}

} // namespace
} // namespace vok
