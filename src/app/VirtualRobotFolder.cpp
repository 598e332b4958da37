/*
 * Mirrors a virtual robot into a folder and drives it from control files there. A timer calls Poll
 * every kPollMs. Each look rewrites the program when the robot's commit count moves, rewrites the
 * settings when they differ, posts last look's plug event to the watcher, and then follows the
 * unplugged and hold files. Write failures leave a flag set, so the next look retries. Fail keeps
 * the latest reason but reports only the first.
 */
#include "app/VirtualRobotFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace vok {

namespace {
const char* const kProgramFile = "program.bin";
const char* const kSettingsFile = "settings.txt";
const char* const kStateFile = "state.txt";
const char* const kUnpluggedFile = "unplugged";
const char* const kHoldFile = "hold";
} // namespace

VirtualRobotFolder::VirtualRobotFolder(VirtualRobot& robot, const QString& folder,
                                       PostedDeviceWatcher* watcher, QObject* parent,
                                       Reporter report)
    : QObject(parent), robot_(robot), watcher_(watcher), folder_(folder),
      report_(std::move(report)) {
    // Without a reporter, failures go to standard error with the program's name in front.
    if (!report_)
        report_ = [](const QString& why) {
            std::fprintf(stderr, "vok-editor: %s\n", qPrintable(why));
        };
    // A path that exists but is a file also fails here. The object then stays not ready, and no
    // timer is started.
    if (!QDir().mkpath(folder_) || !QFileInfo(folder_).isDir()) {
        Fail(QStringLiteral("cannot make the folder %1").arg(folder_));
        return;
    }
    ready_ = true;
    // The current commit count and settings become the baseline, so the first look does not count
    // them as a change; the three flags force the first write anyway.
    programCommits_ = robot_.ProgramCommits();
    settings_ = robot_.CurrentSettings();
    // Written by the first look; what cannot be written then is written on
    // a later one, and the control files work meanwhile.
    programToWrite_ = settingsToWrite_ = stateToWrite_ = true;
    connect(&timer_, &QTimer::timeout, this, &VirtualRobotFolder::Poll);
    timer_.start(kPollMs);
    Poll();
}

// Why() always shows the latest failure, but the reporter is called only once for this object's
// whole life.
void VirtualRobotFolder::Fail(const QString& why) {
    why_ = why;
    if (reported_)
        return;
    reported_ = true;
    report_(why);
}

// One line per value in decimal, for example "trim1=5\ntrim2=0\nbattery=1\nmotor=2\n" for those
// values.
QByteArray VirtualRobotFolder::SettingsText(const VirtualRobot::Settings& s) {
    return QStringLiteral("trim1=%1\ntrim2=%2\nbattery=%3\nmotor=%4\n")
        .arg(s.trim1)
        .arg(s.trim2)
        .arg(s.batteryType)
        .arg(s.motorType)
        .toUtf8();
}

QByteArray VirtualRobotFolder::StateText(bool plugged, bool holding) {
    return QStringLiteral("plugged=%1\nhold=%2\n")
        .arg(plugged ? 1 : 0)
        .arg(holding ? 1 : 0)
        .toUtf8();
}

bool VirtualRobotFolder::WriteFile(const QString& name, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and only replaces the target on commit, so a reader
    // never sees a half-written file.
    QSaveFile file(QDir(folder_).filePath(name));
    // A short write counts as a failure, as does a failed commit.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    Fail(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
    return false;
}

bool VirtualRobotFolder::WriteProgram() {
    const auto program = robot_.Program();
    return WriteFile(QString::fromLatin1(kProgramFile),
                     QByteArray(reinterpret_cast<const char*>(program.data()),
                                static_cast<qsizetype>(program.size())));
}

bool VirtualRobotFolder::WriteSettings() {
    return WriteFile(QString::fromLatin1(kSettingsFile), SettingsText(settings_));
}

bool VirtualRobotFolder::WriteState() {
    return WriteFile(QString::fromLatin1(kStateFile), StateText(robot_.IsPlugged(), held_));
}

// Order matters: the event found on the previous look is posted before the control files are read
// again, which gives the one-look delay after the cable moves.
void VirtualRobotFolder::Poll() {
    // A write that fails is tried again on the next look.
    if (const int commits = robot_.ProgramCommits(); commits != programCommits_) {
        programCommits_ = commits;
        programToWrite_ = true;
    }
    if (programToWrite_ && WriteProgram())
        programToWrite_ = false;
    if (const VirtualRobot::Settings now = robot_.CurrentSettings(); !(now == settings_)) {
        settings_ = now;
        settingsToWrite_ = true;
    }
    if (settingsToWrite_ && WriteSettings())
        settingsToWrite_ = false;

    // Without a watcher the event is dropped, and reset still clears it, so nothing is kept for
    // later.
    if (toTell_ && watcher_)
        watcher_->Post(*toTell_);
    toTell_.reset();

    const QDir dir(folder_);
    const bool unplugged = QFileInfo::exists(dir.filePath(QString::fromLatin1(kUnpluggedFile)));
    const bool held = QFileInfo::exists(dir.filePath(QString::fromLatin1(kHoldFile)));
    bool changed = false;
    // Only a change of the file's presence acts; a file that stays in place unplugs the robot
    // once, not on every look.
    if (unplugged != unplugged_) {
        unplugged_ = unplugged;
        if (unplugged)
            robot_.Unplug();
        else
            robot_.Plug();
        toTell_ = unplugged ? robot_.RemovalEvent() : robot_.ArrivalEvent();
        changed = true;
    }
    // A robot that is pulled out holds nothing: a write that waited fails
    // then, as on a real cable, instead of waiting on.
    if (const bool hold = held && !unplugged; hold != held_) {
        held_ = hold;
        robot_.SetBlocking(hold);
        changed = true;
    }
    // Rewritten until it is written once the robot changed.
    stateToWrite_ = stateToWrite_ || changed;
    // The state file is written on a failed earlier try as well as on a change, until one write
    // succeeds.
    if (stateToWrite_ && WriteState())
        stateToWrite_ = false;
}

} // namespace vok
