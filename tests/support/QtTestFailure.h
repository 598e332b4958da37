#pragma once
// How the prompts double fails a Qt Test when it is called under the chart's
// lock.

#include <QtTest>
#include <string>

#include "support/ScriptedPrompts.h"

namespace vok::testing {

inline void FailQtTest(const std::string& what) {
    const std::string message = "shown while the chart's lock is held: " + what;
    QTest::qFail(message.c_str(), __FILE__, __LINE__);
}

// The prompts double watching the chart's lock, failing the running Qt Test.
inline void WatchUnderQtTest(ScriptedPrompts& prompts, const ChartLock& lock) {
    prompts.WatchChartLock(&lock);
    prompts.ReportFailuresWith(FailQtTest);
}

} // namespace vok::testing
