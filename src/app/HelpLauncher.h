#pragma once
// Opening the help pages with the desktop's browser, and what the pupil is
// told when that fails.

#include <QStringList>
#include <QUrl>

namespace vok {

enum class HelpResult { Opened, NotFound, NoApplication, Failed };

// How a page is handed to the desktop.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual bool Open(const QUrl& url) = 0;
    // Whether the desktop has a program to open web pages with at all.
    virtual bool HasLauncher() const = 0;
};

// The desktop's own opener (xdg-open on Linux).
class DesktopUrlOpener final : public IUrlOpener {
public:
    bool Open(const QUrl& url) override;
    bool HasLauncher() const override;
};

// Opens the first help page of the list that exists.
HelpResult OpenHelp(const QStringList& candidates, IUrlOpener& opener);
// The message box text for a failure; null for Opened.
const char* HelpFailureText(HelpResult result);

} // namespace vok
