#include "app/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#ifndef VOK_DATA_FROM_BIN
#define VOK_DATA_FROM_BIN "../share/vok"
#endif

namespace vok {

AppPaths AppPaths::ForRunningProgram() {
    AppPaths paths;
    paths.programFolder = QCoreApplication::applicationDirPath();
    if (!paths.programFolder.isEmpty())
        paths.dataFolder = QDir::cleanPath(paths.programFolder + QStringLiteral("/") +
                                           QStringLiteral(VOK_DATA_FROM_BIN));
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Qt takes a relative XDG_CONFIG_HOME as it stands, which would put the
    // user's files under whatever folder the editor was started in; the
    // desktop's rule is to ignore it.
    if (!config.isEmpty() && QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    if (!config.isEmpty())
        paths.configFolder = config + QStringLiteral("/vok");
    return paths;
}

namespace {
void AddIn(QStringList& out, const QString& folder, const QString& name) {
    if (!folder.isEmpty())
        out << folder + QLatin1Char('/') + name;
}
} // namespace

QStringList AppPaths::SettingsFileCandidates() const {
    const QString name = QString::fromLatin1(kSettingsFileName);
    QStringList out;
    AddIn(out, programFolder, name);
    AddIn(out, dataFolder, name);
    AddIn(out, configFolder, name);
    return out;
}

QStringList AppPaths::HelpFileCandidates() const {
    QStringList out;
    AddIn(out, programFolder, QStringLiteral("HELP/index.html"));
    AddIn(out, dataFolder, QStringLiteral("help/index.html"));
    return out;
}

} // namespace vok
