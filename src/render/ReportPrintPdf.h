#pragma once
// The printed report as the bytes of a PDF file, for callers that stay free
// of Qt (the command-line tool). Hold a PictureSession (ChartPicture.h) while
// making it.

#include <memory>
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

// One PDF of many reports, a page each in the order they are added, each
// page as RenderReportPdf makes it. Pages are drawn as they come, so only
// the chart being added needs to be held.
class ReportPdfBook {
public:
    ReportPdfBook(ReportPaper paper, std::string date);
    ~ReportPdfBook();
    ReportPdfBook(const ReportPdfBook&) = delete;
    ReportPdfBook& operator=(const ReportPdfBook&) = delete;

    // False when the page could not be drawn (nothing is added then).
    bool AddPage(const CFlowObjectManager& chart, const REPORT_HEADER& report);
    int Pages() const;
    // The file's bytes; empty when no page was added or the file could not
    // be finished. The book takes no pages after it.
    std::string Finish();

private:
    struct Pdf;
    std::unique_ptr<Pdf> pdf_;
    std::string date_;
    int pages_ = 0;
};

} // namespace vok
