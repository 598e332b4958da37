/*
 * Turns the errno of a failed write into notice text, measuring the formatted length first and
 * then printing into a string of exactly that size.
 */
#include "document/FileResult.h"

#include <cstdio>

#include "document/AtomicFile.h"
#include "document/DocumentTexts.h"

namespace vok {

std::string FormatWriteError(int error) {
    const std::string description = DescribeError(error);
    const int n = std::snprintf(nullptr, 0, texts::kWriteError, static_cast<unsigned>(error),
                                description.c_str());
    // A negative count from a formatting error leaves the text empty; the size + 1 passed below is
    // room for the terminating null that std::string keeps.
    std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, texts::kWriteError, static_cast<unsigned>(error),
                  description.c_str());
    return text;
}

FileResult WriteFailed(int error) {
    return FileResult::Refused(Notice{FormatWriteError(error), MessageIcon::Error});
}

} // namespace vok
