#pragma once
// The printed report as the bytes of a PDF file, for callers that stay free
// of Qt (the command-line tool). Hold a PictureSession (ChartPicture.h) while
// making it.

#include <string>

#include "model/ReportHeader.h"

namespace vok {

class CFlowObjectManager;

// Paper sizes a report can be made for, portrait. B4 and B5 are the Japanese
// (JIS) sizes that school printers take.
enum class ReportPaper { A3, A4, A5, B4, B5, Letter, Legal };

// The paper a name stands for ("A4", "b5", "letter": any case); false for
// any other name.
bool ReportPaperFor(const std::string& name, ReportPaper& paper);
// The names ReportPaperFor takes, for usage texts: "A3, A4, ...".
std::string ReportPaperNames();

// One page as the editor prints it, on paper with no unprintable strips.
// Empty when the page could not be made.
std::string RenderReportPdf(const CFlowObjectManager& chart, const REPORT_HEADER& report,
                            const std::string& date, ReportPaper paper);

} // namespace vok
