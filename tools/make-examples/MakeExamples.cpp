// Builds the example charts the way a pupil would in the editor (symbols from
// the palette, settings from the dialogs, lines drawn connector to
// connector) and saves them with the chart file writer.
//
//   vok-make-examples FOLDER     writes FOLDER/square-drive.xml,
//                                FOLDER/touch-bounce.xml and
//                                FOLDER/line-follow-loop.xml

#include <cstdio>
#include <initializer_list>
#include <string>

#include "codegen/ObjectCode.h"
#include "document/ChartFile.h"
#include "model/FlowObjectManager.h"
#include "model/NameTables.h"
#include "model/Prompts.h"
#include "model/QEVAAddrGenerator.h"
#include "model/UidGenerator.h"

namespace {

using namespace vok;

// A chart being drawn, positions in grid cells.
class Drawing {
public:
    Drawing() : chart_(ChartServices{ids_, addresses_, names_}) {}

    ObjectId Place(int kind, int col, int row) { return chart_.CreateSymbol(kind, col * GRID_CELL, row * GRID_CELL); }

    // What a settings dialog leaves behind: the type, the argument bytes and
    // code words that agree with them.
    ObjectId Place(int kind, int col, int row, const char* type, std::initializer_list<std::uint8_t> args) {
        const ObjectId id = Place(kind, col, row);
        FLOW_RECORD record = chart_.FindObject(id)->GetRecord();
        FLOW_SETTINGS& s = record.settings;
        s.typeName = type;
        s.typeIndex = names_.flowObjects.lookup(type).index;
        s.funcObjects.at(0).name = type;
        s.funcObjects.at(0).index = names_.funcObjects.lookup(type).index;
        s.funcObjects.at(0).args = args;
        const FLOW_RECORD derived = deriveCode(record);
        if (derived.kind != kind)
            std::fprintf(stderr, "vok-make-examples: %s does not fit kind %d\n", type, kind);
        chart_.SetObjectsSettings({id}, derived.settings);
        return id;
    }

    // A line from a connector of `from` to the incoming connector of `to`,
    // through bend points given in cells.
    void Connect(ObjectId from, int key, ObjectId to, std::initializer_list<Point> bends = {}) {
        const Point a = chart_.FindObject(from)->Connectors().Find(key)->Anchor();
        const Point b = chart_.FindObject(to)->Connectors().Find(CONNECTOR_IN)->Anchor();
        chart_.BeginLine(key, from, a.x, a.y);
        for (const Point& p : bends)
            chart_.AddLinePoint(p.x * GRID_CELL, p.y * GRID_CELL);
        chart_.FinishLine(to, b.x, b.y);
    }

    bool Save(const std::string& path, const REPORT_HEADER& report) {
        return WriteChartFile(chart_, path, report).ok == 1;
    }

private:
    UidGenerator ids_;
    QEVAAddrGenerator addresses_;
    NameTables names_;
    SilentPrompts prompts_;
    CFlowObjectManager chart_;
};

// Motor arguments: speed (2 slow, 4 medium, 6 fast), time in hundredths of a second.

#define MOTOR(speed, hundredths) \
    { static_cast<std::uint8_t>(speed), static_cast<std::uint8_t>((hundredths) >> 8), static_cast<std::uint8_t>((hundredths) & 0xFF) }

// Forward one second, right turn half a second, four times; then stop.
bool SquareDrive(const std::string& path) {
    Drawing d;
    const ObjectId start = d.Place(KIND_START, 8, 2);
    ObjectId previous = start;
    int row = 6;
    for (int side = 0; side < 4; ++side) {
        const ObjectId forward = d.Place(KIND_FWD, 8, row, "op_fwd", MOTOR(4, 100));
        const ObjectId turn = d.Place(KIND_RTURN, 8, row + 4, "op_rturn", MOTOR(4, 50));
        d.Connect(previous, CONNECTOR_NEXT, forward);
        d.Connect(forward, CONNECTOR_NEXT, turn);
        previous = turn;
        row += 8;
    }
    const ObjectId stop = d.Place(KIND_STOP, 8, row, "op_stop", MOTOR(4, 10));
    const ObjectId end = d.Place(KIND_END, 8, row + 4);
    d.Connect(previous, CONNECTOR_NEXT, stop);
    d.Connect(stop, CONNECTOR_NEXT, end);
    return d.Save(path, {"", "", "", "", "", "四角く走る", "前進と右旋回を4回くり返して、四角を描きます。"});
}

// Drive forward in short steps; when the right touch sensor is pressed,
// back off and turn away, then carry on.
bool TouchBounce(const std::string& path) {
    Drawing d;
    const ObjectId start = d.Place(KIND_START, 8, 2);
    const ObjectId forward = d.Place(KIND_FWD, 8, 6, "op_fwd", MOTOR(4, 10));
    const ObjectId touch = d.Place(KIND_SENSOR, 8, 10, "op_sensor1", {0x00});
    const ObjectId back = d.Place(KIND_BACK, 8, 14, "op_back", MOTOR(4, 100));
    const ObjectId turn = d.Place(KIND_LTURN, 8, 18, "op_lturn", MOTOR(4, 50));
    d.Connect(start, CONNECTOR_NEXT, forward);
    d.Connect(forward, CONNECTOR_NEXT, touch);
    d.Connect(touch, CONNECTOR_NEXT, back); // yes: the sensor is pressed
    d.Connect(back, CONNECTOR_NEXT, turn);
    // Back to the forward step: down, round the left of the column, in from above.
    d.Connect(turn, CONNECTOR_NEXT, forward, {{10, 21}, {6, 21}, {6, 5}, {10, 5}});
    // No: straight on, round the right of the column.
    d.Connect(touch, CONNECTOR_BRANCH, forward, {{14, 11}, {14, 5}, {10, 5}});
    return d.Save(path, {"", "", "", "", "", "ぶつかったらよける", "右のタッチセンサーが押されたら、下がって左に曲がります。"});
}

// Two hundred times (about 44 seconds): follow the edge of a line with the
// right line sensor, veering left when it sees the line and going forward
// when it does not. On an anticlockwise course with the line on the robot's
// right (the simulator's field "line") it goes round and round.
bool LineFollowLoop(const std::string& path) {
    Drawing d;
    const ObjectId start = d.Place(KIND_START, 8, 2);
    const ObjectId loop = d.Place(KIND_LOOPBEGIN, 8, 6, "loop_begin", {200});
    const ObjectId line = d.Place(KIND_SENSOR, 8, 10, "op_sensor32", {0x00});
    const ObjectId veer = d.Place(KIND_LTURN, 8, 14, "op_lturn", MOTOR(2, 20));
    const ObjectId forward = d.Place(KIND_FWD, 14, 14, "op_fwd", MOTOR(2, 20));
    const ObjectId loopEnd = d.Place(KIND_LOOPEND, 8, 18);
    const ObjectId stop = d.Place(KIND_STOP, 8, 22, "op_stop", MOTOR(4, 10));
    const ObjectId end = d.Place(KIND_END, 8, 26);
    d.Connect(start, CONNECTOR_NEXT, loop);
    d.Connect(loop, CONNECTOR_NEXT, line);
    d.Connect(line, CONNECTOR_NEXT, veer);                         // yes: on the line
    d.Connect(line, CONNECTOR_BRANCH, forward, {{16, 11}});        // no: off the line
    d.Connect(veer, CONNECTOR_NEXT, loopEnd);
    d.Connect(forward, CONNECTOR_NEXT, loopEnd, {{16, 17}, {10, 17}});
    d.Connect(loopEnd, CONNECTOR_NEXT, stop);
    d.Connect(stop, CONNECTOR_NEXT, end);
    return d.Save(path, {"", "", "", "", "", "ラインに沿って走る", "ラインセンサーを見ながら200回進みます。"});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: vok-make-examples FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok = SquareDrive(folder + "/square-drive.xml") && TouchBounce(folder + "/touch-bounce.xml") &&
                    LineFollowLoop(folder + "/line-follow-loop.xml");
    if (!ok) {
        std::fprintf(stderr, "vok-make-examples: could not write the examples to %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
