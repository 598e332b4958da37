#pragma once
// A chart together with its own id pool, address table and name tables, as a
// freshly started editor has them: what the command-line tool, the tests,
// the benchmarks and the fuzzer each need once.

#include "model/FlowObjectManager.h"
#include "model/NameTables.h"
#include "model/QEVAAddrGenerator.h"
#include "model/UidGenerator.h"

namespace vok {

struct StandaloneChart {
    StandaloneChart() : chart(ChartServices{ids, addresses, names}) {}
    StandaloneChart(const StandaloneChart&) = delete;
    StandaloneChart& operator=(const StandaloneChart&) = delete;

    // Removes every object for good, as opening a file leaves the chart: all
    // deleted, then purged, so the address table ends up empty as well.
    void Empty() {
        chart.DeleteAll();
        for (const auto& o : chart.Objects())
            chart.PurgeObject(o->Id());
    }

    UidGenerator ids;
    QEVAAddrGenerator addresses;
    NameTables names;
    CFlowObjectManager chart;
};

} // namespace vok
