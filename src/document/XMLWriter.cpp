/*
 * Builds a chart document in memory with pugixml and writes it out through the atomic file
 * operations. Create must come first: it parses the empty chart template into Impl, sets the
 * declaration's encoding and stores the path. Until then Root gives an empty handle, the adders
 * return empty or false, and Save is refused. Elements and attributes are appended under XmlNode
 * handles, and their texts pass through SetXmlText so that characters XML cannot hold are dropped.
 * ToString serializes the whole document, and Save hands that string to WriteFileAtomically,
 * turning a failing error number into an error notice.
 */
#include "document/XMLWriter.h"

#include <cstdio>

#include <pugixml.hpp>

#include "document/DocumentTexts.h"
#include "document/XMLText.h"

namespace vok {

namespace {

// Gathers pugixml's serialized output into the caller's string. It keeps only a reference, so that
// string must outlive the writer.
class StringWriter final : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, size_t size) override {
        out_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& out_;
};

// pugixml takes names and values as NUL-terminated texts of a given length;
// what XML cannot hold is dropped on the way in.
template <typename Set> void SetXmlText(Set&& set, std::string_view text) {
    // Text that is already valid goes straight to pugixml without a copy; otherwise XmlCharacters
    // builds a filtered copy that lives only until set returns.
    if (IsXmlText(text)) {
        set(text.data(), text.size());
    } else {
        const std::string clean = XmlCharacters(text);
        set(clean.data(), clean.size());
    }
}

} // namespace

std::string FormatWriteError(int error) {
    const std::string description = DescribeError(error);
    // The first call, with a null buffer, only measures: snprintf returns the length the text
    // needs without its NUL, or a negative number on failure, which leaves an empty string. The
    // error is passed as unsigned to match the hexadecimal format.
    const int n = std::snprintf(nullptr, 0, texts::kWriteError, static_cast<unsigned>(error),
                                description.c_str());
    std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    // The string holds n characters, and its buffer has room for one more, the NUL, so size + 1
    // lets snprintf write the whole text and its terminator in place.
    std::snprintf(text.data(), text.size() + 1, texts::kWriteError, static_cast<unsigned>(error),
                  description.c_str());
    return text;
}

FileResult WriteFailed(int error) {
    return FileResult::Refused(Notice{FormatWriteError(error), MessageIcon::Error});
}

// root is the template's document element and the parent of everything added; path is where Save
// writes.
struct CXMLWriter::Impl {
    pugi::xml_document document;
    pugi::xml_node root;
    std::string path;
};

CXMLWriter::CXMLWriter(const AtomicFileOps& ops) : ops_(ops) {}

CXMLWriter::~CXMLWriter() = default;

FileResult CXMLWriter::Create(const std::string& path) {
    // The new document is built in a local Impl and moved into impl_ only once it has parsed. On
    // failure impl_ is reset as well, so an earlier document is dropped and the writer counts as
    // not created.
    auto impl = std::make_unique<Impl>();
    const pugi::xml_parse_result r = impl->document.load_string(
        kEmptyChartDocument, pugi::parse_default | pugi::parse_declaration);
    impl->root = impl->document.document_element();
    if (!r || !impl->root) {
        impl_.reset();
        return FileResult::Refused(Notice{texts::kSyntaxError, MessageIcon::Error});
    }
    // The file says UTF-8 in the usual spelling.
    for (pugi::xml_node n = impl->document.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_declaration)
            n.attribute("encoding").set_value("UTF-8");
    impl->path = path;
    impl_ = std::move(impl);
    return FileResult::Done();
}

XmlNode CXMLWriter::Root() const {
    return impl_ ? XmlNode(impl_->root.internal_object()) : XmlNode();
}

XmlNode CXMLWriter::AddElement(XmlNode parent, const std::string& name, std::string_view text,
                               Attributes& attributes) {
    const XmlNode element = AddElement(parent, name, text);
    if (element)
        for (const auto& [key, value] : attributes)
            AddAttribute(element, key, value);
    // The list is emptied even when no element could be made, so the caller can refill it for the
    // next element.
    attributes.clear();
    return element;
}

XmlNode CXMLWriter::AddElement(XmlNode parent, const char* name, std::string_view text) {
    // An invalid name is refused here, before pugixml is asked to append anything.
    if (!impl_ || !parent || !IsXmlName(name))
        return {};
    pugi::xml_node element = pugi::xml_node(parent.Raw()).append_child(name);
    if (!element)
        return {};
    // Empty text adds no text node, so the element is written without content.
    if (!text.empty()) {
        pugi::xml_node pcdata = element.append_child(pugi::node_pcdata);
        SetXmlText([&](const char* s, std::size_t n) { pcdata.set_value(s, n); }, text);
    }
    return XmlNode(element.internal_object());
}

bool CXMLWriter::AddAttribute(XmlNode element, const char* name, std::string_view value) {
    if (!impl_ || !element || !IsXmlName(name))
        return false;
    // An element carries each attribute once.
    pugi::xml_node node(element.Raw());
    // A repeated name is refused rather than overwritten, so the first value given stays.
    if (node.attribute(name))
        return false;
    pugi::xml_attribute a = node.append_attribute(name);
    if (!a)
        return false;
    SetXmlText([&](const char* s, std::size_t n) { a.set_value(s, n); }, value);
    return true;
}

std::string CXMLWriter::ToString() const {
    std::string out;
    if (!impl_)
        return out;
    // A full chart is about 30 KB; growing from nothing would copy it
    // several times over.
    out.reserve(32 * 1024);
    StringWriter writer(out);
    // Escaping of &, <, > and quotes (and of control characters in attribute
    // values) is the serializer's.
    impl_->document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out;
}

FileResult CXMLWriter::Save() {
    // A writer that was never created, or was given an empty path, has nowhere to write and is
    // refused with an empty notice.
    if (!impl_ || impl_->path.empty())
        return FileResult::Refused({});
    // The whole text is built before the file is touched; any non-zero error from the atomic write
    // becomes the error notice.
    if (const int error = WriteFileAtomically(impl_->path, ToString(), ops_))
        return WriteFailed(error);
    return FileResult::Done();
}

} // namespace vok
