#pragma once
// A run's ticks as CSV, one row per tick, for a spreadsheet or a plot:
//   time_s,slot,x_mm,y_mm,heading_deg,left_mm_s,right_mm_s,
//   touch_right,touch_left,port3,port4,ir_receiver,light
// time_s is the tick's start, the pose is the one at the tick's end, the
// wheel speeds and the readings (0 or 1) those during the tick. The numbers
// do not depend on the locale.

#include <string>
#include <vector>

#include "sim/Simulator.h"

namespace vok::sim {

inline constexpr const char* kTraceHeader =
    "time_s,slot,x_mm,y_mm,heading_deg,left_mm_s,right_mm_s,touch_right,touch_left,port3,port4,ir_receiver,light";

std::string TraceCsv(const std::vector<TickRecord>& trace);

// A number with a fixed count of decimals, with a point whatever the locale.
std::string FixedDecimals(double value, int decimals);

} // namespace vok::sim
