#pragma once
// Builds a document in memory from the empty chart-file template and saves it
// as indented UTF-8, replacing the target file atomically. What it writes is
// always well-formed: characters that XML 1.0 cannot hold are left out of
// texts and attribute values.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/AtomicFile.h"
#include "document/FileResult.h"
#include "document/XmlNode.h"

namespace vok {

// The document every chart file starts from.
inline constexpr const char* kEmptyChartDocument =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><vkx></vkx>";

// "Error: %08X\n説明: %s\n" for an errno.
std::string FormatWriteError(int error);
// The same as the notice of a failed write (error icon).
FileResult WriteFailed(int error);

class CXMLWriter {
public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    explicit CXMLWriter(const AtomicFileOps& ops = SystemFileOps());
    virtual ~CXMLWriter();
    CXMLWriter(const CXMLWriter&) = delete;
    CXMLWriter& operator=(const CXMLWriter&) = delete;

    // Starts from the empty document and remembers the path. Refused with the
    // syntax-error message only if the template does not parse.
    FileResult Create(const std::string& path);
    XmlNode Root() const;
    // Appends an element as the last child of parent, with a text node when
    // text is not empty, then the attributes in list order (a name already
    // given is left out); the list is emptied. An empty handle when parent is
    // empty or the name is not one XML allows.
    XmlNode AddElement(XmlNode parent, const std::string& name, std::string_view text,
                       Attributes& attributes);
    XmlNode AddElement(XmlNode parent, const char* name, std::string_view text);
    XmlNode AddElement(XmlNode parent, const std::string& name, std::string_view text) {
        return AddElement(parent, name.c_str(), text);
    }
    // Adds one attribute after those the element has. False when the element
    // is empty, the name is not one XML allows or the element has it already.
    bool AddAttribute(XmlNode element, const char* name, std::string_view value);
    bool AddAttribute(XmlNode element, const std::string& name, std::string_view value) {
        return AddAttribute(element, name.c_str(), value);
    }

    // The document as Save writes it: XML 1.0, UTF-8, indented.
    std::string ToString() const;
    // Writes the file, replacing what was there only once the new one is
    // complete. Refused when nothing was created; on a failed write the old
    // file is untouched and the notice carries the errno.
    FileResult Save();

private:
    struct Impl;
    AtomicFileOps ops_;
    std::unique_ptr<Impl> impl_;
};

} // namespace vok
