/*
 * Each dialog gets a proxy model over its file list that passes every cell through unchanged
 * except the date column's shown text, which it writes again in the default locale's short format.
 * The two choosers set the accept and file modes, install that proxy, run the dialog modally and
 * return the first chosen path.
 */
#include "widgets/FileDialogDates.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace vok {

namespace {

// The column of QFileSystemModel that holds the time a file was changed.
constexpr int kDateColumn = 3;

// The file system's rows as they are, the date written anew.
class DefaultLocaleDates final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        // Only the shown text of the date column is rewritten; other roles and columns come from
        // the source as they are.
        if (role == Qt::DisplayRole && index.column() == kDateColumn) {
            // When the source is not a file system model the cast gives null, and the cell keeps
            // the text the source gives.
            if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel()))
                return QLocale().toString(files->lastModified(mapToSource(index)),
                                          QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

QString Chosen(QFileDialog& dialog) {
    ShowDatesInDefaultLocale(dialog);
    // A cancelled dialog, or an accepted one with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

} // namespace

void ShowDatesInDefaultLocale(QFileDialog& dialog) {
    // The proxy is a child of the dialog, so Qt deletes it with the dialog.
    dialog.setProxyModel(new DefaultLocaleDates(&dialog));
}

QString ChooseFileToOpen(QWidget* parent, const QString& caption, const QString& filter) {
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Chosen(dialog);
}

QString ChooseFileToSave(QWidget* parent, const QString& caption, const QString& filter) {
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return Chosen(dialog);
}

} // namespace vok
