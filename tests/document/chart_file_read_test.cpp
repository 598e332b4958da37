/*
 * Drives ReadChartFile through small XML documents built by string helpers, writing each to a
 * temporary file and checking the chart, address table and report header that the read leaves
 * behind. Symbols and lines are compared through plain views keyed by address, so expectations
 * read as addresses, pixel positions and bend points rather than object ids. The cases cover how
 * ids, positions, bend points, argument bytes, attributes and report fields are parsed. They also
 * cover which bad input is quietly skipped and which makes the whole read fail with an empty
 * chart. A final test swaps a global trace collector in and out around one read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "document/ChartFile.h"
#include "model/DeveloperTrace.h"

namespace vok {
namespace {

using testing::ChartEnv;
using testing::TempDir;
using testing::WriteText;

// Wraps the given fobj elements in one chart inside the vkx root; the optional report text goes
// before the chart.
std::string Document(const std::string& fobjs, const std::string& report = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vkx>" + report +
           "<chart chartId=\"0\" chartArea=\"80,112\">" + fobjs + "</chart></vkx>";
}

// Builds one fobj whose type sits in a name child; qevaobjs and rest are pasted in raw, so callers
// can pass zero, several or mismatched function objects and any position or link children.
std::string Fobj(const std::string& id, const std::string& symbol, const std::string& type,
                 const std::string& qevaobjs, const std::string& rest = "") {
    return "<fobj id=\"" + id + "\" symbol=\"" + symbol + "\"><name>" + type + "</name>" +
           qevaobjs + rest + "</fobj>";
}

std::string Qeva(const std::string& name, const std::string& argo, const std::string& text) {
    return "<qevaobj name=\"" + name + "\" argo=\"" + argo + "\">" + text + "</qevaobj>";
}

// Start, End and Fwd give well-formed symbols of three kinds; rest carries their position and next
// children.
std::string Start(const std::string& id, const std::string& rest) {
    return Fobj(id, "端子", "start_flow", Qeva("start_flow", "2", "0x00"), rest);
}
std::string End(const std::string& id, const std::string& rest) {
    return Fobj(id, "端子", "end_flow", Qeva("end_flow", "2", "0x00"), rest);
}
std::string Fwd(const std::string& id, const std::string& rest) {
    return Fobj(id, "処理", "op_fwd", Qeva("op_fwd", "4", "0x04,0x01,0xF4"), rest);
}

// Compared with a defaulted ==, so ElementsAre can match field by field; x and y are the top-left
// corner of the bounds in pixels.
struct SymbolView {
    int address;
    int kind;
    int x;
    int y;
    std::string type;
    friend bool operator==(const SymbolView&, const SymbolView&) = default;
};

// from and to are the addresses of the line's two ends, -1 when an id has no address; points are
// the bend points in pixels.
struct LineView {
    int from;
    int key;
    int to;
    std::vector<Point> points;
    friend bool operator==(const LineView&, const LineView&) = default;
};

// Printers so a failed match shows addresses, kinds and points in readable form.
std::ostream& operator<<(std::ostream& os, const SymbolView& s) {
    return os << "{@" << s.address << " kind " << s.kind << " (" << s.x << "," << s.y << ") "
              << s.type << "}";
}
std::ostream& operator<<(std::ostream& os, const LineView& l) {
    os << "{@" << l.from << " key " << l.key << " -> @" << l.to << " [";
    for (const Point& p : l.points)
        os << " (" << p.x << "," << p.y << ")";
    return os << " ]}";
}

// A missing entry comes back as -1, so it shows up plainly in a mismatch.
int AddressOf(const ChartEnv& env, ObjectId id) {
    return env.addresses.find(id).value_or(-1);
}

// Live symbols sorted by address, so expectations can list them in address order whatever order
// the chart keeps its objects in.
std::vector<SymbolView> Symbols(const ChartEnv& env) {
    std::vector<SymbolView> out;
    for (const auto& o : env.chart.Objects())
        if (!o->Deleted() && !o->IsLine())
            out.push_back({AddressOf(env, o->Id()), o->Kind(), o->Bounds().left, o->Bounds().top,
                           o->Settings().typeName});
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.address < b.address; });
    return out;
}

// Live lines in the chart's own object order, unsorted; tests that index two lines rely on that
// order.
std::vector<LineView> Lines(const ChartEnv& env) {
    std::vector<LineView> out;
    for (const auto& o : env.chart.Objects())
        if (!o->Deleted() && o->IsLine()) {
            const LINE_INFO& i = o->LineInfo();
            out.push_back(
                {AddressOf(env, i.startId), i.startKey, AddressOf(env, i.endId), i.points});
        }
    return out;
}

// Looks the object up through the id held at the given address.
const FLOW_SETTINGS& SettingsAt(const ChartEnv& env, int address) {
    return env.chart.FindObject(static_cast<ObjectId>(env.addresses.Entry(address)))->Settings();
}

// Writes the text to chart.xml in a fresh temporary directory and reads it back through the real
// path, so opening the file is exercised too.
FileResult Read(ChartEnv& env, const std::string& xml, REPORT_HEADER& report) {
    TempDir dir;
    WriteText(dir.File("chart.xml"), xml);
    return ReadChartFile(env.chart, dir.File("chart.xml"), report);
}

// For tests that do not inspect the report header.
FileResult Read(ChartEnv& env, const std::string& xml) {
    REPORT_HEADER report;
    return Read(env, xml, report);
}

// Ids " 001", "2 " and "03" parse as 1, 2 and 3 and land at addresses 0, 1 and 2: the address is
// the id less one, with blanks and leading zeros ignored. Positions and bends are in grid cells of
// 24 pixels, so position 4,2 becomes 96,48 and bend 6,5 becomes 144,120.
TEST(ReadChartFile, MatchesIdsByNumberAndRebuildsSymbolsAndLines) {
    ChartEnv env;
    const std::string xml =
        Document(Start(" 001", "<position>4,2</position><next id=\" 3\">6,5 7,5</next>") +
                 End("2 ", "<position>5,20</position>") +
                 Fwd("03", "<position>5,6</position><next id=\"002\"/>"));
    const FileResult read = Read(env, xml);
    ASSERT_EQ(read.ok, 1);
    EXPECT_EQ(read.notice, Notice{});
    EXPECT_THAT(Symbols(env),
                ::testing::ElementsAre(SymbolView{0, KIND_START, 96, 48, "start_flow"},
                                       SymbolView{1, KIND_END, 120, 480, "end_flow"},
                                       SymbolView{2, KIND_FWD, 120, 144, "op_fwd"}));
    // The link from 03 to 002 has no text, so its line has no bend points.
    EXPECT_THAT(Lines(env),
                ::testing::ElementsAre(LineView{0, CONNECTOR_NEXT, 2, {{144, 120}, {168, 120}}},
                                       LineView{2, CONNECTOR_NEXT, 1, {}}));
    // Every object read is selected and linked.
    EXPECT_EQ(env.chart.Selection().size(), 5u);
    // The start symbol's next connector names the forward symbol, not just a line drawn between
    // them.
    EXPECT_EQ(env.chart.FindObject(static_cast<ObjectId>(env.addresses.Entry(0)))
                  ->Connectors()
                  .FirstLink(CONNECTOR_NEXT),
              static_cast<ObjectId>(env.addresses.Entry(2)));
    // The selection lists the three symbols before the two lines, so index 3 is the line from the
    // start symbol. Its start lies 48 pixels right of and 48 below the start symbol's corner at
    // 96,48; its end lies 48 pixels right of the forward symbol's corner at 120,144.
    const LINE_INFO& first = env.chart.FindObject(env.chart.Selection()[3])->LineInfo();
    EXPECT_EQ(first.start, (Point{96 + 48, 48 + 48}));
    EXPECT_EQ(first.end, (Point{120 + 48, 144}));
}

// Only the forward symbol with id 3 is read, at address 2 and position 1,1, which is 24,24 pixels.
// Every other element pairs the terminal shape with a motor type, which the reject test shows
// fails the whole read. So a successful read proves each was skipped: the second id 3, ids 0 and
// 251 out of range, "x", "3.5", "" and "1e1", which are not whole numbers, and the element with no
// id.
TEST(ReadChartFile, NeverReadsIdsOutsideOneTo250NorASecondElementWithTheSameId) {
    ChartEnv env;
    // Each unread element would be rejected if it were read.
    const std::string bad = Fobj("", "端子", "op_fwd", Qeva("op_fwd", "4", "0x04,0x01,0xF4"));
    auto badWithId = [&](const std::string& id) {
        std::string f = bad;
        // Replaces the five characters id="" with the wanted id.
        f.replace(f.find("id=\"\""), 5, "id=\"" + id + "\"");
        return f;
    };
    const std::string xml =
        Document(Fwd("3", "<position>1,1</position>") + badWithId("3") + badWithId("0") +
                 badWithId("251") + badWithId("x") + badWithId("3.5") + badWithId("") +
                 badWithId("1e1") + "<fobj symbol=\"端子\"><name>op_fwd</name></fobj>");
    const FileResult read = Read(env, xml);
    // On failure the notice text shows which element was read.
    ASSERT_EQ(read.ok, 1) << read.notice.text;
    EXPECT_THAT(Symbols(env), ::testing::ElementsAre(SymbolView{2, KIND_FWD, 24, 24, "op_fwd"}));
}

// At most argo less one bytes are taken from the comma-separated text. Pieces are trimmed, empty
// ones are skipped, and the rest are read as hex with or without 0x, keeping the low byte: "1ff"
// gives 0xFF, "-1" gives 0xFF, and "zz" gives 0 yet still counts. argo is read by its leading
// number ("3x" is 3). An argo of 0 or 1, a negative, unreadable or missing argo gives no bytes.
// Fewer pieces than argo less one gives only those pieces.
TEST(ReadChartFile, ReadsArgumentBytesUpToArgoLessOne) {
    struct Case {
        const char* argo;
        const char* text;
        std::vector<std::uint8_t> args;
    };
    const Case cases[] = {
        {"4", "0x04,0x01,0xF4", {0x04, 0x01, 0xF4}},
        {"2", "0x06,0x00,0x64", {0x06}},
        {"9", "0x04,0x01", {0x04, 0x01}},
        {" 3", ",,0x0a,, 0x1B ,0xF4", {0x0A, 0x1B}},
        {"5", "1ff,zz,-1,0X7", {0xFF, 0x00, 0xFF, 0x07}},
        {"3x", "4,a", {0x04, 0x0A}},
        {"1", "0x04", {}},
        {"0", "0x04", {}},
        {"-5", "0x04", {}},
        {"x", "0x04", {}},
        {nullptr, "0x04", {}},
    };
    for (const Case& c : cases) {
        ChartEnv env;
        const std::string qeva =
            c.argo ? Qeva("op_fwd", c.argo, c.text)
                   : std::string("<qevaobj name=\"op_fwd\">") + c.text + "</qevaobj>";
        // The fobj with id 3 sits at address 2, which SettingsAt reads back.
        ASSERT_EQ(Read(env, Document(Fobj("3", "処理", "op_fwd", qeva))).ok, 1) << c.text;
        EXPECT_EQ(SettingsAt(env, 2).funcObjects.at(0).args, c.args)
            << "argo " << (c.argo ? c.argo : "(none)") << ", text " << c.text;
    }
}

// These documents carry only names and argument bytes, so kind, codeA and codeB are all computed
// on reading; neither fobj has a position, so both sit at 0,0.
TEST(ReadChartFile, DerivesTheInstructionFromTheStoredNamesAndArguments) {
    ChartEnv env;
    ASSERT_EQ(Read(env, Document(Fobj("3", "処理", "op_rtwist",
                                      Qeva("op_rtwist", "4", "0x06,0x00,0x64")) +
                                 Fobj("4", "ループ端", "loop_begin", Qeva("loop_begin", "1", ""))))
                  .ok,
              1);
    EXPECT_THAT(Symbols(env),
                ::testing::ElementsAre(SymbolView{2, KIND_RTWIST, 0, 0, "op_rtwist"},
                                       SymbolView{3, KIND_LOOPBEGIN, 0, 0, "loop_begin"}));
    EXPECT_EQ(SettingsAt(env, 2).codeA, 1u);
    EXPECT_EQ(SettingsAt(env, 2).codeB, 0x6400FF65u);
    EXPECT_EQ(SettingsAt(env, 3).codeB, 0x0000FFD1u); // no argument: a repeat count of 0
}

// Blanks around position numbers are allowed. Bend text keeps at most nine points, so the last two
// of the eleven are dropped. Symbol 4 has no position and sits at 0,0. Symbol 5, at 200,500 cells,
// is pulled back to 76,110 cells, which is 1824,2640 pixels.
TEST(ReadChartFile, ReadsPositionsAndAtMostNineBendPoints) {
    ChartEnv env;
    const std::string xml = Document(
        Start("1", "<position> 4,2 </position><next id=\"3\">1,1 2,2 3,3 4,4 5,5 6,6 7,7 8,8 9,9 "
                   "10,10 11,11</next>") +
        Fwd("3", "<position>5,6</position><next id=\"4\">7,x 8 ,9\t-1,-2   3,4junk</next>") +
        Fwd("4", "<next id=\"5\"></next>") + Fwd("5", "<position>200,500</position>"));
    ASSERT_EQ(Read(env, xml).ok, 1);
    EXPECT_THAT(Symbols(env),
                ::testing::ElementsAre(SymbolView{0, KIND_START, 96, 48, "start_flow"},
                                       SymbolView{2, KIND_FWD, 120, 144, "op_fwd"},
                                       SymbolView{3, KIND_FWD, 0, 0, "op_fwd"},
                                       // kept inside the sheet
                                       SymbolView{4, KIND_FWD, 1824, 2640, "op_fwd"}));
    const auto lines = Lines(env);
    ASSERT_EQ(lines.size(), 2u); // the line to the clamped symbol no longer meets it
    // Bend i is at cell i,i, which is 24·i pixels on each axis.
    std::vector<Point> nine;
    for (int i = 1; i <= 9; ++i)
        nine.push_back({24 * i, 24 * i});
    EXPECT_EQ(lines[0], (LineView{0, CONNECTOR_NEXT, 2, nine}));
    // Pieces split on whitespace, and each reads like scanf "%d,%d" with unread numbers left at 0:
    // "7,x" gives 7,0; "8" gives 8,0; ",9" gives 0,0; "3,4junk" stops before the junk at 3,4.
    EXPECT_EQ(lines[1],
              (LineView{2, CONNECTOR_NEXT, 3, {{168, 0}, {192, 0}, {0, 0}, {-24, -48}, {72, 96}}}));
}

// Each bend text on its own line from the start symbol to the symbol at
// address 2; the writer's form is read in one go, every other piece as
// scanf reads "%d,%d".
TEST(ReadChartFile, ReadsBendPointsOfEveryLengthAsScanfWould) {
    struct Case {
        const char* text;
        std::vector<Point> points;
    };
    constexpr int c = GRID_CELL;
    // In ",5 5, 5,,6 +3,-4" the leading comma stops the scan at once, "5," and "5,,6" yield only
    // their x, and explicit signs are read.
    const Case cases[] = {
        {"1,2", {{c, 2 * c}}},
        {"123456,654321 7,8", {{123456 * c, 654321 * c}, {7 * c, 8 * c}}},
        // Seven digits are beyond the writer's form; the cells stop at a million.
        {"1234567,1 2,3", {{1'000'000 * c, c}, {2 * c, 3 * c}}},
        {"1,1234567 2,3", {{c, 1'000'000 * c}, {2 * c, 3 * c}}},
        {"0012,000 9,9", {{12 * c, 0}, {9 * c, 9 * c}}},
        {"\t4,5\n6,7\r\n8,9 ", {{4 * c, 5 * c}, {6 * c, 7 * c}, {8 * c, 9 * c}}},
        {",5 5, 5,,6 +3,-4", {{0, 0}, {5 * c, 0}, {5 * c, 0}, {3 * c, -4 * c}}},
        {"1,2x 3,4", {{c, 2 * c}, {3 * c, 4 * c}}},
    };
    // A fresh env for each case keeps addresses and lines from leaking into the next case.
    for (const Case& k : cases) {
        ChartEnv env;
        const std::string xml =
            Document(Start("1", std::string("<next id=\"3\">") + k.text + "</next>") +
                     Fwd("3", "<position>0,20</position>"));
        ASSERT_EQ(Read(env, xml).ok, 1) << k.text;
        EXPECT_THAT(Lines(env), ::testing::ElementsAre(LineView{0, CONNECTOR_NEXT, 2, k.points}))
            << k.text;
    }
}

// Attributes are found by their whole name: one that only begins or ends
// like a wanted one is not taken for it.
TEST(ReadChartFile, TakesAttributesByTheirWholeName) {
    ChartEnv env;
    REPORT_HEADER report;
    // Each wanted attribute is surrounded by decoys whose names are a prefix, an extension or a
    // near miss of it. Only id="1", symbol="端子", name="start_flow", argo, next id="3", title and
    // school may be taken.
    const std::string xml = Document(
        "<fobj i=\"2\" idd=\"2\" id=\"1\" symbols=\"処理\" symbol=\"端子\"><name>start_flow</name>"
        "<qevaobj nam=\"op_fwd\" name=\"start_flow\" argo=\"2\">0x00</qevaobj>"
        "<next ids=\"9\" d=\"9\" id=\"3\"/></fobj>" +
            Fwd("3", "<position>0,20</position>"),
        "<report titles=\"no\" title=\"題\"><user schools=\"no\" school=\"校\" "
        "nam=\"no\"/></report>");
    ASSERT_EQ(Read(env, xml, report).ok, 1);
    EXPECT_EQ(report.title, "題");
    EXPECT_EQ(report.school, "校");
    // The user element has only a near miss of name, so name stays empty rather than taking the
    // decoy's value.
    EXPECT_EQ(report.name, "");
    // The start element has no position, so it sits at 0,0; the forward symbol at 0,20 cells is at
    // 0,480 pixels.
    EXPECT_THAT(Symbols(env), ::testing::ElementsAre(SymbolView{0, KIND_START, 0, 0, "start_flow"},
                                                     SymbolView{2, KIND_FWD, 0, 480, "op_fwd"}));
    EXPECT_THAT(Lines(env), ::testing::ElementsAre(LineView{0, CONNECTOR_NEXT, 2, {}}));
}

// Links whose target is absent (9), unparsable (x) or out of range (0, 251) are dropped without
// failing the read. Only the branch from id 4 to id 3 survives, as a line from address 3 to
// address 2 with bend 9,9, which is 216,216 pixels.
TEST(ReadChartFile, DropsLinksToSymbolsThatAreNotStored) {
    ChartEnv env;
    const std::string xml =
        Document(Start("1", "<next id=\"9\"/>") +
                 Fobj("3", "判断", "op_sensor2", Qeva("op_sensor2", "2", "0x00"),
                      "<position>0,4</position><next id=\"x\"/><branch id=\"0\"/>") +
                 Fobj("4", "判断", "op_sensor5", Qeva("op_sensor5", "2", "0x00"),
                      "<position>0,8</position><next id=\"251\"/><branch id=\"3\">9,9</branch>"));
    ASSERT_EQ(Read(env, xml).ok, 1);
    EXPECT_EQ(Symbols(env).size(), 3u);
    EXPECT_THAT(Lines(env), ::testing::ElementsAre(LineView{3, CONNECTOR_BRANCH, 2, {{216, 216}}}));
}

// Each case fails one check: shape and type disagree, or the type or shape is unknown. Other cases
// have more or fewer than one function object, a function object whose type differs from the name,
// a missing name or symbol attribute, or a name with a leading blank.
TEST(ReadChartFile, RejectsSymbolsItCannotMakeSenseOf) {
    struct Case {
        const char* what;
        std::string fobj;
    };
    const Case cases[] = {
        {"motor with the terminal shape",
         Fobj("3", "端子", "op_fwd", Qeva("op_fwd", "4", "0x04,0x01,0xF4"))},
        {"unknown type", Fobj("3", "処理", "op_fly", Qeva("op_fly", "4", "0x04,0x01,0xF4"))},
        {"unknown shape", Fobj("3", "四角", "op_fwd", Qeva("op_fwd", "4", "0x04,0x01,0xF4"))},
        {"two function objects",
         Fobj("3", "処理", "op_fwd",
              Qeva("op_fwd", "4", "0x04,0x01,0xF4") + Qeva("op_fwd", "1", ""))},
        {"function object of another kind",
         Fobj("3", "処理", "op_fwd", Qeva("op_back", "4", "0x04,0x01,0xF4"))},
        {"no function object", Fobj("3", "処理", "op_fwd", "")},
        {"no name", "<fobj id=\"3\" symbol=\"処理\">" + Qeva("op_fwd", "4", "0x04") + "</fobj>"},
        {"no symbol attribute",
         "<fobj id=\"3\"><name>op_fwd</name>" + Qeva("op_fwd", "4", "0x04") + "</fobj>"},
        {"name with blanks", Fobj("3", "処理", " op_fwd", Qeva("op_fwd", "4", "0x04,0x01,0xF4"))},
    };
    for (const Case& c : cases) {
        ChartEnv env;
        REPORT_HEADER report;
        // Good symbols before the bad one are not created either.
        const std::string xml = Document(Start("1", "<next id=\"3\"/>") + End("2", "") + c.fobj,
                                         "<report title=\"T\"><user school=\"S\"/></report>");
        const FileResult read = Read(env, xml, report);
        ASSERT_EQ(read.ok, 0) << c.what;
        // The notice quotes the opening of the chart element and of the offending fobj, each cut
        // short with "...", then a fixed line of text.
        const std::string problem =
            "<chart chartId=\"0\" ... \n<fobj id=\"3\" ...\n周辺に問題があります";
        // Handed back to be shown (no icon) and logged by the caller.
        EXPECT_EQ(read.notice, (Notice{problem, MessageIcon::None})) << c.what;
        // cause stays empty because the file itself could be parsed.
        EXPECT_EQ(read.logNotice, 1);
        EXPECT_EQ(read.cause, "");
        EXPECT_TRUE(env.prompts.messages.empty());
        // No object is created and no address is taken, even for the good symbols before the bad
        // one.
        EXPECT_EQ(env.chart.ObjectCount(), 0u) << c.what;
        EXPECT_EQ(env.addresses.UsedCount(), 0) << c.what;
        EXPECT_EQ(report.title, "T"); // filled before the chart was read; the caller drops it
    }
}

// Empty text, an unclosed root, a stray closing tag, plain text and NUL bytes all fail as a syntax
// error with the error icon and logNotice 0. The report is left untouched, which the "keep" school
// field checks.
TEST(ReadChartFile, RejectsUnreadableFilesWithTheSyntaxErrorMessage) {
    const std::string cases[] = {"", "<vkx>", "<vkx></chart>", "not xml at all",
                                 std::string("\0\0\0", 3)};
    for (const std::string& xml : cases) {
        ChartEnv env;
        REPORT_HEADER report{"keep", "", "", "", "", "", ""};
        const FileResult read = Read(env, xml, report);
        EXPECT_EQ(read.ok, 0);
        EXPECT_EQ(read.notice, (Notice{"正常に読み込めません(構文エラー)", MessageIcon::Error}));
        EXPECT_EQ(read.logNotice, 0);
        EXPECT_EQ(env.chart.ObjectCount(), 0u);
        EXPECT_EQ(report.school, "keep");
    }
    ChartEnv env;
    REPORT_HEADER report;
    // A path that cannot be opened gives the same notice text and sets cause to "not found".
    const FileResult read = ReadChartFile(env.chart, "/nonexistent/chart.xml", report);
    EXPECT_EQ(read.notice.text, "正常に読み込めません(構文エラー)");
    EXPECT_EQ(read.cause, "not found");
}

// As the cases show, REPORT_HEADER holds school, grade, class, name, a fifth user field, title and
// comment. A report element replaces the title, empty when it has no title attribute. A user
// element replaces all five user fields, empty for those it lacks. The comment changes only when a
// comment element is present, and it keeps its line breaks.
TEST(ReadChartFile, FillsOnlyTheReportFieldsTheFileHas) {
    struct Case {
        std::string report;
        REPORT_HEADER expected;
    };
    const REPORT_HEADER before{"s0", "g0", "c0", "n0", "m0", "t0", "k0"};
    const Case cases[] = {
        {"", before},
        {"<report/>", {"s0", "g0", "c0", "n0", "m0", "", "k0"}},
        {"<report title=\"T\"><user grade=\"5\" class=\"2\"/></report>",
         {"", "5", "2", "", "", "T", "k0"}},
        {"<report><comment>line 1\nline 2</comment></report>",
         {"s0", "g0", "c0", "n0", "m0", "", "line 1\nline 2"}},
        {"<report><comment/></report>", {"s0", "g0", "c0", "n0", "m0", "", ""}},
    };
    for (const Case& c : cases) {
        ChartEnv env;
        REPORT_HEADER report = before;
        ASSERT_EQ(Read(env, Document("", c.report), report).ok, 1);
        EXPECT_EQ(report, c.expected) << c.report;
    }
    // No chart at all is an empty chart.
    ChartEnv env;
    REPORT_HEADER report;
    // With no chart element the read still succeeds and fills the report.
    EXPECT_EQ(Read(env, "<vkx><report title=\"only\"/></vkx>", report).ok, 1);
    EXPECT_EQ(report.title, "only");
    EXPECT_EQ(env.chart.ObjectCount(), 0u);
}

TEST(ReadChartFile, AMotorSymbolComesBackAsTheKindItsTypeNameSays) {
    // The file keeps what a symbol does, not the palette item it came from:
    // a forward symbol set to turn right reads back as a right turn.
    ChartEnv env;
    // The symbol is created as a forward symbol and then given a right turn's names, indexes and
    // code word by hand.
    const ObjectId id = env.chart.CreateSymbol(KIND_FWD, 0, 0);
    FLOW_SETTINGS s = env.chart.FindObject(id)->Settings();
    s.typeName = "op_rturn";
    s.typeIndex = env.names.flowObjects.lookup("op_rturn").index;
    s.funcObjects[0].name = "op_rturn";
    s.funcObjects[0].index = env.names.funcObjects.lookup("op_rturn").index;
    s.codeB = 0xF401FF43u;
    env.chart.SetObjectsSettings({id}, s);

    ChartEnv again;
    // The chart is rendered as document text and read straight back into a fresh env.
    ASSERT_EQ(Read(again, ChartDocumentText(env.chart, {})).ok, 1);
    EXPECT_THAT(Symbols(again),
                ::testing::ElementsAre(SymbolView{2, KIND_RTURN, 0, 0, "op_rturn"}));
    // Equality covers every setting, so the code words computed on reading must match the ones set
    // by hand here.
    EXPECT_EQ(SettingsAt(again, 2), s);
}

} // namespace
} // namespace vok

namespace vok {
namespace {

// CollectTrace reaches the test's vector through this global; while it is null, traces are
// dropped.
std::vector<std::string>* g_traces = nullptr;
void CollectTrace(std::string_view text) {
    if (g_traces)
        g_traces->emplace_back(text);
}

// Reading one start symbol must emit exactly one developer trace, add nothing to the log beyond
// the start-up line and show no prompt.
TEST(ReadChartFile, LeavesADeveloperTraceAndNothingForThePupil) {
    ChartEnv env;
    TempDir dir;
    const std::string path = dir.File("chart.xml");
    WriteText(path, Document(Start("1", "")));
    std::vector<std::string> traces;
    g_traces = &traces;
    SetTraceSink(&CollectTrace);
    REPORT_HEADER report;
    const FileResult read = ReadChartFile(env.chart, path, report);
    // The sink and the global are cleared before any assertion, so no later trace can write into
    // this test's vector once it is gone.
    SetTraceSink(nullptr);
    g_traces = nullptr;
    EXPECT_EQ(read.ok, 1);
    EXPECT_EQ(traces, (std::vector<std::string>{"ID_MAINを読み込み\n"}));
    EXPECT_EQ(env.log.Lines().size(), 1u) << "only the start-up line";
    EXPECT_TRUE(env.prompts.messages.empty());
}

} // namespace
} // namespace vok
