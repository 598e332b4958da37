#pragma once
// An editor context on fresh process-wide objects for the report page's
// Qt tests, with the prompts double failing a box shown under the chart's
// lock.

#include <string>
#include <vector>

#include "document/EditorContext.h"
#include "model/NameTables.h"
#include "model/QEVAAddrGenerator.h"
#include "model/UidGenerator.h"
#include "support/QtTestFailure.h"
#include "support/ScriptedPrompts.h"

namespace vok::testing {

struct ReportWorld {
    ReportWorld() {
        WatchUnderQtTest(prompts, context.Chart().Lock());
        context.Log().Bind();
    }
    ReportWorld(const ReportWorld&) = delete;
    ReportWorld& operator=(const ReportWorld&) = delete;

    UidGenerator ids;
    QEVAAddrGenerator addresses;
    NameTables names;
    ScriptedPrompts prompts;
    CEditorContext context{ChartServices{ids, addresses, names}, prompts};
};

} // namespace vok::testing
