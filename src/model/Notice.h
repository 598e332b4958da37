#pragma once
// What an operation has to tell the pupil when it refuses or fails: the exact
// text of its message box and the box's icon. Chart and file operations hand
// it back instead of showing it; the caller shows it once it no longer holds
// the chart's lock (the editor through its prompts, vok-cli on standard
// error).

#include <string>

namespace vok {

enum class MessageIcon { None, Information, Warning, Error };

struct Notice {
    std::string text;
    MessageIcon icon = MessageIcon::None;
    friend bool operator==(const Notice&, const Notice&) = default;
};

} // namespace vok
