#include "document/XMLStreamWriter.h"

#include <array>

#include "document/XMLText.h"

namespace vok {

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr std::size_t kIndentWidth = 2;

// The escapes the files have always been written with: in text "&", "<"
// and ">"; in attribute values "&", '"' and the three white-space controls,
// which a parser would otherwise turn into blanks. A carriage return is
// escaped in text as well, since a parser reads it as a line feed.
void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* escape = nullptr;
        switch (text[i]) {
        case '&':
            escape = "&amp;";
            break;
        case '<':
            escape = "&lt;";
            break;
        case '>':
            escape = attribute ? nullptr : "&gt;";
            break;
        case '"':
            escape = attribute ? "&quot;" : nullptr;
            break;
        case '\t':
            escape = attribute ? "&#09;" : nullptr;
            break;
        case '\n':
            escape = attribute ? "&#10;" : nullptr;
            break;
        case '\r':
            escape = "&#13;";
            break;
        default:
            break;
        }
        if (escape) {
            out.append(text.data() + plain, i - plain);
            out += escape;
            plain = i + 1;
        }
    }
    out.append(text.data() + plain, text.size() - plain);
}

// Printable ASCII that needs no escape in text (0) or in attribute values (1).
constexpr auto kPlain = [] {
    std::array<std::array<bool, 256>, 2> plain{};
    for (int c = 0x20; c < 0x7F; ++c) {
        plain[0][static_cast<std::size_t>(c)] = c != '&' && c != '<' && c != '>';
        plain[1][static_cast<std::size_t>(c)] = c != '&' && c != '<' && c != '"';
    }
    return plain;
}();

void AppendXmlText(std::string& out, std::string_view text, bool attribute) {
    // Every number and name of a chart is plain: one copy, no checks.
    const std::array<bool, 256>& plain = kPlain[attribute ? 1 : 0];
    std::size_t i = 0;
    while (i < text.size() && plain[static_cast<unsigned char>(text[i])])
        ++i;
    if (i == text.size())
        out.append(text);
    else if (IsXmlText(text))
        AppendEscaped(out, text, attribute);
    else
        AppendEscaped(out, XmlCharacters(text), attribute);
}

} // namespace

CXMLStreamWriter::CXMLStreamWriter(std::string& out) : out_(out) {
    out_ += kDeclaration;
}

void CXMLStreamWriter::Indent() {
    out_.append(open_.size() * kIndentWidth, ' ');
}

void CXMLStreamWriter::CloseStartTag(bool withChildren) {
    if (!startTagOpen_)
        return;
    out_ += withChildren ? ">\n" : ">";
    startTagOpen_ = false;
}

bool CXMLStreamWriter::Start(const char* name) {
    if (!IsXmlName(name))
        return false;
    CloseStartTag(true);
    Indent();
    out_ += '<';
    out_ += name;
    open_.push_back(name);
    startTagOpen_ = true;
    attributes_.clear();
    return true;
}

bool CXMLStreamWriter::Attribute(const char* name, std::string_view value) {
    if (!startTagOpen_ || !IsXmlName(name))
        return false;
    // An element carries each attribute once.
    for (const std::string& given : attributes_)
        if (given == name)
            return false;
    attributes_.emplace_back(name);
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    AppendXmlText(out_, value, true);
    out_ += '"';
    return true;
}

void CXMLStreamWriter::Text(std::string_view text) {
    if (!startTagOpen_ || text.empty())
        return;
    CloseStartTag(false);
    AppendXmlText(out_, text, false);
    out_ += "</";
    out_ += open_.back();
    out_ += ">\n";
    open_.pop_back();
    // The element is complete; its End only has to find it so.
    open_.push_back(nullptr);
}

void CXMLStreamWriter::End() {
    if (open_.empty())
        return;
    const char* name = open_.back();
    open_.pop_back();
    if (!name) // closed with its text
        return;
    if (startTagOpen_) {
        out_ += " />\n";
        startTagOpen_ = false;
        return;
    }
    Indent();
    out_ += "</";
    out_ += name;
    out_ += ">\n";
}

void CXMLStreamWriter::Element(const char* name, std::string_view text) {
    if (!Start(name))
        return;
    Text(text);
    End();
}

} // namespace vok
