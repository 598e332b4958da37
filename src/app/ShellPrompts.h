#pragma once
// The prompts of the editor window: those of the core, and a message box
// with a caption of its own (the help failures carry the window's title).

#include <optional>
#include <string>

#include "model/Prompts.h"

namespace vok {

class IShellPrompts : public IPrompts {
public:
    virtual void MessageBoxCaptioned(const std::string& caption, const std::string& text,
                                     MessageIcon icon) = 0;
    // The next open-file choice is answered with this path instead of a
    // dialog: a chart named on the command line is opened as if chosen.
    virtual void AnswerNextOpenWith(const std::string& path) = 0;
};

} // namespace vok
