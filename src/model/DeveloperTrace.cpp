/*
 * Keeps one process-wide sink in an atomic, so it can be installed and used from different
 * threads.
 */
#include "model/DeveloperTrace.h"

#include <atomic>

namespace vok {

namespace {
std::atomic<TraceSink> g_sink{nullptr};
}

void SetTraceSink(TraceSink sink) {
    g_sink.store(sink);
}

void Trace(std::string_view text) {
    if (TraceSink sink = g_sink.load())
        sink(text);
}

} // namespace vok
