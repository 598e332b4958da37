#include "document/StoredChart.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

#include "document/XMLReader.h"
#include "model/NameTables.h"

namespace vok {

namespace {

// Cell numbers read from a file are kept within this bound so that turning
// them into sheet units, and adding a symbol's size, cannot overflow.
constexpr long kMaxCells = 1'000'000;

// A function object beyond the first already makes a symbol unreadable;
// keeping a second is enough to know that, and a file of countless ones
// then costs no memory.
constexpr std::size_t kFunctionObjectsKept = 2;

// Room for every symbol a chart of the editor holds, so that none is moved
// while the file is read.
constexpr std::size_t kSymbolsReserved = MAX_SYMBOLS + 4;

template <std::size_t N> bool Is(const char* name, const char (&expected)[N]) {
    return XmlAttributes::IsName(name, expected);
}

const char* Or(const char* value, const char* fallback) {
    return value ? value : fallback;
}

bool IsCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

struct ParsedInt {
    long value = 0;
    const char* end = nullptr; // nullptr when no digits were found
};

// A decimal integer as the C library reads one from [p, end): leading
// blanks, a sign, digits; stops at the first other character. Saturates
// instead of overflowing.
ParsedInt ParseDecimal(const char* p, const char* end) {
    while (p < end && IsCSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (p == end || *p < '0' || *p > '9')
        return {};
    long value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        value = std::min<long>(value * 10 + (*p - '0'), static_cast<long>(INT_MAX) + 1);
    value = negative ? -value : std::min<long>(value, INT_MAX);
    return {value, p};
}

long DecimalOrZero(std::string_view text) {
    return ParseDecimal(text.data(), text.data() + text.size()).value;
}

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

// Pieces between commas, empty ones skipped; at most maxCount of them.
std::vector<std::uint8_t> ParseArguments(std::string_view text, long maxCount) {
    std::vector<std::uint8_t> args;
    if (maxCount <= 0)
        return args;
    // Every symbol this editor knows has three bytes at most: one allocation.
    args.reserve(static_cast<std::size_t>(std::min(maxCount, 4L)));
    std::size_t pos = 0;
    while (static_cast<long>(args.size()) < maxCount && pos <= text.size()) {
        std::size_t comma = text.find(',', pos);
        if (comma == std::string_view::npos)
            comma = text.size();
        if (comma > pos)
            args.push_back(ParseHexByte(text.substr(pos, comma - pos)));
        pos = comma + 1;
    }
    return args;
}

long ClampCells(long v) {
    return std::clamp(v, -kMaxCells, kMaxCells);
}

// Up to six plain digits: the form the writer uses, read without the
// general rules. False when the text has any other form.
bool ParsePlainCells(const char*& p, const char* end, long& value) {
    const char* start = p;
    long v = 0;
    while (p < end && *p >= '0' && *p <= '9' && p - start < 6)
        v = v * 10 + (*p++ - '0');
    value = v;
    return p > start && (p == end || *p < '0' || *p > '9');
}

// "%d,%d" in cells as scanf reads it from [text, end), in sheet units: what
// does not parse stays 0.
Point ParseCellPair(const char* text, const char* end) {
    {
        const char* q = text;
        long x = 0;
        long y = 0;
        if (ParsePlainCells(q, end, x) && q < end && *q == ',' && ParsePlainCells(++q, end, y) &&
            q == end)
            return {static_cast<int>(x) * GRID_CELL, static_cast<int>(y) * GRID_CELL};
    }
    Point p;
    const ParsedInt x = ParseDecimal(text, end);
    if (!x.end)
        return p;
    p.x = static_cast<int>(ClampCells(x.value)) * GRID_CELL;
    if (x.end == end || *x.end != ',')
        return p;
    const ParsedInt y = ParseDecimal(x.end + 1, end);
    if (y.end)
        p.y = static_cast<int>(ClampCells(y.value)) * GRID_CELL;
    return p;
}

bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// Plain digits from p on, p left after them; the NUL that ends a string's
// text stops them. Their value counts only when there are six at most, so
// wrapping around on a longer run does no harm.
unsigned ReadDigits(const char*& p) {
    unsigned value = 0;
    unsigned digit = 0;
    while ((digit = static_cast<unsigned char>(*p - '0')) < 10) {
        value = value * 10 + digit;
        ++p;
    }
    return value;
}

bool OneToSix(std::ptrdiff_t digits) {
    return static_cast<std::size_t>(digits - 1) < 6;
}

// Pieces between blanks, each read as "%d,%d" on its own; at most nine.
// The text of a string ends in a NUL, which no loop here runs over: it is
// no blank and no digit.
std::vector<Point> ParseBendPoints(const std::string& text) {
    std::array<Point, MAX_BEND_POINTS> found;
    std::size_t count = 0;
    const char* p = text.c_str();
    const char* const end = p + text.size();
    while (count < found.size()) {
        while (IsCSpace(*p))
            ++p;
        if (p == end)
            break;
        // The writer's form, one to six plain digits on each side of the
        // comma, in one go; anything else as scanf would read it.
        const char* q = p;
        const unsigned x = ReadDigits(q);
        if (OneToSix(q - p) && *q == ',') {
            const char* const yDigits = ++q;
            const unsigned y = ReadDigits(q);
            if (OneToSix(q - yDigits) && (q == end || IsCSpace(*q))) {
                found[count++] = {static_cast<int>(x) * GRID_CELL, static_cast<int>(y) * GRID_CELL};
                p = q;
                continue;
            }
        }
        const char* pieceEnd = p;
        while (pieceEnd < end && !IsCSpace(*pieceEnd))
            ++pieceEnd;
        found[count++] = ParseCellPair(p, pieceEnd);
        p = pieceEnd;
    }
    return {found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count)};
}

// An id written as a whole number 1..maxId, the way the selection compares it.
std::optional<int> WholeNumberIn(const char* text, int maxId) {
    // Plain digits, as the writer puts them, need no general reading.
    int plain = 0;
    const char* c = text;
    while (IsDigit(*c) && c - text < 6)
        plain = plain * 10 + (*c++ - '0');
    if (*c == '\0' && c > text) {
        if (plain >= 1 && plain <= maxId)
            return plain;
        return std::nullopt;
    }
    const double v = XPathNumber(text);
    if (!(v >= 1.0 && v <= static_cast<double>(maxId)))
        return std::nullopt;
    const int n = static_cast<int>(v);
    if (static_cast<double>(n) != v)
        return std::nullopt;
    return n;
}

} // namespace

const StoredSymbol* StoredChart::Find(long fileId) const {
    if (fileId < 1 || fileId > kMaxFileId)
        return nullptr;
    const int index = symbolOf[static_cast<std::size_t>(fileId)];
    return index < 0 ? nullptr : &symbols[static_cast<std::size_t>(index)];
}

StoredChartContent::StoredChartContent(const NameTables& names, StoredChart& chart)
    : names_(names), chart_(chart) {
    // Only the texts of the elements gathered are read.
    WantText(false);
}

void StoredChartContent::StartElement(const char* name, const XmlAttributes& attributes) {
    ++depth_;
    if (depth_ == 1) {
        chart_.rootIsChart = Is(name, "vkx") ? 1 : 0;
        return;
    }
    // Inside an element whose text is gathered only the text counts.
    if (!chart_.rootIsChart || gathering_ != Gathering::None)
        return;
    if (depth_ == 2) {
        if (!chart_.hasReport && Is(name, "report")) {
            chart_.hasReport = 1;
            reportDepth_ = depth_;
            chart_.report.title = Or(attributes.Find("title"), "");
        } else if (Is(name, "chart")) {
            const char* id = attributes.Find("chartId");
            if (id && XPathNumber(id) == 0.0)
                chartDepth_ = depth_;
        }
    } else if (depth_ == 3 && reportDepth_) {
        REPORT_HEADER& report = chart_.report;
        if (!chart_.hasUser && Is(name, "user")) {
            chart_.hasUser = 1;
            report.school = Or(attributes.Find("school"), "");
            report.grade = Or(attributes.Find("grade"), "");
            report.klass = Or(attributes.Find("class"), "");
            report.number = Or(attributes.Find("number"), "");
            report.name = Or(attributes.Find("name"), "");
        } else if (!chart_.hasComment && Is(name, "comment")) {
            chart_.hasComment = 1;
            Gather(Gathering::Comment);
        }
    } else if (depth_ == 3 && chartDepth_) {
        StartInChart(name, attributes);
    } else if (depth_ == 4 && symbol_) {
        StartInSymbol(name, attributes);
    }
}

void StoredChartContent::StartInChart(const char* name, const XmlAttributes& attributes) {
    if (!Is(name, "fobj"))
        return;
    const char* id = attributes.Find("id");
    if (!id)
        return;
    const std::optional<int> n = WholeNumberIn(id, kMaxFileId);
    // The first fobj with an id is the one the selection finds.
    if (!n || chart_.symbolOf[static_cast<std::size_t>(*n)] >= 0)
        return;
    if (chart_.symbols.empty())
        chart_.symbols.reserve(kSymbolsReserved);
    chart_.symbolOf[static_cast<std::size_t>(*n)] = static_cast<int>(chart_.symbols.size());
    symbol_ = &chart_.symbols.emplace_back();
    symbolDepth_ = depth_;
    hasName_ = 0;
    hasPosition_ = 0;
    symbol_->fileId = *n;
    FLOW_SETTINGS& s = symbol_->record.settings;
    s.symbolName = Or(attributes.Find("symbol"), "");
    s.symbolIndex = names_.symbols.IndexOf(s.symbolName);
}

void StoredChartContent::StartInSymbol(const char* name, const XmlAttributes& attributes) {
    // The first letter tells the children of an fobj apart.
    switch (name[0]) {
    case 'q':
    case 'n':
    case 'p':
    case 'b':
        break;
    default:
        return;
    }
    if (Is(name, "qevaobj")) {
        std::vector<FUNC_OBJECT>& functions = symbol_->record.settings.funcObjects;
        if (functions.size() >= kFunctionObjectsKept)
            return;
        FUNC_OBJECT& f = functions.emplace_back();
        f.name = Or(attributes.Find("name"), "");
        f.index = names_.funcObjects.IndexOf(f.name);
        argumentLimit_ = DecimalOrZero(Or(attributes.Find("argo"), "")) - 1;
        Gather(Gathering::Qevaobj);
    } else if (Is(name, "next") && !symbol_->next.present) {
        symbol_->next.present = 1;
        symbol_->next.target = DecimalOrZero(Or(attributes.Find("id"), ""));
        Gather(Gathering::Next);
    } else if (Is(name, "position") && !hasPosition_) {
        hasPosition_ = 1;
        Gather(Gathering::Position);
    } else if (Is(name, "name") && !hasName_) {
        hasName_ = 1;
        Gather(Gathering::Name);
    } else if (Is(name, "branch") && !symbol_->branch.present) {
        symbol_->branch.present = 1;
        symbol_->branch.target = DecimalOrZero(Or(attributes.Find("id"), ""));
        Gather(Gathering::Branch);
    }
}

void StoredChartContent::Gather(Gathering what) {
    gathering_ = what;
    gatheringDepth_ = depth_;
    text_.clear();
    WantText(true);
}

void StoredChartContent::Text(std::string_view text) {
    if (gathering_ != Gathering::None)
        text_.append(text);
}

void StoredChartContent::Finish() {
    switch (gathering_) {
    case Gathering::Comment:
        chart_.report.comment = text_;
        break;
    case Gathering::Name: {
        FLOW_SETTINGS& s = symbol_->record.settings;
        s.typeName = text_;
        s.typeIndex = names_.flowObjects.IndexOf(s.typeName);
        break;
    }
    case Gathering::Qevaobj:
        symbol_->record.settings.funcObjects.back().args = ParseArguments(text_, argumentLimit_);
        break;
    case Gathering::Position: {
        const Point p = ParseCellPair(text_.data(), text_.data() + text_.size());
        symbol_->record.x = p.x;
        symbol_->record.y = p.y;
        break;
    }
    case Gathering::Next:
        symbol_->next.points = ParseBendPoints(text_);
        break;
    case Gathering::Branch:
        symbol_->branch.points = ParseBendPoints(text_);
        break;
    case Gathering::None:
        break;
    }
    gathering_ = Gathering::None;
    WantText(false);
}

void StoredChartContent::EndElement() {
    if (gathering_ != Gathering::None && depth_ == gatheringDepth_)
        Finish();
    if (depth_ == symbolDepth_) {
        symbol_ = nullptr;
        symbolDepth_ = 0;
    }
    if (depth_ == reportDepth_)
        reportDepth_ = 0;
    if (depth_ == chartDepth_)
        chartDepth_ = 0;
    --depth_;
}

} // namespace vok
