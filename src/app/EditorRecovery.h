#pragma once
// The editor's recovery copies, wired into the window: at start the copies
// of editors that are gone are offered back one by one, newest first; then,
// every interval, a copy of the unsaved chart and report is written off the
// user-interface thread, and at a normal end it goes.

#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

#include "document/RecoveryKeeper.h"
#include "document/RecoveryStore.h"

namespace vok {

class CEditorContext;
class IReportPage;
class IShellPrompts;

// How often a copy may be written: 30 seconds, or VOK_RECOVERY_INTERVAL_MS
// (for tests that cannot wait that long).
int RecoveryIntervalMs();

class EditorRecovery : public QObject {
public:
    EditorRecovery(CEditorContext& context, IReportPage& report, IShellPrompts& prompts,
                   std::string folder = DefaultRecoveryFolder(),
                   int intervalMs = RecoveryIntervalMs());
    ~EditorRecovery() override;

    // Offers the copies left by editors that are gone (with the chart's lock
    // free: the questions are modal), then starts keeping this editor's copy.
    // Without a folder for copies the editor runs without them, said on
    // standard error.
    void Start();
    // A normal end: the copy goes.
    void Finish();

    RecoveryStore& Store() { return store_; }
    RecoveryKeeper* Keeper() { return keeper_.get(); }

private:
    void OfferCopies();
    void Tick();

    CEditorContext& context_;
    IReportPage& report_;
    IShellPrompts& prompts_;
    RecoveryStore store_;
    std::unique_ptr<RecoveryKeeper> keeper_;
    QTimer timer_;
};

} // namespace vok
