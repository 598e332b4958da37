#pragma once
// Where the editor finds its files whatever the working directory: beside the
// program first, then in its installed data folder (<prefix>/share/vok), and
// the settings file also in the user's configuration folder
// ($XDG_CONFIG_HOME/vok).

#include <QString>
#include <QStringList>

namespace vok {

inline constexpr const char* kSettingsFileName = "VOK.inf";

struct AppPaths {
    QString programFolder; // the running program's folder
    QString dataFolder;    // its installed data folder (may not exist)
    QString configFolder;  // the user's configuration folder for the editor

    // The paths of the running program; needs the application object.
    static AppPaths ForRunningProgram();

    // In the order they are tried; the first that exists is the one used.
    QStringList SettingsFileCandidates() const;
    QStringList HelpFileCandidates() const;
};

} // namespace vok
