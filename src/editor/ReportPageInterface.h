#pragma once
// What the work area asks of the report page: the seven texts that travel
// with the chart, the date line, and printing.

#include <string>

#include "model/ReportHeader.h"

class QWidget;

namespace vok {

class IReportPage {
public:
    virtual ~IReportPage() = default;

    // The page as a widget, shown by the work area below its tab strip.
    virtual QWidget* Widget() = 0;
    // The texts as typed (before save and save as).
    virtual REPORT_HEADER GetRecord() = 0;
    // The texts of an opened chart; a bare "\n" in the comment shows as a
    // line break.
    virtual void SetRecord(const REPORT_HEADER& record) = 0;
    // Seven empty texts (after new).
    virtual void Clear() = 0;
    // Today's date written into the date line ("%d年%02d月%02d日"), returned.
    virtual std::string RefreshDate() = 0;
    // The print command: the system print dialog, then one page with the
    // date, the header, the comment and the chart.
    virtual void Print() = 0;
};

} // namespace vok
