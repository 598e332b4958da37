// transfer: send a chart's program, or a ready machine-code file, to the
// first robot found, through the same worker as the editor.

#include <memory>
#include <ostream>

#include "cli/ChartInput.h"
#include "cli/Command.h"
#include "document/AtomicFile.h"
#include "document/FileResult.h"
#include "robot/MachineCodeFile.h"
#include "robot/TransferJob.h"
#include "robot/VirtualRobot.h"
#ifdef VOK_HAVE_HIDAPI
#include "robot/hidapi/HidapiBackend.h"
#endif

namespace vok::cli {

namespace {

// The message area's lines, one per line of standard output.
class StreamLog final : public IMessageLog {
public:
    // Holds a reference, so out must outlive the log. Each added line becomes one line of out.
    explicit StreamLog(std::ostream& out) : out_(out) {}
    void AddLine(const std::string& text) override { out_ << text << '\n'; }

private:
    std::ostream& out_;
};

// An empty dump means no --dump was given.
struct TransferArgs {
    std::string input;
    bool machineCode = false;
    bool virtualRobot = false;
    std::string dump;
};

// Takes exactly one input. A lone "-" counts as an input, and --dump given twice keeps the last
// name. Input errors are checked before the --dump rule.
bool ParseTransferArgs(const std::vector<std::string>& args, TransferArgs& t, std::ostream& err) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--bin") {
            t.machineCode = true;
        } else if (a == "--virtual-robot") {
            t.virtualRobot = true;
        } else if (a == "--dump") {
            if (i + 1 >= args.size()) {
                err << "vok-cli: --dump needs a file name\n";
                return false;
            }
            t.dump = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            err << "vok-cli: unknown option " << a << '\n';
            return false;
        } else if (t.input.empty()) {
            t.input = a;
        } else {
            err << "vok-cli: unexpected argument " << a << '\n';
            return false;
        }
    }
    if (t.input.empty()) {
        err << "vok-cli: no " << (t.machineCode ? "machine-code" : "chart") << " file given\n";
        return false;
    }
    // Only the virtual robot can dump its received bytes.
    if (!t.dump.empty() && !t.virtualRobot) {
        err << "vok-cli: --dump needs --virtual-robot\n";
        return false;
    }
    return true;
}

int RunTransfer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    TransferArgs t;
    if (!ParseTransferArgs(args, t, err))
        return EXIT_USAGE;
    StderrPrompts prompts(err);

    // Declared outside the branch, because job.chart points into it and the chart must outlive
    // RunTransferJob.
    std::unique_ptr<LoadedChart> loaded;
    TransferJob job;
    if (t.machineCode) {
        CMachineData::Bytes bytes;
        if (const int result = ReadMachineCodeFile(t.input, bytes)) {
            prompts.MessageBox(MachineCodeFileMessage(result), MessageIcon::Warning);
            return EXIT_REJECTED;
        }
        job.machineCode = bytes;
    } else {
        loaded = LoadChart(t.input, ChartInputs::One, err);
        if (!loaded)
            return EXIT_REJECTED;
        job.chart = &loaded->chart;
    }

    // Either the virtual robot or the hardware backend owns the backend. backend is a plain
    // pointer to whichever one was made.
    std::unique_ptr<VirtualRobot> virtualRobot;
    std::unique_ptr<IHidBackend> hardware;
    IHidBackend* backend = nullptr;
    if (t.virtualRobot) {
        virtualRobot = std::make_unique<VirtualRobot>();
        backend = virtualRobot.get();
    } else {
#ifdef VOK_HAVE_HIDAPI
        hardware = std::make_unique<HidapiBackend>();
        backend = hardware.get();
#else
        // Without HIDAPI there is no real robot, so only --virtual-robot can work.
        err << "vok-cli: built without USB access; use --virtual-robot\n";
        return EXIT_REJECTED;
#endif
    }

    StreamLog log(out);
    const TransferJobResult result = RunTransferJob(job, *backend, log, prompts);
    // A failed send still goes on to the dump below, so what the virtual robot received can be
    // inspected.
    if (!result.Sent())
        err << result.reason << '\n';
    if (!t.dump.empty()) {
        // virtualRobot is set here, because parsing refuses --dump without --virtual-robot.
        const std::vector<std::uint8_t> bytes = virtualRobot->Dump();
        const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // A non-zero result is an error code, turned into the editor's write-error text.
        if (const int error = WriteFileAtomically(t.dump, data)) {
            prompts.MessageBox(FormatWriteError(error), MessageIcon::Error);
            return EXIT_REJECTED;
        }
    }
    return result.Sent() ? EXIT_OK : EXIT_REJECTED;
}

} // namespace

// Registers the command's name, usage line, help text and handler.
extern const Command kTransferCommand{
    "transfer", "[--virtual-robot [--dump REPORTS]] CHART.xml | --bin PROGRAM.bin",
    "send the chart's program (or a 512-byte machine-code file) to the first robot found",
    &RunTransfer};

} // namespace vok::cli
