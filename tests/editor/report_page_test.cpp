// The report page: its fields, their places and limits, the date line, the
// record it gets and gives, and Enter and Escape doing nothing.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QtTest>
#include <ctime>

#include "editor/ReportPage.h"
#include "render/ReportPrintDate.h"
#include "ReportWorld.h"

using namespace vok;
using vok::testing::ReportWorld;

namespace {

// Full-width Japanese values and a comment of three lines joined by bare line feeds. The klass
// member is shown in the widget named "class".
REPORT_HEADER Sample() {
    REPORT_HEADER r;
    r.school = "テヌカ小学校";
    r.grade = "5";
    r.klass = "2";
    r.number = "17";
    r.name = "山田花子";
    r.title = "四角く走る";
    r.comment = "まっすぐ進む。\n右に曲がる。\nくり返す。";
    return r;
}

// Formats today's local date with the same formatter the page's date line is compared against.
// localtime_r fills the caller's struct; tm_year counts from 1900 and tm_mon from 0.
std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return render::FormatReportDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// Dialog units of the page's 8-point dialog font (base units 6 x 13) in
// pixels, rounded as the system rounds them.
QRect Units(int x, int y, int w, int h) {
    // px multiplies by 6/4 and py by 13/8, rounding half up through +2 and +4. For example,
    // Units(7, 41, 187, 14) gives x (42+2)/4 = 11, y (533+4)/8 = 67, width (1122+2)/4 = 281 and
    // height (182+4)/8 = 23.
    auto px = [](int u) { return (u * 6 + 2) / 4; };
    auto py = [](int u) { return (u * 13 + 4) / 8; };
    return QRect(px(x), py(y), px(w), py(h));
}

} // namespace

class ReportPageTest : public QObject {
    Q_OBJECT

private:
    // Looks widgets up by object name. A missing one comes back as nullptr, which the callers
    // check before use.
    QLineEdit* Edit(CDlgReport& page, const char* name) {
        return page.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QPlainTextEdit* Comment(CDlgReport& page) {
        return page.findChild<QPlainTextEdit*>(QStringLiteral("comment"));
    }

private slots:
    // Compares every field's geometry exactly with its place converted from dialog units, then
    // checks the label texts and where three labels sit.
    void fieldsAndLabelsSitWhereThePageHasThem() {
        ReportWorld world;
        CDlgReport page(world.context, nullptr);
        const struct {
            const char* name;
            QRect place;
        } fields[] = {
            {"school", Units(7, 41, 187, 14)}, {"grade", Units(7, 76, 28, 14)},
            {"class", Units(47, 76, 28, 14)},  {"number", Units(86, 76, 28, 14)},
            {"name", Units(7, 112, 187, 14)},  {"title", Units(7, 146, 187, 14)},
        };
        for (const auto& f : fields) {
            QLineEdit* edit = Edit(page, f.name);
            // Checked before use, with the field's name as the failure message.
            QVERIFY2(edit, f.name);
            QCOMPARE(edit->geometry(), f.place);
        }
        QPlainTextEdit* comment = Comment(page);
        QVERIFY(comment);
        QCOMPARE(comment->geometry(), Units(7, 182, 270, 90));

        QStringList labels;
        for (QLabel* label : page.findChildren<QLabel*>())
            labels << label->text();
        // Each expected text must be on some label; their order among the children is not checked.
        for (const char* text : {"学校名(32文字以内)", "学年", "組", "番号", "名前(32文字以内)",
                                 "フローチャートのタイトル(32文字以内)", "コメント"})
            QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
        // Each label sits just above its field.
        for (QLabel* label : page.findChildren<QLabel*>()) {
            // Labels sit 12 units above their fields: the name field is at 112 and its label at
            // 100, the comment box at 182 and its label at 170.
            if (label->text() == QStringLiteral("名前(32文字以内)"))
                QCOMPARE(label->pos(), Units(7, 100, 0, 0).topLeft());
            if (label->text() == QStringLiteral("コメント"))
                QCOMPARE(label->pos(), Units(7, 170, 0, 0).topLeft());
        }
        auto* date = page.findChild<QLabel*>(QStringLiteral("date"));
        QVERIFY(date);
        // The date label sits at the top-left corner, 7 units in from both edges.
        QCOMPARE(date->pos(), Units(7, 7, 0, 0).topLeft());
    }

    // Typing 40 characters leaves 32 in school, name and title. Grade, class and number take all
    // 40, and GetRecord returns the cut text.
    void schoolNameAndTitleTakeThirtyTwoCharacters() {
        ReportWorld world;
        CDlgReport page(world.context, nullptr);
        page.show();
        const QString forty = QString(40, QLatin1Char('x'));
        for (const char* name : {"school", "name", "title"}) {
            QLineEdit* edit = Edit(page, name);
            QTest::keyClicks(edit, forty);
            QCOMPARE(edit->text().size(), 32);
        }
        for (const char* name : {"grade", "class", "number"}) {
            QLineEdit* edit = Edit(page, name);
            QTest::keyClicks(edit, forty);
            QCOMPARE(edit->text(), forty);
        }
        const REPORT_HEADER r = page.GetRecord();
        QCOMPARE(QString::fromStdString(r.school).size(), 32);
        QCOMPARE(QString::fromStdString(r.grade), forty);
    }

    // A 40-character title set through SetRecord is shown and given back whole. Typing is still
    // limited: at 40 no key adds anything, and after deleting back to 30, only two of "abcdef" are
    // accepted.
    void longerTextsFromAChartFileAreKeptWhole() {
        ReportWorld world;
        CDlgReport page(world.context, nullptr);
        page.show();
        REPORT_HEADER r = Sample();
        r.title = std::string(40, 'T');
        page.SetRecord(r);
        QLineEdit* title = Edit(page, "title");
        QCOMPARE(title->text().size(), 40);
        QCOMPARE(page.GetRecord().title, r.title);
        // The pupil still cannot type past the limit...
        title->end(false);
        QTest::keyClicks(title, QStringLiteral("xyz"));
        QCOMPARE(title->text().size(), 40);
        // ...and once below it, only up to it.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(title, Qt::Key_Backspace);
        // 40 minus 10 backspaces leaves 30.
        QCOMPARE(title->text().size(), 30);
        QTest::keyClicks(title, QStringLiteral("abcdef"));
        // From 30, only two of the six letters fit under the limit of 32.
        QCOMPARE(title->text().size(), 32);
    }

    // The date label is filled when the page is built. RefreshDate rewrites it and returns the
    // same text.
    void dateLineShowsTodayFromTheStart() {
        ReportWorld world;
        CDlgReport page(world.context, nullptr);
        auto* date = page.findChild<QLabel*>(QStringLiteral("date"));
        QVERIFY(date);
        const QString today = QString::fromStdString(Today());
        QCOMPARE(date->text(), today);
        // Digits, 年, two-digit month, 月, two-digit day, 日: month and day are zero-padded, so March
        // 5 reads 03月05日.
        QVERIFY(
            date->text().contains(QRegularExpression(QStringLiteral("^\\d+年\\d\\d月\\d\\d日$"))));
        // The label is overwritten so that only RefreshDate can restore the right date.
        date->setText(QStringLiteral("x"));
        QCOMPARE(QString::fromStdString(page.RefreshDate()), today);
        QCOMPARE(date->text(), today);
        // The whole date shows.
        QVERIFY(date->width() >= date->sizeHint().width());
    }

    // Three bare line feeds give three text blocks. Right after SetRecord, both the stored record
    // (Record) and the one read from the widgets (GetRecord) equal what was set.
    void setRecordShowsBareLineFeedsAsLineBreaks() {
        ReportWorld world;
        CDlgReport page(world.context, nullptr);
        const REPORT_HEADER r = Sample();
        page.SetRecord(r);
        QCOMPARE(Edit(page, "school")->text(), QStringLiteral("テヌカ小学校"));
        QCOMPARE(Edit(page, "grade")->text(), QStringLiteral("5"));
        QCOMPARE(Edit(page, "class")->text(), QStringLiteral("2"));
        QCOMPARE(Edit(page, "number")->text(), QStringLiteral("17"));
        QCOMPARE(Edit(page, "name")->text(), QStringLiteral("山田花子"));
        QCOMPARE(Edit(page, "title")->text(), QStringLiteral("四角く走る"));
        QPlainTextEdit* comment = Comment(page);
        QCOMPARE(comment->document()->blockCount(), 3);
        QCOMPARE(comment->document()->findBlockByNumber(1).text(), QStringLiteral("右に曲がる。"));
        QCOMPARE(page.Record(), r);
        QCOMPARE(page.GetRecord(), r);

        // Line breaks written as "\r\n" show once each, not twice.
        REPORT_HEADER crlf = r;
        // The same three lines, this time separated by "\r\n".
        crlf.comment = "一\r\n二\r\n三";
        page.SetRecord(crlf);
        QCOMPARE(comment->document()->blockCount(), 3);
        QCOMPARE(page.Record(), crlf); // kept as set until read again
        // Reading the widgets gives bare "\n" back, so the record changes form only once GetRecord
        // is called.
        QCOMPARE(page.GetRecord().comment, std::string("一\n二\n三"));
    }

    // Keys typed into every field, including Return in the comment box, come back through
    // GetRecord. Record then matches, so reading the widgets also updates the stored record.
    void getRecordReadsWhatWasTyped() {
        ReportWorld world;
        CDlgReport page(world.context, nullptr);
        page.show();
        QTest::keyClicks(Edit(page, "school"), QStringLiteral("A"));
        QTest::keyClicks(Edit(page, "grade"), QStringLiteral("1"));
        QTest::keyClicks(Edit(page, "class"), QStringLiteral("2"));
        QTest::keyClicks(Edit(page, "number"), QStringLiteral("3"));
        QTest::keyClicks(Edit(page, "name"), QStringLiteral("B"));
        QTest::keyClicks(Edit(page, "title"), QStringLiteral("C"));
        QPlainTextEdit* comment = Comment(page);
        QTest::keyClicks(comment, QStringLiteral("x"));
        QTest::keyClick(comment, Qt::Key_Return);
        QTest::keyClicks(comment, QStringLiteral("y"));
        const REPORT_HEADER r = page.GetRecord();
        QCOMPARE(r.school, std::string("A"));
        QCOMPARE(r.grade, std::string("1"));
        QCOMPARE(r.klass, std::string("2"));
        QCOMPARE(r.number, std::string("3"));
        QCOMPARE(r.name, std::string("B"));
        QCOMPARE(r.title, std::string("C"));
        QCOMPARE(r.comment, std::string("x\ny"));
        QCOMPARE(page.Record(), r);
    }

    // Clear empties every widget and resets the stored record to a default-constructed
    // REPORT_HEADER.
    void clearEmptiesEveryField() {
        ReportWorld world;
        CDlgReport page(world.context, nullptr);
        page.SetRecord(Sample());
        page.Clear();
        for (const char* name : {"school", "grade", "class", "number", "name", "title"})
            QVERIFY2(Edit(page, name)->text().isEmpty(), name);
        QVERIFY(Comment(page)->toPlainText().isEmpty());
        QCOMPARE(page.Record(), REPORT_HEADER{});
        QCOMPARE(page.GetRecord(), REPORT_HEADER{});
    }

    // With the page inside a QDialog, Return, Enter and Escape must neither accept nor reject the
    // dialog, nor change the typed text. In the comment box, Return must still start a new line.
    void enterAndEscapeDoNotCloseAnything() {
        ReportWorld world;
        QDialog window;
        // The window owns the page through its parent, and the layout is parented to the window as
        // well.
        auto* page = new CDlgReport(world.context, nullptr, &window);
        (new QVBoxLayout(&window))->addWidget(page);
        QSignalSpy accepted(&window, &QDialog::accepted);
        QSignalSpy rejected(&window, &QDialog::rejected);
        window.show();
        // Waits until the window is really on screen so that focus and key events behave as they
        // would for the pupil.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLineEdit* school = Edit(*page, "school");
        school->setFocus();
        QTest::keyClicks(school, QStringLiteral("A"));
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
            QTest::keyClick(school, key);
        // Escape is also sent to the page itself, not only to a field inside it.
        QTest::keyClick(page, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        QCOMPARE(accepted.count(), 0);
        QCOMPARE(rejected.count(), 0);
        QCOMPARE(school->text(), QStringLiteral("A"));
        // In the comment box Enter starts a new line.
        QPlainTextEdit* comment = Comment(*page);
        comment->setFocus();
        QTest::keyClicks(comment, QStringLiteral("a"));
        QTest::keyClick(comment, Qt::Key_Return);
        QTest::keyClicks(comment, QStringLiteral("b"));
        QTest::keyClick(comment, Qt::Key_Escape);
        QCOMPARE(comment->toPlainText(), QStringLiteral("a\nb"));
        QVERIFY(window.isVisible());
        QCOMPARE(rejected.count(), 0);
    }

    // grab() renders the page without showing it. The school field ends near x 11 + 281 = 292 and
    // the comment box near y 296 + 146 = 442, so (700, 100) and (100, 490) fall outside every
    // field.
    void pageIsWhite() {
        ReportWorld world;
        CDlgReport page(world.context, nullptr);
        page.resize(800, 500);
        const QImage shot = page.grab().toImage();
        // Right of the fields and below the comment box.
        QCOMPARE(QColor(shot.pixel(700, 100)), QColor(Qt::white));
        QCOMPARE(QColor(shot.pixel(100, 490)), QColor(Qt::white));
    }

    // Through the IReportPage interface, Widget is the page itself and SetRecord, GetRecord and
    // Clear behave as they do when called directly.
    void actsAsTheWorkAreasReportPage() {
        ReportWorld world;
        CDlgReport page(world.context, nullptr);
        IReportPage& asPage = page;
        QCOMPARE(asPage.Widget(), static_cast<QWidget*>(&page));
        asPage.SetRecord(Sample());
        QCOMPARE(asPage.GetRecord(), Sample());
        asPage.Clear();
        QCOMPARE(asPage.GetRecord(), REPORT_HEADER{});
    }
};

// Creates the QApplication the widgets need and runs each private slot.
QTEST_MAIN(ReportPageTest)
#include "report_page_test.moc"
