/*
 * Draws pupil-like flow charts into fresh charts and saves each one as a chart file with a report
 * header. PupilChart::Draw is the only entry point: it points the private helpers at the target
 * chart, resets the layout cursor and then calls them in a fixed order, with every random choice
 * drawn from one seeded generator. WriteClassCharts gives each chart a new StandaloneChart and a
 * generator seeded 1000 plus its index, so a given count always yields the same files.
 */
#pragma once
// A class's charts, as pupils draw them: a start, a run of motor operations,
// sensors that wait or turn away and loops, an end; between 6 and 40
// symbols each, with a report header filled in. Made the same way every
// time (a seeded generator), written as chart files.

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "document/ChartFile.h"
#include "instructions/InstructionSet.h"
#include "model/StandaloneChart.h"

namespace vok::bench {

class PupilChart {
public:
    // The seed alone decides the chart and the header; the same seed gives the same result.
    explicit PupilChart(unsigned seed) : rng_(seed) {}

    // Fills the chart; the report header of pupil `number`.
    REPORT_HEADER Draw(CFlowObjectManager& chart, int number) {
        // Every private helper works on chart_, so it must be set before they run; Draw is their
        // only caller.
        chart_ = &chart;
        // One sensor on each of ports 3 and 4, a line or an infrared one.
        lineOn3_ = Between(0, 1) == 1;
        lineOn4_ = Between(0, 1) == 1;
        // The cursor is reset so that each drawing starts at the top of the first column.
        column_ = 0;
        row_ = 0;
        const int length = Between(4, 36);
        ObjectId last = Place(KIND_START);
        int placed = 1;
        // Both counts include the start but not the end, and a step can overshoot: a loop adds two
        // to five, so the total can exceed `length`.
        while (placed < length) {
            const int what = Between(0, 9);
            if (what < 6) {
                const ObjectId move = Move();
                Link(last, CONNECTOR_NEXT, move);
                last = move;
                placed += 1;
            } else if (what < 8) {
                // A sensor that turns away: "no" goes to a turn, which comes
                // back into the sensor.
                const ObjectId sensor = Sensor();
                Link(last, CONNECTOR_NEXT, sensor);
                const ObjectId turn = MoveBeside(sensor);
                Link(sensor, CONNECTOR_BRANCH, turn);
                LinkBack(turn, sensor);
                last = sensor;
                placed += 2;
            } else {
                // A loop begin, one to three moves, then a loop end; only the loop begin's args
                // and code hold the repeat count.
                const ObjectId loop = Place(KIND_LOOPBEGIN);
                SetArgs(loop, {static_cast<std::uint8_t>(Between(2, 5))});
                Link(last, CONNECTOR_NEXT, loop);
                ObjectId inner = loop;
                for (int i = Between(1, 3); i > 0; --i) {
                    const ObjectId move = Move();
                    Link(inner, CONNECTOR_NEXT, move);
                    inner = move;
                    ++placed;
                }
                const ObjectId back = Place(KIND_LOOPEND);
                Link(inner, CONNECTOR_NEXT, back);
                last = back;
                placed += 2;
            }
        }
        // Deselecting is the last change before the header is built.
        Link(last, CONNECTOR_NEXT, Place(KIND_END));
        chart.ClearSelection();

        static const char* const kTitles[] = {"四角く走る", "ぶつかったらよける", "ラインに沿って走る",
                                              "迷路をぬける", "8の字に走る", "光を探す"};
        // The header's fields go in by position; pupils are grouped forty to a class. For number
        // 85: class 3, seat 6, the name's number 86, title index 1.
        REPORT_HEADER report{"テヌカ市立第一小学校", std::to_string(5), std::to_string(1 + number / 40),
                             std::to_string(1 + number % 40), "児童" + std::to_string(number + 1),
                             kTitles[number % 6], {}};
        // These draws come after the chart's, so changing any earlier Between call changes the
        // comments as well as the charts.
        for (int i = Between(1, 3); i > 0; --i)
            report.comment += "前に進んで、センサーが反応したら曲がるようにしました。\n";
        return report;
    }

private:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    // Down a column, four cells apart; a new column when the sheet ends.
    ObjectId Place(int kind) {
        // Before a symbol is placed, a row whose top is too close to the sheet's bottom moves the
        // cursor to the top of the next column.
        if (row_ * 4 * GRID_CELL + 2 * GRID_CELL > SHEET_HEIGHT - 6 * GRID_CELL) {
            row_ = 0;
            ++column_;
        }
        const int x = (2 + column_ * 12) * GRID_CELL;
        // Positions are in grid cells: row 0 is two cells down, row 1 six, and so on; each column
        // is twelve cells to the right of the one before.
        const int y = (2 + row_ * 4) * GRID_CELL;
        ++row_;
        const ObjectId id = chart_->CreateSymbol(kind, x, y);
        return id;
    }

    ObjectId Move() {
        const ObjectId id = Place(KIND_FWD + Between(0, 8));
        SetMotor(id);
        return id;
    }

    // The turn is created directly, two cells below and six to the right of the sensor's corner.
    // Because it skips Place, it does not advance the row cursor.
    ObjectId MoveBeside(ObjectId sensor) {
        const Rect b = chart_->FindObject(sensor)->Bounds();
        const ObjectId id = chart_->CreateSymbol(KIND_RTURN, b.left + 6 * GRID_CELL, b.top + 2 * GRID_CELL);
        SetMotor(id);
        return id;
    }

    ObjectId Sensor() {
        const ObjectId id = Place(KIND_SENSOR);
        // A type is drawn at random, and its format decides which port it reads.
        int type = Between(isa::FIRST_SENSOR_TYPE, isa::LAST_SENSOR_TYPE);
        const isa::TypeFormat& format = isa::kTypes[static_cast<std::size_t>(type)];
        const bool line = format.sensorPort == isa::SENSOR_PORT_RIGHT ? lineOn3_ : lineOn4_;
        // When the format names a port sensor, the type becomes one of four fixed names, chosen by
        // port and by the line flag drawn for that port. This keeps each port's sensor the same
        // across the whole chart.
        if (format.portSensor != isa::PortSensor::None)
            type = *isa::TypeIndexOf(format.sensorPort == isa::SENSOR_PORT_RIGHT ? (line ? "op_sensor32" : "op_sensor31")
                                                                                 : (line ? "op_sensor42" : "op_sensor41"));
        FLOW_SETTINGS s = chart_->FindObject(id)->Settings();
        s.typeName = std::string(isa::kTypes[static_cast<std::size_t>(type)].typeName);
        s.typeIndex = type;
        s.funcObjects.at(0).name = s.typeName;
        // The function object stores the type index plus one.
        s.funcObjects.at(0).index = type + 1;
        CodePair code{s.codeA, s.codeB};
        // The opcode goes in instruction byte 0, and only codeB is written back to the settings.
        code.SetInstructionByte(0, isa::kTypes[static_cast<std::size_t>(type)].opcode);
        s.codeB = code.codeB;
        chart_->SetObjectsSettings({id}, s);
        return id;
    }

    void SetMotor(ObjectId id) {
        // Speed is 2, 4 or 6 and time runs from 10 to 300 in steps of 10.
        const int speed = 2 * Between(1, 3);
        const int time = 10 * Between(1, 30);
        // The args hold speed, then time as a high byte and a low byte. For speed 4 and time 260,
        // that gives {4, 1, 4}.
        SetArgs(id, {static_cast<std::uint8_t>(speed), static_cast<std::uint8_t>(time >> 8),
                     static_cast<std::uint8_t>(time & 0xFF)});
        CodePair code = chart_->FindObject(id)->Code();
        // Byte 0 keeps its low nibble and takes the speed in its high nibble; bytes 2 and 3 hold
        // the time high byte first, as in the args.
        code.SetInstructionByte(0, static_cast<std::uint8_t>((speed << 4) | (code.InstructionByte(0) & 0x0F)));
        code.SetInstructionByte(2, static_cast<std::uint8_t>(time >> 8));
        code.SetInstructionByte(3, static_cast<std::uint8_t>(time & 0xFF));
        chart_->SetObjectsCode({id}, code);
    }

    void SetArgs(ObjectId id, std::vector<std::uint8_t> args) {
        FLOW_SETTINGS s = chart_->FindObject(id)->Settings();
        // Args are set before the code because a loop begin's repeat count is read back from them.
        s.funcObjects.at(0).args = std::move(args);
        if (chart_->FindObject(id)->Kind() == KIND_LOOPBEGIN) {
            CodePair code{s.codeA, s.codeB};
            // The first arg, the repeat count, is copied into instruction byte 3, so callers must
            // pass at least one arg for a loop begin.
            code.SetInstructionByte(3, s.funcObjects.at(0).args.at(0));
            s.codeB = code.codeB;
        }
        chart_->SetObjectsSettings({id}, s);
    }

    void Link(ObjectId from, int key, ObjectId to, std::vector<Point> bends = {}) {
        const Point s = chart_->FindObject(from)->Connectors().Find(key)->Anchor();
        const Point e = chart_->FindObject(to)->Connectors().Find(CONNECTOR_IN)->Anchor();
        // If no bends are given and the anchors are not vertically aligned, the line runs through
        // two bends at the middle height, rounded down to the grid. With a cell of 16, tops at 40
        // and 130 give 85, which rounds to 80.
        if (bends.empty() && s.x != e.x)
            bends = {{s.x, (s.y + e.y) / 2 / GRID_CELL * GRID_CELL}, {e.x, (s.y + e.y) / 2 / GRID_CELL * GRID_CELL}};
        // A line is opened on the source connector, passes through each bend in turn, and is
        // closed on the target's in-connector.
        chart_->BeginLine(key, from, s.x, s.y);
        for (const Point& p : bends)
            chart_->AddLinePoint(p.x, p.y);
        chart_->FinishLine(to, e.x, e.y);
    }

    // From below a symbol round its right side back into another's top.
    void LinkBack(ObjectId from, ObjectId to) {
        const Point s = chart_->FindObject(from)->Connectors().Find(CONNECTOR_NEXT)->Anchor();
        const Point e = chart_->FindObject(to)->Connectors().Find(CONNECTOR_IN)->Anchor();
        // The detour runs one cell below the turn, three cells to its right and one cell above the
        // sensor. Because the bends are explicit, Link keeps them.
        const int right = s.x + 3 * GRID_CELL;
        const int above = e.y - GRID_CELL;
        Link(from, CONNECTOR_NEXT, to, {{s.x, s.y + GRID_CELL}, {right, s.y + GRID_CELL}, {right, above}, {e.x, above}});
    }

    // Every random choice in Draw comes from this one generator, in call order.
    std::mt19937 rng_;
    CFlowObjectManager* chart_ = nullptr;
    // Decide, for each of ports 3 and 4, which of the two sensor names a port sensor becomes.
    bool lineOn3_ = false;
    bool lineOn4_ = false;
    // The layout cursor: Place advances row_ and, when a column is full, moves to the next
    // column_.
    int column_ = 0;
    int row_ = 0;
};

// Writes `count` charts into the folder, named pupil-001.xml ...; their
// paths, or an empty list when one could not be written.
inline std::vector<std::string> WriteClassCharts(const std::string& folder, int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        StandaloneChart world;
        // Pupil i's chart uses seed 1000 + i, so rerunning writes the same files.
        PupilChart pupil(static_cast<unsigned>(1000 + i));
        const REPORT_HEADER report = pupil.Draw(world.chart, i);
        char name[32];
        // Names are one-based and padded to three digits: i = 0 gives /pupil-001.xml. The leading
        // slash joins the name to a folder given without a trailing one.
        std::snprintf(name, sizeof name, "/pupil-%03d.xml", i + 1);
        const std::string path = folder + name;
        // The first failed write ends the run with an empty list; files already written stay on
        // disk.
        if (!WriteChartFile(world.chart, path, report))
            return {};
        paths.push_back(path);
    }
    return paths;
}

} // namespace vok::bench
