#pragma once
// What a chart file holds, gathered in the one pass that parses it: the
// report header's fields that the file has, and for each file id the
// symbol stored under it with its names looked up, its function objects,
// its position and the lines that leave it. Which elements count is what
// the format's selections find:
//   /vkx/report (the first), its first ./user and ./comment;
//   /vkx/chart[@chartId=0]/fobj[@id=n], the first in document order for
//   each n from 1 to kMaxFileId, ids compared as numbers;
//   in each of those the first ./name, ./position, ./next, ./branch, and
//   every ./qevaobj in document order.
// Texts are the concatenated text of the element and its descendants.

#include <array>
#include <string>
#include <vector>

#include "document/XMLParser.h"
#include "model/FlowTypes.h"
#include "model/ReportHeader.h"

namespace vok {

struct NameTables;

// File ids are addresses plus one; the reader looks for 1 to this.
constexpr int kMaxFileId = 250;

// A "next" or "branch" element: the file id it names and its bend points.
struct StoredLink {
    int present = 0;
    long target = 0; // the "id" attribute as a decimal number, 0 when it is none
    std::vector<Point> points;
};

struct StoredSymbol {
    int fileId = 0;
    // Names and indexes, function objects and position; kind and code are
    // still to be derived.
    FLOW_RECORD record;
    StoredLink next;
    StoredLink branch;
};

struct StoredChart {
    // Which parts of the report header the file has; what it has not, the
    // reader leaves as it was.
    int rootIsChart = 0; // 1 when the root element is <vkx>
    int hasReport = 0;
    int hasUser = 0;
    int hasComment = 0;
    REPORT_HEADER report;

    std::vector<StoredSymbol> symbols; // in document order
    // The index in `symbols` of each file id's symbol, -1 for none.
    std::array<int, kMaxFileId + 1> symbolOf;

    StoredChart() { symbolOf.fill(-1); }
    const StoredSymbol* Find(long fileId) const;
};

// Gathers a StoredChart from the events of one parse.
class StoredChartContent final : public IXmlContent {
public:
    StoredChartContent(const NameTables& names, StoredChart& chart);

    void StartElement(const char* name, const XmlAttributes& attributes) override;
    void EndElement() override;
    void Text(std::string_view text) override;

private:
    // The element whose text is being gathered.
    enum class Gathering { None, Comment, Name, Qevaobj, Position, Next, Branch };

    void StartInChart(const char* name, const XmlAttributes& attributes);
    void StartInSymbol(const char* name, const XmlAttributes& attributes);
    void Gather(Gathering what);
    void Finish();

    const NameTables& names_;
    StoredChart& chart_;

    int depth_ = 0; // of the element being read, the root at 1
    int reportDepth_ = 0; // 2 while inside the first report, 0 otherwise
    int chartDepth_ = 0;  // 2 while inside a chart with chart id 0
    int symbolDepth_ = 0; // 3 while inside an fobj that is kept
    StoredSymbol* symbol_ = nullptr;
    int hasName_ = 0;
    int hasPosition_ = 0;
    long argumentLimit_ = 0; // of the qevaobj being read

    Gathering gathering_ = Gathering::None;
    int gatheringDepth_ = 0;
    std::string text_;
};

} // namespace vok
