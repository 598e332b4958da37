#pragma once
// A handle to an element of a document held by CXMLReader or CXMLWriter. It
// stays valid while that reader or writer lives; an empty handle stands for
// "nothing found".

namespace pugi {
struct xml_node_struct;
}

namespace vok {

class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(pugi::xml_node_struct* node) : node_(node) {}

    explicit operator bool() const { return node_ != nullptr; }
    pugi::xml_node_struct* Raw() const { return node_; }
    friend bool operator==(const XmlNode&, const XmlNode&) = default;

private:
    pugi::xml_node_struct* node_ = nullptr;
};

} // namespace vok
