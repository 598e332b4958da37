// compile and resave: open a chart as a freshly started editor does, then
// write what the editor would send or save. compile takes a class's charts
// too, writing each program into a folder.

#include <ostream>
#include <string_view>

#include "cli/ChartInput.h"
#include "cli/Command.h"
#include "codegen/TNKProgramManager.h"
#include "document/ChartFile.h"

namespace vok::cli {

namespace {

std::string_view BytesOf(const ProgramImage& image) {
    return {reinterpret_cast<const char*>(image.data()), image.size()};
}

// There is no message area: a line the editor would log there repeats the
// message already on standard error.
int CompileOne(const std::string& input, const std::string& output, std::ostream& out, std::ostream& err) {
    const std::unique_ptr<LoadedChart> loaded = LoadChart(input, ChartInputs::One, err);
    if (!loaded)
        return EXIT_REJECTED;
    ProgramFit fit = ProgramFit::Fits;
    const ProgramImage image = BuildProgramImage(loaded->chart, fit);
    // The robot would not get every symbol: no program is written, as none
    // is sent.
    if (const char* why = ProgramFitText(fit)) {
        ShowNotice(err, Notice{why, MessageIcon::Warning});
        return EXIT_REJECTED;
    }
    return WriteOutput(output, BytesOf(image), out, err) ? EXIT_OK : EXIT_REJECTED;
}

int CompileClass(const std::vector<std::string>& inputs, const std::string& folder, std::ostream& err) {
    return WriteEachIntoFolder(inputs, folder, ".bin", err,
                               [](const CFlowObjectManager& chart, const char*& why) {
                                   ProgramFit fit = ProgramFit::Fits;
                                   const ProgramImage image = BuildProgramImage(chart, fit);
                                   why = ProgramFitText(fit);
                                   return why ? std::string() : std::string(BytesOf(image));
                               });
}

int RunCompile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> inputs;
    std::string output;
    if (!ParseInputsOutput(args, inputs, output, err))
        return EXIT_USAGE;
    return inputs.size() == 1 ? CompileOne(inputs[0], output, out, err) : CompileClass(inputs, output, err);
}

int RunResave(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string input;
    std::string output;
    if (!ParseInputOutput(args, input, output, err))
        return EXIT_USAGE;
    const std::unique_ptr<LoadedChart> loaded = LoadChart(input, ChartInputs::One, err);
    if (!loaded)
        return EXIT_REJECTED;
    const std::string text = ChartDocumentText(loaded->chart, loaded->report);
    return WriteOutput(output, text, out, err) ? EXIT_OK : EXIT_REJECTED;
}

} // namespace

extern const Command kCompileCommand{
    "compile", "CHART.xml -o PROGRAM.bin | CHART.xml... -o FOLDER",
    "write the 512-byte program image that the editor would send to the robot; for several charts, "
    "one CHART.bin each into FOLDER",
    &RunCompile};

extern const Command kResaveCommand{
    "resave", "CHART.xml -o OUT.xml",
    "open the chart and save it again as the editor does, report header included", &RunResave};

} // namespace vok::cli
