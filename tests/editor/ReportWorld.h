#pragma once
// An editor context on fresh process-wide objects for the report page's
// Qt tests, with the prompts double failing a box shown under the chart's
// lock.

#include <string>
#include <vector>

#include "support/FreshEditorContext.h"
#include "support/QtTestFailure.h"

namespace vok::testing {

struct ReportWorld : FreshEditorContext {
    ReportWorld() : FreshEditorContext(FailQtTest) { context.Log().Bind(); }
    ReportWorld(const ReportWorld&) = delete;
    ReportWorld& operator=(const ReportWorld&) = delete;
};

} // namespace vok::testing
