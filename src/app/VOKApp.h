#pragma once
// The application: one editor per user, the process-wide objects created
// once in their order and handed to those that use them, the settings file,
// and the main window until it closes.

#include <QString>
#include <QStringList>
#include <memory>

namespace vok {

struct AppOptions {
    bool virtualRobot = false; // a robot inside the program, plugged in
    QString chartPath;         // a chart to open at start
    QString logFile;           // where the message area's lines are copied
    QString robotFolder;       // where the virtual robot shows what it holds
    bool quitAfterFirstPaint = false;
};

// Reads the command line (program name first). False, with the text to
// print, for --help, --version or a usage error; exitCode says which.
bool ParseAppOptions(const QStringList& arguments, AppOptions& options, QString& output,
                     int& exitCode);

class CVOKApp {
public:
    explicit CVOKApp(AppOptions options);
    ~CVOKApp();
    CVOKApp(const CVOKApp&) = delete;
    CVOKApp& operator=(const CVOKApp&) = delete;

    // The whole start-up and the event loop; the process's exit code. Needs
    // the application object, and the caller holds the instance lock.
    int Run();

    struct Objects;

private:
    AppOptions options_;
    std::unique_ptr<Objects> objects_;
};

} // namespace vok
