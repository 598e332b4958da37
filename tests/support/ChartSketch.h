#pragma once
// Small charts written in a few lines, for tests of what a chart does: each
// symbol on a place of its own (so no two share a connector), lines drawn
// straight from an exit to an entry as the work area draws them. Symbols
// get their addresses as the editor gives them: the start 0, the end 1, the
// others 2, 3, ... in the order they are added.

#include <string>

#include "instructions/InstructionSet.h"
#include "model/Geometry.h"
#include "support/Engine.h"

namespace vok::testing {

class ChartSketch {
public:
    ObjectId Start() { return Add(KIND_START); }
    ObjectId End() { return Add(KIND_END); }

    // A motor operation of `hundredths` of a second at medium speed, its
    // argument bytes in step with its code as the settings dialog keeps them
    // (so that it reads back from a file the same).
    ObjectId Move(isa::MotorOperation op, int hundredths, int speed = isa::SPEED_MEDIUM) {
        const ObjectId id = Add(KIND_FWD);
        FLOW_SETTINGS s = engine.Find(id)->Settings();
        CodePair code{s.codeA, s.codeB};
        code.SetInstructionByte(0, isa::MotorOpcode(speed, op));
        code.SetInstructionByte(2, static_cast<std::uint8_t>(hundredths >> 8));
        code.SetInstructionByte(3, static_cast<std::uint8_t>(hundredths & 0xFF));
        s.codeB = code.codeB;
        // The type follows the operation, as a file names it.
        for (int t = isa::FIRST_MOTOR_TYPE; t <= isa::LAST_MOTOR_TYPE; ++t) {
            const isa::TypeFormat& format = isa::kTypes[static_cast<std::size_t>(t)];
            if ((format.opcode & 0x0F) == op) {
                s.typeName = std::string(format.typeName);
                s.typeIndex = t;
                s.funcObjects.at(0).name = s.typeName;
                s.funcObjects.at(0).index = t + 1;
            }
        }
        s.funcObjects.at(0).args = {static_cast<std::uint8_t>(speed), code.InstructionByte(2), code.InstructionByte(3)};
        engine.chart.SetObjectsSettings({id}, s);
        return id;
    }

    // A sensor decision of a flow-object type ("op_sensor1" ... "op_sensor6").
    ObjectId Sensor(const char* type) {
        const ObjectId id = Add(KIND_SENSOR);
        const int index = *isa::TypeIndexOf(type);
        FLOW_SETTINGS s = engine.Find(id)->Settings();
        s.typeName = type;
        s.typeIndex = index;
        s.funcObjects.at(0).name = type;
        s.funcObjects.at(0).index = index + 1;
        CodePair code{s.codeA, s.codeB};
        code.SetInstructionByte(0, isa::kTypes[static_cast<std::size_t>(index)].opcode);
        s.codeB = code.codeB;
        engine.chart.SetObjectsSettings({id}, s);
        return id;
    }

    ObjectId LoopBegin(int count) {
        const ObjectId id = Add(KIND_LOOPBEGIN);
        FLOW_SETTINGS s = engine.Find(id)->Settings();
        CodePair code{s.codeA, s.codeB};
        code.SetInstructionByte(3, static_cast<std::uint8_t>(count));
        s.codeB = code.codeB;
        s.funcObjects.at(0).args = {static_cast<std::uint8_t>(count)};
        engine.chart.SetObjectsSettings({id}, s);
        return id;
    }
    ObjectId LoopEnd() { return Add(KIND_LOOPEND); }

    // A line from the exit (CONNECTOR_NEXT, or a sensor's CONNECTOR_BRANCH)
    // of one symbol into another; the chart is left with nothing selected.
    void Line(ObjectId from, ObjectId to, int exit = CONNECTOR_NEXT) {
        engine.Link(from, exit, to);
        engine.chart.ClearSelection();
    }
    // Lines along a chain of symbols, each into the next.
    void Chain(std::initializer_list<ObjectId> symbols) {
        ObjectId previous = 0;
        for (ObjectId id : symbols) {
            if (previous)
                Line(previous, id);
            previous = id;
        }
    }

    Engine engine;
    CFlowObjectManager& chart = engine.chart;

private:
    ObjectId Add(int kind) {
        // Eight to a row, ten cells apart; rows eight cells apart.
        const int x = (placed_ % 8) * 10 * GRID_CELL;
        const int y = (placed_ / 8) * 8 * GRID_CELL + 2 * GRID_CELL;
        ++placed_;
        const ObjectId id = engine.chart.CreateSymbol(kind, x, y);
        engine.chart.ClearSelection();
        return id;
    }

    int placed_ = 0;
};

} // namespace vok::testing
