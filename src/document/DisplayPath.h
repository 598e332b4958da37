#pragma once
// A file's path as one line of text for the title and the message area. A
// file name may hold any byte but "/" and NUL, a line break included: such
// characters are shown as the file tools escape them (ls -b), a line feed as
// \n, other control characters as \t, \r ... or \ooo, and bytes that are not
// UTF-8 as \ooo. Every other character is shown as it is.

#include <string>
#include <string_view>

namespace vok {

std::string DisplayPath(std::string_view path);

} // namespace vok
