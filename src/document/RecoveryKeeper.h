#pragma once
// Keeps the running editor's recovery copy in step with the document: while
// the chart or the report header has unsaved changes, each tick (every 30
// seconds in the editor) writes a copy when something changed since the last
// one; once nothing is unsaved any more (saved, or the changes discarded by
// new, open or quit) the copy goes. The snapshot is the chart document as
// text, made under the chart's lock on the caller's thread; the file is
// written by the recovery writer's thread.

#include <cstdint>
#include <functional>

#include "document/ContextObserver.h"
#include "document/RecoveryStore.h"
#include "document/RecoveryWriter.h"
#include "model/ReportHeader.h"

namespace vok {

class CEditorContext;

class RecoveryKeeper : public IContextObserver {
public:
    // `report` hands over the report header as the pupil has typed it.
    RecoveryKeeper(CEditorContext& context, RecoveryStore& store,
                   std::function<REPORT_HEADER()> report);
    ~RecoveryKeeper() override;
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    // Writes a copy when the document has unsaved changes that no copy holds
    // yet, stamped with `now` (seconds since the epoch); true when it did.
    bool Tick(std::int64_t now);
    // A normal end of the editor: the copy goes, and this returns once it has.
    void Finish();
    RecoveryWriter& Writer() { return writer_; }

    void OnChartChanged() override;
    void OnDocumentStateChanged(const DocumentState& state) override;

private:
    // Every change of the document so far: the context's count of edits
    // (the report header's typing among them) and every change of the chart
    // it told, undo's included.
    std::uint64_t Changes() const;

    CEditorContext& context_;
    RecoveryStore& store_;
    std::function<REPORT_HEADER()> report_;
    RecoveryWriter writer_;
    std::uint64_t chartChanges_ = 0;
    std::uint64_t copiedChanges_;
};

} // namespace vok
