/*
 * Implements the prompts double: each call first checks the watched chart lock, then records what
 * was shown and hands out the next scripted answer, or the default when none is queued.
 */
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

namespace vok::testing {

void ScriptedPrompts::CheckLockIsFree(const std::string& what) {
    // Nothing is checked until WatchChartLock names a lock, and only a lock held by the calling
    // thread counts.
    if (!watched_ || !watched_->HeldByThisThread())
        return;
    ++callsUnderLock;
    // A reporter set through ReportFailuresWith replaces the Google Test failure; the count rises
    // either way.
    if (report_)
        report_(what);
    else
        ADD_FAILURE() << "shown while the chart's lock is held: " << what;
}

void ScriptedPrompts::MessageBox(const std::string& text, MessageIcon icon) {
    CheckLockIsFree(text);
    messages.push_back({text, icon, {}});
}

void ScriptedPrompts::MessageBoxCaptioned(const std::string& caption, const std::string& text,
                                          MessageIcon icon) {
    CheckLockIsFree(text);
    messages.push_back({text, icon, caption});
}

bool ScriptedPrompts::AskYesNo(const std::string& text) {
    CheckLockIsFree(text);
    questions.push_back(text);
    // The question is recorded before the answer is looked up; with no scripted answer left it is
    // answered No.
    if (answers.empty())
        return false;
    bool a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<std::string> ScriptedPrompts::ChooseOpenFile(const FileDialogSpec& dialog) {
    CheckLockIsFree("open-file dialog");
    openDialogs.push_back(dialog);
    // An empty queue cancels the dialog; a queued nullopt cancels too but uses up its entry.
    if (openChoices.empty())
        return std::nullopt;
    auto c = openChoices.front();
    openChoices.pop_front();
    return c;
}

std::optional<std::string> ScriptedPrompts::ChooseSaveFile(const FileDialogSpec& dialog) {
    CheckLockIsFree("save-file dialog");
    saveDialogs.push_back(dialog);
    if (saveChoices.empty())
        return std::nullopt;
    auto c = saveChoices.front();
    saveChoices.pop_front();
    return c;
}

std::vector<std::string> ScriptedPrompts::MessageTexts() const {
    std::vector<std::string> out;
    for (const auto& m : messages)
        out.push_back(m.text);
    return out;
}

} // namespace vok::testing
