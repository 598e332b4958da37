#pragma once
// The strict check that a chart file passes before it is read: expat, a
// conforming XML 1.0 parser, must accept it as well-formed. The document
// model that the reader then builds is lenient on its own (text after the
// root, a repeated attribute, "<" in an attribute value ...).
//
// Entities are never expanded beyond the five predefined ones and character
// references: a document that declares an entity, or refers to one the
// parser would have to fetch or skip, is refused as well. That leaves no
// external file to read and no entity to multiply.

#include <string>
#include <string_view>

namespace vok {

struct WellFormedness {
    int ok = 0;
    unsigned long line = 0;   // where the first fault lies, from 1
    unsigned long column = 0; // from 1
    std::string cause;        // in plain words, for vok-cli
};

WellFormedness CheckWellFormed(std::string_view document);

} // namespace vok
