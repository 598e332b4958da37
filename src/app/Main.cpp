// vok-editor: the flowchart editor.

#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "app/AboutDialog.h"
#include "app/InstanceLock.h"
#include "app/QtTranslation.h"
#include "app/VOKApp.h"

namespace {

// The command line as the program got it, before Qt takes its own options
// out.
QStringList RawArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int Print(const QString& output, int exitCode) {
    std::fputs(qPrintable(output), exitCode == 0 ? stdout : stderr);
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    // --help and --version are answered before the window system is asked
    // for anything, so that they work without a display. Anything else the
    // command line holds waits for the application object, which takes the
    // window system's own options (-platform, -display) out first.
    {
        vok::AppOptions options;
        QString output;
        int exitCode = 0;
        if (!vok::ParseAppOptions(RawArguments(argc, argv), options, output, exitCode) &&
            exitCode == 0)
            return Print(output, exitCode);
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vok-editor"));
    QApplication::setApplicationVersion(QString::fromUtf8(vok::ProgramVersion()));

    vok::AppOptions options;
    QString output;
    int exitCode = 0;
    if (!vok::ParseAppOptions(QApplication::arguments(), options, output, exitCode))
        return Print(output, exitCode);
    // A second editor of the same user ends at once, without a word.
    vok::InstanceLock lock;
    switch (lock.Acquire()) {
    case vok::InstanceLock::Result::Acquired:
        break;
    case vok::InstanceLock::Result::HeldByAnother:
        return 0;
    case vok::InstanceLock::Result::Failed:
        std::fprintf(stderr, "vok-editor: %s\n", qPrintable(lock.Why()));
        return 1;
    }

    // Qt's dialogs and buttons in Japanese before the first widget is made
    // (without the translation they stay English, and the editor still runs).
    vok::InstallQtJapanese(application);
    vok::CVOKApp app(options);
    return app.Run();
}
