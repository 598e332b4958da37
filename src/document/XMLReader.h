#pragma once
// Opens and parses a chart file and answers the queries the chart reader
// asks: XPath 1.0 selections, attributes and text content. Only a document
// that a conforming XML 1.0 parser accepts is opened.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/FileResult.h"
#include "document/XmlNode.h"

namespace vok {

// Larger files are refused as unreadable: a chart of 100 symbols is a few
// dozen kilobytes, and the limit keeps a hostile file from exhausting memory.
constexpr std::size_t kMaxChartFileSize = 16u * 1024u * 1024u;

// The XPath 1.0 number() of a text: optional blanks, an optional minus,
// digits with an optional fraction, optional blanks; anything else is NaN.
double XPathNumber(std::string_view text);

class CXMLReader {
public:
    CXMLReader();
    virtual ~CXMLReader();
    CXMLReader(const CXMLReader&) = delete;
    CXMLReader& operator=(const CXMLReader&) = delete;

    // Loads and parses the file. A file that is missing, unreadable, not a
    // regular file, too large or not well-formed is refused with the
    // syntax-error message (error icon) and its cause; nothing is open then.
    FileResult Open(const std::string& path);
    // The same for a document already in memory.
    FileResult OpenBuffer(std::string_view data);

    // True for every document that opened.
    bool HasChart() const;
    // First match of "/vkx/report".
    XmlNode SelectReport() const;
    // First match, in document order, of
    // "/vkx/chart[@chartId=chartId]/fobj[@id=id]", the attributes compared
    // as numbers.
    XmlNode SelectFobj(int chartId, int id) const;
    // SelectFobj(chartId, n) for every n from 1 to maxId (index n of the
    // result; index 0 stays empty), found in one walk over the document.
    std::vector<XmlNode> SelectFobjs(int chartId, int maxId) const;
    // First match of a path relative to the node, such as "./name".
    XmlNode SelectChild(XmlNode node, const std::string& path) const;
    // Every match, in document order.
    std::vector<XmlNode> SelectChildren(XmlNode node, const std::string& path) const;
    // The attribute's value, or the empty text when there is none.
    std::string GetAttribute(XmlNode element, const char* name) const;
    // Concatenated text of the node and its descendants, white space kept.
    std::string GetText(XmlNode node) const;

    // The same queries without copies, for reading a whole chart quickly.
    // FirstChild(node, "name") is SelectChild(node, "./name"); NextSibling
    // walks on to the next element of that name, so the two together give
    // SelectChildren in document order.
    XmlNode FirstChild(XmlNode node, const char* name) const;
    XmlNode NextSibling(XmlNode element, const char* name) const;
    // Every element child in document order, whatever its name.
    XmlNode FirstElement(XmlNode node) const;
    XmlNode NextElement(XmlNode element) const;
    std::string_view NameOf(XmlNode element) const;
    // GetAttribute as a view into the document, valid while it is open.
    std::string_view AttributeView(XmlNode element, const char* name) const;
    // GetText as a view: into the document when the node holds one text
    // node, else into `joined`, which then holds the concatenated text.
    // Either way the text is followed by a NUL.
    std::string_view TextView(XmlNode node, std::string& joined) const;

private:
    struct Impl;
    FileResult Parse();
    std::unique_ptr<Impl> impl_;
};

} // namespace vok
