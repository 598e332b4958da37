#include "document/XMLReader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include <pugixml.hpp>

#include "document/AtomicFile.h"
#include "document/DocumentTexts.h"
#include "document/RegularFile.h"
#include "document/XMLWellFormed.h"

namespace vok {

namespace {

bool IsXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

pugi::xml_node Node(XmlNode n) {
    return pugi::xml_node(n.Raw());
}
XmlNode Handle(pugi::xml_node n) {
    return XmlNode(n.internal_object());
}

bool IsElementNamed(pugi::xml_node n, const char* name) {
    return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0;
}

// The name after "./" when the path is just a child element name, as every
// path the chart reader asks is; empty otherwise.
std::string_view SimpleChildName(std::string_view path) {
    if (path.size() < 3 || path.substr(0, 2) != "./")
        return {};
    const std::string_view name = path.substr(2);
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) ||
                           c == '_' || c == '-' || c == '.' ||
                           static_cast<unsigned char>(c) >= 0x80;
        if (!plain)
            return {};
    }
    if (IsDigit(name.front()) || name.front() == '-' || name.front() == '.')
        return {};
    return name;
}

// An id written as a whole number 1..maxId, the way XPath would compare it.
std::optional<int> WholeNumberIn(const char* text, int maxId) {
    const double v = XPathNumber(text);
    if (!(v >= 1.0 && v <= static_cast<double>(maxId)))
        return std::nullopt;
    const int n = static_cast<int>(v);
    if (static_cast<double>(n) != v)
        return std::nullopt;
    return n;
}

// XPath's "@name = value" as the selection sees it: an element carries an
// attribute name once, so the first one of that name is the one compared.
bool AttributeEquals(pugi::xml_node element, const char* name, double value) {
    const pugi::xml_attribute a = element.attribute(name);
    return a && XPathNumber(a.value()) == value;
}

} // namespace

double XPathNumber(std::string_view text) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && IsXmlBlank(text[b]))
        ++b;
    while (e > b && IsXmlBlank(text[e - 1]))
        --e;
    const std::string_view s = text.substr(b, e - b);
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-')
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0 || i != s.size())
        return nan;
    // from_chars takes neither "-.5" nor "5." everywhere alike; hand it the
    // digits alone and apply the sign afterwards.
    const bool negative = s.front() == '-';
    std::string_view body = negative ? s.substr(1) : s;
    std::string normalised;
    if (body.front() == '.' || body.back() == '.') {
        normalised.reserve(body.size() + 2);
        if (body.front() == '.')
            normalised += '0';
        normalised += body;
        if (normalised.back() == '.')
            normalised += '0';
        body = normalised;
    }
    double value = 0.0;
    const auto result =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large when the integer part has a nonzero digit, else too small.
        const std::string_view whole = body.substr(0, body.find('.'));
        value = whole.find_first_not_of('0') != std::string_view::npos
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    } else if (result.ec != std::errc() || result.ptr != body.data() + body.size()) {
        return nan;
    }
    return negative ? -value : value;
}

struct CXMLReader::Impl {
    std::string buffer; // parsed in place, so it lives as long as the document
    pugi::xml_document document;
    bool open = false;
    std::optional<pugi::xpath_variable_set> variables;
    std::optional<pugi::xpath_query> fobjQuery;
};

namespace {

FileResult SyntaxError(std::string cause) {
    return FileResult::Refused(Notice{texts::kSyntaxError, MessageIcon::Error}, std::move(cause));
}

std::string CauseOf(const RegularFileRead& read) {
    switch (read.problem) {
    case RegularFileRead::NOT_FOUND:
        return texts::kCauseNotFound;
    case RegularFileRead::PERMISSION_DENIED:
        return texts::kCausePermissionDenied;
    case RegularFileRead::NOT_REGULAR_FILE:
        return texts::kCauseNotRegularFile;
    case RegularFileRead::TOO_LARGE: {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, texts::kCauseTooLarge, kMaxChartFileSize);
        return buffer;
    }
    default:
        return DescribeError(read.error);
    }
}

} // namespace

CXMLReader::CXMLReader() : impl_(std::make_unique<Impl>()) {}

CXMLReader::~CXMLReader() = default;

FileResult CXMLReader::Parse() {
    // A conforming parser decides what is well-formed; the lenient DOM below
    // only ever sees documents that passed it.
    const WellFormedness check = CheckWellFormed(impl_->buffer);
    if (!check.ok) {
        impl_ = std::make_unique<Impl>();
        return SyntaxError(check.cause);
    }
    // Default parsing expands only the five predefined entities and character
    // references, as the check above left them, and does not recurse, so
    // deep nesting cannot blow it up. A comment of blanks only is kept as it
    // was written.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result r =
        impl_->document.load_buffer_inplace(impl_->buffer.data(), impl_->buffer.size(), options);
    if (!r || !impl_->document.document_element()) {
        impl_ = std::make_unique<Impl>();
        return SyntaxError(r.description());
    }
    impl_->open = true;
    return FileResult::Done();
}

FileResult CXMLReader::Open(const std::string& path) {
    impl_ = std::make_unique<Impl>();
    const RegularFileRead read = ReadRegularFile(path, kMaxChartFileSize, impl_->buffer);
    if (read.problem != RegularFileRead::NONE) {
        impl_ = std::make_unique<Impl>();
        return SyntaxError(CauseOf(read));
    }
    return Parse();
}

FileResult CXMLReader::OpenBuffer(std::string_view data) {
    impl_ = std::make_unique<Impl>();
    if (data.size() > kMaxChartFileSize)
        return SyntaxError(CauseOf(RegularFileRead{RegularFileRead::TOO_LARGE, 0}));
    impl_->buffer.assign(data);
    return Parse();
}

bool CXMLReader::HasChart() const {
    return impl_->open;
}

XmlNode CXMLReader::SelectReport() const {
    if (!impl_->open)
        return {};
    const pugi::xml_node top = impl_->document.document_element();
    if (!IsElementNamed(top, "vkx"))
        return {};
    for (pugi::xml_node c = top.first_child(); c; c = c.next_sibling())
        if (IsElementNamed(c, "report"))
            return Handle(c);
    return {};
}

XmlNode CXMLReader::SelectFobj(int chartId, int id) const {
    if (!impl_->open)
        return {};
    if (!impl_->fobjQuery) {
        impl_->variables.emplace();
        impl_->variables->add("c", pugi::xpath_type_number);
        impl_->variables->add("n", pugi::xpath_type_number);
        try {
            impl_->fobjQuery.emplace("/vkx/chart[@chartId=$c]/fobj[@id=$n]", &*impl_->variables);
        } catch (const pugi::xpath_exception&) {
            impl_->fobjQuery.reset();
            return {};
        }
    }
    impl_->variables->set("c", static_cast<double>(chartId));
    impl_->variables->set("n", static_cast<double>(id));
    return Handle(impl_->fobjQuery->evaluate_node(impl_->document).node());
}

std::vector<XmlNode> CXMLReader::SelectFobjs(int chartId, int maxId) const {
    std::vector<XmlNode> found(static_cast<std::size_t>(maxId < 0 ? 0 : maxId) + 1);
    if (!impl_->open)
        return found;
    // Walking the charts and their fobj children in document order and
    // keeping the first element per number gives exactly the first match of
    // each XPath query, without evaluating one query per number. A
    // well-formed document has one root.
    const pugi::xml_node top = impl_->document.document_element();
    if (!IsElementNamed(top, "vkx"))
        return found;
    for (pugi::xml_node chart = top.first_child(); chart; chart = chart.next_sibling()) {
        if (!IsElementNamed(chart, "chart") ||
            !AttributeEquals(chart, "chartId", static_cast<double>(chartId)))
            continue;
        for (pugi::xml_node fobj = chart.first_child(); fobj; fobj = fobj.next_sibling()) {
            if (!IsElementNamed(fobj, "fobj"))
                continue;
            const pugi::xml_attribute id = fobj.attribute("id");
            if (!id)
                continue;
            if (const auto n = WholeNumberIn(id.value(), maxId); n && !found[*n])
                found[*n] = Handle(fobj);
        }
    }
    return found;
}

XmlNode CXMLReader::SelectChild(XmlNode node, const std::string& path) const {
    if (!impl_->open || !node)
        return {};
    const std::string_view name = SimpleChildName(path);
    if (!name.empty()) {
        const std::string key(name);
        for (pugi::xml_node c = Node(node).first_child(); c; c = c.next_sibling())
            if (IsElementNamed(c, key.c_str()))
                return Handle(c);
        return {};
    }
    try {
        return Handle(Node(node).select_node(path.c_str()).node());
    } catch (const pugi::xpath_exception&) {
        return {};
    }
}

std::vector<XmlNode> CXMLReader::SelectChildren(XmlNode node, const std::string& path) const {
    std::vector<XmlNode> result;
    if (!impl_->open || !node)
        return result;
    const std::string_view name = SimpleChildName(path);
    if (!name.empty()) {
        const std::string key(name);
        for (pugi::xml_node c = Node(node).first_child(); c; c = c.next_sibling())
            if (IsElementNamed(c, key.c_str()))
                result.push_back(Handle(c));
        return result;
    }
    try {
        pugi::xpath_node_set set = Node(node).select_nodes(path.c_str());
        set.sort();
        for (const pugi::xpath_node& x : set)
            if (x.node())
                result.push_back(Handle(x.node()));
    } catch (const pugi::xpath_exception&) {
        result.clear();
    }
    return result;
}

std::string CXMLReader::GetAttribute(XmlNode element, const char* name) const {
    if (!element)
        return {};
    return Node(element).attribute(name).value();
}

std::string CXMLReader::GetText(XmlNode node) const {
    std::string joined;
    const std::string_view text = TextView(node, joined);
    return text.data() == joined.data() ? std::move(joined) : std::string(text);
}

XmlNode CXMLReader::FirstChild(XmlNode node, const char* name) const {
    if (!node)
        return {};
    for (pugi::xml_node c = Node(node).first_child(); c; c = c.next_sibling())
        if (IsElementNamed(c, name))
            return Handle(c);
    return {};
}

XmlNode CXMLReader::NextSibling(XmlNode element, const char* name) const {
    if (!element)
        return {};
    for (pugi::xml_node c = Node(element).next_sibling(); c; c = c.next_sibling())
        if (IsElementNamed(c, name))
            return Handle(c);
    return {};
}

XmlNode CXMLReader::FirstElement(XmlNode node) const {
    if (!node)
        return {};
    for (pugi::xml_node c = Node(node).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return Handle(c);
    return {};
}

XmlNode CXMLReader::NextElement(XmlNode element) const {
    if (!element)
        return {};
    for (pugi::xml_node c = Node(element).next_sibling(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return Handle(c);
    return {};
}

std::string_view CXMLReader::NameOf(XmlNode element) const {
    return element ? std::string_view(Node(element).name()) : std::string_view();
}

std::string_view CXMLReader::AttributeView(XmlNode element, const char* name) const {
    if (!element)
        return {};
    return Node(element).attribute(name).value();
}

std::string_view CXMLReader::TextView(XmlNode node, std::string& joined) const {
    joined.clear();
    if (!node)
        return joined;
    const pugi::xml_node root = Node(node);
    // Nearly every text in a chart file is one text node: no copy then.
    const pugi::xml_node only = root.first_child();
    const auto isText = [](pugi::xml_node n) {
        return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
    };
    if (!only)
        return isText(root) ? std::string_view(root.value()) : std::string_view(joined);
    if (!only.next_sibling() && isText(only))
        return only.value();
    // Iterative walk: a deeply nested file must not exhaust the stack.
    pugi::xml_node cur = root;
    while (cur) {
        if (isText(cur))
            joined += cur.value();
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur && cur != root && !cur.next_sibling())
            cur = cur.parent();
        if (!cur || cur == root)
            break;
        cur = cur.next_sibling();
    }
    return joined;
}

} // namespace vok
