#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DocumentTestSupport.h"
#include "document/ChartFile.h"
#include "document/XMLReader.h"

namespace vok {
namespace {

using testing::ChartEnv;
using testing::TempDir;
using testing::WriteText;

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
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(v)) << '"' << c.text << "\" gave " << v;
        else
            EXPECT_EQ(v, c.expected) << '"' << c.text << '"';
    }
    EXPECT_TRUE(std::isinf(XPathNumber(std::string(400, '9'))));
    EXPECT_EQ(XPathNumber("0." + std::string(400, '0') + "1"), 0.0);
}

// The one-pass lookup must find exactly what the XPath query finds for every
// id, including the awkward ways an id can be written.
TEST(XMLReader, OnePassFobjLookupAgreesWithTheXPathQuery) {
    const std::string document = R"(<?xml version="1.0"?>
<vkx>
  <chart chartId="1"><fobj id="1" tag="other chart"/></chart>
  <chart chartId=" 00 ">
    <fobj id="003" tag="a"/>
    <fobj id=" 3 " tag="b"/>
    <fobj id="4.0" tag="c"/>
    <fobj id="4.5" tag="d"/>
    <fobj id="x" tag="e"/>
    <fobj id="0" tag="f"/>
    <fobj id="251" tag="g"/>
    <fobj id="250" tag="h"/>
    <fobj id="-1" tag="i"/>
    <fobj id="+5" tag="j"/>
    <fobj id="6" tag="k"/>
    <fobj tag="l"/>
    <group><fobj id="8" tag="m"/></group>
    <fobj id=".9e1" tag="n"/>
    <fobj id="10." tag="o"/>
  </chart>
  <chart chartId="x"><fobj id="11" tag="p"/></chart>
  <chart><fobj id="12" tag="q"/></chart>
  <chart chartId="0"><fobj id="3" tag="r"/><fobj id="13" tag="s"/><fobj id="13" tag="u"/></chart>
</vkx>)";
    CXMLReader reader;
    ASSERT_TRUE(reader.OpenBuffer(document));
    const std::vector<XmlNode> all = reader.SelectFobjs(0, 250);
    ASSERT_EQ(all.size(), 251u);
    int found = 0;
    for (int n = 1; n <= 250; ++n) {
        const XmlNode expected = reader.SelectFobj(0, n);
        EXPECT_EQ(all[static_cast<std::size_t>(n)], expected) << "id " << n;
        found += expected ? 1 : 0;
    }
    // XPath finds ids 0 and 251 too; file ids stop at 250, so the walk
    // leaves them out.
    EXPECT_TRUE(reader.SelectFobj(0, 0));
    EXPECT_TRUE(reader.SelectFobj(0, 251));
    EXPECT_FALSE(all[0]);
    // 3 (a), 4 (c), 6 (k), 10 (o), 13 (s), 250 (h)
    EXPECT_EQ(found, 6);
    EXPECT_EQ(reader.GetAttribute(all[3], "tag"), "a");
    EXPECT_EQ(reader.GetAttribute(all[13], "tag"), "s");
    EXPECT_EQ(reader.GetAttribute(all[250], "tag"), "h");
}

TEST(XMLReader, SelectsChildrenAttributesAndText) {
    const std::string document =
        "<vkx><report title=\"T &amp; &lt;1&gt;\"><user school=\"S\"/>"
        "<comment>one <b>two <![CDATA[<three>]]></b> four</comment></report>"
        "<chart chartId=\"0\"><fobj id=\"1\"><qevaobj name=\"a\"/><name>n</name>"
        "<qevaobj name=\"b\"/><?name pi?></fobj></chart></vkx>";
    CXMLReader reader;
    ASSERT_TRUE(reader.OpenBuffer(document));
    EXPECT_TRUE(reader.HasChart());
    const XmlNode report = reader.SelectReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(reader.GetAttribute(report, "title"), "T & <1>");
    EXPECT_EQ(reader.GetAttribute(report, "missing"), "");
    EXPECT_EQ(reader.GetText(reader.SelectChild(report, "./comment")), "one two <three> four");
    EXPECT_FALSE(reader.SelectChild(report, "./nothing"));

    const XmlNode fobj = reader.SelectFobj(0, 1);
    ASSERT_TRUE(fobj);
    const auto q = reader.SelectChildren(fobj, "./qevaobj");
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(reader.GetAttribute(q[0], "name"), "a");
    EXPECT_EQ(reader.GetAttribute(q[1], "name"), "b");
    // A processing instruction named like an element is not an element.
    EXPECT_EQ(reader.GetText(reader.SelectChild(fobj, "./name")), "n");
    // Paths beyond a plain child name go through XPath.
    EXPECT_EQ(reader.GetAttribute(reader.SelectChild(fobj, "./qevaobj[2]"), "name"), "b");
    EXPECT_EQ(reader.SelectChildren(fobj, "./qevaobj[@name='a']").size(), 1u);
    EXPECT_FALSE(reader.SelectChild(fobj, "./[broken"));
}

TEST(XMLReader, FilesThatCannotBeReadAreRefusedWithTheirCause) {
    TempDir dir;
    WriteText(dir.File("empty.xml"), "");
    const std::string big = dir.File("big.xml");
    WriteText(big, "<vkx>");
    std::filesystem::resize_file(big, kMaxChartFileSize + 1);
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
        CXMLReader reader;
        const FileResult opened = reader.Open(dir.File(c.name));
        EXPECT_FALSE(opened) << c.name;
        EXPECT_EQ(opened.notice, (Notice{"正常に読み込めません(構文エラー)", MessageIcon::Error}));
        EXPECT_EQ(opened.cause, c.cause) << c.name;
        EXPECT_FALSE(reader.HasChart());
        EXPECT_FALSE(reader.SelectReport());
    }
}

// A named pipe with nobody writing to it would block a plain open for good.
TEST(XMLReader, OpeningANamedPipeNeverWaitsForAWriter) {
    TempDir dir;
    const std::string pipe = dir.File("pipe.xml");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto opening = std::async(std::launch::async, [&] {
        CXMLReader reader;
        return reader.Open(pipe);
    });
    if (opening.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Let the stuck reader go before failing.
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        ADD_FAILURE() << "opening a named pipe blocked";
    }
    const FileResult opened = opening.get();
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.cause, "not a regular file");
}

// A chart document that reads as one start symbol, with a fault put in where
// {} stands.
std::string ChartWith(const std::string& fault) {
    std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<vkx><report title=\"T\"><user school=\"S\"/><comment>c</comment></report>"
        "<chart chartId=\"0\" chartArea=\"80,112\"><fobj id=\"1\" symbol=\"端子\">"
        "<name>start_flow</name><qevaobj name=\"start_flow\" argo=\"2\">0x00</qevaobj>"
        "<position>{}</position></fobj></chart></vkx>\n";
    doc.replace(doc.find("{}"), 2, fault);
    return doc;
}

// The same without the XML declaration, to put a document type before it.
std::string BodyWith(const std::string& fault) {
    const std::string doc = ChartWith(fault);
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
        CXMLReader reader;
        const FileResult opened = reader.OpenBuffer(document);
        EXPECT_FALSE(opened) << c.what;
        EXPECT_EQ(opened.notice, (Notice{"正常に読み込めません(構文エラー)", MessageIcon::Error}))
            << c.what;
        EXPECT_FALSE(opened.cause.empty()) << c.what;
        EXPECT_FALSE(reader.HasChart()) << c.what;

        // The chart reader leaves everything as it was.
        ChartEnv env;
        REPORT_HEADER report{"keep", "", "", "", "", "", ""};
        EXPECT_FALSE(ReadChartData(env.chart, document, report)) << c.what;
        EXPECT_EQ(report, (REPORT_HEADER{"keep", "", "", "", "", "", ""})) << c.what;
        EXPECT_EQ(env.chart.ObjectCount(), 0u) << c.what;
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
        {"Latin-1 as declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                "<vkx><report title=\"caf\xE9\"/><chart chartId=\"0\"/></vkx>"},
        {"UTF-16", utf16},
    };
    for (const Case& c : cases) {
        CXMLReader reader;
        const FileResult opened = reader.OpenBuffer(c.document);
        EXPECT_TRUE(opened) << c.what << ": " << opened.cause;
        EXPECT_TRUE(reader.HasChart()) << c.what;
    }
    CXMLReader reader;
    ASSERT_TRUE(reader.OpenBuffer(cases[7].document));
    EXPECT_EQ(reader.GetAttribute(reader.SelectReport(), "title"), "caf\xC3\xA9");
    ASSERT_TRUE(reader.OpenBuffer(cases[8].document));
    EXPECT_TRUE(reader.SelectFobj(0, 1));
}

TEST(XMLReader, SurvivesDeepNesting) {
    CXMLReader reader;
    std::string deep = "<vkx><report><comment>";
    const int depth = 200000;
    for (int i = 0; i < depth; ++i)
        deep += "<d>x";
    for (int i = 0; i < depth; ++i)
        deep += "</d>";
    deep += "</comment></report></vkx>";
    ASSERT_TRUE(reader.OpenBuffer(deep));
    EXPECT_EQ(reader.GetText(reader.SelectChild(reader.SelectReport(), "./comment")).size(),
              static_cast<std::size_t>(depth));
}

} // namespace
} // namespace vok
