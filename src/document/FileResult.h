#pragma once
// What reading or writing a file of the document layer came to. Nothing in
// that layer shows a message itself: a refusal comes back here with its
// exact text, and the caller shows it once it holds no lock (the editor
// through its prompts, vok-cli on standard error).

#include <string>

#include "model/Notice.h"

namespace vok {

struct FileResult {
    int ok = 0; // 1 done, 0 refused or failed
    // The message box for a refusal or failure; empty text when there is
    // nothing to show.
    Notice notice;
    // 1 when the notice belongs in the message log as well, after the box.
    int logNotice = 0;
    // Why a file could not be read, in a few plain words (kCause... texts);
    // empty when it was read or when the notice already says it all.
    std::string cause;

    static FileResult Done() { return FileResult{1, {}, 0, {}}; }
    static FileResult Refused(Notice notice, std::string cause = {}) {
        return FileResult{0, std::move(notice), 0, std::move(cause)};
    }
    explicit operator bool() const { return ok != 0; }
};

// "Error: %08X\n説明: %s\n" for the errno of a write that failed.
std::string FormatWriteError(int error);
// The same as the notice of a failed write (error icon).
FileResult WriteFailed(int error);

} // namespace vok
