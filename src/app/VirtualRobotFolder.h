#pragma once
// Shows what the virtual robot holds in a folder, for a lesson on a
// projector or a script that checks a transfer from outside the editor
// (vok-editor --virtual-robot-folder DIR):
//   program.bin   the 512-byte program memory, rewritten after every transfer
//   settings.txt  trim1, trim2, battery and motor as the robot stores them
//   state.txt     whether it is plugged in and whether it holds messages back
// and lets the folder play with the cable:
//   unplugged     while this file exists the robot is pulled out
//   hold          while this file exists the robot takes no message (a
//                 transfer waits, so that pulling it out can be shown midway)
// Files are written atomically; the folder is looked at every kPollMs. A file
// that cannot be written (a full disk) is tried again on every look, and the
// first failure is said once (by default on standard error). With a
// watcher, pulling out and plugging in are told to it as the system tells of
// a real robot, so the window lets the robot go and finds it again by itself.
// Like the system, it tells one look after the cable moved: a transfer that
// was under way has failed by then, as it does on a real cable.

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

#include "app/PostedDeviceWatcher.h"
#include "robot/VirtualRobot.h"

namespace vok {

class VirtualRobotFolder final : public QObject {
    Q_OBJECT

public:
    static constexpr int kPollMs = 100;
    using Reporter = std::function<void(const QString& why)>;

    // Makes the folder when it is missing and writes what the robot holds.
    VirtualRobotFolder(VirtualRobot& robot, const QString& folder,
                       PostedDeviceWatcher* watcher = nullptr, QObject* parent = nullptr,
                       Reporter report = {});

    // False when the folder cannot be made; Why() says why, as it says the
    // last file that could not be written.
    bool Ready() const { return ready_; }
    QString Why() const { return why_; }

    // One look: rewrites what changed, follows the control files.
    void Poll();

    // settings.txt's content, one "name=value" line each (values in decimal).
    static QByteArray SettingsText(const VirtualRobot::Settings& settings);
    // state.txt's content: "plugged=1|0" and "hold=1|0" lines.
    static QByteArray StateText(bool plugged, bool holding);

private:
    bool WriteFile(const QString& name, const QByteArray& bytes);
    void Fail(const QString& why);
    bool WriteProgram();
    bool WriteSettings();
    bool WriteState();

    VirtualRobot& robot_;
    PostedDeviceWatcher* watcher_;
    QString folder_;
    QTimer timer_;
    bool ready_ = false;
    QString why_;
    Reporter report_;
    bool reported_ = false;
    int programCommits_ = 0;
    VirtualRobot::Settings settings_;
    bool unplugged_ = false;
    bool held_ = false;
    bool programToWrite_ = false;
    bool settingsToWrite_ = false;
    bool stateToWrite_ = false;
    std::optional<DeviceEvent> toTell_; // told to the watcher on the next look
};

} // namespace vok
