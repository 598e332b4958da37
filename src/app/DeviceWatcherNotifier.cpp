/*
 * Waits for the watcher's descriptor to become readable, then passes each event the watcher
 * returns to the handler, in order.
 */
#include "app/DeviceWatcherNotifier.h"

namespace vok {

DeviceWatcherNotifier::DeviceWatcherNotifier(IDeviceWatcher& watcher, Handler handler,
                                             QObject* parent)
    : QObject(parent), watcher_(watcher), handler_(std::move(handler)) {
    const int fd = watcher_.FileDescriptor();
    if (fd < 0)
        return;
    // The notifier exists only for a valid descriptor, and that is what Watching reports.
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { ReadEvents(); });
}

void DeviceWatcherNotifier::ReadEvents() {
    for (const DeviceEvent& event : watcher_.ReadEvents())
        handler_(event);
}

} // namespace vok
