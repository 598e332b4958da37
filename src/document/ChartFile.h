#pragma once
// The chart file: the report header and every symbol with its names,
// function objects, position and the lines that leave it, as UTF-8 XML.

#include <string>
#include <string_view>

#include "document/AtomicFile.h"
#include "document/FileResult.h"
#include "model/ReportHeader.h"

namespace vok {

class CFlowObjectManager;

std::string FormatChartProblem(int chartId, int fileId);

// The document that WriteChartFile saves, as text.
std::string ChartDocumentText(const CFlowObjectManager& chart, const REPORT_HEADER& report);

// Writes the chart and the report header to path, replacing any file there
// only once the new one is complete (a link is followed, and the file it
// names replaced). Done when written; when the file could not be written the
// old one is kept and the result carries the error message with its errno.
FileResult WriteChartFile(const CFlowObjectManager& chart, const std::string& path,
                          const REPORT_HEADER& report, const AtomicFileOps& ops = SystemFileOps());

// Reads the report header into report, then adds the stored symbols and lines
// to the (empty) chart and selects them. Refused when the file cannot be read
// or parsed (the syntax-error message, and the cause) or holds a symbol that
// makes no sense (the problem message, which belongs in the message log as
// well); the chart is then unchanged (the report header may have been filled;
// callers discard it).
// rootIsChart, when given, is told whether the document's root element is
// <vkx>: a document with another root reads as an empty chart.
FileResult ReadChartFile(CFlowObjectManager& chart, const std::string& path, REPORT_HEADER& report,
                         bool* rootIsChart = nullptr);

// The same for a chart file already in memory.
FileResult ReadChartData(CFlowObjectManager& chart, std::string_view data, REPORT_HEADER& report);

} // namespace vok
