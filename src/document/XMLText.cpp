#include "document/XMLText.h"

#include <cstdint>
#include <cstring>

#include "document/Utf8.h"

namespace vok {

namespace {

bool IsXmlChar(char32_t c) {
    return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsNameStartChar(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) {
    return IsNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Plain printable ASCII, tab, line feed and carriage return need no decoding.
bool IsPlainAscii(std::uint8_t b) {
    return (b >= 0x20 && b < 0x80) || b == 0x09 || b == 0x0A || b == 0x0D;
}

} // namespace

bool IsXmlText(std::string_view text) {
    // Eight bytes at a time while they are all printable ASCII, as the
    // numbers and names of a chart always are.
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        constexpr std::uint64_t highs = 0x8080808080808080ull;
        // A byte below 0x20 or from 0x80 up leaves its high bit set here.
        if (((w - ones * 0x20) | w) & highs)
            break;
    }
    while (i < text.size()) {
        if (IsPlainAscii(static_cast<std::uint8_t>(text[i]))) {
            ++i;
            continue;
        }
        const Utf8Char d = DecodeUtf8At(text, i);
        if (d.length == 0 || !IsXmlChar(d.code))
            return false;
        i += d.length;
    }
    return true;
}

bool IsXmlName(const char* name) {
    // Plain ASCII names, as every name the program writes is, need no decoding.
    const auto start = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    };
    const auto next = [&](char c) {
        return start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    };
    if (name && start(name[0])) {
        std::size_t i = 1;
        while (next(name[i]))
            ++i;
        if (name[i] == '\0')
            return true;
    }
    return name && IsXmlName(std::string_view(name));
}

std::string XmlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (IsPlainAscii(static_cast<std::uint8_t>(text[i]))) {
            out += text[i++];
            continue;
        }
        const Utf8Char d = DecodeUtf8At(text, i);
        if (d.length == 0) {
            ++i; // a stray byte goes alone; what follows it may be fine
            continue;
        }
        if (IsXmlChar(d.code))
            out.append(text, i, d.length);
        i += d.length;
    }
    return out;
}

bool IsXmlName(std::string_view name) {
    if (name.empty())
        return false;
    for (std::size_t i = 0; i < name.size();) {
        const Utf8Char d = DecodeUtf8At(name, i);
        if (d.length == 0 || !(i == 0 ? IsNameStartChar(d.code) : IsNameChar(d.code)))
            return false;
        i += d.length;
    }
    return true;
}

} // namespace vok
