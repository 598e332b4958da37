#pragma once
// Questions and messages that the core puts to the pupil. The Qt shell shows
// real dialogs; tests script the answers and record the texts.

#include <optional>
#include <string>

#include "model/Notice.h"

namespace vok {

struct FileDialogSpec {
    std::string defaultExtension; // "xml"
    std::string initialName;      // "*.xml" or empty
    std::string filter;           // "フローチャート ファイル (*.xml)|*.xml||"
};

class IPrompts {
public:
    virtual ~IPrompts() = default;
    // A message box with an OK button.
    virtual void MessageBox(const std::string& text, MessageIcon icon) = 0;
    void Show(const Notice& notice) { MessageBox(notice.text, notice.icon); }
    // A question with a warning icon and Yes / No; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // Path chosen in an open or save dialog, or nothing when cancelled.
    virtual std::optional<std::string> ChooseOpenFile(const FileDialogSpec& dialog) = 0;
    virtual std::optional<std::string> ChooseSaveFile(const FileDialogSpec& dialog) = 0;
};

// Stands in where nobody is there to answer: messages are dropped, questions
// are answered No and file choices are cancelled.
class SilentPrompts final : public IPrompts {
public:
    void MessageBox(const std::string&, MessageIcon) override {}
    bool AskYesNo(const std::string&) override { return false; }
    std::optional<std::string> ChooseOpenFile(const FileDialogSpec&) override { return {}; }
    std::optional<std::string> ChooseSaveFile(const FileDialogSpec&) override { return {}; }
};

} // namespace vok
