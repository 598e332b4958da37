#include "document/DisplayPath.h"

#include <cstdint>

namespace vok {

namespace {

void Octal(std::string& out, unsigned char byte) {
    out += '\\';
    out += static_cast<char>('0' + ((byte >> 6) & 7));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

void Control(std::string& out, unsigned char byte) {
    // \a \b \t \n \v \f \r are the bytes 7 to 13, in this order.
    static constexpr char kLetters[] = "abtnvfr";
    if (byte >= '\a' && byte <= '\r') {
        out += '\\';
        out += kLetters[byte - '\a'];
    } else {
        Octal(out, byte);
    }
}

// The length of the well-formed UTF-8 sequence at text[i], 0 when there is
// none there.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    std::uint32_t lowest;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    // C1 control characters (U+0080 to U+009F) break lines on some screens.
    if (code >= 0x80 && code <= 0x9F)
        return 0;
    return length;
}

} // namespace

std::string DisplayPath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size();) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c < 0x20 || c == 0x7F) {
            Control(out, c);
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t n = SequenceLength(path, i)) {
            out.append(path.substr(i, n));
            i += n;
        } else {
            Octal(out, c);
            ++i;
        }
    }
    return out;
}

} // namespace vok
