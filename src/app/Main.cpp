// vok-editor: the flowchart editor.

#include <QApplication>
#include <cstdio>

#include "app/AboutDialog.h"
#include "app/InstanceLock.h"
#include "app/QtTranslation.h"
#include "app/VOKApp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vok-editor"));
    QApplication::setApplicationVersion(QString::fromUtf8(vok::ProgramVersion()));

    vok::AppOptions options;
    QString output;
    int exitCode = 0;
    if (!vok::ParseAppOptions(QApplication::arguments(), options, output, exitCode)) {
        std::fputs(qPrintable(output), exitCode == 0 ? stdout : stderr);
        return exitCode;
    }
    // A second editor of the same user ends at once, without a word.
    vok::InstanceLock lock;
    if (!lock.TryAcquire())
        return 0;
    // Qt's dialogs and buttons in Japanese before the first widget is made
    // (without the translation they stay English, and the editor still runs).
    vok::InstallQtJapanese(application);
    vok::CVOKApp app(options);
    return app.Run();
}
