#include "document/ChartFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdio>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "codegen/ObjectCode.h"
#include "document/XMLReader.h"
#include "document/XMLWriter.h"
#include "model/DeveloperTrace.h"
#include "model/FlowObjectManager.h"
#include "model/MessageLog.h"
#include "model/NameTables.h"
#include "model/Prompts.h"
#include "model/QEVAAddrGenerator.h"
#include "model/UidGenerator.h"

namespace vok {

namespace {

constexpr int kChartId = 0;
constexpr const char* kChartArea = "80,112";

// Cell numbers read from a file are kept within this bound so that turning
// them into sheet units, and adding a symbol's size, cannot overflow.
constexpr long kMaxCells = 1'000'000;

void AppendDecimal(std::string& out, long value) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
}

std::string Decimal(long value) {
    std::string text;
    AppendDecimal(text, value);
    return text;
}

void AppendCellPair(std::string& out, int x, int y) {
    AppendDecimal(out, x / GRID_CELL);
    out += ',';
    AppendDecimal(out, y / GRID_CELL);
}

std::string CellPair(int x, int y) {
    std::string text;
    AppendCellPair(text, x, y);
    return text;
}

// "0x04,0x01,0xF4"
std::string ArgumentText(const std::vector<std::uint8_t>& args) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(args.size() * 5);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i)
            text += ',';
        text += "0x";
        text += kHex[args[i] >> 4];
        text += kHex[args[i] & 0x0F];
    }
    return text;
}

std::string BendPointText(const std::vector<Point>& points) {
    std::string text;
    text.reserve(points.size() * 8);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i)
            text += ' ';
        AppendCellPair(text, points[i].x, points[i].y);
    }
    return text;
}

struct WrittenSymbol {
    FLOW_RECORD record;
    int fileId = 1;
    std::optional<LINE_RECORD> next;
    std::optional<LINE_RECORD> branch;
    int nextFileId = 1;
    int branchFileId = 1;
};

// Everything the file needs from the chart, collected under the chart's lock
// so that the transfer worker never sees it half changed.
std::vector<WrittenSymbol> CollectSymbols(const CFlowObjectManager& chart) {
    std::lock_guard lock(chart.Lock());
    const QEVAAddrGenerator& addresses = chart.Services().addresses;
    auto fileIdOf = [&](ObjectId id) {
        const std::optional<int> address = id != 0 ? addresses.find(id) : std::nullopt;
        return address.value_or(0) + 1;
    };

    std::vector<WrittenSymbol> symbols;
    std::vector<LINE_RECORD> lines;
    for (const auto& object : chart.Objects()) {
        if (object->Deleted())
            continue;
        if (object->IsLine())
            lines.push_back(object->GetLineRecord());
        else
            symbols.push_back({object->GetRecord(), 0, {}, {}, 1, 1});
    }

    std::unordered_map<ObjectId, std::size_t> byId;
    for (std::size_t i = 0; i < symbols.size(); ++i)
        byId.emplace(symbols[i].record.id, i);
    for (LINE_RECORD& line : lines) {
        const auto it = byId.find(line.info.startId);
        if (it == byId.end())
            continue;
        WrittenSymbol& s = symbols[it->second];
        if (line.info.startKey == CONNECTOR_NEXT)
            s.next = std::move(line);
        else if (line.info.startKey == CONNECTOR_BRANCH)
            s.branch = std::move(line);
    }
    for (WrittenSymbol& s : symbols) {
        s.fileId = fileIdOf(s.record.id);
        if (s.next)
            s.nextFileId = fileIdOf(s.next->info.endId);
        if (s.branch)
            s.branchFileId = fileIdOf(s.branch->info.endId);
    }
    // Sorted by file id; symbols that share one (which only a damaged chart
    // has) keep the chart's order.
    std::vector<std::size_t> order(symbols.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return symbols[a].fileId < symbols[b].fileId; });
    std::vector<WrittenSymbol> sorted;
    sorted.reserve(symbols.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(symbols[i]));
    return sorted;
}

void BuildDocument(CXMLWriter& writer, const CFlowObjectManager& chart,
                   const REPORT_HEADER& report) {
    const XmlNode root = writer.Root();
    CXMLWriter::Attributes attributes{{"title", report.title}};
    const XmlNode reportNode = writer.AddElement(root, "report", "", attributes);
    attributes = {{"school", report.school},
                  {"grade", report.grade},
                  {"class", report.klass},
                  {"number", report.number},
                  {"name", report.name}};
    writer.AddElement(reportNode, "user", "", attributes);
    writer.AddElement(reportNode, "comment", report.comment);

    attributes = {{"chartId", Decimal(kChartId)}, {"chartArea", kChartArea}};
    const XmlNode chartNode = writer.AddElement(root, "chart", "", attributes);

    for (const WrittenSymbol& s : CollectSymbols(chart)) {
        const FLOW_SETTINGS& settings = s.record.settings;
        attributes = {{"id", Decimal(s.fileId)}, {"symbol", settings.symbolName}};
        const XmlNode fobj = writer.AddElement(chartNode, "fobj", "", attributes);
        writer.AddElement(fobj, "name", settings.typeName);
        for (const FUNC_OBJECT& f : settings.funcObjects) {
            attributes = {{"name", f.name}, {"argo", Decimal(static_cast<long>(f.args.size()) + 1)}};
            writer.AddElement(fobj, "qevaobj", ArgumentText(f.args), attributes);
        }
        writer.AddElement(fobj, "position", CellPair(s.record.x, s.record.y));
        if (s.next && s.next->info.startValid) {
            attributes = {{"id", Decimal(s.nextFileId)}};
            writer.AddElement(fobj, "next", BendPointText(s.next->info.points), attributes);
        }
        if (s.branch && s.branch->info.startValid) {
            attributes = {{"id", Decimal(s.branchFileId)}};
            writer.AddElement(fobj, "branch", BendPointText(s.branch->info.points), attributes);
        }
    }
}

// --- reading ---------------------------------------------------------------------

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

struct ParsedInt {
    long value = 0;
    const char* end = nullptr; // nullptr when no digits were found
};

// A decimal integer as the C library reads one: leading blanks, a sign,
// digits; stops at the first other character. Saturates instead of
// overflowing.
ParsedInt ParseDecimal(const char* p) {
    while (IsCSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p < '0' || *p > '9')
        return {};
    long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = std::min<long>(value * 10 + (*p - '0'), static_cast<long>(INT_MAX) + 1);
    value = negative ? -value : std::min<long>(value, INT_MAX);
    return {value, p};
}

long DecimalOrZero(const std::string& text) { return ParseDecimal(text.c_str()).value; }

// A piece of the argument text as strtoul(piece, 16) reads it, low 8 bits.
std::uint8_t ParseHexByte(std::string_view piece) {
    std::size_t i = 0;
    while (i < piece.size() && IsCSpace(piece[i]))
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-'))
        negative = piece[i++] == '-';
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    if (i + 2 < piece.size() && piece[i] == '0' && (piece[i + 1] == 'x' || piece[i + 1] == 'X') &&
        hexValue(piece[i + 2]) >= 0)
        i += 2;
    unsigned long long value = 0;
    bool overflow = false;
    for (; i < piece.size() && hexValue(piece[i]) >= 0; ++i) {
        if (value > (ULLONG_MAX >> 4))
            overflow = true;
        value = (value << 4) | static_cast<unsigned>(hexValue(piece[i]));
    }
    if (overflow)
        return 0xFF;
    if (negative)
        value = 0 - value;
    return static_cast<std::uint8_t>(value & 0xFF);
}

std::vector<std::uint8_t> ParseArguments(const std::string& text, long maxCount) {
    std::vector<std::uint8_t> args;
    std::size_t pos = 0;
    while (static_cast<long>(args.size()) < maxCount && pos <= text.size()) {
        std::size_t comma = text.find(',', pos);
        if (comma == std::string::npos)
            comma = text.size();
        if (comma > pos)
            args.push_back(ParseHexByte(std::string_view(text).substr(pos, comma - pos)));
        pos = comma + 1;
    }
    return args;
}

long ClampCells(long v) { return std::clamp(v, -kMaxCells, kMaxCells); }

// "%d,%d" as scanf reads it: what does not parse stays 0.
Point ParseCellPair(const char* text) {
    Point p;
    const ParsedInt x = ParseDecimal(text);
    if (!x.end)
        return p;
    p.x = static_cast<int>(ClampCells(x.value)) * GRID_CELL;
    if (*x.end != ',')
        return p;
    const ParsedInt y = ParseDecimal(x.end + 1);
    if (y.end)
        p.y = static_cast<int>(ClampCells(y.value)) * GRID_CELL;
    return p;
}

std::vector<Point> ParseBendPoints(const std::string& text) {
    std::vector<Point> points;
    std::size_t pos = 0;
    char piece[64];
    while (points.size() < static_cast<std::size_t>(MAX_BEND_POINTS)) {
        while (pos < text.size() && IsCSpace(text[pos]))
            ++pos;
        if (pos >= text.size())
            break;
        std::size_t end = pos;
        while (end < text.size() && !IsCSpace(text[end]))
            ++end;
        if (points.empty())
            points.reserve(MAX_BEND_POINTS);
        // Pieces are short; they are parsed from a copy on the stack.
        if (end - pos < sizeof piece) {
            text.copy(piece, end - pos, pos);
            piece[end - pos] = '\0';
            points.push_back(ParseCellPair(piece));
        } else {
            points.push_back(ParseCellPair(std::string(text, pos, end - pos).c_str()));
        }
        pos = end;
    }
    return points;
}

struct StoredLine {
    LINE_RECORD record;
    int startFileId = 0;
    long endFileId = 0;
};

void ReadReport(const CXMLReader& reader, REPORT_HEADER& report) {
    const XmlNode node = reader.SelectReport();
    if (!node)
        return;
    report.title = reader.GetAttribute(node, "title");
    if (const XmlNode user = reader.SelectChild(node, "./user")) {
        report.school = reader.GetAttribute(user, "school");
        report.grade = reader.GetAttribute(user, "grade");
        report.klass = reader.GetAttribute(user, "class");
        report.number = reader.GetAttribute(user, "number");
        report.name = reader.GetAttribute(user, "name");
    }
    if (const XmlNode comment = reader.SelectChild(node, "./comment"))
        report.comment = reader.GetText(comment);
}

std::optional<StoredLine> ReadLine(const CXMLReader& reader, XmlNode fobj, const char* path,
                                   int fileId, int key, Point start) {
    const XmlNode node = reader.SelectChild(fobj, path);
    if (!node)
        return std::nullopt;
    StoredLine line;
    LINE_INFO& info = line.record.info;
    info.startValid = 1;
    info.startKey = key;
    info.start = start;
    info.endValid = 1;
    info.endKey = CONNECTOR_IN;
    info.points = ParseBendPoints(reader.GetText(node));
    line.startFileId = fileId;
    line.endFileId = DecimalOrZero(reader.GetAttribute(node, "id"));
    return line;
}

int ReadChart(CFlowObjectManager& chart, CXMLReader& reader, REPORT_HEADER& report,
              IPrompts& prompts, IMessageLog& log) {
    ReadReport(reader, report);

    const NameTables& names = chart.Services().names;
    std::array<std::optional<FLOW_RECORD>, kMaxFileId + 1> symbols;
    std::vector<StoredLine> lines;

    Trace("ID_MAINを読み込み\n");
    const std::vector<XmlNode> found = reader.SelectFobjs(kChartId, kMaxFileId);
    for (int n = 1; n <= kMaxFileId; ++n) {
        const XmlNode fobj = found[static_cast<std::size_t>(n)];
        if (!fobj)
            continue;
        FLOW_RECORD record;
        FLOW_SETTINGS& s = record.settings;
        s.symbolName = reader.GetAttribute(fobj, "symbol");
        s.symbolIndex = names.symbols.lookup(s.symbolName).index;
        s.typeName = reader.GetText(reader.SelectChild(fobj, "./name"));
        s.typeIndex = names.flowObjects.lookup(s.typeName).index;
        for (const XmlNode q : reader.SelectChildren(fobj, "./qevaobj")) {
            FUNC_OBJECT f;
            f.name = reader.GetAttribute(q, "name");
            f.index = names.funcObjects.lookup(f.name).index;
            const long argo = DecimalOrZero(reader.GetAttribute(q, "argo"));
            f.args = ParseArguments(reader.GetText(q), argo - 1);
            s.funcObjects.push_back(std::move(f));
        }
        if (const XmlNode position = reader.SelectChild(fobj, "./position")) {
            const Point p = ParseCellPair(reader.GetText(position).c_str());
            record.x = p.x;
            record.y = p.y;
        }

        record = deriveCode(record);
        if (record.kind == -1) {
            const std::string problem = FormatChartProblem(kChartId, n);
            prompts.MessageBox(problem, MessageIcon::None);
            log.AddLine(problem);
            return 0;
        }

        const int x = record.x;
        const int y = record.y;
        symbols[static_cast<std::size_t>(n)] = std::move(record);
        if (auto line = ReadLine(reader, fobj, "./next", n, CONNECTOR_NEXT,
                                 {x + SYMBOL_WIDTH / 2, y + SYMBOL_HEIGHT}))
            lines.push_back(std::move(*line));
        if (auto line = ReadLine(reader, fobj, "./branch", n, CONNECTOR_BRANCH,
                                 {x + SYMBOL_WIDTH, y + SYMBOL_HEIGHT / 2}))
            lines.push_back(std::move(*line));
    }

    // New ids in ascending file id, so that the symbols take the addresses
    // they had when the file was written.
    UidGenerator& ids = chart.Services().ids;
    for (auto& symbol : symbols)
        if (symbol)
            symbol->id = ids.NewId();
    for (StoredLine& line : lines) {
        LINE_INFO& info = line.record.info;
        line.record.id = ids.NewId();
        info.startId = symbols[static_cast<std::size_t>(line.startFileId)]->id;
        const bool known = line.endFileId >= 1 && line.endFileId <= kMaxFileId &&
                           symbols[static_cast<std::size_t>(line.endFileId)];
        if (known) {
            const FLOW_RECORD& target = *symbols[static_cast<std::size_t>(line.endFileId)];
            info.endId = target.id;
            info.end = {target.x + SYMBOL_WIDTH / 2, target.y};
        } else {
            info.endValid = 0;
            info.endId = 0;
        }
    }

    std::lock_guard lock(chart.Lock());
    std::vector<FLOW_RECORD> records;
    for (auto& symbol : symbols)
        if (symbol)
            records.push_back(std::move(*symbol));
    // One update of the joined flags for all symbols instead of one per symbol.
    std::vector<ObjectId> created;
    for (const ObjectId id : chart.CreateFromRecords(records))
        if (id)
            created.push_back(id);
    for (const StoredLine& line : lines)
        if (const ObjectId id = chart.CreateLineFromRecord(line.record))
            created.push_back(id);
    // Everything read is added to the selection in one step: selecting id by
    // id would measure the selection's bounds again after every object.
    std::vector<ObjectId> selection = chart.Selection();
    selection.insert(selection.end(), created.begin(), created.end());
    chart.SetSelection(selection);
    chart.ValidateLines();
    chart.UpdateJoined();
    return 1;
}

} // namespace

std::string FormatChartProblem(int chartId, int fileId) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, texts::kChartProblem, chartId, fileId);
    return buffer;
}

std::string ChartDocumentText(const CFlowObjectManager& chart, const REPORT_HEADER& report,
                              IPrompts& prompts) {
    CXMLWriter writer(prompts);
    if (!writer.Create({}))
        return {};
    BuildDocument(writer, chart, report);
    return writer.ToString();
}

int WriteChartFile(const CFlowObjectManager& chart, const std::string& path,
                   const REPORT_HEADER& report, IPrompts& prompts, const AtomicFileOps& ops) {
    CXMLWriter writer(prompts, ops);
    if (!writer.Create(path))
        return 0;
    BuildDocument(writer, chart, report);
    return writer.Save() ? 1 : 0;
}

int ReadChartFile(CFlowObjectManager& chart, const std::string& path, REPORT_HEADER& report,
                  IPrompts& prompts, IMessageLog& log) {
    CXMLReader reader(prompts);
    if (!reader.Open(path))
        return 0;
    return ReadChart(chart, reader, report, prompts, log);
}

int ReadChartData(CFlowObjectManager& chart, std::string_view data, REPORT_HEADER& report,
                  IPrompts& prompts, IMessageLog& log) {
    CXMLReader reader(prompts);
    if (!reader.OpenBuffer(data))
        return 0;
    return ReadChart(chart, reader, report, prompts, log);
}

} // namespace vok
