#pragma once
// Prompts with scripted answers that record every text shown.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/Prompts.h"

namespace vok::testing {

class ScriptedPrompts : public IPrompts {
public:
    struct Shown {
        std::string text;
        MessageIcon icon;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    std::vector<Shown> messages;           // message boxes, in order
    std::vector<std::string> questions;    // questions asked, in order
    std::vector<FileDialogSpec> openDialogs;
    std::vector<FileDialogSpec> saveDialogs;

    // Answers, consumed front first. An unscripted question is answered No,
    // an unscripted file dialog is cancelled.
    std::deque<bool> answers;
    std::deque<std::optional<std::string>> openChoices;
    std::deque<std::optional<std::string>> saveChoices;

    void MessageBox(const std::string& text, MessageIcon icon) override;
    bool AskYesNo(const std::string& text) override;
    std::optional<std::string> ChooseOpenFile(const FileDialogSpec& dialog) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogSpec& dialog) override;

    std::vector<std::string> MessageTexts() const;
};

} // namespace vok::testing
