#include "document/DisplayPath.h"

#include "document/Utf8.h"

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

// The length of the well-formed UTF-8 sequence at text[i] that is shown as
// it is, 0 when there is none there. C1 control characters (U+0080 to
// U+009F) break lines on some screens.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const Utf8Char c = DecodeUtf8At(text, i);
    if (c.length < 2 || (c.code >= 0x80 && c.code <= 0x9F))
        return 0;
    return c.length;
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
