#pragma once
// Writes an indented UTF-8 document in one pass, in document order, without
// building it in memory first: the chart file is written this way, since a
// save builds nothing it would look at again. The text keeps the indentation
// chart files have always had, and a conforming parser reads back exactly
// the elements, attributes and texts given (a test checks it): characters
// that XML 1.0 cannot hold are left out of texts and attribute values, and
// names that XML does not allow are refused.
//
// An element holds either one text or child elements, as every element of a
// chart file does.

#include <string>
#include <string_view>
#include <vector>

namespace vok {

class CXMLStreamWriter {
public:
    // Starts the text with the XML declaration (version 1.0, UTF-8).
    explicit CXMLStreamWriter(std::string& out);
    CXMLStreamWriter(const CXMLStreamWriter&) = delete;
    CXMLStreamWriter& operator=(const CXMLStreamWriter&) = delete;

    // Opens an element inside the open one. False, and nothing written, for a
    // name XML does not allow; the matching End must then be left out.
    bool Start(const char* name);
    // An attribute of the element just opened, before its text or children.
    // False, and nothing written, for a name XML does not allow or one the
    // element has already.
    bool Attribute(const char* name, std::string_view value);
    // The element's text; an empty text leaves it empty.
    void Text(std::string_view text);
    // Closes the innermost open element.
    void End();
    // An element with a text and no attributes.
    void Element(const char* name, std::string_view text);

private:
    void CloseStartTag(bool withChildren);
    void Indent();

    std::string& out_;
    // The names of the open elements (null for one its text has closed), and
    // whether the innermost start tag still waits for its ">": attributes
    // may follow.
    std::vector<const char*> open_;
    bool startTagOpen_ = false;
    std::vector<std::string> attributes_; // of the start tag still open
};

} // namespace vok
