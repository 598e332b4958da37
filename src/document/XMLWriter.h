#pragma once
// Builds a document in memory from the empty chart-file template and saves it
// as indented UTF-8, replacing the target file atomically.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/AtomicFile.h"
#include "document/XmlNode.h"

namespace vok {

class IPrompts;

namespace texts {
// Shown with an error icon when a file cannot be written: the errno in eight
// hexadecimal digits and the system's description of it.
inline constexpr const char* kWriteError = "Error: %08X\n説明: %s\n";
} // namespace texts

// The document every chart file starts from.
inline constexpr const char* kEmptyChartDocument = "<?xml version=\"1.0\" encoding=\"utf-8\"?><vkx></vkx>";

std::string FormatWriteError(int error);

class CXMLWriter {
public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    explicit CXMLWriter(IPrompts& prompts, const AtomicFileOps& ops = SystemFileOps());
    virtual ~CXMLWriter();
    CXMLWriter(const CXMLWriter&) = delete;
    CXMLWriter& operator=(const CXMLWriter&) = delete;

    // Starts from the empty document and remembers the path. False (after
    // the syntax-error message) only if the template does not parse.
    bool Create(const std::string& path);
    XmlNode Root() const;
    // Appends an element as the last child of parent, with a text node when
    // text is not empty, then the attributes in list order; the list is
    // emptied. An empty handle when parent is empty.
    XmlNode AddElement(XmlNode parent, const std::string& name, const std::string& text,
                       Attributes& attributes);
    XmlNode AddElement(XmlNode parent, const std::string& name, const std::string& text);

    // The document as Save writes it: XML 1.0, UTF-8, indented.
    std::string ToString() const;
    // Writes the file. False when nothing was created, or when writing failed;
    // then the old file is untouched and the error message has been shown.
    bool Save();

private:
    struct Impl;
    IPrompts& prompts_;
    AtomicFileOps ops_;
    std::unique_ptr<Impl> impl_;
};

} // namespace vok
