#include "document/RecoveryKeeper.h"

#include "document/ChartFile.h"
#include "document/EditorContext.h"

namespace vok {

RecoveryKeeper::RecoveryKeeper(CEditorContext& context, RecoveryStore& store,
                               std::function<REPORT_HEADER()> report)
    : context_(context), store_(store), report_(std::move(report)), writer_(store),
      copiedChanges_(context.Revision()) {
    context_.AddObserver(this);
}

RecoveryKeeper::~RecoveryKeeper() {
    context_.RemoveObserver(this);
}

bool RecoveryKeeper::Tick(std::int64_t now) {
    if (!store_.IsOpen() || !context_.Dirty() || Changes() == copiedChanges_)
        return false;
    const REPORT_HEADER report = report_ ? report_() : REPORT_HEADER{};
    // ChartDocumentText holds the chart's lock while it writes the text;
    // the disk is left to the writer's thread.
    std::string text = ChartDocumentText(context_.Chart(), report);
    writer_.Write(std::move(text), context_.Untitled() ? std::string() : context_.DocumentPath(),
                  now);
    copiedChanges_ = Changes();
    return true;
}

std::uint64_t RecoveryKeeper::Changes() const {
    return context_.Revision() + chartChanges_;
}

void RecoveryKeeper::OnChartChanged() {
    ++chartChanges_;
}

void RecoveryKeeper::Finish() {
    writer_.Remove();
    writer_.Wait();
}

void RecoveryKeeper::OnDocumentStateChanged(const DocumentState& state) {
    if (state.dirty)
        return;
    // Saved or discarded: nothing is left to recover.
    writer_.Remove();
    copiedChanges_ = Changes();
}

} // namespace vok
