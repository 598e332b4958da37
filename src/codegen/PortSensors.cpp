/*
 * Walks each live symbol of the chart that is not a line. For each sensor type whose format names
 * a port sensor, it keeps the first kind seen on port 3 (right) or port 4 (left). A later symbol
 * of another kind only sets that port's mixed flag.
 */
#include "codegen/PortSensors.h"

#include "model/FlowObjectManager.h"

namespace vok {

namespace {

void Note(isa::PortSensor sensor, isa::PortSensor& port, bool& mixed) {
    if (port == isa::PortSensor::None)
        port = sensor;
    else if (port != sensor)
        mixed = true;
}

} // namespace

ChartPortSensors PortSensorsOf(const CFlowObjectManager& chart) {
    ChartPortSensors ports;
    chart.ForEachObject([&](const IFLOWOBJECT& object) {
        if (object.Deleted() || object.IsLine())
            return;
        const int type = object.Settings().typeIndex;
        // The type index is range-checked before it is used to index kTypes.
        if (type < isa::FIRST_SENSOR_TYPE || type > isa::LAST_SENSOR_TYPE)
            return;
        const isa::TypeFormat& format = isa::kTypes[static_cast<std::size_t>(type)];
        if (format.portSensor == isa::PortSensor::None)
            return;
        if (format.sensorPort == isa::SENSOR_PORT_RIGHT)
            Note(format.portSensor, ports.port3, ports.port3Mixed);
        else if (format.sensorPort == isa::SENSOR_PORT_LEFT)
            Note(format.portSensor, ports.port4, ports.port4Mixed);
    });
    return ports;
}

} // namespace vok
