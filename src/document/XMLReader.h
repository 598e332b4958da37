#pragma once
// Opens a chart file and parses it in one conforming pass, handing its
// elements and text to a content handler (XMLParser.h). What cannot be read
// or is not well-formed XML is refused with the syntax-error message and
// its cause.

#include <cstddef>
#include <string>
#include <string_view>

#include "document/FileResult.h"
#include "document/XMLParser.h"

namespace vok {

// Larger files are refused as unreadable: a chart of 100 symbols is a few
// dozen kilobytes, and the limit keeps a hostile file from exhausting memory.
constexpr std::size_t kMaxChartFileSize = 16u * 1024u * 1024u;

// The XPath 1.0 number() of a text: optional blanks, an optional minus,
// digits with an optional fraction, optional blanks; anything else is NaN.
// The chart format compares its ids this way.
double XPathNumber(std::string_view text);

class CXMLReader {
public:
    // Reads the file and parses it into content. A file that is missing,
    // unreadable, not a regular file, too large or not well-formed is
    // refused with the syntax-error message (error icon) and its cause;
    // content may then have seen part of it.
    FileResult Read(const std::string& path, IXmlContent& content);
    // The same for a document already in memory.
    FileResult ReadBuffer(std::string_view data, IXmlContent& content);

private:
    std::string file_; // the bytes of the file being read
};

} // namespace vok
