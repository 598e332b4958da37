#include "document/XMLWriter.h"

#include <cstdio>

#include <pugixml.hpp>

#include "document/XMLReader.h"
#include "model/Prompts.h"

namespace vok {

namespace {

class StringWriter final : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, size_t size) override {
        out_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& out_;
};

} // namespace

std::string FormatWriteError(int error) {
    const std::string description = DescribeError(error);
    const int n = std::snprintf(nullptr, 0, texts::kWriteError, static_cast<unsigned>(error),
                                description.c_str());
    std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, texts::kWriteError, static_cast<unsigned>(error),
                  description.c_str());
    return text;
}

struct CXMLWriter::Impl {
    pugi::xml_document document;
    pugi::xml_node root;
    std::string path;
};

CXMLWriter::CXMLWriter(IPrompts& prompts, const AtomicFileOps& ops)
    : prompts_(prompts), ops_(ops) {}

CXMLWriter::~CXMLWriter() = default;

bool CXMLWriter::Create(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    const pugi::xml_parse_result r =
        impl->document.load_string(kEmptyChartDocument, pugi::parse_default | pugi::parse_declaration);
    impl->root = impl->document.document_element();
    if (!r || !impl->root) {
        impl_.reset();
        prompts_.MessageBox(texts::kSyntaxError, MessageIcon::Error);
        return false;
    }
    // The file says UTF-8 in the usual spelling.
    for (pugi::xml_node n = impl->document.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_declaration)
            n.attribute("encoding").set_value("UTF-8");
    impl->path = path;
    impl_ = std::move(impl);
    return true;
}

XmlNode CXMLWriter::Root() const { return impl_ ? XmlNode(impl_->root.internal_object()) : XmlNode(); }

XmlNode CXMLWriter::AddElement(XmlNode parent, const std::string& name, const std::string& text,
                               Attributes& attributes) {
    if (!impl_ || !parent) {
        attributes.clear();
        return {};
    }
    pugi::xml_node element = pugi::xml_node(parent.Raw()).append_child(name.c_str());
    if (element) {
        if (!text.empty())
            element.append_child(pugi::node_pcdata).set_value(text.c_str());
        for (const auto& [key, value] : attributes)
            element.append_attribute(key.c_str()).set_value(value.c_str());
    }
    attributes.clear();
    return XmlNode(element.internal_object());
}

XmlNode CXMLWriter::AddElement(XmlNode parent, const std::string& name, const std::string& text) {
    Attributes none;
    return AddElement(parent, name, text, none);
}

std::string CXMLWriter::ToString() const {
    std::string out;
    if (!impl_)
        return out;
    StringWriter writer(out);
    // Escaping of &, <, > and quotes (and of control characters in attribute
    // values) is the serializer's.
    impl_->document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out;
}

bool CXMLWriter::Save() {
    if (!impl_ || impl_->path.empty())
        return false;
    const int error = WriteFileAtomically(impl_->path, ToString(), ops_);
    if (error != 0) {
        prompts_.MessageBox(FormatWriteError(error), MessageIcon::Error);
        return false;
    }
    return true;
}

} // namespace vok
