#include "document/ChartFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "codegen/ObjectCode.h"
#include "document/DocumentTexts.h"
#include "document/StoredChart.h"
#include "document/XMLReader.h"
#include "document/XMLStreamWriter.h"
#include "model/DeveloperTrace.h"
#include "model/FlowObjectManager.h"
#include "model/NameTables.h"
#include "model/QEVAAddrGenerator.h"
#include "model/UidGenerator.h"

namespace vok {

namespace {

constexpr int kChartId = 0;
constexpr const char* kChartArea = "80,112";

// A short text of numbers built on the stack: an id, a count or a cell
// pair. Written by the hundred for every save.
class Digits {
public:
    Digits& Number(long value) {
        length_ = static_cast<std::size_t>(
            std::to_chars(buffer_ + length_, buffer_ + sizeof buffer_, value).ptr - buffer_);
        return *this;
    }
    Digits& Char(char c) {
        if (length_ < sizeof buffer_)
            buffer_[length_++] = c;
        return *this;
    }
    std::string_view View() const { return {buffer_, length_}; }

private:
    char buffer_[64];
    std::size_t length_ = 0;
};

// Writes a decimal number at p and returns its end; the cells of a sheet
// (below 1000) take the short way.
char* PutDecimal(char* p, long value) {
    if (value < 0 || value >= 1000)
        return std::to_chars(p, p + 24, value).ptr;
    const int v = static_cast<int>(value);
    if (v >= 100)
        *p++ = static_cast<char>('0' + v / 100);
    if (v >= 10)
        *p++ = static_cast<char>('0' + v / 10 % 10);
    *p++ = static_cast<char>('0' + v % 10);
    return p;
}

// "0x04,0x01,0xF4"
std::string_view ArgumentText(const std::vector<std::uint8_t>& args, std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    text.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i)
            text += ',';
        const char byte[4] = {'0', 'x', kHex[args[i] >> 4], kHex[args[i] & 0x0F]};
        text.append(byte, 4);
    }
    return text;
}

// Cells are sheet units divided by 24, truncating.
Digits CellPair(int x, int y) {
    Digits d;
    d.Number(x / GRID_CELL).Char(',').Number(y / GRID_CELL);
    return d;
}

// "7,5 11,5": each bend point in cells, separated by blanks.
std::string_view BendPointText(const std::vector<Point>& points, std::string& text) {
    // Two numbers of at most 11 characters and two separators per point.
    text.resize(points.size() * 24);
    char* const begin = text.data();
    char* p = begin;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i)
            *p++ = ' ';
        p = PutDecimal(p, points[i].x / GRID_CELL);
        *p++ = ',';
        p = PutDecimal(p, points[i].y / GRID_CELL);
    }
    text.resize(static_cast<std::size_t>(p - begin));
    return text;
}

struct WrittenSymbol {
    const IFLOWOBJECT* symbol = nullptr;
    int fileId = 1;
    const IFLOWOBJECT* next = nullptr;
    const IFLOWOBJECT* branch = nullptr;
};

struct WrittenChart {
    std::vector<WrittenSymbol> symbols; // in file id order
    const QEVAAddrGenerator* addresses = nullptr;
    // The symbols without an address of their own, with the file ids they
    // were given (only a damaged chart has any).
    std::vector<std::pair<ObjectId, int>> withoutAddress;

    // The file id a line's end names; an id that is 0 or of no symbol
    // written counts as address 0.
    int FileIdOf(ObjectId id) const {
        if (const std::optional<int> address = id != 0 ? addresses->find(id) : std::nullopt)
            return *address + 1;
        for (const auto& [symbol, fileId] : withoutAddress)
            if (symbol == id)
                return fileId;
        return 1;
    }
};

// Everything the file needs from the chart, in file id order. The caller
// holds the chart's lock for as long as it uses the result, so that the
// transfer worker never sees the chart half changed and nothing is copied.
WrittenChart CollectSymbols(const CFlowObjectManager& chart) {
    const QEVAAddrGenerator& addresses = chart.Services().addresses;
    std::vector<WrittenSymbol> symbols;
    std::vector<const IFLOWOBJECT*> lines;
    chart.ForEachObject([&](const IFLOWOBJECT& object) {
        if (object.Deleted())
            return;
        if (object.IsLine())
            lines.push_back(&object);
        else
            symbols.push_back({&object, 0, nullptr, nullptr});
    });

    std::vector<std::pair<ObjectId, std::size_t>> byId;
    byId.reserve(symbols.size());
    for (std::size_t i = 0; i < symbols.size(); ++i)
        byId.emplace_back(symbols[i].symbol->Id(), i);
    // The first symbol with an id is the one a line names.
    std::stable_sort(byId.begin(), byId.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const IFLOWOBJECT* line : lines) {
        const LINE_INFO& info = line->LineInfo();
        const auto it =
            std::lower_bound(byId.begin(), byId.end(), info.startId,
                             [](const auto& entry, ObjectId id) { return entry.first < id; });
        if (it == byId.end() || it->first != info.startId)
            continue;
        // A later line from the same connector takes the place of an earlier one.
        WrittenSymbol& s = symbols[it->second];
        if (info.startKey == CONNECTOR_NEXT)
            s.next = line;
        else if (info.startKey == CONNECTOR_BRANCH)
            s.branch = line;
    }
    // A symbol's file id is its address plus one. A start or end that a
    // later one pushed off its address (a damaged file can hold two) has no
    // address of its own: it takes the lowest file id that no other symbol
    // has, so that no two symbols are ever written under one id and the
    // next open reads every one of them.
    WrittenChart written;
    written.addresses = &addresses;
    std::vector<WrittenSymbol*> withoutAddress;
    for (WrittenSymbol& s : symbols) {
        if (const std::optional<int> address = addresses.find(s.symbol->Id()))
            s.fileId = *address + 1;
        else
            withoutAddress.push_back(&s);
    }
    if (!withoutAddress.empty()) {
        std::vector<bool> taken(QEVAAddrGenerator::ENTRY_COUNT + symbols.size() + 2, false);
        for (const WrittenSymbol& s : symbols)
            if (s.fileId > 0)
                taken[static_cast<std::size_t>(s.fileId)] = true;
        std::size_t unused = 1;
        for (WrittenSymbol* s : withoutAddress) {
            while (taken[unused])
                ++unused;
            taken[unused] = true;
            s->fileId = static_cast<int>(unused);
            written.withoutAddress.emplace_back(s->symbol->Id(), s->fileId);
        }
    }
    std::sort(symbols.begin(), symbols.end(),
              [](const WrittenSymbol& a, const WrittenSymbol& b) { return a.fileId < b.fileId; });
    written.symbols = std::move(symbols);
    return written;
}

void WriteDocument(CXMLStreamWriter& xml, const CFlowObjectManager& chart,
                   const REPORT_HEADER& report) {
    xml.Start("vkx");
    xml.Start("report");
    xml.Attribute("title", report.title);
    xml.Start("user");
    xml.Attribute("school", report.school);
    xml.Attribute("grade", report.grade);
    xml.Attribute("class", report.klass);
    xml.Attribute("number", report.number);
    xml.Attribute("name", report.name);
    xml.End();
    xml.Element("comment", report.comment);
    xml.End();

    xml.Start("chart");
    xml.Attribute("chartId", Digits().Number(kChartId).View());
    xml.Attribute("chartArea", kChartArea);

    std::lock_guard lock(chart.Lock());
    const WrittenChart written = CollectSymbols(chart);
    std::string text; // reused for every argument and bend-point text
    auto writeLine = [&](const char* name, const IFLOWOBJECT* line) {
        if (!line || !line->LineInfo().startValid)
            return;
        const LINE_INFO& info = line->LineInfo();
        xml.Start(name);
        xml.Attribute("id", Digits().Number(written.FileIdOf(info.endId)).View());
        xml.Text(BendPointText(info.points, text));
        xml.End();
    };

    for (const WrittenSymbol& s : written.symbols) {
        const FLOW_SETTINGS& settings = s.symbol->Settings();
        xml.Start("fobj");
        xml.Attribute("id", Digits().Number(s.fileId).View());
        xml.Attribute("symbol", settings.symbolName);
        xml.Element("name", settings.typeName);
        for (const FUNC_OBJECT& f : settings.funcObjects) {
            xml.Start("qevaobj");
            xml.Attribute("name", f.name);
            xml.Attribute("argo", Digits().Number(static_cast<long>(f.args.size()) + 1).View());
            xml.Text(ArgumentText(f.args, text));
            xml.End();
        }
        const Rect& bounds = s.symbol->Bounds();
        xml.Element("position", CellPair(bounds.left, bounds.top).View());
        writeLine("next", s.next);
        writeLine("branch", s.branch);
        xml.End();
    }
    xml.End();
    xml.End();
}

// --- reading ---------------------------------------------------------------------

// A line that a stored "next" or "branch" describes. Its ids are given once
// the symbols have theirs.
struct StoredLine {
    LINE_RECORD record;
    int startFileId = 0;
    long endFileId = 0;
};

void KeepLine(StoredLink& link, int fileId, int key, Point start, std::vector<StoredLine>& lines) {
    if (!link.present)
        return;
    StoredLine& line = lines.emplace_back();
    LINE_INFO& info = line.record.info;
    info.startValid = 1;
    info.startKey = key;
    info.start = start;
    info.endValid = 1;
    info.endKey = CONNECTOR_IN;
    info.points = std::move(link.points);
    line.startFileId = fileId;
    line.endFileId = link.target;
}

void TakeReport(const StoredChart& stored, REPORT_HEADER& report) {
    if (stored.hasReport)
        report.title = stored.report.title;
    if (stored.hasUser) {
        report.school = stored.report.school;
        report.grade = stored.report.grade;
        report.klass = stored.report.klass;
        report.number = stored.report.number;
        report.name = stored.report.name;
    }
    if (stored.hasComment)
        report.comment = stored.report.comment;
}

FileResult BuildChart(CFlowObjectManager& chart, StoredChart& stored, REPORT_HEADER& report) {
    TakeReport(stored, report);

    // The symbols in ascending file id, each with the code its names and
    // arguments give, and where each file id's record is.
    std::vector<FLOW_RECORD> records;
    records.reserve(stored.symbols.size());
    std::array<int, kMaxFileId + 1> recordOf;
    recordOf.fill(-1);
    std::vector<StoredLine> lines;
    lines.reserve(2 * stored.symbols.size());

    Trace("ID_MAINを読み込み\n");
    for (int n = 1; n <= kMaxFileId; ++n) {
        const int index = stored.symbolOf[static_cast<std::size_t>(n)];
        if (index < 0)
            continue;
        StoredSymbol& symbol = stored.symbols[static_cast<std::size_t>(index)];
        const FLOW_RECORD& record = records.emplace_back(deriveCode(std::move(symbol.record)));
        if (record.kind == -1) {
            FileResult refused = FileResult::Refused(Notice{FormatChartProblem(kChartId, n)});
            refused.logNotice = 1;
            return refused;
        }
        const int x = record.x;
        const int y = record.y;
        recordOf[static_cast<std::size_t>(n)] = static_cast<int>(records.size() - 1);
        KeepLine(symbol.next, n, CONNECTOR_NEXT, {x + SYMBOL_WIDTH / 2, y + SYMBOL_HEIGHT}, lines);
        KeepLine(symbol.branch, n, CONNECTOR_BRANCH, {x + SYMBOL_WIDTH, y + SYMBOL_HEIGHT / 2},
                 lines);
    }

    // New ids in ascending file id, so that the symbols take the addresses
    // they had when the file was written.
    UidGenerator& ids = chart.Services().ids;
    for (FLOW_RECORD& record : records)
        record.id = ids.NewId();
    for (StoredLine& line : lines) {
        LINE_INFO& info = line.record.info;
        line.record.id = ids.NewId();
        info.startId =
            records[static_cast<std::size_t>(recordOf[static_cast<std::size_t>(line.startFileId)])]
                .id;
        const int target = line.endFileId >= 1 && line.endFileId <= kMaxFileId
                               ? recordOf[static_cast<std::size_t>(line.endFileId)]
                               : -1;
        if (target >= 0) {
            const FLOW_RECORD& end = records[static_cast<std::size_t>(target)];
            info.endId = end.id;
            info.end = {end.x + SYMBOL_WIDTH / 2, end.y};
        } else {
            info.endValid = 0;
            info.endId = 0;
        }
    }

    std::lock_guard lock(chart.Lock());
    // One update of the joined flags for all symbols instead of one per symbol.
    std::vector<ObjectId> created;
    created.reserve(records.size() + lines.size());
    for (const ObjectId id : chart.CreateFromRecords(std::move(records)))
        if (id)
            created.push_back(id);
    for (StoredLine& line : lines)
        if (const ObjectId id = chart.CreateLineFromRecord(std::move(line.record)))
            created.push_back(id);
    // Everything read is added to the selection in one step: selecting id by
    // id would measure the selection's bounds again after every object.
    std::vector<ObjectId> selection = chart.Selection();
    selection.insert(selection.end(), created.begin(), created.end());
    chart.SetSelection(selection);
    chart.ValidateLines();
    // The joined flags were brought up to date when the symbols were made:
    // they depend on the symbols' connectors alone, which lines never change.
    return FileResult::Done();
}

// Parses the file or the data into a stored chart, then builds the chart
// from it. Nothing reaches the chart or the report header unless the whole
// document is well-formed.
template <typename Read>
FileResult ReadChart(CFlowObjectManager& chart, REPORT_HEADER& report, bool* rootIsChart, Read&& read) {
    StoredChart stored;
    StoredChartContent content(chart.Services().names, stored);
    CXMLReader reader;
    if (FileResult parsed = read(reader, content); !parsed)
        return parsed;
    if (rootIsChart)
        *rootIsChart = stored.rootIsChart != 0;
    return BuildChart(chart, stored, report);
}
} // namespace

std::string FormatChartProblem(int chartId, int fileId) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, texts::kChartProblem, chartId, fileId);
    return buffer;
}

std::string ChartDocumentText(const CFlowObjectManager& chart, const REPORT_HEADER& report) {
    std::string text;
    // About 300 bytes a symbol with its lines; growing from nothing would
    // copy the text several times over.
    text.reserve(1024 + 320 * static_cast<std::size_t>(chart.SymbolCount()));
    CXMLStreamWriter xml(text);
    WriteDocument(xml, chart, report);
    return text;
}

FileResult WriteChartFile(const CFlowObjectManager& chart, const std::string& path,
                          const REPORT_HEADER& report, const AtomicFileOps& ops) {
    if (const int error = WriteFileAtomically(path, ChartDocumentText(chart, report), ops))
        return WriteFailed(error);
    return FileResult::Done();
}

FileResult ReadChartFile(CFlowObjectManager& chart, const std::string& path,
                         REPORT_HEADER& report, bool* rootIsChart) {
    return ReadChart(chart, report, rootIsChart, [&](CXMLReader& reader, IXmlContent& content) {
        return reader.Read(path, content);
    });
}

FileResult ReadChartData(CFlowObjectManager& chart, std::string_view data, REPORT_HEADER& report) {
    return ReadChart(chart, report, nullptr, [&](CXMLReader& reader, IXmlContent& content) {
        return reader.ReadBuffer(data, content);
    });
}

} // namespace vok
