#pragma once
// The chart checks: what the robot will do wrong with this chart, found
// before it is sent. The program is read from the very image the robot
// would receive, the way the robot and the simulator run it; the chart adds
// what the image cannot tell (which symbol sits at an address, its label,
// which sensor a port 3 or 4 symbol means).
//
// Checking only reads: the chart, its selection and its history stay as
// they were. It holds the chart's lock while it reads, and is cheap enough
// to run before every transfer (bench/check measures a full chart).

#include <string>
#include <vector>

#include "check/Finding.h"

namespace vok {
class CFlowObjectManager;
}

namespace vok::check {

// Every finding, errors first, then by address, then in the order of
// FindingKind; none for a chart without trouble.
std::vector<Finding> CheckChart(const CFlowObjectManager& chart);

struct FindingCount {
    int errors = 0;
    int warnings = 0;
};
FindingCount CountFindings(const std::vector<Finding>& findings);

// One line under a chart's findings: "問題はありません", or how many errors
// and warnings there are.
std::string FindingsSummary(const std::vector<Finding>& findings);

} // namespace vok::check
