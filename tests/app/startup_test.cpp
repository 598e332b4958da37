// Start-up: one editor per user (in this process and between real
// processes of the program), the command line, and a chart named on it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "app/InstanceLock.h"
#include "app/VOKApp.h"

using namespace vok;

namespace {

// The program in a world of its own: runtime and configuration folders of a
// temporary folder, no display.
struct Environment {
    QTemporaryDir folder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    Environment() {
        QDir(folder.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    }
    void Start(QProcess& process, const QStringList& arguments) const {
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VOK_EDITOR), arguments);
    }
    QString Log(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
};

QString Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void secondLockInTheSameFolderIsRefused() {
        QTemporaryDir folder;
        auto first = std::make_unique<InstanceLock>(folder.path());
        InstanceLock second(folder.path());
        QVERIFY(first->TryAcquire());
        QVERIFY(!second.TryAcquire());
        QVERIFY(QFile::exists(first->FilePath()));
        first.reset();
        QVERIFY(second.TryAcquire());
    }

    void secondEditorEndsSilentlyWhileTheFirstRuns() {
        Environment world;
        QProcess first;
        world.Start(first, {QStringLiteral("--virtual-robot"), QStringLiteral("--log-file"),
                            world.Log("first.log")});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            Read(world.Log("first.log")).contains(QStringLiteral("起動しました")), 20000);

        QProcess second;
        world.Start(second, {QStringLiteral("--virtual-robot"), QStringLiteral("--log-file"),
                             world.Log("second.log")});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(second.readAllStandardOutput().isEmpty());
        QVERIFY(!QFile::exists(world.Log("second.log")));
        QCOMPARE(first.state(), QProcess::Running);

        // A lock left behind by an editor that was killed is taken over.
        first.kill();
        QVERIFY(first.waitForFinished(10000));
        QProcess third;
        world.Start(
            third, {QStringLiteral("--virtual-robot"), QStringLiteral("--quit-after-first-paint")});
        QVERIFY(third.waitForFinished(20000));
        QCOMPARE(third.exitCode(), 0);
        QCOMPARE(third.readAllStandardOutput(), QByteArray("painted\n"));
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("nothing") << QStringList{} << true << 0;
        QTest::newRow("virtual robot and a chart")
            << QStringList{QStringLiteral("--virtual-robot"), QStringLiteral("chart.xml")} << true
            << 0;
        QTest::newRow("robot folder, robot implied")
            << QStringList{QStringLiteral("--virtual-robot-folder"), QStringLiteral("robot")}
            << true << 0;
        QTest::newRow("robot folder without its folder")
            << QStringList{QStringLiteral("--virtual-robot-folder")} << false << 2;
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << false << 0;
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")} << false << 2;
        QTest::newRow("two charts")
            << QStringList{QStringLiteral("a.xml"), QStringLiteral("b.xml")} << false << 2;
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, runs);
        QFETCH(int, exitCode);
        AppOptions options;
        QString output;
        int code = -1;
        QCOMPARE(ParseAppOptions(QStringList{QStringLiteral("vok-editor")} + arguments, options,
                                 output, code),
                 runs);
        if (!runs) {
            QCOMPARE(code, exitCode);
            QVERIFY(!output.isEmpty());
            return;
        }
        const qsizetype folderAt = arguments.indexOf(QStringLiteral("--virtual-robot-folder"));
        QCOMPARE(options.virtualRobot,
                 arguments.contains(QStringLiteral("--virtual-robot")) || folderAt >= 0);
        QCOMPARE(options.robotFolder, folderAt >= 0 ? arguments.at(folderAt + 1) : QString());
        if (arguments.contains(QStringLiteral("chart.xml")))
            // Taken against the folder the editor was started in.
            QCOMPARE(options.chartPath,
                     QDir::current().absoluteFilePath(QStringLiteral("chart.xml")));
        else
            QVERIFY(options.chartPath.isEmpty());
    }

    void chartNamedOnTheCommandLineIsOpened() {
        Environment world;
        QProcess editor;
        world.Start(editor, {QStringLiteral("--virtual-robot"), QStringLiteral("--log-file"),
                             world.Log("editor.log"),
                             QStringLiteral(VOK_SOURCE_DIR "/examples/square-drive.xml")});
        QVERIFY(editor.waitForStarted());
        const QString opened =
            QStringLiteral("ファイル(" VOK_SOURCE_DIR
                           "/examples/square-drive.xml)から全ての作成領域を読み込みました");
        QTRY_VERIFY_WITH_TIMEOUT(Read(world.Log("editor.log")).contains(opened), 20000);
        editor.kill();
        QVERIFY(editor.waitForFinished(10000));
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
