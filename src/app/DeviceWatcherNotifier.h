#pragma once
// Feeds the device watcher's arrival and removal events into the event loop:
// a socket notifier on its descriptor reads the waiting events and hands each
// to the window's device-change handler.

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

#include "robot/DeviceWatcher.h"

namespace vok {

class DeviceWatcherNotifier final : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const DeviceEvent&)>;

    // Nothing is watched when the watcher has no descriptor (not running).
    DeviceWatcherNotifier(IDeviceWatcher& watcher, Handler handler, QObject* parent = nullptr);

    bool Watching() const { return notifier_ != nullptr; }

private:
    void ReadEvents();

    IDeviceWatcher& watcher_;
    Handler handler_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace vok
