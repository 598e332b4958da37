/*
 * Each posted event goes into a mutex-guarded queue, and one byte per post goes into a
 * non-blocking pipe. A reader woken on the pipe's read end drains the bytes and takes the whole
 * queue at once. Start succeeds only if the pipe was created; if creation failed, the reason is
 * kept for Why.
 */
#include "app/PostedDeviceWatcher.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vok {

PostedDeviceWatcher::PostedDeviceWatcher() {
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
        why_ = std::strerror(errno);
        fds_[0] = fds_[1] = -1;
    }
}

PostedDeviceWatcher::~PostedDeviceWatcher() {
    for (int fd : fds_)
        if (fd >= 0)
            ::close(fd);
}

bool PostedDeviceWatcher::Start() {
    running_ = fds_[0] >= 0;
    return running_;
}

void PostedDeviceWatcher::Stop() {
    running_ = false;
}

std::vector<DeviceEvent> PostedDeviceWatcher::ReadEvents() {
    // Every wake-up byte is drained: the queue holds the events themselves.
    char drained[64];
    // The loop reads until the non-blocking pipe is empty, where read returns -1 and the loop
    // ends.
    while (::read(fds_[0], drained, sizeof drained) > 0) {
    }
    std::lock_guard g(mutex_);
    std::vector<DeviceEvent> events(pending_.begin(), pending_.end());
    pending_.clear();
    return events;
}

void PostedDeviceWatcher::Post(const DeviceEvent& event) {
    if (!running_)
        return;
    {
        std::lock_guard g(mutex_);
        pending_.push_back(event);
    }
    // A full pipe already wakes the reader.
    [[maybe_unused]] const auto written = ::write(fds_[1], "e", 1);
}

} // namespace vok
