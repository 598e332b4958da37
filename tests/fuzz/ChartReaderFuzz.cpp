// Feeds arbitrary bytes to the chart file reader as a file. Besides not
// crashing, hanging or leaking, a chart that was read must save as a
// document that a conforming XML parser accepts, and what it saves must read
// back and save again unchanged; a refused file must leave the chart empty.
// The program image of every chart read, and the input's own bytes taken as
// an image, run in the simulator for a simulated minute.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <unistd.h>

#include "SimulateImages.h"
#include "codegen/PortSensors.h"
#include "codegen/TNKProgramManager.h"
#include "document/ChartFile.h"
#include "document/XMLParser.h"
#include "model/Prompts.h"
#include "model/StandaloneChart.h"

namespace {

using namespace vok;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "chart reader property broken: %s\n", what);
        std::abort();
    }
}

struct Fresh {
    SilentPrompts prompts;
    StandaloneChart world;
    CFlowObjectManager& chart = world.chart;
    QEVAAddrGenerator& addresses = world.addresses;

    // Empties the chart the way opening a file does in the editor. Much
    // cheaper than a new chart, whose id index is large.
    void Reset() {
        world.Empty();
        Check(chart.ObjectCount() == 0, "purging left objects behind");
        Check(addresses.UsedCount() == 0, "purging left addresses behind");
    }
};

const std::string& InputPath() {
    static const std::string path = [] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        static std::string name =
            std::string(base) + "/vok-fuzz-" + std::to_string(getpid()) + ".xml";
        std::atexit([] { unlink(name.c_str()); });
        return name;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = InputPath();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }

    static Fresh first;
    static Fresh second;
    static Fresh third;
    first.Reset();
    second.Reset();
    third.Reset();
    REPORT_HEADER report;
    const FileResult read = ReadChartFile(first.chart, path, report);
    fuzz::SimulateRawBytes(data, size);
    if (read) {
        const ProgramImage built = BuildProgramImage(first.chart);
        std::uint8_t image[isa::PROGRAM_IMAGE_SIZE];
        std::copy(built.begin(), built.end(), image);
        const ChartPortSensors ports = PortSensorsOf(first.chart);
        fuzz::SimulateImage(image, ports.port3, ports.port4, size + 1);
    }
    if (!read) {
        Check(!read.notice.text.empty(), "a refused file says nothing");
        Check(first.chart.ObjectCount() == 0, "a refused file changed the chart");
        Check(first.addresses.UsedCount() == 0, "a refused file took addresses");
        return 0;
    }
    // Only what a conforming parser accepts is ever read.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Check(CheckWellFormed(input).ok == 1, "a document that is not well-formed was read");

    // The first save may renumber what the file held; after that, saving and
    // reading must be a fixed point.
    const std::string once = ChartDocumentText(first.chart, report);
    Check(CheckWellFormed(once).ok == 1, "a saved chart is not well-formed XML");
    REPORT_HEADER report2;
    Check(ReadChartData(second.chart, once, report2).ok == 1, "a saved chart does not read back");
    Check(report2 == report, "the report header changed on the way through a file");
    const std::string twice = ChartDocumentText(second.chart, report2);
    REPORT_HEADER report3;
    Check(ReadChartData(third.chart, twice, report3).ok == 1, "a resaved chart does not read back");
    Check(ChartDocumentText(third.chart, report3) == twice, "resaving is not stable");
    return 0;
}
