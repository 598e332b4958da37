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
};

} // namespace vok
