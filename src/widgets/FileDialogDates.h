#pragma once
// Qt's own file dialog writes its date column in the language of the
// desktop session (its system locale), not in the language the program
// speaks: under an English session a pupil would read "16 Dec". The dialogs
// here write it in the default locale, which the editor sets to Japanese.

#include <QString>

class QFileDialog;
class QWidget;

namespace vok {

// The dialog's date column in the default locale. A native dialog of the
// desktop, which draws its own columns, is left as it is.
void ShowDatesInDefaultLocale(QFileDialog& dialog);

// A file to open or to save as, chosen as QFileDialog's static functions
// choose one, with the dates as above; empty when the pupil cancels.
QString ChooseFileToOpen(QWidget* parent, const QString& caption, const QString& filter);
QString ChooseFileToSave(QWidget* parent, const QString& caption, const QString& filter);

} // namespace vok
