#pragma once
// What XML 1.0 can hold. The writer passes every text and attribute value
// through XmlCharacters, so that a saved file is always well-formed whatever
// a pupil typed or pasted, and checks element and attribute names with
// IsXmlName.

#include <string>
#include <string_view>

namespace vok {

// True when every character is one that XML 1.0 allows in a document:
// tab, line feed, carriage return, U+0020 to U+D7FF, U+E000 to U+FFFD and
// U+10000 to U+10FFFF, in well-formed UTF-8.
bool IsXmlText(std::string_view text);

// The text without the characters XML 1.0 cannot hold: other control
// characters, U+FFFE and U+FFFF, and every byte that is not part of a
// well-formed UTF-8 sequence (overlong forms and surrogates included).
std::string XmlCharacters(std::string_view text);

// True for a name that XML 1.0 (fifth edition) allows for an element or an
// attribute.
bool IsXmlName(std::string_view name);
// The same for a NUL-terminated name; false for a null pointer.
bool IsXmlName(const char* name);

} // namespace vok
