#pragma once
// The report page, page 2 of the work area: the school, grade, class,
// number, name, the chart's title and a comment, which travel with the chart
// in its file and head the printout, and the date line. White, and Enter and
// Escape do nothing on it.

#include <QWidget>
#include <array>
#include <functional>

#include "editor/ReportPageInterface.h"
#include "model/ReportHeader.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;

namespace vok {

class CEditorContext;
class IEditorHost;

class CDlgReport : public QWidget, public IReportPage {
    Q_OBJECT

public:
    // School, name and title take at most this many characters as typed.
    static constexpr int kLimitedFieldLength = 32;

    // The context gives the chart that is printed and the prompts that show
    // a failed print; the host, when given, the window the print dialog
    // belongs to.
    CDlgReport(const CEditorContext& context, IEditorHost* host, QWidget* parent = nullptr);
    ~CDlgReport() override;

    // --- IReportPage --------------------------------------------------------------
    QWidget* Widget() override { return this; }
    REPORT_HEADER GetRecord() override;
    void SetRecord(const REPORT_HEADER& record) override;
    void Clear() override;
    std::string RefreshDate() override;
    // The system print dialog (printing into a PDF file allowed); on OK the
    // page goes to the chosen printer.
    void Print() override;

    // The page on a printer that is already set up, as after the print
    // dialog: true when the printer took it; otherwise the failure is shown
    // in a message box and false returned.
    bool PrintTo(QPrinter& printer);

    // Replaces the print dialog: called with the printer to set up, true to
    // print. For hosts that choose the printer themselves.
    using PrinterChooser = std::function<bool(QPrinter&)>;
    void SetPrinterChooser(PrinterChooser chooser) { chooser_ = std::move(chooser); }

    // What the page holds since it was last set, cleared or read.
    const REPORT_HEADER& Record() const { return record_; }

signals:
    // The pupil typed into a field (not set, cleared or opened from a file).
    void edited();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool ChoosePrinter(QPrinter& printer);
    void SetLimitedText(QLineEdit* edit, const std::string& text);
    void KeepLimit(QLineEdit* edit);
    void FieldChanged();

    const CEditorContext& context_;
    IEditorHost* host_;
    REPORT_HEADER record_;
    PrinterChooser chooser_;
    // While the page itself fills its fields, their changes are not edits.
    bool filling_ = false;

    QLabel* date_ = nullptr;
    QLineEdit* school_ = nullptr;
    QLineEdit* grade_ = nullptr;
    QLineEdit* class_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* title_ = nullptr;
    QPlainTextEdit* comment_ = nullptr;
};

} // namespace vok
