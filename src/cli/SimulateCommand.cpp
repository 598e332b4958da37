// simulate: run a chart's program (or a machine-code file) on a field in the
// robot simulator, and tell how it ended and where the robot stands; on
// request the trace of every tick as CSV and a picture of the way it went.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <ostream>

#include "cli/ChartInput.h"
#include "cli/Command.h"
#include "codegen/PortSensors.h"
#include "codegen/TNKProgramManager.h"
#include "document/DisplayPath.h"
#include "robot/MachineCodeFile.h"
#include "sim/FieldFile.h"
#include "sim/RobotModel.h"
#include "sim/SimTexts.h"
#include "sim/Simulator.h"
#include "sim/Trace.h"
#ifdef VOK_HAVE_RENDER
#include "render/FieldPicture.h"
#endif

namespace vok::cli {

// Defined outside the unnamed namespace, so other files can link to it. It prints the general
// message, then the field and the problem, and may add a hint.
void ReportUnreadableField(std::ostream& err, const std::string& field, const std::string& problem) {
    err << sim::texts::kFieldUnreadable << '\n';
    err << "vok-cli: " << field << ": " << problem;
    // A plain word that is neither a built-in field nor a file was most
    // likely meant as a built-in name.
    if (problem == sim::texts::kFileNotFound && field.find_first_of("/.") == std::string::npos) {
        err << "（" << sim::texts::kFieldUnknown << ": ";
        const auto& names = sim::BuiltinFieldNames();
        // Puts a comma before every name except the first.
        for (std::size_t i = 0; i < names.size(); ++i)
            err << (i ? ", " : "") << names[i];
        err << "）";
    }
    err << '\n';
}

namespace {

using sim::StopReason;

constexpr double kMaxSeconds = 3600; // an hour: a lesson's worth, and a trace of some 30 MB

// Holds everything the command line sets. An empty port3 or port4 means the option was not given,
// so the chart's symbols decide the sensor.
struct SimulateArgs {
    std::vector<std::string> inputs;
    bool machineCode = false;
    std::string field = "empty";
    // The default run is 60 seconds, counted in simulator ticks.
    int ticks = 60 * sim::model::TICKS_PER_SECOND;
    std::string trace;
    std::string picture;
    std::optional<isa::PortSensor> port3;
    std::optional<isa::PortSensor> port4;
    sim::RobotConfig robot;
};

// Lowercases ASCII only and then compares. b must already be lowercase, so "IR" and "Ir" both
// match "ir".
bool Lower(const std::string& a, const char* b) {
    std::string lower;
    for (char c : a)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == b;
}

// Accepts line or ir in any case. On other text it returns false and leaves port unchanged.
bool ParsePort(const std::string& value, std::optional<isa::PortSensor>& port) {
    if (Lower(value, "line"))
        port = isa::PortSensor::Line;
    else if (Lower(value, "ir"))
        port = isa::PortSensor::Infrared;
    else
        return false;
    return true;
}

// Fixed notation only: "1e3" stops parsing at 'e' and is rejected. The negated range test also
// turns away NaN and infinity. Seconds are rounded to the nearest tick, and a positive value too
// small to reach one tick still fails.
bool ParseSeconds(const std::string& value, int& ticks) {
    double seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds, std::chars_format::fixed);
    // Without the end check, "12abc" would be accepted as 12.
    if (value.empty() || error != std::errc() || end != value.data() + value.size())
        return false;
    if (!(seconds > 0 && seconds <= kMaxSeconds))
        return false;
    ticks = static_cast<int>(seconds * sim::model::TICKS_PER_SECOND + 0.5);
    return ticks >= 1;
}

// Takes a copy so one leading '+' can be removed, because from_chars does not accept '+'. "+3"
// gives 3, "++3" fails, and so does anything outside TRIM_MIN to TRIM_MAX.
bool ParseTrim(std::string value, int& trim) {
    if (!value.empty() && value[0] == '+')
        value.erase(0, 1);
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), trim);
    return !value.empty() && error == std::errc() && end == value.data() + value.size() &&
           trim >= sim::model::TRIM_MIN && trim <= sim::model::TRIM_MAX;
}

// Reads "--name VALUE" pairs and the one input; false with the reason on err.
bool ParseSimulateArgs(const std::vector<std::string>& args, SimulateArgs& s, std::ostream& err) {
    // Records which valued options have been used, to refuse repeats. --bin and input files are
    // not recorded, so --bin may repeat.
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--bin") {
            s.machineCode = true;
            continue;
        }
        // Any word not starting with '-', and a lone "-", counts as an input file.
        if (a.size() < 2 || a[0] != '-') {
            s.inputs.push_back(a);
            continue;
        }
        static const char* const kValued[] = {"--field", "--seconds", "--trace", "--picture", "--port3",
                                              "--port4", "--trim",    "--battery", "--motor"};
        if (std::find(std::begin(kValued), std::end(kValued), a) == std::end(kValued)) {
            err << "vok-cli: unknown option " << a << '\n';
            return false;
        }
        // Checked before the repeat test, so a trailing option reports a missing value rather than
        // a repeat.
        if (i + 1 >= args.size()) {
            err << "vok-cli: " << a << " needs a value\n";
            return false;
        }
        if (std::find(seen.begin(), seen.end(), a) != seen.end()) {
            err << "vok-cli: " << a << " given twice\n";
            return false;
        }
        seen.push_back(a);
        // The value is used up here. That is why a negative value such as "--trim -3" is not
        // mistaken for an option.
        const std::string& v = args[++i];
        bool ok = true;
        // An empty value for --field, --trace or --picture sets ok to false, and the check below
        // reports it.
        if (a == "--field") {
            s.field = v;
            ok = !v.empty();
        } else if (a == "--seconds") {
            ok = ParseSeconds(v, s.ticks);
            if (!ok)
                err << "vok-cli: --seconds takes a number of seconds above 0 and up to 3600, not " << v << '\n';
        } else if (a == "--trace") {
            s.trace = v;
            ok = !v.empty();
        } else if (a == "--picture") {
            s.picture = v;
            ok = !v.empty();
        } else if (a == "--port3" || a == "--port4") {
            // The ternary chooses which optional the parsed sensor goes into.
            ok = ParsePort(v, a == "--port3" ? s.port3 : s.port4);
            if (!ok)
                err << "vok-cli: " << a << " takes line or ir, not " << v << '\n';
        } else if (a == "--trim") {
            ok = ParseTrim(v, s.robot.trim);
            if (!ok)
                err << "vok-cli: --trim takes a whole number from -6 to 6, not " << v << '\n';
        } else if (a == "--battery") {
            if (Lower(v, "dry"))
                s.robot.battery = sim::Battery::Dry;
            else if (Lower(v, "rechargeable"))
                s.robot.battery = sim::Battery::Rechargeable;
            else {
                ok = false;
                err << "vok-cli: --battery takes dry or rechargeable, not " << v << '\n';
            }
        } else if (a == "--motor") {
            if (Lower(v, "a"))
                s.robot.motor = sim::MotorType::A;
            else if (Lower(v, "b"))
                s.robot.motor = sim::MotorType::B;
            else if (Lower(v, "c"))
                s.robot.motor = sim::MotorType::C;
            else {
                ok = false;
                err << "vok-cli: --motor takes A, B or C, not " << v << '\n';
            }
        }
        // An empty value gets "needs a value". For --port3 this comes after the option's own
        // message.
        if (!ok) {
            if (v.empty())
                err << "vok-cli: " << a << " needs a value\n";
            return false;
        }
    }
    if (s.inputs.empty()) {
        err << "vok-cli: no " << (s.machineCode ? "machine-code" : "chart") << " file given\n";
        return false;
    }
    // Options that produce one run's files, or read one machine-code file, make no sense for a
    // class of charts.
    if (s.inputs.size() > 1) {
        // A class's charts: one line each, nothing more.
        for (const auto& [given, option] : {std::pair{s.machineCode, "--bin"}, std::pair{!s.trace.empty(), "--trace"},
                                            std::pair{!s.picture.empty(), "--picture"}}) {
            if (given) {
                err << "vok-cli: " << option << " takes one file, not several\n";
                return false;
            }
        }
    }
#ifdef VOK_HAVE_RENDER
    // The extension is checked now, so a bad picture name fails before anything runs. The format
    // found here is discarded.
    PictureFormat format;
    if (!s.picture.empty() && !PictureFormatFor(s.picture, format)) {
        err << "vok-cli: --picture must name a .png or .svg file\n";
        return false;
    }
#else
    if (!s.picture.empty()) {
        err << "vok-cli: built without pictures; --picture is not available\n";
        return false;
    }
#endif
    return true;
}

// The program image and, from the chart, what its sensor symbols say sits
// on ports 3 and 4. False after the usual messages when the input cannot be
// read.
bool ReadProgram(const SimulateArgs& s, const std::string& input, ChartInputs inputs, sim::ProgramImage& image,
                 ChartPortSensors& ports, std::ostream& err) {
    // A machine-code file gives only the image and leaves ports as the caller made them.
    if (s.machineCode) {
        CMachineData::Bytes bytes;
        // A non-zero result is an error code, shown through the same message box text the editor
        // uses.
        if (const int result = ReadMachineCodeFile(input, bytes)) {
            StderrPrompts(err).MessageBox(MachineCodeFileMessage(result), MessageIcon::Warning);
            return false;
        }
        image = bytes;
        return true;
    }
    const std::unique_ptr<LoadedChart> loaded = LoadChart(input, inputs, err);
    if (!loaded)
        return false;
    // A chart is compiled to its image, and its sensor symbols are read for the port defaults.
    image = BuildProgramImage(loaded->chart);
    ports = PortSensorsOf(loaded->chart);
    return true;
}

// Set on the command line, else as the chart's symbols say, else a line
// sensor. A chart that reads the port as both is simulated with the first
// and said so, naming the chart when there are several.
isa::PortSensor PortOf(const std::optional<isa::PortSensor>& given, isa::PortSensor chart, bool mixed, int port,
                       const std::string& chartName, std::ostream& err) {
    // The command line wins over the chart. A chart that names no sensor gets a line sensor.
    if (given)
        return *given;
    if (chart == isa::PortSensor::None)
        return isa::PortSensor::Line;
    // The warning appears only when the chart decides. An empty chartName, which is the
    // single-chart case, prints "the chart".
    if (mixed)
        err << "vok-cli: " << (chartName.empty() ? "the chart" : chartName + ":") << " reads port " << port
            << " both as an infrared and as a line sensor; simulating "
            << (chart == isa::PortSensor::Line ? "line" : "ir") << " (choose with --port" << port << ")\n";
    return chart;
}

// Converts ticks to seconds with two decimals, for the summary lines.
std::string Seconds(int ticks) {
    return sim::FixedDecimals(ticks / static_cast<double>(sim::model::TICKS_PER_SECOND), 2);
}

// Builds the message for how the run ended. The slot is put into the texts that name one, inside a
// 256-byte buffer. Running gives an empty string.
std::string HowItEnded(const sim::RunResult& run) {
    char text[256];
    switch (run.reason) {
    case StopReason::End:
        return sim::texts::kStopEnd;
    case StopReason::TimeLimit:
        return sim::texts::kStopTimeLimit;
    case StopReason::UnlinkedExit:
        std::snprintf(text, sizeof text, sim::texts::kStopUnlinkedExit, run.slot);
        return text;
    case StopReason::BadInstruction:
        std::snprintf(text, sizeof text, sim::texts::kStopBadInstruction, run.slot);
        return text;
    case StopReason::LoopsTooDeep:
        std::snprintf(text, sizeof text, sim::texts::kStopLoopsTooDeep, sim::MAX_OPEN_LOOPS, run.slot);
        return text;
    case StopReason::Running:
        break;
    }
    return {};
}

std::string PoseText(const sim::Pose& p) {
    char pose[256];
    std::snprintf(pose, sizeof pose, sim::texts::kRobotPose, sim::FixedDecimals(p.x, 1).c_str(),
                  sim::FixedDecimals(p.y, 1).c_str(), sim::FixedDecimals(p.heading, 1).c_str());
    return pose;
}

// Anything other than End or TimeLimit counts as stopped, including Running. A stopped run makes
// the exit status 1.
bool Stopped(const sim::RunResult& run) {
    return run.reason != StopReason::End && run.reason != StopReason::TimeLimit;
}

// Reads the program, then the field, then settles the ports and runs once. Ticks are recorded only
// when a trace or a picture needs them.
int SimulateOne(SimulateArgs& s, std::ostream& out, std::ostream& err) {
    const std::string& input = s.inputs.front();
    sim::ProgramImage image{};
    ChartPortSensors chartPorts;
    if (!ReadProgram(s, input, ChartInputs::One, image, chartPorts, err))
        return EXIT_REJECTED;
    // The field is loaded after the program, so an unreadable chart is reported first.
    const sim::FieldRead field = sim::LoadField(s.field);
    if (!field.ok) {
        ReportUnreadableField(err, s.field, field.problem);
        return EXIT_REJECTED;
    }
    // Writes into s.robot itself, which is used once, and passes no chart name for the
    // single-chart warning.
    s.robot.port3 = PortOf(s.port3, chartPorts.port3, chartPorts.port3Mixed, 3, {}, err);
    s.robot.port4 = PortOf(s.port4, chartPorts.port4, chartPorts.port4Mixed, 4, {}, err);

    const sim::RunResult run =
        sim::Simulate(image, s.robot, field.field, s.ticks, !s.trace.empty() || !s.picture.empty());

    // The outputs first: a summary is only printed for a run whose files are there.
    if (!s.trace.empty() && !WriteOutput(s.trace, sim::TraceCsv(run.trace), out, err))
        return EXIT_REJECTED;
#ifdef VOK_HAVE_RENDER
    // The extension was already checked during parsing, so the result of PictureFormatFor is
    // ignored.
    if (!s.picture.empty()) {
        PictureFormat format = PictureFormat::Png;
        PictureFormatFor(s.picture, format);
        // The way the robot went, a point every 2 mm or so.
        std::vector<sim::Pose> path{field.field.start};
        for (const sim::TickRecord& t : run.trace) {
            const sim::Pose& last = path.back();
            if ((t.pose.x - last.x) * (t.pose.x - last.x) + (t.pose.y - last.y) * (t.pose.y - last.y) >= 4.0)
                path.push_back(t.pose);
        }
        path.push_back(run.finalPose);
        PictureSession session;
        const std::string picture = RenderFieldPicture(field.field, path, run.finalPose, format);
        if (picture.empty()) {
            err << "vok-cli: the picture could not be made\n";
            return EXIT_REJECTED;
        }
        if (!WriteOutput(s.picture, picture, out, err))
            return EXIT_REJECTED;
    }
#endif
    // With the trace on standard output the summary goes to standard error.
    std::ostream& summary = s.trace == "-" ? err : out;
    const bool stopped = Stopped(run);
    (stopped ? err : summary) << HowItEnded(run) << "（" << Seconds(run.ticks) << " 秒）\n";
    summary << PoseText(run.finalPose) << '\n';
    return stopped ? EXIT_REJECTED : EXIT_OK;
}

// A class's charts on one field: a line for each, so that a teacher sees
// who solved the course.
int SimulateClass(SimulateArgs& s, std::ostream& out, std::ostream& err) {
    // The field is loaded once, before any chart. An unreadable field stops everything.
    const sim::FieldRead field = sim::LoadField(s.field);
    if (!field.ok) {
        ReportUnreadableField(err, s.field, field.problem);
        return EXIT_REJECTED;
    }
    int status = EXIT_OK;
    for (const std::string& input : s.inputs) {
        sim::ProgramImage image{};
        ChartPortSensors chartPorts;
        // Flushing before ReadProgram, which may write to err, keeps each chart's error in its
        // place among the output lines.
        out.flush(); // the lines stay in the order of the charts
        if (!ReadProgram(s, input, ChartInputs::Class, image, chartPorts, err)) {
            status = EXIT_REJECTED;
            continue;
        }
        // A per-chart copy, so ports taken from one chart's symbols do not carry over to the next.
        sim::RobotConfig robot = s.robot;
        robot.port3 = PortOf(s.port3, chartPorts.port3, chartPorts.port3Mixed, 3, input, err);
        robot.port4 = PortOf(s.port4, chartPorts.port4, chartPorts.port4Mixed, 4, input, err);
        // No trace is recorded, since a class run writes no trace or picture files.
        const sim::RunResult run = sim::Simulate(image, robot, field.field, s.ticks, false);
        if (Stopped(run))
            status = EXIT_REJECTED;
        out << DisplayPath(input) << ": " << HowItEnded(run) << "（" << Seconds(run.ticks) << " 秒）、" << PoseText(run.finalPose);
        // Only a field with a goal zone gets the last part. A negative goalTicks means the goal
        // was missed.
        if (field.field.goal) {
            char goal[128];
            if (run.goalTicks >= 0)
                std::snprintf(goal, sizeof goal, sim::texts::kGoalReached, Seconds(run.goalTicks).c_str());
            else
                std::snprintf(goal, sizeof goal, "%s", sim::texts::kGoalMissed);
            out << "、" << goal;
        }
        out << '\n';
    }
    return status;
}

// Parsing guarantees at least one input. One input gives the full report, and several give a line
// each.
int RunSimulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SimulateArgs s;
    if (!ParseSimulateArgs(args, s, err))
        return EXIT_USAGE;
    return s.inputs.size() == 1 ? SimulateOne(s, out, err) : SimulateClass(s, out, err);
}

} // namespace

// Registers the command's name, usage line, help text and handler.
extern const Command kSimulateCommand{
    "simulate",
    "CHART.xml... | --bin PROGRAM.bin [--field NAME|FILE] [--seconds N] [--trace OUT.csv] [--picture OUT.png|OUT.svg] "
    "[--port3 line|ir] [--port4 line|ir] [--trim P] [--battery dry|rechargeable] [--motor A|B|C]",
    "run the program in the robot simulator on a field (empty, line, maze, arena or a field file; empty "
    "by default) for up to N seconds (60); say how it ended and where the robot stands; --trace writes "
    "every tick as CSV, --picture the field with the robot's way. Several charts get a line each: how "
    "the run ended, when, where the robot stands and, on a field with a goal zone, whether it got there. "
    "Exit status 1 when a run stopped on an unlinked exit, a bad instruction or too many loops",
    &RunSimulate};

} // namespace vok::cli
