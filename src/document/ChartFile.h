#pragma once
// The chart file: the report header and every symbol with its names,
// function objects, position and the lines that leave it, as UTF-8 XML.

#include <string>
#include <string_view>

#include "document/AtomicFile.h"
#include "document/ReportHeader.h"

namespace vok {

class CFlowObjectManager;
class IMessageLog;
class IPrompts;

namespace texts {
// Formatted with the chart id and the file id of the symbol that could not be
// made sense of.
inline constexpr const char* kChartProblem =
    "<chart chartId=\"%d\" ... \n<fobj id=\"%d\" ...\n周辺に問題があります";
} // namespace texts

// File ids are addresses plus one; the reader looks for 1 to this.
constexpr int kMaxFileId = 250;

std::string FormatChartProblem(int chartId, int fileId);

// The document that WriteChartFile saves, as text.
std::string ChartDocumentText(const CFlowObjectManager& chart, const REPORT_HEADER& report,
                              IPrompts& prompts);

// Writes the chart and the report header to path, replacing any file there
// only once the new one is complete. 1 when written; 0 after the error
// message when the file could not be written (the old one is then kept).
int WriteChartFile(const CFlowObjectManager& chart, const std::string& path,
                   const REPORT_HEADER& report, IPrompts& prompts,
                   const AtomicFileOps& ops = SystemFileOps());

// Reads the report header into report, then adds the stored symbols and lines
// to the (empty) chart and selects them. 0 after the message when the file
// cannot be read or holds a symbol that makes no sense; the chart is then
// unchanged (the report header may have been filled; callers discard it).
int ReadChartFile(CFlowObjectManager& chart, const std::string& path, REPORT_HEADER& report,
                  IPrompts& prompts, IMessageLog& log);

// The same for a chart file already in memory.
int ReadChartData(CFlowObjectManager& chart, std::string_view data, REPORT_HEADER& report,
                  IPrompts& prompts, IMessageLog& log);

} // namespace vok
