// The recovery copies in the window: what is asked at start and what each
// answer does, a copy that cannot be read, and the copy kept while the
// pupil works and removed at a normal end.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>
#include <string>

#include "ShellTestHost.h"
#include "app/EditorRecovery.h"
#include "app/ShellTexts.h"
#include "document/RecoveryStore.h"

using namespace vok;
using namespace vok::testing;

namespace {

// Reads the example chart from the source tree as raw bytes. When the file cannot be opened it
// returns an empty string. The tests then only check that a copy path came back, not the chart
// text.
std::string ExampleChart() {
    QFile file(QStringLiteral(VOK_SOURCE_DIR "/examples/square-drive.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// A copy left by an editor that is gone.
std::string LeaveCopy(const std::string& folder, const std::string& chartText,
                      const std::string& chartPath, std::int64_t savedAt) {
    // The store lives only inside this call. Its copy stays in the folder as one whose editor has
    // gone. A nonzero result from Open or Write gives an empty path, which each caller's QVERIFY
    // turns into a failure.
    RecoveryStore dead(folder);
    if (dead.Open() != 0 || dead.Write(chartText, chartPath, savedAt) != 0)
        return {};
    return dead.OwnCopyPath();
}

// Builds the exact text EditorRecovery must ask: the question, a blank line, the chart line with
// the name, a newline and the time line. The time line formats savedAt as local time with
// kRecoveryTimeFormat, so a change in any of these texts must be matched here.
std::string Question(const char* name, std::int64_t savedAt) {
    return (QString::fromUtf8(texts::kRecoveryQuestion) + QStringLiteral("\n\n") +
            QString::fromUtf8(texts::kRecoveryChartLine).arg(QString::fromUtf8(name)) +
            QLatin1Char('\n') +
            QString::fromUtf8(texts::kRecoveryTimeLine)
                .arg(QDateTime::fromSecsSinceEpoch(savedAt).toString(
                    QString::fromUtf8(texts::kRecoveryTimeFormat))))
        .toStdString();
}

// Lists only regular files ending in .vokcopy directly in the folder. Copies moved into a
// subfolder such as broken/ are therefore not counted.
QStringList CopiesIn(const std::string& folder) {
    return QDir(QString::fromStdString(folder))
        .entryList({QStringLiteral("*.vokcopy")}, QDir::Files);
}

} // namespace

class RecoveryOfferTest : public QObject {
    Q_OBJECT

private slots:
    // Two copies are saved 600 seconds apart, and the older one has no path. With both answers
    // "no", the newer copy is asked first under its file name. The one without a path is asked
    // under the new-chart name.
    void declinedCopiesAreAskedNewestFirstAndDeleted() {
        ShellHost host;
        host.Open();
        const std::string folder = host.folder.filePath(QStringLiteral("state")).toStdString();
        const std::string chart = ExampleChart();
        // An empty chart path stands for a chart never saved.
        QVERIFY(!LeaveCopy(folder, chart, "", 1'765'000'000).empty());
        QVERIFY(!LeaveCopy(folder, chart, "/home/pupil/四角.xml", 1'765'000'600).empty());
        host.prompts.answers = {false, false};
        EditorRecovery recovery(host.context, host.window->Report(), host.prompts, folder, 60'000);
        recovery.Start();
        QCOMPARE(host.prompts.questions,
                 (std::vector<std::string>{Question("四角.xml", 1'765'000'600),
                                           Question("新規フローチャート", 1'765'000'000)}));
        // Declining deletes each copy, so the folder holds none.
        QVERIFY(CopiesIn(folder).isEmpty());
        // A declined copy leaves the window's empty chart untouched and unchanged.
        QCOMPARE(host.context.Chart().SymbolCount(), 0);
        QCOMPARE(host.context.Dirty(), 0);
        // Every test ends with Finish, the normal end that removes this editor's own copy.
        recovery.Finish();
    }

    void restoringOpensTheChartAndReportUnsavedUnderTheOldName() {
        ShellHost host;
        host.Open();
        const std::string folder = host.folder.filePath(QStringLiteral("state")).toStdString();
        const std::string chart = ExampleChart();
        // The copy carries the chart's saved path and its save time.
        QVERIFY(!LeaveCopy(folder, chart, "/home/pupil/四角.xml", 1'765'000'000).empty());
        host.prompts.answers = {true};
        // The last argument is 20 here, as in the test that waits for a tick; the declining tests
        // pass 60'000.
        EditorRecovery recovery(host.context, host.window->Report(), host.prompts, folder, 20);
        recovery.Start();
        QCOMPARE(host.prompts.questions.size(), std::size_t{1});
        // A readable copy restores with no message box; the restore is only logged.
        QVERIFY(host.prompts.messages.empty());
        // The restored chart takes the copy's saved path as its document path. Dirty 1 and the '*'
        // in the title still mark it as unsaved.
        QCOMPARE(host.context.DocumentPath(), std::string("/home/pupil/四角.xml"));
        QCOMPARE(host.context.Dirty(), 1);
        QVERIFY(host.window->windowTitle().endsWith(QLatin1Char('*')));
        // More than two symbols shows that the example chart itself was loaded, not an empty one.
        QVERIFY(host.context.Chart().SymbolCount() > 2);
        QVERIFY(host.Logged(texts::kRecoveryRestored));
        // The example's report header is on the report page.
        const REPORT_HEADER report = host.window->Report().GetRecord();
        QCOMPARE(report.title, std::string("四角く走る"));
        QCOMPARE(report.comment, std::string("前進と右旋回を4回くり返して、四角を描きます。"));
        // The copy is this editor's own now, and goes at a normal end.
        QCOMPARE(CopiesIn(folder).size(), 1);
        recovery.Finish();
        // Finish removes that kept copy.
        QVERIFY(CopiesIn(folder).isEmpty());
    }

    void aBrokenCopyIsSaidAndMovedAsideWithoutAQuestion() {
        ShellHost host;
        host.Open();
        const std::string folder = host.folder.filePath(QStringLiteral("state")).toStdString();
        // A valid copy is written first so that it has a real copy name. It is then overwritten
        // with text that cannot be read as a copy.
        const std::string copy = LeaveCopy(folder, "", "", 1);
        QVERIFY(!copy.empty());
        QFile file(QString::fromStdString(copy));
        // Truncate leaves nothing of the valid copy behind.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a copy\n");
        file.close();
        EditorRecovery recovery(host.context, host.window->Report(), host.prompts, folder, 60'000);
        recovery.Start();
        // An unreadable copy is not offered as a question. It gets a single message instead.
        QVERIFY(host.prompts.questions.empty());
        QCOMPARE(host.prompts.messages.size(), std::size_t{1});
        // The expected new place is the broken/ subfolder of the recovery folder, keeping the
        // copy's file name.
        const QString moved = QString::fromStdString(folder) + QStringLiteral("/broken/") +
                              QFileInfo(QString::fromStdString(copy)).fileName();
        QCOMPARE(QString::fromStdString(host.prompts.messages[0].text),
                 QString::fromUtf8(texts::kRecoveryBroken).arg(moved));
        // The broken copy is moved, not deleted.
        QVERIFY(QFile::exists(moved));
        // Nothing was loaded from it.
        QCOMPARE(host.context.Chart().SymbolCount(), 0);
        recovery.Finish();
    }

    void aChangeIsCopiedAtTheNextTickAndTheCopyGoesWithTheChanges() {
        ShellHost host;
        host.Open();
        const std::string folder = host.folder.filePath(QStringLiteral("state")).toStdString();
        // With no copy in the folder, Start has nothing to ask.
        EditorRecovery recovery(host.context, host.window->Report(), host.prompts, folder, 20);
        recovery.Start();
        QVERIFY(host.prompts.questions.empty());
        // Placing a symbol changes the chart. QTRY_COMPARE polls until the next tick has written
        // this editor's copy.
        host.context.PlaceSymbol(KIND_START, 96, 0);
        QTRY_COMPARE(CopiesIn(folder).size(), 1);
        // Discarded by new: the copy goes.
        host.prompts.answers = {true};
        QCOMPARE(host.context.NewChart(), 1);
        QTRY_VERIFY(CopiesIn(folder).isEmpty());
        recovery.Finish();
    }
};

QTEST_MAIN(RecoveryOfferTest)
#include "recovery_offer_test.moc"
