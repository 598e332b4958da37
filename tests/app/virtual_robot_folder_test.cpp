// The virtual robot's folder: what the robot holds appears there after each
// change, and the control files pull it out, plug it in and make it wait.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <poll.h>
#include <thread>

#include "app/VirtualRobotFolder.h"
#include "robot/RobotIds.h"
#include "robot/RobotProtocol.h"
#include "robot/UsbInterface.h"

using namespace vok;

namespace {
// An empty array is returned when the file cannot be opened, so a missing file never equals any of
// the non-empty contents expected here.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
// The file is created or truncated and left empty. Only its existence matters to the control
// files.
bool Touch(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}
// Sends a program whose byte at i is (i * 7) & 0xFF, as the transfer does.
bool SendProgram(IHidDevice& device, ProgramImage& image) {
    // For example, byte 40 becomes 280 & 0xFF = 24.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>((i * 7) & 0xFF);
    // Sending stops at the first refused block, as happens when the robot is pulled out. The
    // end-of-transfer report goes only after all PROGRAM_BLOCKS blocks have been accepted.
    for (int block = 0; block < PROGRAM_BLOCKS; ++block)
        if (!UsbInterface::WriteReportTo(device, MakeBlock(image, block)))
            return false;
    return UsbInterface::WriteReportTo(device, MakeEndOfTransfer(AREA_PROGRAM));
}
} // namespace

// Every slot uses its own QTemporaryDir and VirtualRobot, so no files or robot state are shared
// between tests.
class VirtualRobotFolderTest : public QObject {
    Q_OBJECT

private slots:
    void showsWhatTheRobotHoldsFromTheStart() {
        QTemporaryDir dir;
        VirtualRobot robot;
        // The settings file prints each value as a decimal number, so 0xFC appears as 252. The
        // program file of a fresh robot is 512 bytes of 0xFF.
        robot.SetSettings({3, 0xFC, 2, 1});
        // Neither level of this path exists yet, so the constructor must create missing parent
        // folders for Ready to be true.
        const QString folder = dir.filePath(QStringLiteral("robot/inside"));
        VirtualRobotFolder shown(robot, folder);
        QVERIFY2(shown.Ready(), qPrintable(shown.Why()));
        QCOMPARE(ReadAll(folder + QStringLiteral("/program.bin")), QByteArray(512, '\xFF'));
        QCOMPARE(ReadAll(folder + QStringLiteral("/settings.txt")),
                 QByteArray("trim1=3\ntrim2=252\nbattery=2\nmotor=1\n"));
        QCOMPARE(ReadAll(folder + QStringLiteral("/state.txt")), QByteArray("plugged=1\nhold=0\n"));
    }

    void programAndSettingsAreRewrittenAfterATransfer() {
        QTemporaryDir dir;
        VirtualRobot robot;
        VirtualRobotFolder shown(robot, dir.path());
        QVERIFY(shown.Ready());
        auto device = robot.Open(VirtualRobot::kDevicePath);
        QVERIFY(device);

        ProgramImage image{};
        QVERIFY(SendProgram(*device, image));
        const QByteArray expected(reinterpret_cast<const char*>(image.data()),
                                  static_cast<qsizetype>(image.size()));
        // The folder is rewritten after the change, not inside WriteReportTo, so the file is
        // polled until it matches.
        QTRY_COMPARE(ReadAll(dir.filePath(QStringLiteral("program.bin"))), expected);

        QVERIFY(UsbInterface::WriteReportTo(*device, MakeUserSettingsBlock(-2, 2, 2)));
        QVERIFY(UsbInterface::WriteReportTo(*device, MakeEndOfTransfer(AREA_SETTINGS)));
        // The expected trim bytes come from the same TrimBytesFromPosition(-2) the protocol uses.
        // The check therefore holds whatever pair that mapping gives.
        const auto trim = TrimBytesFromPosition(-2);
        QTRY_COMPARE(ReadAll(dir.filePath(QStringLiteral("settings.txt"))),
                     VirtualRobotFolder::SettingsText({trim.first, trim.second, 2, 2}));
        QCOMPARE(robot.CurrentSettings(), (VirtualRobot::Settings{trim.first, trim.second, 2, 2}));
        // Only the two files: every write went through a file of its own
        // that took the place of the old one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("program.bin"), QStringLiteral("settings.txt"),
                              QStringLiteral("state.txt")}));
    }

    // SettingsText is static and prints each value in decimal, one key per line, up to 255.
    void settingsTextNamesEachValue() {
        QCOMPARE(VirtualRobotFolder::SettingsText({0, 0, 1, 0}),
                 QByteArray("trim1=0\ntrim2=0\nbattery=1\nmotor=0\n"));
        QCOMPARE(VirtualRobotFolder::SettingsText({255, 7, 2, 2}),
                 QByteArray("trim1=255\ntrim2=7\nbattery=2\nmotor=2\n"));
    }

    void unpluggedFilePullsTheRobotOutUntilItGoes() {
        QTemporaryDir dir;
        VirtualRobot robot;
        VirtualRobotFolder shown(robot, dir.path());
        QVERIFY(shown.Ready());
        auto before = robot.Open(VirtualRobot::kDevicePath);
        QVERIFY(before);

        const QString unplugged = dir.filePath(QStringLiteral("unplugged"));
        QVERIFY(Touch(unplugged));
        // The folder notices the file on its own; no explicit Poll is called here. Once the robot
        // is unplugged, enumeration finds nothing.
        QTRY_VERIFY(!robot.IsPlugged());
        std::vector<UsbDeviceInfo> found;
        QCOMPARE(robot.Enumerate(found), 0);
        // A handle opened before the robot was pulled out refuses writes.
        QVERIFY(!UsbInterface::WriteReportTo(*before, MakeEndOfTransfer(AREA_PROGRAM)));

        QVERIFY(QFile::remove(unplugged));
        QTRY_VERIFY(robot.IsPlugged());
        // After the file is removed, a newly opened handle writes again.
        auto after = robot.Open(VirtualRobot::kDevicePath);
        QVERIFY(after);
        QVERIFY(UsbInterface::WriteReportTo(*after, MakeEndOfTransfer(AREA_PROGRAM)));
    }

    // A transfer that waits on a held robot fails once it is pulled out, and
    // the robot takes a transfer again after it is plugged back in.
    void heldTransferFailsWhenPulledOut() {
        QTemporaryDir dir;
        VirtualRobot robot;
        VirtualRobotFolder shown(robot, dir.path());
        QVERIFY(shown.Ready());
        auto device = robot.Open(VirtualRobot::kDevicePath);
        QVERIFY(device);

        const QString hold = dir.filePath(QStringLiteral("hold"));
        const QString unplugged = dir.filePath(QStringLiteral("unplugged"));
        const QString state = dir.filePath(QStringLiteral("state.txt"));
        QVERIFY(Touch(hold));
        // Poll reads the control files at once, so state.txt shows hold=1 without a timed wait.
        shown.Poll();
        QCOMPARE(ReadAll(state), QByteArray("plugged=1\nhold=1\n"));
        // -1 means the thread has not finished, 1 means the send succeeded and 0 means it failed.
        std::atomic<int> result{-1};
        std::thread transfer([&] {
            ProgramImage image{};
            result = SendProgram(*device, image) ? 1 : 0;
        });
        // The result of the wait is checked only after the join, so a failed wait never leaves the
        // thread unjoined when QVERIFY returns early.
        const bool blocked = robot.WaitUntilBlocked(std::chrono::seconds(10));
        QVERIFY(Touch(unplugged));
        QTRY_VERIFY(result.load() != -1);
        transfer.join();
        QVERIFY(blocked);
        QCOMPARE(result.load(), 0);
        // Pulling out also clears hold in the state, even though the hold file is still there.
        QCOMPARE(ReadAll(state), QByteArray("plugged=0\nhold=0\n"));
        // The failed transfer committed nothing, so program.bin keeps its original 0xFF bytes.
        QCOMPARE(robot.ProgramCommits(), 0);
        QCOMPARE(ReadAll(dir.filePath(QStringLiteral("program.bin"))), QByteArray(512, '\xFF'));

        QVERIFY(QFile::remove(unplugged));
        // Both control files are removed before the robot is expected back, and only then does a
        // new transfer commit once.
        QVERIFY(QFile::remove(hold));
        QTRY_VERIFY(robot.IsPlugged());
        QTRY_COMPARE(ReadAll(state), QByteArray("plugged=1\nhold=0\n"));
        auto again = robot.Open(VirtualRobot::kDevicePath);
        QVERIFY(again);
        ProgramImage image{};
        QVERIFY(SendProgram(*again, image));
        QCOMPARE(robot.ProgramCommits(), 1);
    }

    // Pulling out and plugging in through the folder reach the window as the
    // system's removal and arrival of the robot, through the descriptor.
    void plugChangesArePostedToTheWatcher() {
        QTemporaryDir dir;
        VirtualRobot robot;
        PostedDeviceWatcher watcher;
        VirtualRobotFolder shown(robot, dir.path(), &watcher);
        QVERIFY(shown.Ready());
        // Before Start, the watcher has no descriptor to read.
        QCOMPARE(watcher.FileDescriptor(), -1); // not started: nothing to read
        QVERIFY(watcher.Start());
        QVERIFY(watcher.FileDescriptor() >= 0);
        // poll with a timeout of 0 checks for readable data without blocking.
        const auto readable = [&] {
            pollfd p{watcher.FileDescriptor(), POLLIN, 0};
            return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
        };
        QVERIFY(!readable());

        // The robot is out at once; the window hears of it one look later.
        const QString unplugged = dir.filePath(QStringLiteral("unplugged"));
        QVERIFY(Touch(unplugged));
        // The first Poll unplugs the robot. The event is written to the descriptor only by the
        // next Poll.
        shown.Poll();
        QVERIFY(!robot.IsPlugged());
        QVERIFY(!readable());
        shown.Poll();
        QVERIFY(readable());
        std::vector<DeviceEvent> events = watcher.ReadEvents();
        QCOMPARE(events.size(), std::size_t{1});
        // The posted event carries the same type and name as the robot's own removal event.
        QCOMPARE(events[0].eventType, robot.RemovalEvent().eventType);
        QCOMPARE(events[0].data.name, robot.RemovalEvent().data.name);
        // ReadEvents drains the descriptor, so it is no longer readable.
        QVERIFY(!readable());
        std::string path;
        // ClassifyDeviceChange returns 2 for this removal and 1 for the later arrival.
        QCOMPARE(UsbInterface::ClassifyDeviceChange(events[0].eventType, &events[0].data, path), 2);

        QVERIFY(QFile::remove(unplugged));
        QTRY_VERIFY(readable());
        events = watcher.ReadEvents();
        QCOMPARE(events.size(), std::size_t{1});
        QCOMPARE(UsbInterface::ClassifyDeviceChange(events[0].eventType, &events[0].data, path), 1);
        QVERIFY(robot.IsPlugged());

        // Stopped, it takes nothing.
        watcher.Stop();
        QVERIFY(Touch(unplugged));
        // While the watcher is stopped, the folder still pulls the robot out. A restart shows no
        // events from the stopped time.
        QTRY_VERIFY(!robot.IsPlugged());
        QVERIFY(watcher.Start());
        QVERIFY(!readable());
        QVERIFY(watcher.ReadEvents().empty());
    }

    void folderThatCannotBeMadeIsReported() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a-file"));
        // A plain file stands where the folder's parent should be, so the folder cannot be
        // created.
        QVERIFY(Touch(file));
        VirtualRobot robot;
        QStringList said;
        VirtualRobotFolder shown(robot, file + QStringLiteral("/robot"), nullptr, nullptr,
                                 [&](const QString& why) { said << why; });
        QVERIFY(!shown.Ready());
        QVERIFY(shown.Why().contains(QStringLiteral("a-file/robot")));
        // The report callback is called exactly once, with the same text Why returns.
        QCOMPARE(said, QStringList{shown.Why()});
    }

    // A file that cannot be written (a full disk) is said once, tried again
    // on every look, and the control files keep working meanwhile.
    void aFileThatCannotBeWrittenIsSaidOnceAndTriedAgain() {
        QTemporaryDir dir;
        // A folder where the program goes: no file can replace it.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("program.bin")));
        VirtualRobot robot;
        QStringList said;
        VirtualRobotFolder shown(robot, dir.path(), nullptr, nullptr,
                                 [&](const QString& why) { said << why; });
        // A file that fails to write does not make the folder not ready. One message names
        // program.bin, and state.txt is still written.
        QVERIFY(shown.Ready());
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.front().contains(QStringLiteral("program.bin")), qPrintable(said.front()));
        QCOMPARE(ReadAll(dir.filePath(QStringLiteral("state.txt"))),
                 QByteArray("plugged=1\nhold=0\n"));

        QVERIFY(Touch(dir.filePath(QStringLiteral("unplugged"))));
        QTRY_VERIFY(!robot.IsPlugged());
        QTRY_COMPARE(ReadAll(dir.filePath(QStringLiteral("state.txt"))),
                     QByteArray("plugged=0\nhold=0\n"));
        for (int look = 0; look < 3; ++look)
            shown.Poll();
        // The three extra looks retry the write but say nothing new.
        QCOMPARE(said.size(), 1);

        // Once it can be written, it is.
        QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("program.bin")));
        // The folder writes the program file by itself once the directory is gone, with no new
        // message.
        QTRY_COMPARE(ReadAll(dir.filePath(QStringLiteral("program.bin"))), QByteArray(512, '\xFF'));
        QCOMPARE(said.size(), 1);
    }
};

QTEST_MAIN(VirtualRobotFolderTest)
#include "virtual_robot_folder_test.moc"
