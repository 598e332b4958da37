// The settings file: where it is looked for, what "WindowSize" makes of the
// window, and files that are empty, absent, unreadable or not files at all.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

#include "app/AppPaths.h"
#include "app/IniFile.h"
#include "app/WindowSizeSetting.h"

using namespace vok;

namespace {
// Creates any missing parent folders and replaces the file's content. A failed open returns from
// this helper and marks the test failed.
void Write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Three separate folders in the temporary folder stand for the program's folder, the installed
// data folder and the user's config folder.
AppPaths PathsIn(const QTemporaryDir& folder) {
    return AppPaths{folder.filePath(QStringLiteral("bin")),
                    folder.filePath(QStringLiteral("share/vok")),
                    folder.filePath(QStringLiteral("config/vok"))};
}
} // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT

private slots:
    // Each dimension is raised to 1024 by 768 on its own, so 1600,700 gives 1600 by 768. An empty
    // value leaves the setting unset. Any other value counts as set even when it yields only the
    // minimum.
    void valueGivesTheWindowSize_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("set");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("smaller than the minimum") << "800,600" << true << 1024 << 768;
        QTest::newRow("larger") << "1280,1024" << true << 1280 << 1024;
        QTest::newRow("wider only") << "1600,700" << true << 1600 << 768;
        QTest::newRow("empty") << "" << false << 1024 << 768;
        // Text that is not a number still counts as set, so the minimum size applies.
        QTest::newRow("not numbers") << "large" << true << 1024 << 768;
        // A single number sets the width only.
        QTest::newRow("one number") << "1280" << true << 1280 << 768;
        // A space after the comma is accepted, but one before it loses the height.
        QTest::newRow("space before the second") << "1280, 1024" << true << 1280 << 1024;
        QTest::newRow("space before the comma") << "1280 ,1024" << true << 1280 << 768;
        QTest::newRow("negative") << "-5,-5" << true << 1024 << 768;
        // Sizes too large for any screen are cut to 8192 in each dimension, even one past the int
        // range.
        QTest::newRow("beyond any screen") << "99999999999,70000" << true << 8192 << 8192;
    }
    void valueGivesTheWindowSize() {
        QFETCH(QString, value);
        QFETCH(bool, set);
        QFETCH(int, width);
        QFETCH(int, height);
        // The whole setting is compared, its set flag included.
        QCOMPARE(WindowSizeFromValue(value.toStdString()), (WindowSizeSetting{set, width, height}));
    }

    // The same rules read from a file: CRLF line ends are accepted, section and key match in any
    // case, and quotes around the value are removed.
    void fileCases_data() {
        QTest::addColumn<QByteArray>("content"); // "<absent>" for no file
        QTest::addColumn<bool>("set");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("800,600") << QByteArray("[System]\nWindowSize=800,600\n") << true << 1024
                                 << 768;
        QTest::newRow("1280,1024")
            << QByteArray("[System]\r\nWindowSize=1280,1024\r\n") << true << 1280 << 1024;
        QTest::newRow("empty value")
            << QByteArray("[System]\nWindowSize=\n") << false << 1024 << 768;
        // An empty file, an absent one and a value in another section all leave the setting unset.
        QTest::newRow("empty file") << QByteArray() << false << 1024 << 768;
        QTest::newRow("absent") << QByteArray("<absent>") << false << 1024 << 768;
        QTest::newRow("other section")
            << QByteArray("[Other]\nWindowSize=1280,1024\n") << false << 1024 << 768;
        QTest::newRow("any case") << QByteArray("[system]\nwindowsize=1200,900\n") << true << 1200
                                  << 900;
        QTest::newRow("quoted") << QByteArray("[System]\nWindowSize=\"1280,1024\"\n") << true
                                << 1280 << 1024;
        // The length 6 keeps the embedded zero bytes in the junk.
        QTest::newRow("binary junk") << QByteArray("\x01\xff[\0\0=", 6) << false << 1024 << 768;
        // A settings file holds a line or two; one far larger is not read
        // at all (it would be read whole and kept), and the defaults hold.
        const QByteArray key("[System]\nWindowSize=1280,1024\n");
        // The key followed by padding makes the file exactly kMaxFileBytes long, which is still
        // read.
        QTest::newRow("largest read")
            << key + QByteArray(Utility::CAppIniFile::kMaxFileBytes - key.size(), ';') << true
            << 1280 << 1024;
        QTest::newRow("one byte larger")
            << key + QByteArray(Utility::CAppIniFile::kMaxFileBytes - key.size() + 1, ';') << false
            << 1024 << 768;
        // Eight mebibytes of newlines after a valid key are refused as a whole.
        QTest::newRow("many megabytes")
            << key + QByteArray(8 * 1024 * 1024, '\n') << false << 1024 << 768;
    }
    void fileCases() {
        QFETCH(QByteArray, content);
        QFETCH(bool, set);
        QFETCH(int, width);
        QFETCH(int, height);
        QTemporaryDir folder;
        // "<absent>" means no file is written. Otherwise the file goes beside the program, the
        // first candidate.
        const AppPaths paths = PathsIn(folder);
        if (content != "<absent>")
            Write(paths.programFolder + QStringLiteral("/VOK.inf"), content);
        QCOMPARE(ReadWindowSizeFrom(paths.SettingsFileCandidates()),
                 (WindowSizeSetting{set, width, height}));
    }

    void besideTheProgramComesFirstThenTheDataThenTheUsersFolder() {
        QTemporaryDir folder;
        const AppPaths paths = PathsIn(folder);
        // Candidates are checked in this order: the program's folder, the data folder, then the
        // user's folder.
        QCOMPARE(paths.SettingsFileCandidates(),
                 (QStringList{folder.filePath(QStringLiteral("bin/VOK.inf")),
                              folder.filePath(QStringLiteral("share/vok/VOK.inf")),
                              folder.filePath(QStringLiteral("config/vok/VOK.inf"))}));
        // The user's file alone gives 1100 by 800.
        Write(paths.configFolder + QStringLiteral("/VOK.inf"), "[System]\nWindowSize=1100,800\n");
        QCOMPARE(ReadWindowSizeFrom(paths.SettingsFileCandidates()),
                 (WindowSizeSetting{true, 1100, 800}));
        // A data file is found before the user's file, so 1200 by 800 wins.
        Write(paths.dataFolder + QStringLiteral("/VOK.inf"), "[System]\nWindowSize=1200,800\n");
        QCOMPARE(ReadWindowSizeFrom(paths.SettingsFileCandidates()),
                 (WindowSizeSetting{true, 1200, 800}));
        // One beside the program wins even when it sets nothing.
        Write(paths.programFolder + QStringLiteral("/VOK.inf"), "[System]\n");
        // The first file found decides. One with a section but no key yields the unset default,
        // and the later files are not read.
        QCOMPARE(ReadWindowSizeFrom(paths.SettingsFileCandidates()), WindowSizeSetting{});
    }

    void unreadableFileSetsNothing() {
        QTemporaryDir folder;
        const AppPaths paths = PathsIn(folder);
        // A valid file in the user's folder, which must still lose to the entry beside the
        // program.
        Write(paths.configFolder + QStringLiteral("/VOK.inf"), "[System]\nWindowSize=1100,800\n");
        // Something that cannot be read as a file beside the program is the
        // settings file there, and it sets nothing.
        QVERIFY(QDir().mkpath(paths.programFolder + QStringLiteral("/VOK.inf")));
        QCOMPARE(ReadWindowSizeFrom(paths.SettingsFileCandidates()), WindowSizeSetting{});
        QVERIFY(QDir().rmdir(paths.programFolder + QStringLiteral("/VOK.inf")));

        const QString file = paths.programFolder + QStringLiteral("/VOK.inf");
        Write(file, "[System]\nWindowSize=1280,1024\n");
        // With no permissions left the file cannot be opened, and the setting is again unset.
        QVERIFY(QFile::setPermissions(file, QFileDevice::Permissions()));
        // When the file can still be read despite no permissions, the test is skipped.
        if (::access(QFile::encodeName(file).constData(), R_OK) == 0)
            QSKIP("this user reads files without read permission (root)");
        QCOMPARE(ReadWindowSizeFrom(paths.SettingsFileCandidates()), WindowSizeSetting{});
    }

    void pipeIsNotReadAndDoesNotHang() {
        QTemporaryDir folder;
        const AppPaths paths = PathsIn(folder);
        QVERIFY(QDir().mkpath(paths.programFolder));
        // A FIFO beside the program would block a plain read until a writer came. It must yield
        // the unset default without waiting.
        const QByteArray fifo = QFile::encodeName(paths.programFolder + QStringLiteral("/VOK.inf"));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        QCOMPARE(ReadWindowSizeFrom(paths.SettingsFileCandidates()), WindowSizeSetting{});
    }

    void iniFileOpensAsTheEditorExpects() {
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("VOK.inf")).toStdString();
        // Opened with true, a missing file fails and stays closed, and GetString returns empty.
        Utility::CAppIniFile absent;
        QVERIFY(!absent.Open(path, true));
        QVERIFY(!absent.IsOpen());
        QCOMPARE(absent.GetString("System", "WindowSize"), std::string());

        Utility::CAppIniFile optional;
        // Opened with false, a missing file returns false yet leaves the object open as an empty
        // file. A second Open on an open object also returns false.
        QVERIFY(!optional.Open(path, false));
        QVERIFY(optional.IsOpen());           // counts as an empty file
        QVERIFY(!optional.Open(path, false)); // already open
        optional.Close();
        QVERIFY(!optional.IsOpen());

        Utility::CAppIniFile empty;
        // An empty path fails either way.
        QVERIFY(!empty.Open("", false));
        QVERIFY(!empty.IsOpen());

        Write(QString::fromStdString(path), "[System]\nWindowSize=1280,1024\n");
        Utility::CAppIniFile file;
        // An existing file opens with true. A value written with WriteString reads back at once,
        // and the other keys keep their values.
        QVERIFY(file.Open(path, true));
        QCOMPARE(file.GetString("System", "WindowSize"), std::string("1280,1024"));
        QCOMPARE(file.GetString("System", "Other"), std::string());
        file.WriteString("System", "Other", "x");
        QCOMPARE(file.GetString("System", "Other"), std::string("x"));
        QCOMPARE(file.GetString("System", "WindowSize"), std::string("1280,1024"));
    }

    void helpIsLookedForBesideTheProgramThenInstalled() {
        QTemporaryDir folder;
        // Help is looked for in HELP beside the program, then in help under the data folder.
        QCOMPARE(PathsIn(folder).HelpFileCandidates(),
                 (QStringList{folder.filePath(QStringLiteral("bin/HELP/index.html")),
                              folder.filePath(QStringLiteral("share/vok/help/index.html"))}));
    }

    // The user's own folder (where the simulation window keeps its place and
    // field) follows XDG_CONFIG_HOME, and ~/.config when that is unset or
    // not an absolute path.
    void usersFolderFollowsXdgConfigHome() {
        // The old value is kept, and isNull tells "unset" from "set but empty" so the end can
        // restore exactly.
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        const QString fallback = QDir::homePath() + QStringLiteral("/.config/vok");
        qputenv("XDG_CONFIG_HOME", "/tmp/conf");
        // An absolute XDG_CONFIG_HOME gets /vok appended.
        QCOMPARE(AppPaths::ForRunningProgram().configFolder, QStringLiteral("/tmp/conf/vok"));
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(AppPaths::ForRunningProgram().configFolder, fallback);
        // A relative value is ignored in favour of ~/.config/vok.
        qputenv("XDG_CONFIG_HOME", "relative/conf");
        QCOMPARE(AppPaths::ForRunningProgram().configFolder, fallback);
        if (before.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", before);
    }
};

QTEST_MAIN(SettingsFileTest)
#include "settings_file_test.moc"
