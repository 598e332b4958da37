/*
 * Start opens the store, offers back the copies left behind, then creates the keeper and starts
 * the timer. From then on, each timeout hands the current time to the keeper. Finish stops the
 * timer and lets the keeper end. A copy the user declines is deleted; one that fails to restore is
 * reported with the place it now lies; the first that restores ends the offers.
 */
#include "app/EditorRecovery.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <cstdio>

#include "app/ShellPrompts.h"
#include "app/ShellTexts.h"
#include "document/ChartRecovery.h"
#include "document/EditorContext.h"
#include "editor/ReportPageInterface.h"

namespace vok {

namespace {

constexpr int kDefaultIntervalMs = 30'000;

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

// The question with the chart's name and the copy's time under it.
std::string RecoveryQuestion(const RecoveryCopy& copy) {
    // A chart never saved has no path and is named by the untitled text; otherwise only the file's
    // name is shown, decoded from the local file-name encoding.
    const QString name =
        copy.chartPath.empty()
            ? Text(texts::kRecoveryUntitled)
            : QFileInfo(QFile::decodeName(QByteArray::fromStdString(copy.chartPath))).fileName();
    // savedAt is read as seconds since the epoch and shown in local time.
    const QString time = QDateTime::fromSecsSinceEpoch(copy.savedAt)
                             .toLocalTime()
                             .toString(Text(texts::kRecoveryTimeFormat));
    const QString text = Text(texts::kRecoveryQuestion) + QStringLiteral("\n\n") +
                         Text(texts::kRecoveryChartLine).arg(name) + QLatin1Char('\n') +
                         Text(texts::kRecoveryTimeLine).arg(time);
    return text.toStdString();
}

void TellBroken(IShellPrompts& prompts, const std::string& movedTo) {
    prompts.MessageBox(Text(texts::kRecoveryBroken)
                           .arg(QFile::decodeName(QByteArray::fromStdString(movedTo)))
                           .toStdString(),
                       MessageIcon::Warning);
}

} // namespace

int RecoveryIntervalMs() {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("VOK_RECOVERY_INTERVAL_MS", &ok);
    // An unset, unreadable, zero or negative value falls back to the default: "abc" or "-5" give
    // 30000, while "500" gives 500.
    return ok && value > 0 ? value : kDefaultIntervalMs;
}

EditorRecovery::EditorRecovery(CEditorContext& context, IReportPage& report, IShellPrompts& prompts,
                               std::string folder, int intervalMs)
    : context_(context), report_(report), prompts_(prompts), store_(std::move(folder)) {
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

EditorRecovery::~EditorRecovery() = default;

void EditorRecovery::Start() {
    // Once copies are being kept, a second Start does nothing; after a failed start keeper_ is
    // still null, so a later call tries again.
    if (keeper_)
        return;
    if (store_.Folder().empty()) {
        std::fputs("vok-editor: no home folder: recovery copies are off\n", stderr);
        return;
    }
    // Open returns a nonzero code when it fails; the code is described on standard error and the
    // editor carries on without copies.
    if (const int error = store_.Open()) {
        std::fprintf(stderr, "vok-editor: recovery copies are off: %s: %s\n",
                     store_.Folder().c_str(), DescribeError(error).c_str());
        return;
    }
    OfferCopies();
    // Made after the offer: a restored copy is already this editor's own.
    keeper_ =
        std::make_unique<RecoveryKeeper>(context_, store_, [this] { return report_.GetRecord(); });
    timer_.start();
}

void EditorRecovery::OfferCopies() {
    std::vector<std::string> broken;
    const std::vector<RecoveryCopy> copies = store_.ListOrphans(&broken);
    for (const std::string& path : broken)
        TellBroken(prompts_, path);
    for (const RecoveryCopy& copy : copies) {
        if (!prompts_.AskYesNo(RecoveryQuestion(copy))) {
            store_.Delete(copy);
            continue;
        }
        REPORT_HEADER report;
        const RecoveryOutcome outcome = RestoreRecoveryCopy(store_, copy, context_, report);
        // A failed restore may carry a notice from reading the copy, which is shown first; the
        // broken message then names the place the copy was moved aside to, or its own path when it
        // was not moved.
        if (!outcome.restored) {
            if (!outcome.read.notice.text.empty())
                prompts_.Show(outcome.read.notice);
            TellBroken(prompts_, outcome.movedAside.empty() ? copy.path : outcome.movedAside);
            continue;
        }
        report_.SetRecord(report);
        context_.Log().AddLine(texts::kRecoveryRestored);
        // One chart at a time: the copies not asked about yet are offered at
        // the next start.
        return;
    }
}

void EditorRecovery::Tick() {
    if (keeper_)
        keeper_->Tick(QDateTime::currentSecsSinceEpoch());
}

void EditorRecovery::Finish() {
    timer_.stop();
    if (keeper_)
        keeper_->Finish();
}

} // namespace vok
