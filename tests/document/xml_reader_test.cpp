/*
 * Tests the chart-file reading path: XPathNumber, which parses ids and chart ids as XPath numbers;
 * CXMLReader, which checks a file or buffer and passes it to a StoredChartContent that fills a
 * StoredChart and its NameTables; and ReadChartData, which reads a document into a chart
 * environment and a report. Gathered runs one ReadBuffer pass and keeps its outcome. The tests
 * cover which elements the selections pick, how texts and attributes are gathered, which files are
 * refused with which cause, and that a document that is not well-formed is refused while the chart
 * and report stay as they were.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DocumentTestSupport.h"
#include "document/ChartFile.h"
#include "document/StoredChart.h"
#include "document/XMLReader.h"
#include "model/NameTables.h"

namespace vok {
namespace {

using testing::ChartEnv;
using testing::TempDir;
using testing::WriteText;

// What one pass over a document gathers, and how the pass ended.
struct Gathered {
    NameTables names;
    StoredChart chart;
    FileResult result;

    // The content object binds the name tables and the chart for this one pass; the reader writes
    // into them through it, and only the result is kept apart.
    explicit Gathered(std::string_view document) {
        StoredChartContent content(names, chart);
        CXMLReader reader;
        result = reader.ReadBuffer(document, content);
    }
    // The symbol attribute of the fobj kept under a file id, or "-" for none.
    std::string SymbolOf(int fileId) const {
        const StoredSymbol* s = chart.Find(fileId);
        return s ? s->record.settings.symbolName : "-";
    }
};

// The cases show blanks, tabs and line ends allowed around the number, a leading '-' and a bare
// leading or trailing point accepted, and '+', exponents, hex, a comma, a lone point or sign, and
// a non-breaking space all giving NaN.
TEST(XPathNumber, FollowsXPathNumberSyntax) {
    struct Case {
        const char* text;
        double expected; // NAN: not a number
    };
    const Case cases[] = {
        {"3", 3},
        {"003", 3},
        {" 3 ", 3},
        {"\t3\n", 3},
        {"3.0", 3},
        {"3.", 3},
        {".5", 0.5},
        {"-0", 0},
        {"-2.5", -2.5},
        {"0000000000000000000001", 1},
        {"x", NAN},
        {"", NAN},
        {"  ", NAN},
        {"+3", NAN},
        {"3e0", NAN},
        {"0x3", NAN},
        {"3 4", NAN},
        {".", NAN},
        {"-", NAN},
        {"3,0", NAN},
        {"\xC2\xA0"
         "3",
         NAN},
    };
    for (const Case& c : cases) {
        const double v = XPathNumber(c.text);
        // NaN equals nothing, itself included, so expected NaNs are checked with isnan.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(v)) << '"' << c.text << "\" gave " << v;
        else
            EXPECT_EQ(v, c.expected) << '"' << c.text << '"';
    }
    // Four hundred nines pass the largest double and become infinity, while a digit after four
    // hundred zeros falls below the smallest and becomes 0.
    EXPECT_TRUE(std::isinf(XPathNumber(std::string(400, '9'))));
    EXPECT_EQ(XPathNumber("0." + std::string(400, '0') + "1"), 0.0);
}

// Under each file id the reader keeps the first fobj that the format's
// selection "/vkx/chart[@chartId=0]/fobj[@id=n]" finds, ids and chart ids
// compared as XPath numbers, including the awkward ways they can be written.
TEST(XMLReader, EachFileIdKeepsTheFirstFobjTheSelectionFinds) {
    // Worked through: chartId " 00 " reads as 0, so its chart is the first selected, while "1",
    // "x", a missing chartId and the chart under other are not; "003" and " 3 " both mean 3, so
    // "a" stays and the later chart's 3 ("r") loses as well; "4.0" is 4 and "10." is 10, while
    // "4.5", "+5", ".9e1" and "x" match no file id; the fobj inside group is not a direct child,
    // and the commented-out document is no element at all.
    const std::string document = R"(<?xml version="1.0"?>
<vkx>
  <chart chartId="1"><fobj id="1" symbol="other chart"/></chart>
  <chart chartId=" 00 ">
    <fobj id="003" symbol="a"/>
    <fobj id=" 3 " symbol="b"/>
    <fobj id="4.0" symbol="c"/>
    <fobj id="4.5" symbol="d"/>
    <fobj id="x" symbol="e"/>
    <fobj id="0" symbol="f"/>
    <fobj id="251" symbol="g"/>
    <fobj id="250" symbol="h"/>
    <fobj id="-1" symbol="i"/>
    <fobj id="+5" symbol="j"/>
    <fobj id="6" symbol="k"/>
    <fobj symbol="l"/>
    <group><fobj id="8" symbol="m"/></group>
    <fobj id=".9e1" symbol="n"/>
    <fobj id="10." symbol="o"/>
  </chart>
  <chart chartId="x"><fobj id="11" symbol="p"/></chart>
  <chart><fobj id="12" symbol="q"/></chart>
  <chart chartId="0"><fobj id="3" symbol="r"/><fobj id="13" symbol="s"/><fobj id="13" symbol="u"/></chart>
  <other><chart chartId="0"><fobj id="14" symbol="v"/></chart></other>
</vkx>
<!-- <vkx><chart chartId="0"><fobj id="15" symbol="w"/></chart></vkx> -->)";
    const Gathered g(document);
    ASSERT_TRUE(g.result) << g.result.cause;
    // 3 (a), 4 (c), 6 (k), 10 (o), 13 (s), 250 (h); ids 0 and 251 are
    // outside the file ids, which stop at 250.
    const std::map<int, std::string> expected = {{3, "a"},  {4, "c"},  {6, "k"},
                                                 {10, "o"}, {13, "s"}, {250, "h"}};
    // Ids up to 260, past the top of 250, are scanned so that a stray entry anywhere shows.
    for (int n = 0; n <= 260; ++n) {
        const auto it = expected.find(n);
        EXPECT_EQ(g.SymbolOf(n), it == expected.end() ? "-" : it->second) << "id " << n;
    }
    // The size check rules out symbols kept under ids the scan never looked at, such as negative
    // ones.
    EXPECT_EQ(g.chart.symbols.size(), expected.size());
}

// A root other than "vkx" holds no report and no chart for the reader.
TEST(XMLReader, ReadsNothingUnderAnotherRoot) {
    // The report and chart here would be read under vkx; under chartfile the pass still succeeds
    // but gathers nothing.
    const Gathered g("<chartfile><report title=\"x\"/><chart chartId=\"0\">"
                     "<fobj id=\"1\" symbol=\"a\"/></chart></chartfile>");
    ASSERT_TRUE(g.result);
    EXPECT_EQ(g.chart.hasReport, 0);
    EXPECT_TRUE(g.chart.symbols.empty());
}

TEST(XMLReader, GathersAttributesAndTextsAsTheSelectionsSeeThem) {
    // The document type declares a default school for user, the title uses entities, the comment
    // mixes child elements and CDATA, a second comment and a second report follow, and the fobj
    // puts a processing instruction named name before a second name element.
    const std::string document =
        "<!DOCTYPE vkx [<!ATTLIST user school CDATA \"declared\">]>"
        "<vkx><report title=\"T &amp; &lt;1&gt;\"><user grade=\"5\"/><user school=\"second\"/>"
        "<comment>one <b>two <![CDATA[<three>]]></b> four</comment><comment>again</comment>"
        "</report><report title=\"second report\"/>"
        "<chart chartId=\"0\"><fobj id=\"1\" symbol=\"端子\"><qevaobj name=\"a\"/><name>n</name>"
        "<qevaobj name=\"b\" argo=\"3\">0x01,<x>0x02</x></qevaobj><?name pi?><name>second</name>"
        "<position>2<!-- x -->,3</position></fobj></chart></vkx>";
    const Gathered g(document);
    ASSERT_TRUE(g.result) << g.result.cause;
    EXPECT_EQ(g.chart.hasReport, 1);
    EXPECT_EQ(g.chart.report.title, "T & <1>");
    // The first user only, and only the attributes written in its tag.
    EXPECT_EQ(g.chart.hasUser, 1);
    EXPECT_EQ(g.chart.report.grade, "5");
    EXPECT_EQ(g.chart.report.school, "");
    EXPECT_EQ(g.chart.hasComment, 1);
    // The comment text joins the descendants' texts in order, with the CDATA read as text, and the
    // second comment adds nothing.
    EXPECT_EQ(g.chart.report.comment, "one two <three> four");

    const StoredSymbol* s = g.chart.Find(1);
    ASSERT_NE(s, nullptr);
    const FLOW_SETTINGS& settings = s->record.settings;
    EXPECT_EQ(settings.symbolName, "端子");
    EXPECT_EQ(settings.symbolIndex, 0);
    // A processing instruction named like an element is not an element.
    EXPECT_EQ(settings.typeName, "n");
    EXPECT_EQ(settings.typeIndex, -1);
    ASSERT_EQ(settings.funcObjects.size(), 2u);
    EXPECT_EQ(settings.funcObjects[0], (FUNC_OBJECT{"a", -1, {}}));
    // The argument bytes come from the qevaobj's whole text, the child x element's 0x02 included.
    EXPECT_EQ(settings.funcObjects[1], (FUNC_OBJECT{"b", -1, {0x01, 0x02}}));
    // Position "2,3", with the comment inside it taking no part, becomes two and three grid cells.
    EXPECT_EQ(s->record.x, 2 * GRID_CELL);
    EXPECT_EQ(s->record.y, 3 * GRID_CELL);
}

// A text is every character of the element and its descendants, white space
// included, with line ends as XML reads them.
TEST(XMLReader, KeepsEveryCharacterOfATextWhiteSpaceIncluded) {
    struct Case {
        const char* what;
        std::string written;
        std::string comment;
    };
    // CR LF and a lone CR are both read as LF, but a carriage return written as &#13; survives as
    // CR.
    const Case cases[] = {
        {"blanks only", "   ", "   "},
        {"a blank between two elements", "a<b/> <c/>b", "a b"},
        {"blanks around a comment", "  <!-- x -->  ", "    "},
        {"a blank after CDATA", "<![CDATA[ ]]> ", "  "},
        {"line ends", "a\r\nb\rc\n", "a\nb\nc\n"},
        {"a carriage return written as a reference", "a&#13;b", "a\rb"},
    };
    for (const Case& c : cases) {
        ChartEnv env;
        REPORT_HEADER report;
        const std::string document =
            "<vkx><report><comment>" + c.written + "</comment></report></vkx>";
        ASSERT_TRUE(ReadChartData(env.chart, document, report)) << c.what;
        EXPECT_EQ(report.comment, c.comment) << c.what;
    }
    // A type name followed by a blank is no type name.
    ChartEnv env;
    REPORT_HEADER report;
    // The comment splits the text, but the blank after it still joins the name, giving "start_flow
    // " with a trailing blank.
    const FileResult read = ReadChartData(
        env.chart,
        "<vkx><chart chartId=\"0\"><fobj id=\"1\" symbol=\"端子\"><name>start_flow<!-- --> </name>"
        "<qevaobj name=\"start_flow\" argo=\"2\">0x00</qevaobj></fobj></chart></vkx>",
        report);
    EXPECT_FALSE(read);
    // The notice names the chart and fobj tags around the fault.
    EXPECT_EQ(read.notice.text,
              "<chart chartId=\"0\" ... \n<fobj id=\"1\" ...\n周辺に問題があります");
}

TEST(XMLReader, FilesThatCannotBeReadAreRefusedWithTheirCause) {
    TempDir dir;
    WriteText(dir.File("empty.xml"), "");
    const std::string big = dir.File("big.xml");
    WriteText(big, "<vkx>");
    // Resizing makes the file one byte over kMaxChartFileSize without writing it; the cause gives
    // the limit as 16777216 bytes.
    std::filesystem::resize_file(big, kMaxChartFileSize + 1);
    // A named pipe, a folder and a link to the pipe are all refused as not regular files, the link
    // judged by what it points to.
    ASSERT_EQ(::mkfifo(dir.File("pipe.xml").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("folder.xml"));
    ::symlink("pipe.xml", dir.File("link-to-pipe.xml").c_str());

    struct Case {
        const char* name;
        std::string cause;
    };
    const Case cases[] = {
        {"missing.xml", "not found"},
        {"missing/chart.xml", "not found"},
        {"pipe.xml", "not a regular file"},
        {"link-to-pipe.xml", "not a regular file"},
        {"folder.xml", "not a regular file"},
        {"big.xml", "too large (more than 16777216 bytes)"},
        {"empty.xml", "not well-formed XML (line 1, column 1: no element found)"},
    };
    for (const Case& c : cases) {
        NameTables names;
        StoredChart stored;
        StoredChartContent content(names, stored);
        CXMLReader reader;
        // Every refusal shares one notice for the user; only the cause tells them apart, and
        // nothing is gathered.
        const FileResult opened = reader.Read(dir.File(c.name), content);
        EXPECT_FALSE(opened) << c.name;
        EXPECT_EQ(opened.notice, (Notice{"正常に読み込めません(構文エラー)", MessageIcon::Error}));
        EXPECT_EQ(opened.cause, c.cause) << c.name;
        EXPECT_EQ(stored.hasReport, 0) << c.name;
    }
}

// A named pipe with nobody writing to it would block a plain open for good.
TEST(XMLReader, OpeningANamedPipeNeverWaitsForAWriter) {
    TempDir dir;
    const std::string pipe = dir.File("pipe.xml");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The read runs on its own thread so that an open blocking on the pipe fails this test after
    // 20 seconds instead of stalling the whole run.
    auto opening = std::async(std::launch::async, [&] {
        NameTables names;
        StoredChart stored;
        StoredChartContent content(names, stored);
        CXMLReader reader;
        return reader.Read(pipe, content);
    });
    if (opening.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Let the stuck reader go before failing.
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        ADD_FAILURE() << "opening a named pipe blocked";
    }
    // get waits for the read in both branches, so the thread never outlives the pipe's folder.
    const FileResult opened = opening.get();
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.cause, "not a regular file");
}

// A chart document that reads as one start symbol, with a fault put in where
// {} stands.
std::string ChartWith(const std::string& fault) {
    // Position 1,1 is the value the good documents use; each fault goes into the position text so
    // the rest of the chart stays valid.
    std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<vkx><report title=\"T\"><user school=\"S\"/><comment>c</comment></report>"
        "<chart chartId=\"0\" chartArea=\"80,112\"><fobj id=\"1\" symbol=\"端子\">"
        "<name>start_flow</name><qevaobj name=\"start_flow\" argo=\"2\">0x00</qevaobj>"
        "<position>{}</position></fobj></chart></vkx>\n";
    // Only the first "{}" is replaced; the template has just one.
    doc.replace(doc.find("{}"), 2, fault);
    return doc;
}

// The same without the XML declaration, to put a document type before it.
std::string BodyWith(const std::string& fault) {
    const std::string doc = ChartWith(fault);
    // Cut at the root's start tag, so everything before vkx, the declaration included, is left
    // out.
    return doc.substr(doc.find("<vkx>"));
}

TEST(XMLReader, RefusesEveryDocumentThatIsNotWellFormed) {
    const std::string good = ChartWith("1,1");
    struct Case {
        const char* what;
        std::string document;
    };
    const Case cases[] = {
        {"text after the root", good + "tail"},
        {"a second root", good + "<vkx/>"},
        {"text before the root", "lead" + BodyWith("1,1")},
        {"text before the declaration", " " + good},
        {"'<' in an attribute value", ChartWith("1,1</position><x a=\"<\"/><position>")},
        {"a repeated attribute", ChartWith("1,1</position><x a=\"1\" a=\"2\"/><position>")},
        {"'--' inside a comment", ChartWith("1,1<!-- a -- b -->")},
        {"a comment ending in '--->'", ChartWith("1,1<!-- a --->")},
        {"']]>' in text", ChartWith("1,1]]>")},
        {"an undefined entity", ChartWith("1,1&nbsp;")},
        {"a bare ampersand", ChartWith("1 & 1")},
        {"a character reference to 0", ChartWith("1,1&#0;")},
        {"a character reference to a control character", ChartWith("1,1&#x1B;")},
        {"a character reference beyond Unicode", ChartWith("1,1&#x110000;")},
        {"a control character in text", ChartWith("1,1\x01")},
        {"a control character in an attribute",
         ChartWith("1,1</position><x a=\"\x07\"/><position>")},
        {"a NUL byte", ChartWith(std::string("1,1\0", 4))},
        {"a byte that starts no UTF-8 sequence", ChartWith("1,1\xFF")},
        {"a lone continuation byte", ChartWith("1,1\x80")},
        {"an overlong UTF-8 form", ChartWith("1,1\xC0\xAF")},
        {"a UTF-16 surrogate in UTF-8", ChartWith("1,1\xED\xA0\x80")},
        {"a truncated UTF-8 sequence", ChartWith("1,1\xE3\x81")},
        {"U+FFFF", ChartWith("1,1\xEF\xBF\xBF")},
        {"a mismatched end tag", ChartWith("1,1</name>")},
        {"an unclosed element", good.substr(0, good.rfind("</vkx>"))},
        {"no root at all", "<?xml version=\"1.0\"?>"},
        {"an attribute without quotes", ChartWith("1,1</position><x a=1/><position>")},
        {"a declaration that is not first", "<!-- c -->" + good},
        {"an internal entity", "<!DOCTYPE vkx [<!ENTITY e \"1,1\">]>" + BodyWith("&e;")},
        {"an external entity",
         "<!DOCTYPE vkx [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>" + BodyWith("&e;")},
        {"an unused entity declaration", "<!DOCTYPE vkx [<!ENTITY e \"x\">]>" + BodyWith("1,1")},
        {"entities that multiply",
         "<!DOCTYPE vkx [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d "
         "\"&c;&c;&c;&c;&c;&c;&c;&c;\">]>" +
             BodyWith("1,1&d;")},
        {"an entity from an external DTD", "<!DOCTYPE vkx SYSTEM \"chart.dtd\">" + BodyWith("&e;")},
    };
    // The same chart without the fault reads, so each refusal is the fault's.
    {
        ChartEnv env;
        REPORT_HEADER report;
        ASSERT_TRUE(ReadChartData(env.chart, good, report));
        ASSERT_EQ(env.chart.ObjectCount(), 1u);
    }
    for (const Case& c : cases) {
        const std::string& document = c.document;
        // Read through the reader directly, the fault gives the one syntax notice and a cause that
        // is not empty.
        const Gathered g(document);
        EXPECT_FALSE(g.result) << c.what;
        EXPECT_EQ(g.result.notice, (Notice{"正常に読み込めません(構文エラー)", MessageIcon::Error}))
            << c.what;
        EXPECT_FALSE(g.result.cause.empty()) << c.what;

        // The chart reader leaves everything as it was.
        ChartEnv env;
        // The report starts with "keep" in its first field, so any field the failed read wrote
        // would show.
        REPORT_HEADER report{"keep", "", "", "", "", "", ""};
        EXPECT_FALSE(ReadChartData(env.chart, document, report)) << c.what;
        EXPECT_EQ(report, (REPORT_HEADER{"keep", "", "", "", "", "", ""})) << c.what;
        EXPECT_EQ(env.chart.ObjectCount(), 0u) << c.what;
        // No address is left in use, so no symbol made during the failed read is left behind.
        EXPECT_EQ(env.addresses.UsedCount(), 0) << c.what;
    }
}

TEST(XMLReader, AcceptsEveryWellFormedWayOfWritingAChart) {
    const std::string good = ChartWith("1,1");
    const std::string body = BodyWith("1,1");
    struct Case {
        const char* what;
        std::string document;
    };
    // UTF-16 little-endian is built by giving each ASCII byte a zero high byte after the
    // byte-order mark.
    std::string utf16 = "\xFF\xFE"; // little-endian with a byte-order mark
    for (char c :
         std::string("<vkx><chart chartId=\"0\"><fobj id=\"1\" symbol=\"x\"/></chart></vkx>")) {
        utf16 += c;
        utf16 += '\0';
    }
    const Case cases[] = {
        {"no declaration", body},
        {"a byte-order mark", "\xEF\xBB\xBF" + good},
        {"single quotes and blanks around '='", "<?xml version='1.0'?><vkx><chart chartId = "
                                                "'0'><fobj id='1' symbol='端子'/></chart></vkx>"},
        {"comments, processing instructions and blanks around the root",
         "<?xml version=\"1.0\"?>\n<!-- saved by hand -->\n<?app x?>\n" + body +
             "\n<!-- end -->\n"},
        {"a document type without entities", "<!DOCTYPE vkx>" + body},
        {"predefined entities and character references", ChartWith("&#49;,&#x31;&#32;")},
        {"CDATA", ChartWith("<![CDATA[1,1]]>")},
        {"Latin-1 as declared",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
         "<vkx><report title=\"caf\xE9\"/><chart chartId=\"0\"><fobj id=\"1\"/></chart></vkx>"},
        {"UTF-16", utf16},
    };
    for (const Case& c : cases) {
        // Every way of writing must read, and the fobj with id 1 must be found.
        const Gathered g(c.document);
        EXPECT_TRUE(g.result) << c.what << ": " << g.result.cause;
        EXPECT_NE(g.chart.Find(1), nullptr) << c.what;
    }
    // The Latin-1 byte in the title comes back as its two-byte UTF-8 form.
    EXPECT_EQ(Gathered(cases[7].document).chart.report.title, "caf\xC3\xA9");
    // The UTF-16 document reads to the same symbol name that plain text would.
    EXPECT_EQ(Gathered(cases[8].document).SymbolOf(1), "x");
}

TEST(XMLReader, SurvivesDeepNesting) {
    std::string deep = "<vkx><report><comment>";
    // 200000 nested d elements, each holding an x, must still read, and the comment gathers every
    // x in order.
    const int depth = 200000;
    for (int i = 0; i < depth; ++i)
        deep += "<d>x";
    for (int i = 0; i < depth; ++i)
        deep += "</d>";
    deep += "</comment></report></vkx>";
    const Gathered g(deep);
    ASSERT_TRUE(g.result) << g.result.cause;
    EXPECT_EQ(g.chart.report.comment, std::string(static_cast<std::size_t>(depth), 'x'));
}

} // namespace
} // namespace vok
