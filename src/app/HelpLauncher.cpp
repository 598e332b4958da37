/*
 * Tries the help candidates in order and turns the outcome into the message the pupil is shown.
 */
#include "app/HelpLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/ShellTexts.h"

namespace vok {

bool DesktopUrlOpener::Open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool DesktopUrlOpener::HasLauncher() const {
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty() ||
           !qEnvironmentVariableIsEmpty("BROWSER") ||
           !qEnvironmentVariableIsEmpty("DEFAULT_BROWSER");
}

HelpResult OpenHelp(const QStringList& candidates, IUrlOpener& opener) {
    for (const QString& path : candidates) {
        const QFileInfo file(path);
        if (!file.isFile())
            continue;
        // Only the first file that exists is tried. If the opener fails on it, later candidates
        // are not tried, and the result separates a desktop with no browser from a browser that
        // failed.
        if (opener.Open(QUrl::fromLocalFile(file.absoluteFilePath())))
            return HelpResult::Opened;
        return opener.HasLauncher() ? HelpResult::Failed : HelpResult::NoApplication;
    }
    return HelpResult::NotFound;
}

const char* HelpFailureText(HelpResult result) {
    switch (result) {
    case HelpResult::Opened:
        return nullptr;
    case HelpResult::NotFound:
        return texts::kHelpNotFound;
    case HelpResult::NoApplication:
        return texts::kHelpNoApplication;
    case HelpResult::Failed:
        break;
    }
    // Failed, and any value outside the enum, falls through to the cannot-open text.
    return texts::kHelpCannotOpen;
}

} // namespace vok
