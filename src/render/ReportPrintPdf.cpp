/*
 * Turns reports into PDF bytes through Qt's PDF writer, then rewrites the text maps inside the
 * finished file. kPapers links each paper name to its enum value and Qt page size; it serves the
 * name lookup, the usage list and the margin-free page layout. A single page goes through
 * PrintReportToPdf. ReportPdfBook keeps one writer and one painter open across AddPage calls and
 * hands out the bytes at Finish. Both paths close the writer before RestoreKanjiInPdfText points
 * glyphs named by compatibility forms back at their kanji in the PDF's ToUnicode maps.
 */
#include "render/ReportPrintPdf.h"

#include <QBuffer>
#include <QByteArray>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

#include "render/ReportPrint.h"

namespace vok {

namespace {

// One row of the paper table: the name a user types, the enum value, and the Qt page size that is
// drawn.
struct PaperName {
    const char* name;
    ReportPaper paper;
    QPageSize::PageSizeId size;
};

// Each of the seven ReportPaper values has exactly one row. The row order is the order
// ReportPaperNames lists, and B4 and B5 map to the JIS sizes rather than the ISO ones.
constexpr std::array<PaperName, 7> kPapers{{
    {"A3", ReportPaper::A3, QPageSize::A3},
    {"A4", ReportPaper::A4, QPageSize::A4},
    {"A5", ReportPaper::A5, QPageSize::A5},
    {"B4", ReportPaper::B4, QPageSize::JisB4},
    {"B5", ReportPaper::B5, QPageSize::JisB5},
    {"Letter", ReportPaper::Letter, QPageSize::Letter},
    {"Legal", ReportPaper::Legal, QPageSize::Legal},
}};

// Dots per inch for both the single page and the book, so their pages come out alike.
constexpr int kPdfResolution = 1200;

bool SameIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    // The strings match only when both end together after every byte matched. "a4" against "A4" is
    // true, while "A" against "A4" stops at i 1 with b[1] still '4' and is false.
    return i == a.size() && b[i] == '\0';
}

QPageSize::PageSizeId PageSizeOf(ReportPaper paper) {
    for (const PaperName& p : kPapers) {
        if (p.paper == paper)
            return p.size;
    }
    // Reached by no enumerator, since each one has a row.
    return QPageSize::A4;
}

// --- text of shared glyphs ---------------------------------------------------------

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // -1 marks a byte that is no hex digit, which makes RestoreToken leave the token alone.
    return -1;
}

// The character of Japanese text that a shared glyph stands for, when the
// writer named it by another: the kanji of a radical or of another
// compatibility form, and the full-width space, which the fonts also draw
// for the em space. 0 when c is none of these.
char16_t KanjiOf(char16_t c) {
    if (c == 0x2003)
        return 0x3000;
    if (c >= 0x4E00)
        return 0; // a kanji already, or beyond the forms that come before them
    // NFKC maps a compatibility form to its canonical character. A result longer than one code
    // unit, or outside the two CJK blocks tested below, gives no replacement.
    const QString normal = QString(QChar(c)).normalized(QString::NormalizationForm_KC);
    if (normal.size() != 1)
        return 0;
    const char16_t k = normal.at(0).unicode();
    const bool kanji = (k >= 0x3400 && k <= 0x4DBF) || (k >= 0x4E00 && k <= 0x9FFF);
    // A character that normalizes to itself gives 0, so only real replacements are written.
    return kanji && k != c ? k : 0;
}

// Rewrites the four hex digits of a "<XXXX>" token at pos when they name a
// form that stands for a kanji.
void RestoreToken(QByteArray& pdf, qsizetype pos) {
    // The token needs six bytes, '<', four digits and '>', all inside the array. A longer code
    // such as "<12345678>" fails the '>' test and is skipped.
    if (pos + 5 >= pdf.size() || pdf[pos] != '<' || pdf[pos + 5] != '>')
        return;
    int value = 0;
    for (int i = 1; i <= 4; ++i) {
        const int digit = HexValue(pdf[pos + i]);
        if (digit < 0)
            return;
        value = value * 16 + digit;
    }
    const char16_t kanji = KanjiOf(static_cast<char16_t>(value));
    if (!kanji)
        return;
    // Four uppercase hex digits overwrite the old four in place, so the file keeps its length and
    // every byte offset in it stays valid. For example, 0x4e00 is written as "4E00".
    const QByteArray hex =
        QByteArray::number(static_cast<int>(kanji), 16).toUpper().rightJustified(4, '0');
    for (int i = 0; i < 4; ++i)
        pdf[pos + 1 + i] = hex[i];
}

// The "<...>" tokens of one line of a character map, by position.
std::vector<qsizetype> Tokens(const QByteArray& pdf, qsizetype from, qsizetype to) {
    // Holds the position of every '<' between from and to, so tokens[0] is the line's first hex
    // string.
    std::vector<qsizetype> tokens;
    for (qsizetype i = from; i < to; ++i) {
        if (pdf[i] == '<')
            tokens.push_back(i);
    }
    return tokens;
}

// One line of a bfrange or bfchar section: only the characters a glyph maps
// to change, never the glyph codes. A range that maps several glyphs to
// consecutive characters is left alone.
void RestoreMapLine(QByteArray& pdf, qsizetype from, qsizetype to, bool range) {
    const std::vector<qsizetype> tokens = Tokens(pdf, from, to);
    // A '[' inside this line marks the array form of bfrange, where each token after it is the
    // character of one glyph. indexOf may find a '[' on a later line, which the bracket < to test
    // rejects.
    const qsizetype bracket = pdf.indexOf('[', from);
    if (range && bracket >= 0 && bracket < to) {
        for (qsizetype t : tokens) {
            if (t > bracket)
                RestoreToken(pdf, t);
        }
        return;
    }
    if (range) {
        // Without the array, a range is rewritten only when its first and last glyph codes are
        // equal, as in "<0005> <0005>" followed by one character, since such a range maps a single
        // glyph.
        if (tokens.size() == 3 && pdf.mid(tokens[0], 6) == pdf.mid(tokens[1], 6))
            RestoreToken(pdf, tokens[2]);
        return;
    }
    // A bfchar line holds a glyph code and its character, and only the character is rewritten.
    if (tokens.size() == 2)
        RestoreToken(pdf, tokens[1]);
}

} // namespace

namespace render {

void RestoreKanjiInPdfText(QByteArray& pdf) {
    // Each map starts at this name and is scanned up to the next "endcmap". The search then
    // resumes from there for the next font's map.
    const QByteArray start("/CMapName /Adobe-Identity-UCS def");
    const QByteArray end("endcmap");
    qsizetype at = 0;
    while ((at = pdf.indexOf(start, at)) >= 0) {
        const qsizetype stop = pdf.indexOf(end, at);
        // A map with no end stops the whole pass, and any later maps stay unchanged.
        if (stop < 0)
            return;
        bool range = false;
        bool inSection = false;
        qsizetype line = at;
        while (line < stop) {
            qsizetype next = pdf.indexOf('\n', line);
            // The last line before "endcmap" may have no newline of its own, so it is cut at stop.
            if (next < 0 || next > stop)
                next = stop;
            const QByteArray text = pdf.mid(line, next - line).trimmed();
            // Section openers carry a count before the keyword, as in "2 beginbfrange", hence
            // endsWith.
            if (text.endsWith("beginbfrange")) {
                inSection = true;
                range = true;
            } else if (text.endsWith("beginbfchar")) {
                inSection = true;
                range = false;
            } else if (text == "endbfrange" || text == "endbfchar") {
                inSection = false;
            } else if (inSection) {
                RestoreMapLine(pdf, line, next, range);
            }
            // When next equals stop, this steps past it and ends the map.
            line = next + 1;
        }
        at = stop;
    }
}

QByteArray PrintReportToPdf(const QPageLayout& paper, int resolution, const QString& creator,
                            const ReportPageContent& content, ReportPageLayout* layout) {
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        // The writer lives in this inner scope so it is destroyed before the buffer is closed and
        // its bytes are rewritten. Any failure inside returns an empty array.
        QPdfWriter writer(&buffer);
        writer.setResolution(resolution);
        writer.setTitle(ReportDocumentName());
        writer.setCreator(creator);
        if (!writer.setPageLayout(paper))
            return {};
        if (!PrintReportPage(writer, content, layout))
            return {};
    }
    buffer.close();
    RestoreKanjiInPdfText(data);
    return data;
}

} // namespace render

// On no match, paper is left as it was. No two rows share a name, so at most one can match.
bool ReportPaperFor(const std::string& name, ReportPaper& paper) {
    for (const PaperName& p : kPapers) {
        if (SameIgnoringCase(name, p.name)) {
            paper = p.paper;
            return true;
        }
    }
    return false;
}

// Joins the names in table order: "A3, A4, A5, B4, B5, Letter, Legal".
std::string ReportPaperNames() {
    std::string names;
    for (const PaperName& p : kPapers) {
        if (!names.empty())
            names += ", ";
        names += p.name;
    }
    return names;
}

namespace {

// A PDF page can be drawn to its very edge; the 20 mm margin is the page
// layout's own.
QPageLayout PaperLayout(ReportPaper paper) {
    return QPageLayout(QPageSize(PageSizeOf(paper)), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

std::string RenderReportPdf(const CFlowObjectManager& chart, const REPORT_HEADER& report,
                            const std::string& date, ReportPaper paper) {
    const QPageLayout layout = PaperLayout(paper);
    const QByteArray pdf =
        render::PrintReportToPdf(layout, kPdfResolution, QStringLiteral("vok-cli"),
                                 render::ReportPageContent{report, date, chart});
    // The length is passed explicitly, so embedded zero bytes are kept. An empty array gives the
    // empty string that signals failure.
    return std::string(pdf.constData(), static_cast<std::size_t>(pdf.size()));
}

// Member order matters: buffer writes into data and painter draws on writer. Members are destroyed
// in reverse, so the painter goes first and data last.
struct ReportPdfBook::Pdf {
    QByteArray data;
    QBuffer buffer{&data};
    std::unique_ptr<QPdfWriter> writer;
    render::PrintDeviceMetrics metrics;
    QPainter painter;
};

// Any setup failure drops pdf_, which makes AddPage return false and Finish return empty. The
// metrics are read once from the writer and reused for every page.
ReportPdfBook::ReportPdfBook(ReportPaper paper, std::string date) : pdf_(std::make_unique<Pdf>()), date_(std::move(date)) {
    if (!pdf_->buffer.open(QIODevice::WriteOnly)) {
        pdf_.reset();
        return;
    }
    pdf_->writer = std::make_unique<QPdfWriter>(&pdf_->buffer);
    pdf_->writer->setResolution(kPdfResolution);
    pdf_->writer->setTitle(render::ReportDocumentName());
    pdf_->writer->setCreator(QStringLiteral("vok-cli"));
    if (!pdf_->writer->setPageLayout(PaperLayout(paper))) {
        pdf_.reset();
        return;
    }
    pdf_->metrics = render::MetricsOf(*pdf_->writer);
}

ReportPdfBook::~ReportPdfBook() {
    // Ends a painter still drawing when the book is dropped without Finish, before its writer and
    // buffer are destroyed.
    if (pdf_ && pdf_->painter.isActive())
        pdf_->painter.end();
}

bool ReportPdfBook::AddPage(const CFlowObjectManager& chart, const REPORT_HEADER& report) {
    if (!pdf_)
        return false;
    // The first page begins the painter on the writer, and every later page asks the writer for a
    // new page. A painter that cannot begin ends the whole book, while a failed newPage leaves the
    // book as it was.
    if (pages_ == 0) {
        if (!pdf_->painter.begin(pdf_->writer.get())) {
            pdf_.reset();
            return false;
        }
    } else if (!pdf_->writer->newPage()) {
        return false;
    }
    render::DrawReportPage(pdf_->painter, pdf_->metrics, render::ReportPageContent{report, date_, chart});
    ++pages_;
    return true;
}

int ReportPdfBook::Pages() const {
    return pages_;
}

std::string ReportPdfBook::Finish() {
    if (!pdf_ || pages_ == 0)
        return {};
    // pdf_ is moved out whether or not ending the painter worked, so after Finish AddPage returns
    // false.
    const bool finished = pdf_->painter.end();
    std::unique_ptr<Pdf> pdf = std::move(pdf_);
    if (!finished)
        return {};
    // The writer is destroyed before the buffer closes and before its bytes are rewritten, as in
    // PrintReportToPdf.
    pdf->writer.reset();
    pdf->buffer.close();
    render::RestoreKanjiInPdfText(pdf->data);
    return std::string(pdf->data.constData(), static_cast<std::size_t>(pdf->data.size()));
}

} // namespace vok
