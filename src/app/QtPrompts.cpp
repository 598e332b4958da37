/*
 * Carries out the IShellPrompts calls with modal Qt dialogs whose parent is the window given to
 * SetParent. Message boxes map the editor's icon kinds onto Qt's, and the yes/no question defaults
 * to Yes. Both file choices share ChooseFile, which turns the editor's bar-separated filter into
 * Qt name filters, starts in the folder of the last chosen file, and returns nullopt when the
 * pupil cancels.
 */
#include "app/QtPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "widgets/FileDialogDates.h"

namespace vok {

QStringList QtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList out;
    // The loop walks description and pattern pairs, skipping a final part that has no partner. For
    // example, "Chart (*.xml)|*.xml||" splits into four parts, which make the pair ("Chart
    // (*.xml)", "*.xml") and then ("", ""). The empty pair stops the loop, leaving one filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        if (description.isEmpty() && patterns.isEmpty())
            break; // the closing "||"
        // Several patterns such as "*.a;*.b" become "*.a *.b", the separator Qt expects inside the
        // parentheses.
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses at the end; the
        // editor's descriptions usually carry them already.
        if (description.endsWith(QStringLiteral("(") + patterns + QStringLiteral(")")))
            out << description;
        else
            out << description + QStringLiteral(" (") + patterns + QStringLiteral(")");
    }
    return out;
}

namespace {
QMessageBox::Icon QtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    // MessageIcon::None, and any value outside the enum, gives no icon.
    return QMessageBox::NoIcon;
}
} // namespace

QtPrompts::QtPrompts(std::string caption) : caption_(std::move(caption)) {}

void QtPrompts::MessageBox(const std::string& text, MessageIcon icon) {
    MessageBoxCaptioned(caption_, text, icon);
}

void QtPrompts::MessageBoxCaptioned(const std::string& caption, const std::string& text,
                                    MessageIcon icon) {
    QMessageBox box(QtIcon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok, parent_);
    box.exec();
}

bool QtPrompts::AskYesNo(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(caption_),
                    QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No, parent_);
    // Pressing Enter answers Yes.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> QtPrompts::ChooseOpenFile(const FileDialogSpec& dialog) {
    return ChooseFile(dialog, false);
}

std::optional<std::string> QtPrompts::ChooseSaveFile(const FileDialogSpec& dialog) {
    return ChooseFile(dialog, true);
}

std::optional<std::string> QtPrompts::ChooseFile(const FileDialogSpec& request, bool save) {
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(QtNameFilters(request.filter));
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    // The first choice starts in the process's current folder, and later choices start in the
    // folder of the last chosen file, kept per QtPrompts object.
    dialog.setDirectory(lastFolder_.isEmpty() ? QDir::currentPath() : lastFolder_);
    // The initial name stands in the name box, a pattern ("*.bin") too,
    // selected, so that typing replaces it.
    const QString initial = QString::fromStdString(request.initialName);
    if (!initial.isEmpty())
        dialog.selectFile(initial);
    ShowDatesInDefaultLocale(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog with no selection is treated the same as a cancel.
    if (chosen.isEmpty())
        return std::nullopt;
    // The folder is remembered only after a successful choice, so cancelling keeps the previous
    // folder.
    lastFolder_ = QFileInfo(chosen.front()).absolutePath();
    // The core opens files by their bytes in the system's encoding.
    return QFile::encodeName(chosen.front()).toStdString();
}

} // namespace vok
