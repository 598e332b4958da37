#pragma once
// Prompts with scripted answers that record every text shown. Watching a
// chart's lock, they fail the running test whenever they are called by a
// thread that holds it: a real dialog would keep the transfer worker waiting
// for the pupil.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/ChartLock.h"
#include "model/Prompts.h"

namespace vok::testing {

class ScriptedPrompts : public IPrompts {
public:
    struct Shown {
        std::string text;
        MessageIcon icon;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    std::vector<Shown> messages;        // message boxes, in order
    std::vector<std::string> questions; // questions asked, in order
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

    void WatchChartLock(const ChartLock* lock) { watched_ = lock; }

private:
    void CheckLockIsFree(const std::string& what) const;

    const ChartLock* watched_ = nullptr;
};

} // namespace vok::testing
