#include "editor/ReportPage.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <cerrno>
#include <string_view>

#include "document/AtomicFile.h"
#include "document/EditorContext.h"
#include "document/FileResult.h"
#include "editor/DialogUnits.h"
#include "editor/EditorHost.h"
#include "editor/ReportTexts.h"
#include "render/ReportPrint.h"
#include "render/ReportPrintDate.h"
#include "widgets/PasteGuard.h"

namespace vok {

namespace {

// The page was laid out in dialog units of an 8-point dialog font; these
// are that font's base units in pixels at 96 dots per inch.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

int ToPixelsX(int units) {
    return (units * kBaseUnitX + 2) / 4;
}
int ToPixelsY(int units) {
    return (units * kBaseUnitY + 4) / 8;
}
QRect DialogRect(int x, int y, int width, int height) {
    return QRect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(width), ToPixelsY(height));
}

// The system print dialog without its page choices. The report is a single
// page: all pages, page numbers, the current page, a selection and odd or
// even pages mean nothing for it. Qt shows that group each time the dialog
// shows, whatever the options say, so it is hidden again after.
class ReportPrintDialog final : public QPrintDialog {
public:
    ReportPrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent) {
        setOption(QAbstractPrintDialog::PrintToFile, true);
        setOption(QAbstractPrintDialog::PrintSelection, false);
        setOption(QAbstractPrintDialog::PrintPageRange, false);
        setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    }

    void setVisible(bool visible) override {
        QPrintDialog::setVisible(visible);
        if (!visible)
            return;
        if (auto* pages = findChild<QWidget*>(QStringLiteral("gbPrintRange")))
            pages->hide();
    }
};

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

QLabel* MakeLabel(QWidget* parent, const char* text, int x, int y) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->adjustSize();
    label->move(ToPixelsX(x), ToPixelsY(y));
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& place) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(place);
    GuardPaste(edit);
    return edit;
}

} // namespace

CDlgReport::CDlgReport(const CEditorContext& context, IEditorHost* host, QWidget* parent)
    : QWidget(parent), context_(context), host_(host) {
    setFont(DialogFont());
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // The page's size is given by the work area; this one holds every field.
    resize(ToPixelsX(417), ToPixelsY(290));

    date_ = new QLabel(QString::fromUtf8(texts::kReportDatePlaceholder), this);
    date_->setObjectName(QStringLiteral("date"));
    date_->setGeometry(DialogRect(7, 7, 57, 8));

    MakeLabel(this, texts::kReportSchoolLabel, 7, 30);
    MakeLabel(this, texts::kReportGradeLabel, 7, 65);
    MakeLabel(this, texts::kReportClassLabel, 47, 65);
    MakeLabel(this, texts::kReportNumberLabel, 86, 65);
    MakeLabel(this, texts::kReportNameLabel, 7, 100);
    MakeLabel(this, texts::kReportTitleLabel, 7, 135);
    MakeLabel(this, texts::kReportCommentLabel, 7, 170);

    school_ = MakeEdit(this, "school", DialogRect(7, 41, 187, 14));
    grade_ = MakeEdit(this, "grade", DialogRect(7, 76, 28, 14));
    class_ = MakeEdit(this, "class", DialogRect(47, 76, 28, 14));
    number_ = MakeEdit(this, "number", DialogRect(86, 76, 28, 14));
    name_ = MakeEdit(this, "name", DialogRect(7, 112, 187, 14));
    title_ = MakeEdit(this, "title", DialogRect(7, 146, 187, 14));
    comment_ = new QPlainTextEdit(this);
    comment_->setObjectName(QStringLiteral("comment"));
    comment_->setGeometry(DialogRect(7, 182, 270, 90));
    comment_->setTabChangesFocus(true);
    GuardPaste(comment_);

    for (QLineEdit* limited : {school_, name_, title_}) {
        limited->setMaxLength(kLimitedFieldLength);
        connect(limited, &QLineEdit::textChanged, this, [this, limited] { KeepLimit(limited); });
    }
    for (QLineEdit* field : {school_, grade_, class_, number_, name_, title_})
        connect(field, &QLineEdit::textChanged, this, &CDlgReport::FieldChanged);
    connect(comment_, &QPlainTextEdit::textChanged, this, &CDlgReport::FieldChanged);
    RefreshDate();
}

CDlgReport::~CDlgReport() = default;

// A text longer than the limit can come from a chart file; it is kept whole,
// as the pupil may only type up to the limit. The edit box's own limit would
// cut it, so the limit grows to such a text and shrinks as it gets shorter.
void CDlgReport::SetLimitedText(QLineEdit* edit, const std::string& text) {
    const QString value = FromUtf8(text);
    edit->setMaxLength(std::max<int>(kLimitedFieldLength, static_cast<int>(value.size())));
    edit->setText(value);
}

void CDlgReport::KeepLimit(QLineEdit* edit) {
    const int wanted = std::max<int>(kLimitedFieldLength, static_cast<int>(edit->text().size()));
    if (edit->maxLength() != wanted)
        edit->setMaxLength(wanted);
}

REPORT_HEADER CDlgReport::GetRecord() {
    record_.school = ToUtf8(school_->text());
    record_.grade = ToUtf8(grade_->text());
    record_.klass = ToUtf8(class_->text());
    record_.number = ToUtf8(number_->text());
    record_.name = ToUtf8(name_->text());
    record_.title = ToUtf8(title_->text());
    // Line breaks as the comment box holds them: "\n".
    record_.comment = ToUtf8(comment_->toPlainText());
    return record_;
}

void CDlgReport::FieldChanged() {
    if (!filling_)
        emit edited();
}

void CDlgReport::SetRecord(const REPORT_HEADER& record) {
    filling_ = true;
    SetLimitedText(school_, record.school);
    grade_->setText(FromUtf8(record.grade));
    class_->setText(FromUtf8(record.klass));
    number_->setText(FromUtf8(record.number));
    SetLimitedText(name_, record.name);
    SetLimitedText(title_, record.title);
    // A comment stored with bare "\n" (or with "\r\n") shows one line per
    // break; a lone "\r" would otherwise count as a break of its own.
    QString comment = FromUtf8(record.comment);
    comment.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    comment.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    comment_->setPlainText(comment);
    filling_ = false;
    record_ = record;
}

void CDlgReport::Clear() {
    SetRecord(REPORT_HEADER{});
}

std::string CDlgReport::RefreshDate() {
    const std::string today = render::TodayReportDate();
    date_->setText(FromUtf8(today));
    // The line grows with its text rather than cutting it.
    date_->resize(std::max(date_->width(), date_->sizeHint().width()), date_->height());
    return today;
}

void CDlgReport::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape neither close the page nor reach the window around it.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool CDlgReport::ChoosePrinter(QPrinter& printer) {
    if (chooser_)
        return chooser_(printer);
    ReportPrintDialog dialog(&printer, host_ ? host_->DialogParent() : this);
    return dialog.exec() == QDialog::Accepted;
}

void CDlgReport::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(render::ReportDocumentName());
    if (!ChoosePrinter(printer))
        return;
    PrintTo(printer);
}

bool CDlgReport::PrintTo(QPrinter& printer) {
    printer.setDocName(render::ReportDocumentName());
    const REPORT_HEADER record = GetRecord();
    const std::string date = RefreshDate();
    const render::ReportPageContent content{record, date, context_.Chart()};
    std::string failure;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // A PDF file is made in memory and then put in place whole, so a
        // print that fails never leaves half a file (nor spoils the old one).
        const std::string path = ToUtf8(printer.outputFileName());
        const QByteArray pdf =
            render::PrintReportToPdf(printer.pageLayout(), printer.resolution(),
                                     QStringLiteral("テヌカ制御エディタ"), content);
        const int error =
            pdf.isEmpty()
                ? EIO
                : WriteFileAtomically(path, std::string_view(pdf.constData(),
                                                             static_cast<std::size_t>(pdf.size())));
        if (error != 0)
            failure = std::string(texts::kPrintFailed) + "\n" + texts::kPrintFileNotWritten + path +
                      "\n" + FormatWriteError(error);
    } else {
        const bool printed = render::PrintReportPage(printer, content);
        if (!printed || printer.printerState() == QPrinter::Error ||
            printer.printerState() == QPrinter::Aborted)
            failure = texts::kPrintFailed;
    }
    if (failure.empty())
        return true;
    context_.Prompts().MessageBox(failure, MessageIcon::Error);
    return false;
}

} // namespace vok
