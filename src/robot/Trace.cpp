/*
 * Keeps one process-wide sink in an atomic, so threads can trace while it is replaced.
 */
#include "robot/Trace.h"

#include <atomic>

namespace vok {

namespace {
std::atomic<TraceSink> g_sink{nullptr};
}

void SetRobotTraceSink(TraceSink sink) {
    g_sink.store(sink);
}

void RobotTrace(std::string_view text) {
    if (TraceSink sink = g_sink.load())
        sink(text);
}

} // namespace vok
