#pragma once
// The pupil's message boxes, questions and file choices as Qt dialogs.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "app/ShellPrompts.h"

namespace vok {

// The filter text of a file dialog in the editor's own form
// ("フローチャート ファイル (*.xml)|*.xml||": descriptions and patterns
// separated by bars) as Qt name filters ("フローチャート ファイル (*.xml)").
QStringList QtNameFilters(const std::string& filter);

class QtPrompts final : public IShellPrompts {
public:
    // Message boxes without a caption of their own show this one.
    explicit QtPrompts(std::string caption);

    // The window the dialogs belong to (none until the main window exists).
    void SetParent(QWidget* parent) { parent_ = parent; }

    void MessageBox(const std::string& text, MessageIcon icon) override;
    void MessageBoxCaptioned(const std::string& caption, const std::string& text,
                             MessageIcon icon) override;
    bool AskYesNo(const std::string& text) override;
    std::optional<std::string> ChooseOpenFile(const FileDialogSpec& dialog) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogSpec& dialog) override;

private:
    std::optional<std::string> ChooseFile(const FileDialogSpec& dialog, bool save);

    std::string caption_;
    QPointer<QWidget> parent_;
    QString lastFolder_; // the folder of the last file chosen
};

} // namespace vok
