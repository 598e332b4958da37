// What a chart's sensor symbols say is plugged into ports 3 and 4.

#include <gtest/gtest.h>

#include <vector>

#include "codegen/PortSensors.h"
#include "model/Geometry.h"
#include "support/Engine.h"

namespace vok {
namespace {

using isa::PortSensor;

// A sensor symbol of the type, placed in a column of its own.
ObjectId AddSensor(testing::Engine& e, const char* type, int column) {
    // Columns are five grid cells apart and every symbol sits four cells down, so column 2 lands
    // at x = 10 * GRID_CELL.
    const ObjectId id = e.chart.CreateSymbol(KIND_SENSOR, column * 5 * GRID_CELL, 4 * GRID_CELL);
    FLOW_SETTINGS s = e.Find(id)->Settings();
    s.typeName = type;
    // TypeIndexOf is dereferenced without a check, so the type name passed in must be one it
    // knows.
    s.typeIndex = *isa::TypeIndexOf(type);
    e.chart.SetObjectsSettings({id}, s);
    return id;
}

// The cases show the rule. An op_sensor3x symbol speaks for port 3 and an op_sensor4x symbol for
// port 4, with a final 1 giving Infrared and a final 2 giving Line. Other sensor types change
// nothing. When one port gets two different sensors, the one placed first wins and the port's
// Mixed flag is set, as with op_sensor31 then op_sensor32. Repeats of one type are not mixed.
TEST(PortSensors, FollowTheChartsSensorSymbols) {
    struct Case {
        std::vector<const char*> types;
        PortSensor port3, port4;
        bool mixed3, mixed4;
    } cases[] = {
        {{}, PortSensor::None, PortSensor::None, false, false},
        {{"op_sensor1", "op_sensor2", "op_sensor5", "op_sensor6"}, PortSensor::None, PortSensor::None, false, false},
        {{"op_sensor32"}, PortSensor::Line, PortSensor::None, false, false},
        {{"op_sensor31"}, PortSensor::Infrared, PortSensor::None, false, false},
        {{"op_sensor41", "op_sensor32"}, PortSensor::Line, PortSensor::Infrared, false, false},
        {{"op_sensor42", "op_sensor42"}, PortSensor::None, PortSensor::Line, false, false},
        {{"op_sensor31", "op_sensor32"}, PortSensor::Infrared, PortSensor::None, true, false},
        {{"op_sensor42", "op_sensor41", "op_sensor31"}, PortSensor::Infrared, PortSensor::Line, false, true},
    };
    for (const Case& c : cases) {
        testing::Engine e;
        int column = 0;
        for (const char* type : c.types)
            AddSensor(e, type, column++);
        const ChartPortSensors ports = PortSensorsOf(e.chart);
        // The trace prints the case's list of types, since the cases have no names of their own.
        SCOPED_TRACE(::testing::PrintToString(std::vector<std::string>(c.types.begin(), c.types.end())));
        EXPECT_EQ(ports.port3, c.port3);
        EXPECT_EQ(ports.port4, c.port4);
        EXPECT_EQ(ports.port3Mixed, c.mixed3);
        EXPECT_EQ(ports.port4Mixed, c.mixed4);
    }
}

TEST(PortSensors, ADeletedSymbolSaysNothing) {
    testing::Engine e;
    const ObjectId infrared = AddSensor(e, "op_sensor31", 0);
    AddSensor(e, "op_sensor32", 1);
    // Only the infrared symbol is selected and deleted, so the line sensor left behind decides
    // port 3 alone and nothing is mixed.
    e.chart.Select(infrared, true, 0, 0);
    e.chart.DeleteSelection();
    const ChartPortSensors ports = PortSensorsOf(e.chart);
    EXPECT_EQ(ports.port3, PortSensor::Line);
    EXPECT_FALSE(ports.port3Mixed);
}

} // namespace
} // namespace vok
