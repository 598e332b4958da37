/*
 * Tests CXMLReader and XPathNumber. A reader is opened on a buffer or a file, and its Select and
 * Get calls then look up the report, a chart's fobj elements, children, attributes and text. Ids
 * and chart ids are compared as XPath numbers, so XPathNumber's syntax decides which written forms
 * match. SelectFobjs finds a chart's fobj elements in one pass, indexed by id, and must agree with
 * the per-id lookup in SelectFobj. A file that cannot be read shows a single error prompt through
 * the ScriptedPrompts the reader was built with.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "document/XMLReader.h"

namespace vok {
namespace {

using testing::ScriptedPrompts;
using testing::TempDir;
using testing::WriteText;

TEST(XPathNumber, FollowsXPathNumberSyntax) {
    struct Case {
        const char* text;
        double expected; // NAN: not a number
    };
    // Only digits with at most one dot and an optional leading minus count as numbers, with
    // spaces, tabs and newlines trimmed from both ends. A plus sign, an exponent, a hex prefix, a
    // comma, inner spaces, or a bare dot or minus all give NaN. So do the two bytes before the 3
    // in the last case.
    const Case cases[] = {
        {"3", 3},       {"003", 3},      {" 3 ", 3},     {"\t3\n", 3},   {"3.0", 3},
        {"3.", 3},      {".5", 0.5},     {"-0", 0},      {"-2.5", -2.5}, {"0000000000000000000001", 1},
        {"x", NAN},     {"", NAN},       {"  ", NAN},    {"+3", NAN},    {"3e0", NAN},
        {"0x3", NAN},   {"3 4", NAN},    {".", NAN},     {"-", NAN},     {"3,0", NAN},
        {"\xC2\xA0" "3", NAN},
    };
    for (const Case& c : cases) {
        const double v = XPathNumber(c.text);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(v)) << '"' << c.text << "\" gave " << v;
        else
            EXPECT_EQ(v, c.expected) << '"' << c.text << '"';
    }
    // Overflow gives infinity and underflow gives zero, not NaN. 400 nines exceed the largest
    // double, and a 1 four hundred places after the point falls below the smallest.
    EXPECT_TRUE(std::isinf(XPathNumber(std::string(400, '9'))));
    EXPECT_EQ(XPathNumber("0." + std::string(400, '0') + "1"), 0.0);
}

// The one-pass lookup must find exactly what the XPath query finds for every
// id, including the awkward ways an id can be written.
TEST(XMLReader, OnePassFobjLookupAgreesWithTheXPathQuery) {
    // Both chart " 00 " and chart "0" count as chart 0; charts 1 and x, and the chart without a
    // chartId, do not. The fobj inside group is not a direct child, and a second vkx root follows
    // the first. Where ids repeat, the first in document order wins, so id 3 is a rather than b or
    // r, and id 13 is s rather than u. Ids 4.5, x, +5 and .9e1, and the fobj without an id, match
    // nothing. Of id="6" id="7", only 6 counts.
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
    <fobj id="6" id="7" tag="k"/>
    <fobj tag="l"/>
    <group><fobj id="8" tag="m"/></group>
    <fobj id=".9e1" tag="n"/>
    <fobj id="10." tag="o"/>
  </chart>
  <chart chartId="x"><fobj id="11" tag="p"/></chart>
  <chart><fobj id="12" tag="q"/></chart>
  <chart chartId="0"><fobj id="3" tag="r"/><fobj id="13" tag="s"/></chart>
</vkx>
<vkx><chart chartId="0"><fobj id="14" tag="t"/><fobj id="13" tag="u"/></chart></vkx>)";
    ScriptedPrompts prompts;
    CXMLReader reader(prompts);
    ASSERT_TRUE(reader.OpenBuffer(document));
    // Asking for ids up to 250 gives 251 entries, so the vector can be indexed by id directly.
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
    // 3 (a), 4 (c), 6 (k), 10 (o), 13 (s), 14 (t), 250 (h)
    EXPECT_EQ(found, 7);
    // The tags show which of the repeated ids won.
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
    ScriptedPrompts prompts;
    CXMLReader reader(prompts);
    ASSERT_TRUE(reader.OpenBuffer(document));
    EXPECT_TRUE(reader.HasChart());
    const XmlNode report = reader.SelectReport();
    ASSERT_TRUE(report);
    // Attribute values come back with &amp;, &lt; and &gt; resolved, and a missing attribute reads
    // as an empty string.
    EXPECT_EQ(reader.GetAttribute(report, "title"), "T & <1>");
    EXPECT_EQ(reader.GetAttribute(report, "missing"), "");
    // GetText joins the text of the element and all its descendants, CDATA included, so the words
    // inside b and the literal <three> from the CDATA appear in order.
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
    // A malformed path yields an empty node, and the empty prompt list checked next shows it
    // raised no prompt.
    EXPECT_FALSE(reader.SelectChild(fobj, "./[broken"));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(XMLReader, UnreadableFilesShowTheSyntaxErrorMessage) {
    TempDir dir;
    WriteText(dir.File("empty.xml"), "");
    WriteText(dir.File("broken.xml"), "<vkx><chart></vkx>");
    WriteText(dir.File("text.xml"), "just text");
    WriteText(dir.File("binary.xml"), std::string("\x00\xFF\xFE<\x01", 5));
    const std::string big = dir.File("big.xml");
    WriteText(big, "<vkx>");
    // resize_file pads with zero bytes, so big.xml starts like a chart but is one byte over
    // kMaxChartFileSize.
    std::filesystem::resize_file(big, kMaxChartFileSize + 1);

    // Each of these files fails Open: missing, empty, malformed, plain text, binary or oversized.
    // Each leaves no chart or report and shows exactly one error prompt with the same syntax-error
    // text.
    for (const std::string name : {"missing.xml", "empty.xml", "broken.xml", "text.xml",
                                   "binary.xml", "big.xml"}) {
        ScriptedPrompts prompts;
        CXMLReader reader(prompts);
        EXPECT_FALSE(reader.Open(dir.File(name))) << name;
        EXPECT_FALSE(reader.HasChart());
        EXPECT_FALSE(reader.SelectReport());
        ASSERT_EQ(prompts.messages.size(), 1u) << name;
        EXPECT_EQ(prompts.messages[0].text, "正常に読み込めません(構文エラー)");
        EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
    }
    // A directory cannot be read as a chart either.
    ScriptedPrompts prompts;
    CXMLReader reader(prompts);
    EXPECT_FALSE(reader.Open(dir.Path().string()));
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST(XMLReader, DoesNotExpandEntitiesAndSurvivesDeepNesting) {
    const std::string entities =
        "<!DOCTYPE vkx [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">"
        "<!ENTITY ext SYSTEM \"file:///etc/hostname\">]>"
        "<vkx><report title=\"&b;&ext;\"><comment>&b;</comment></report></vkx>";
    ScriptedPrompts prompts;
    CXMLReader reader(prompts);
    // Neither the internal entities nor the external SYSTEM entity are expanded; the references
    // come back as literal text.
    ASSERT_TRUE(reader.OpenBuffer(entities));
    EXPECT_EQ(reader.GetAttribute(reader.SelectReport(), "title"), "&b;&ext;");
    EXPECT_EQ(reader.GetText(reader.SelectChild(reader.SelectReport(), "./comment")), "&b;");

    std::string deep = "<vkx><report><comment>";
    // There are 200000 nested d elements, each opening with one x, so the gathered comment text is
    // exactly 200000 characters.
    const int depth = 200000;
    for (int i = 0; i < depth; ++i)
        deep += "<d>x";
    for (int i = 0; i < depth; ++i)
        deep += "</d>";
    deep += "</comment></report></vkx>";
    // The same reader is opened a second time, this time on the deep buffer.
    ASSERT_TRUE(reader.OpenBuffer(deep));
    EXPECT_EQ(reader.GetText(reader.SelectChild(reader.SelectReport(), "./comment")).size(),
              static_cast<std::size_t>(depth));
}

} // namespace
} // namespace vok
