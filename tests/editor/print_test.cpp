// Printing from the report page: the print dialog's choice, the page that
// comes out, and a print that fails being shown as such.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "editor/ReportPage.h"
#include "editor/ReportTexts.h"
#include "render/report_print_tools.h"
#include "ReportWorld.h"

using namespace vok;
using vok::testing::ReportWorld;

namespace {

// Builds a record with one-letter fields so each printed line can be matched by how it starts, and
// a two-line comment whose order on paper is checked later.
REPORT_HEADER Sample() {
    REPORT_HEADER r;
    r.school = "A";
    r.grade = "1";
    r.klass = "2";
    r.number = "3";
    r.name = "B";
    r.title = "C";
    r.comment = "はじめに前進する。\nつぎに止まる。";
    return r;
}

// What the print dialog would do when the pupil picks "print to file".
CDlgReport::PrinterChooser ToFile(const QString& path, int* asked = nullptr) {
    // Acts as the dialog when the pupil confirms. It counts the call through the optional counter,
    // points the printer at a PDF file, and returns true, which the page treats as "go ahead and
    // print".
    return [path, asked](QPrinter& printer) {
        if (asked)
            ++*asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };
}

} // namespace

class PrintTest : public QObject {
    Q_OBJECT

private slots:
    // Prints a two-symbol chart through the chooser and reads the PDF back line by line. The
    // header lines come first, then the chart heading, the chart's text, the comment heading and
    // the comment lines, in that order.
    void printsDateHeaderChartAndComment() {
        ReportWorld world;
        world.context.Chart().CreateSymbol(KIND_START, 48, 48);
        world.context.Chart().CreateSymbol(KIND_FWD, 48, 144);
        world.context.Chart().ClearSelection();
        CDlgReport page(world.context, nullptr);
        page.SetRecord(Sample());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        int asked = 0;
        page.SetPrinterChooser(ToFile(pdf, &asked));
        // The log length is taken first so that a successful print can be shown to add no line to
        // the message area.
        const std::size_t linesBefore = world.context.Log().Lines().size();

        page.Print();

        // The chooser is asked exactly once for one Print call.
        QCOMPARE(asked, 1);
        QVERIFY(QFile::exists(pdf));
        QVERIFY(world.prompts.messages.empty());
        QCOMPARE(world.context.Log().Lines().size(), linesBefore);
        const QStringList lines = vok::testing::PdfLines(pdf);
        QVERIFY(lines.size() > 6);
        const QString date = page.findChild<QLabel*>(QStringLiteral("date"))->text();
        QVERIFY2(lines[0].startsWith(QStringLiteral("A")), qPrintable(lines[0]));
        // The first line starts with the school and ends with the page's date label, so the
        // printed date is the one on screen.
        QVERIFY2(lines[0].endsWith(date), qPrintable(lines[0]));
        // simplified() folds runs of whitespace into one space. The ideographic spaces between
        // grade, class and number then compare equal however many spaces are printed.
        QCOMPARE(lines[1].simplified(), QStringLiteral("1年　2組　3番").simplified());
        QCOMPARE(lines[2].trimmed(), QStringLiteral("B"));
        QCOMPARE(lines[3].trimmed(), QStringLiteral("C"));
        // An empty line separates the pupil's details from the chart heading.
        QCOMPARE(lines[4].trimmed(), QString());
        QCOMPARE(lines[5].trimmed(), QStringLiteral("メインフローチャート"));
        // Joining the lines lets each indexOf below search the whole text. Each check asks for a
        // later offset than the one before, which fixes the order heading, chart text, comment
        // heading, first comment line, second comment line.
        const QString text = lines.join(QLatin1Char('\n'));
        QVERIFY(text.indexOf(QStringLiteral("前進")) >
                text.indexOf(QStringLiteral("メインフローチャート")));
        QVERIFY(text.indexOf(QStringLiteral("コメント")) > text.indexOf(QStringLiteral("前進")));
        QVERIFY(text.indexOf(QStringLiteral("はじめに前進する。")) >
                text.indexOf(QStringLiteral("コメント")));
        QVERIFY(text.indexOf(QStringLiteral("つぎに止まる。")) >
                text.indexOf(QStringLiteral("はじめに前進する。")));
        // The document name must also reach the PDF's own information, not only its text.
        QVERIFY(vok::testing::PdfInfo(pdf).contains(QStringLiteral("テヌカレポート")));
    }

    // Overwrites the school field by typing after SetRecord, then prints straight to a printer.
    // The first printed line must start with what was typed, so the page reads its widgets at
    // print time.
    void printsWhatIsTypedNotWhatWasLastSet() {
        ReportWorld world;
        CDlgReport page(world.context, nullptr);
        page.SetRecord(Sample());
        page.show();
        auto* school = page.findChild<QLineEdit*>(QStringLiteral("school"));
        // Selecting all first makes the typed "Z" replace "A" instead of being added to it.
        school->selectAll();
        QTest::keyClicks(school, QStringLiteral("Z"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("typed.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // PrintTo returns true on success and names the print job, which the next check reads
        // back.
        QVERIFY(page.PrintTo(printer));
        QCOMPARE(printer.docName(), QStringLiteral("テヌカレポート"));
        QVERIFY(vok::testing::PdfLines(pdf).value(0).startsWith(QStringLiteral("Z")));
    }

    // The real print dialog: printing into a PDF file is on offer; page
    // ranges, the current page and a selection are not, neither as options
    // nor on screen once its options are opened; cancelling it prints
    // nothing.
    void printDialogOffersPrintingToAFileAndNoPageChoice() {
        ReportWorld world;
        CDlgReport page(world.context, nullptr);
        bool seen = false;
        bool toFile = false;
        // Both start true so that a dialog that never appears leaves them failing the checks
        // below, instead of passing by default.
        bool pageRange = true;
        bool selection = true;
        bool copiesShown = false;
        QStringList pageChoicesShown;
        QStringList pageChoicesMissing;
        // Print() blocks in the modal dialog, so the inspection runs from a timer inside that
        // dialog's event loop. It re-arms itself every 10 ms until a visible QPrintDialog is the
        // active modal widget. std::function lets the lambda schedule itself.
        std::function<void()> lookForDialog = [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) {
                QTimer::singleShot(10, &page, lookForDialog);
                return;
            }
            seen = true;
            toFile = dialog->testOption(QAbstractPrintDialog::PrintToFile);
            pageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            selection = dialog->testOption(QAbstractPrintDialog::PrintSelection);
            // The pupil opens the options ("Options >>").
            for (auto* button : dialog->findChildren<QPushButton*>())
                if (button->text().contains(QStringLiteral(">>")))
                    button->click();
            // Lets the options panel lay out before the visibility of its widgets is read.
            QCoreApplication::processEvents();
            if (auto* copies = dialog->findChild<QWidget*>(QStringLiteral("copies")))
                copiesShown = copies->isVisibleTo(dialog);
            // These are object names inside Qt's print dialog. A name that is not found is listed
            // as missing rather than skipped, so a renamed widget cannot make the "none shown"
            // check pass by accident.
            for (const char* name : {"printAll", "printRange", "from", "to", "pagesRadioButton",
                                     "pagesLineEdit", "printCurrentPage", "printSelection",
                                     "pageSetCombo"}) {
                auto* choice = dialog->findChild<QWidget*>(QString::fromLatin1(name));
                if (!choice)
                    pageChoicesMissing << QString::fromLatin1(name);
                else if (choice->isVisibleTo(dialog))
                    pageChoicesShown << QString::fromLatin1(name);
            }
            // Rejecting acts as the pupil cancelling, so Print returns and must show no message.
            dialog->reject();
        };
        // Queued before Print so that the first look happens once Print's dialog is running.
        QTimer::singleShot(0, &page, lookForDialog);
        page.Print();
        QVERIFY(seen);
        QVERIFY(toFile);
        QVERIFY(!pageRange);
        QVERIFY(!selection);
        QVERIFY(copiesShown);
        QCOMPARE(pageChoicesMissing, QStringList());
        QCOMPARE(pageChoicesShown, QStringList());
        QVERIFY(world.prompts.messages.empty());
    }

    // The chooser sets up a file but returns false, meaning cancel. No file may appear and no
    // message may be shown.
    void cancelledDialogPrintsNothing() {
        ReportWorld world;
        CDlgReport page(world.context, nullptr);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("never.pdf"));
        int asked = 0;
        page.SetPrinterChooser([&](QPrinter& printer) {
            ++asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return false;
        });
        page.Print();
        QCOMPARE(asked, 1);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(world.prompts.messages.empty());
    }

    // A missing folder makes writing fail. The page must show exactly one error, starting with the
    // print-failed text and naming the path, and add nothing to the log. Once the folder exists, a
    // second Print must succeed without a second message.
    void failureToWriteThePdfIsShown() {
        ReportWorld world;
        world.context.Chart().CreateSymbol(KIND_START, 48, 48);
        CDlgReport page(world.context, nullptr);
        page.SetRecord(Sample());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("no/such/folder/report.pdf"));
        page.SetPrinterChooser(ToFile(pdf));
        const auto linesBefore = world.context.Log().Lines();

        page.Print();

        QVERIFY(!QFile::exists(pdf));
        // Exactly one message: the failure is reported once, not once per step that failed.
        QCOMPARE(world.prompts.messages.size(), std::size_t{1});
        const auto& shown = world.prompts.messages.front();
        QVERIFY(shown.icon == MessageIcon::Error);
        QVERIFY(
            QString::fromStdString(shown.text).startsWith(QString::fromUtf8(texts::kPrintFailed)));
        QVERIFY(QString::fromStdString(shown.text).contains(pdf));
        // No message box may be shown while this thread holds the chart's lock.
        QCOMPARE(world.prompts.callsUnderLock, 0);
        // Nothing in the message area says that it printed.
        QVERIFY(world.context.Log().Lines() == linesBefore);
        // The pupil can try again once the folder is there.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("no/such/folder")));
        page.Print();
        QVERIFY(QFile::exists(pdf));
        // Still one: a successful print adds no message.
        QCOMPARE(world.prompts.messages.size(), std::size_t{1});
    }

    // Printing directly with PrintTo to a path that cannot be created returns false and still
    // shows one message itself.
    void directPrintToAnUnwritableFileReportsFalse() {
        ReportWorld world;
        CDlgReport page(world.context, nullptr);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // A file cannot be created under /proc, so opening the PDF fails.
        printer.setOutputFileName(QStringLiteral("/proc/vok-report-cannot-be-here.pdf"));
        QVERIFY(!page.PrintTo(printer));
        QCOMPARE(world.prompts.messages.size(), std::size_t{1});
    }
};

// Creates the QApplication that widgets need and runs each private slot as a test.
QTEST_MAIN(PrintTest)
#include "print_test.moc"
