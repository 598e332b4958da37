// field print: a simulator field at full size on A4 pages, for a teacher who
// builds the real course from it. Works without a display.

#include <ostream>

#include "cli/Command.h"
#include "render/FieldPicture.h"
#include "sim/FieldFile.h"

namespace vok::cli {

namespace {

int RunField(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] != "print") {
        err << "vok-cli: field needs an action: print\n";
        return EXIT_USAGE;
    }
    std::string input;
    std::string output;
    if (!ParseInputOutput(std::vector<std::string>(args.begin() + 1, args.end()), input, output, err))
        return EXIT_USAGE;
    const sim::FieldRead field = sim::LoadField(input);
    if (!field.ok) {
        ReportUnreadableField(err, input, field.problem);
        return EXIT_REJECTED;
    }
    PictureSession session;
    const std::string pdf = RenderFieldPdf(field.field, input);
    if (pdf.empty()) {
        err << "vok-cli: the pages could not be made\n";
        return EXIT_REJECTED;
    }
    return WriteOutput(output, pdf, out, err) ? EXIT_OK : EXIT_REJECTED;
}

} // namespace

extern const Command kFieldCommand{
    "field", "print FIELD -o FIELD.pdf",
    "print a simulator field (empty, line, maze, arena or a field file) at full size on A4 pages, "
    "with overlap marks and page numbers, to build the real course from",
    &RunField};

} // namespace vok::cli
