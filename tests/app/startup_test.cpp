// Start-up: one editor per user (in this process and between real
// processes of the program), the command line, and a chart named on it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>
#include <sys/time.h>

#include "app/AboutDialog.h"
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
        // The XDG rules ask for a runtime folder that only its owner can use, so the folder is
        // made first and given exactly the owner's read, write and execute bits.
        QDir(folder.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        // The offscreen platform lets the windowed program start and paint with no display at all.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Runtime, configuration and state all point inside the temporary folder, so the lock,
        // settings and state files of one test never meet those of another test or of the user;
        // only the runtime folder is made here.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), folder.filePath(QStringLiteral("state")));
    }
    // Every process started through here gets the same environment; the caller waits for it to
    // start or finish.
    void Start(QProcess& process, const QStringList& arguments) const {
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VOK_EDITOR), arguments);
    }
    // Log files sit at the top of the temporary folder, beside runtime, and go away with it.
    QString Log(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
};

// Gives an empty string while the file cannot be opened, for example before the program has made
// its log, so a polling check keeps waiting instead of failing.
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
        // The first lock is held through a unique_ptr so that reset can destroy it in the middle
        // of the test; only after that may the second lock succeed.
        auto first = std::make_unique<InstanceLock>(folder.path());
        InstanceLock second(folder.path());
        QVERIFY(first->TryAcquire());
        QVERIFY(!second.TryAcquire());
        QVERIFY(QFile::exists(first->FilePath()));
        first.reset();
        QVERIFY(second.TryAcquire());
    }

    // What stands at the lock's place and names no editor: a damaged file,
    // or a folder. The first two kinds are taken over once they are older
    // than a moment; a folder with something in it is left and said.
    void unreadableLockIsTakenOverOrSaid_data() {
        // For a file row the column holds the bytes to write; the two markers in angle brackets
        // ask for an empty folder or a folder with a file in it instead.
        QTest::addColumn<QByteArray>("content"); // "<folder>" / "<full folder>"
        QTest::addColumn<bool>("starts");
        QTest::newRow("empty file") << QByteArray() << true;
        // The length is given because the bytes hold a zero that would otherwise end the array
        // early.
        QTest::newRow("random bytes") << QByteArray("\x8f\x00\xfe\x13garbage\n\x7f", 14) << true;
        QTest::newRow("text that names no process") << QByteArray("locked\n") << true;
        QTest::newRow("empty folder") << QByteArray("<folder>") << true;
        QTest::newRow("folder with a file") << QByteArray("<full folder>") << false;
    }
    void unreadableLockIsTakenOverOrSaid() {
        QFETCH(QByteArray, content);
        QFETCH(bool, starts);
        Environment world;
        const QString lock = world.folder.filePath(QStringLiteral("runtime/") +
                                                   QString::fromLatin1(kInstanceLockName));
        // Only the markers begin with '<'; any other content is written as the lock file itself.
        if (content.startsWith("<")) {
            QVERIFY(QDir().mkpath(lock));
            if (content == "<full folder>") {
                // Opening for writing creates the empty file, which closes when it goes out of
                // scope.
                QFile inside(lock + QStringLiteral("/kept"));
                QVERIFY(inside.open(QIODevice::WriteOnly));
            }
        } else {
            QFile file(lock);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Left behind a while ago.
        const timeval past[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
        // utimes sets both access and modification time 60 seconds back and gives 0 on success, so
        // the lock counts as left behind rather than freshly made.
        QCOMPARE(::utimes(QFile::encodeName(lock).constData(), past), 0);

        // In this process and in the program itself.
        {
            // The block scope releases the in-process lock before the program is started below.
            InstanceLock inProcess(world.folder.filePath(QStringLiteral("runtime")));
            QCOMPARE(inProcess.Acquire() == InstanceLock::Result::Acquired, starts);
            // Once taken over, the lock is a plain file at the same place, even where a folder
            // stood.
            if (starts)
                QVERIFY(QFileInfo(lock).isFile());
            else
                QVERIFY(inProcess.Why().contains(lock));
        }

        // The in-process take-over replaced the damaged lock, so it is removed and two bytes are
        // written to put a damaged lock back; the write gives it a new time, which is set back
        // once more.
        if (starts) { // damage it again for the program
            QFile::remove(lock);
            QFile file(lock);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\x01\x02");
            file.close();
            QCOMPARE(::utimes(QFile::encodeName(lock).constData(), past), 0);
        }
        QProcess editor;
        // With --quit-after-first-paint the program ends on its own after its first paint and
        // prints "painted".
        world.Start(editor, {QStringLiteral("--virtual-robot"),
                             QStringLiteral("--quit-after-first-paint")});
        QVERIFY(editor.waitForFinished(20000));
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        if (starts) {
            QCOMPARE(editor.exitCode(), 0);
            QCOMPARE(editor.readAllStandardOutput(), QByteArray("painted\n"));
        } else {
            // Refusing to start gives exit code 1, nothing on standard output, and a message on
            // standard error that names the lock's path; the folder's contents are left as they
            // were.
            QCOMPARE(editor.exitCode(), 1);
            QVERIFY(editor.readAllStandardOutput().isEmpty());
            const QString said = QString::fromLocal8Bit(editor.readAllStandardError());
            QVERIFY2(said.contains(QStringLiteral("vok-editor: ")) && said.contains(lock),
                     qPrintable(said));
            QVERIFY(QFile::exists(lock + QStringLiteral("/kept")));
        }
    }

    // Asked of the program, not of a window: they need no display.
    void helpAndVersionNeedNoDisplay_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("said");
        QTest::newRow("--version") << QStringLiteral("--version")
                                   << QStringLiteral("vok-editor ") +
                                          QString::fromUtf8(ProgramVersion()) + QLatin1Char('\n');
        QTest::newRow("--help") << QStringLiteral("--help")
                                << QStringLiteral("--virtual-robot-folder <DIR>");
        QTest::newRow("-h") << QStringLiteral("-h") << QStringLiteral("--log-file <FILE>");
    }
    void helpAndVersionNeedNoDisplay() {
        QFETCH(QString, option);
        QFETCH(QString, said);
        Environment world;
        // With these variables gone, a program that tried to open a window would fail, so a clean
        // exit shows the option was answered without one.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            world.env.remove(QString::fromLatin1(name));
        QProcess editor;
        world.Start(editor, {option});
        QVERIFY(editor.waitForFinished(20000));
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(editor.readAllStandardOutput());
        QVERIFY2(out.contains(said), qPrintable(out));
        // The usage text must not show a placeholder that begins with "<executable".
        QVERIFY2(!out.contains(QLatin1Char('<') + QStringLiteral("executable")), qPrintable(out));
        QVERIFY(editor.readAllStandardError().isEmpty());
    }

    void aLogFileThatTakesNothingIsSaidOnce() {
        Environment world;
        QProcess editor;
        // Writes to /dev/full always fail with "no space left on device", while opening it
        // succeeds.
        world.Start(editor,
                    {QStringLiteral("--virtual-robot"), QStringLiteral("--log-file"),
                     QStringLiteral("/dev/full"), QStringLiteral("--quit-after-first-paint")});
        QVERIFY(editor.waitForFinished(20000));
        QCOMPARE(editor.exitCode(), 0);
        QCOMPARE(editor.readAllStandardOutput(), QByteArray("painted\n"));
        const QString said = QString::fromLocal8Bit(editor.readAllStandardError());
        // The failure is reported once, not once for each line the program tries to log.
        QCOMPARE(said.count(QStringLiteral("cannot write the log file /dev/full")), 1);
        // The reason follows, in the language of Qt's translation.
        const QString prefix = QStringLiteral("cannot write the log file /dev/full: ");
        const qsizetype at = said.indexOf(prefix);
        // The text after the prefix, up to the end of its line, is the reason; the count above
        // shows the prefix is there.
        const QString reason = said.mid(at + prefix.size()).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(reason.contains(QStringLiteral("No space left on device")) ||
                     reason.contains(QStringLiteral("空き容量がありません")),
                 qPrintable(said));
    }

    void secondEditorEndsSilentlyWhileTheFirstRuns() {
        Environment world;
        QProcess first;
        // The first editor's log line shows that it has taken the lock, so the second one is
        // started only after that.
        world.Start(first, {QStringLiteral("--virtual-robot"), QStringLiteral("--log-file"),
                            world.Log("first.log")});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            Read(world.Log("first.log")).contains(QStringLiteral("起動しました")), 20000);

        QProcess second;
        world.Start(second, {QStringLiteral("--virtual-robot"), QStringLiteral("--log-file"),
                             world.Log("second.log")});
        // The second editor ends with code 0, writes nothing and never makes its log file, so it
        // stops before the log is opened.
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(second.readAllStandardOutput().isEmpty());
        QVERIFY(!QFile::exists(world.Log("second.log")));
        QCOMPARE(first.state(), QProcess::Running);

        // A lock left behind by an editor that was killed is taken over.
        first.kill();
        QVERIFY(first.waitForFinished(10000));
        // The killed editor could not clean up, so a third start that paints and exits with 0
        // shows that its lock was taken over.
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
        // The folder option alone turns the virtual robot on.
        QTest::newRow("robot folder, robot implied")
            << QStringList{QStringLiteral("--virtual-robot-folder"), QStringLiteral("robot")}
            << true << 0;
        // A missing value is a usage error and ends with code 2, like an unknown option or a
        // second chart.
        QTest::newRow("robot folder without its folder")
            << QStringList{QStringLiteral("--virtual-robot-folder")} << false << 2;
        // Help does not run the editor but still ends with code 0.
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
        // The code starts at -1, so a refusal that forgets to set it does not pass as 0.
        int code = -1;
        // The program name comes first, where argv[0] would be.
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
        // Only rows that run reach this point, and in them the folder option is always followed by
        // its value.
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
        // The log line is the only sign that the chart was read; the editor has no quit option
        // here, so it is killed afterwards.
        QTRY_VERIFY_WITH_TIMEOUT(Read(world.Log("editor.log")).contains(opened), 20000);
        editor.kill();
        QVERIFY(editor.waitForFinished(10000));
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn; the moc include supplies
// the code for Q_OBJECT.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
