#pragma once
// The one prompts double of the tests: scripted answers, every text shown
// recorded. Watching a chart's lock, it fails the running test whenever it is
// called by a thread that holds it: a real dialog would keep the transfer
// worker waiting for the pupil. A Google Test suite fails by default; a Qt
// Test suite hands it its own failure (support/QtTestFailure.h).

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/ShellPrompts.h"
#include "model/ChartLock.h"

namespace vok::testing {

class ScriptedPrompts : public IShellPrompts {
public:
    struct Shown {
        std::string text;
        MessageIcon icon = MessageIcon::None;
        std::string caption; // empty for the window's own caption
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    using FailureReporter = void (*)(const std::string& what);

    std::vector<Shown> messages;        // message boxes, in order
    std::vector<std::string> questions; // questions asked, in order
    std::vector<FileDialogSpec> openDialogs;
    std::vector<FileDialogSpec> saveDialogs;
    int callsUnderLock = 0; // every one has failed the test as well

    // Answers, consumed front first. An unscripted question is answered No,
    // an unscripted file dialog is cancelled.
    std::deque<bool> answers;
    std::deque<std::optional<std::string>> openChoices;
    std::deque<std::optional<std::string>> saveChoices;

    void MessageBox(const std::string& text, MessageIcon icon) override;
    void MessageBoxCaptioned(const std::string& caption, const std::string& text,
                             MessageIcon icon) override;
    bool AskYesNo(const std::string& text) override;
    std::optional<std::string> ChooseOpenFile(const FileDialogSpec& dialog) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogSpec& dialog) override;

    std::vector<std::string> MessageTexts() const;

    void WatchChartLock(const ChartLock* lock) { watched_ = lock; }
    // How a call under the lock fails the test (Google Test's by default).
    void ReportFailuresWith(FailureReporter report) { report_ = report; }

private:
    void CheckLockIsFree(const std::string& what);

    const ChartLock* watched_ = nullptr;
    FailureReporter report_ = nullptr;
};

} // namespace vok::testing
