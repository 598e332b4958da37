#pragma once
// What a chart says is plugged into ports 3 and 4, which take either an
// infrared or a line sensor: the program image cannot tell them apart
// (both give the same instruction), the chart's sensor symbols can.

#include "instructions/InstructionSet.h"

namespace vok {

class CFlowObjectManager;

struct ChartPortSensors {
    // None when no live symbol of the chart reads the port; when symbols of
    // both kinds read it, the kind of the first in chart order.
    isa::PortSensor port3 = isa::PortSensor::None;
    isa::PortSensor port4 = isa::PortSensor::None;
    bool port3Mixed = false; // symbols of both kinds read port 3
    bool port4Mixed = false;
};

ChartPortSensors PortSensorsOf(const CFlowObjectManager& chart);

} // namespace vok
