#pragma once
// Qt's own dialogs and buttons in Japanese: the file, print and question
// dialogs, their buttons and the edit boxes' right-click menus speak as the
// rest of the window does, whatever the system's language.

#include <QString>

class QCoreApplication;

namespace vok {

// Qt's translations folder (qtbase_ja.qm lies there once Debian's
// qt6-translations-l10n is installed).
QString QtTranslationsFolder();

// Installs Qt's Japanese translation (qtbase_ja from `folder`) together with
// the few texts of the dialogs it leaves in English, and makes Japanese the
// default locale (the file dialog's types and dates). Call it before the
// first widget is made. False, with nothing changed, when the translation
// cannot be loaded: Qt then speaks English, as it would without it.
bool InstallQtJapanese(QCoreApplication& application,
                       const QString& folder = QtTranslationsFolder());

} // namespace vok
