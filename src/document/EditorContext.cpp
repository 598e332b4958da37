/*
 * Holds the chart, the undo history, the document's title state and the message log, and runs
 * every edit and file command through them. Each public operation opens a ChangeScope: the
 * outermost one snapshots what observers can see on entry and, on exit, compares it with the state
 * after and tells observers only what differs, with log lines collected meanwhile told last. An
 * edit pushes a RECORDS step (ids, records, scroll position, address entries) onto the history and
 * marks the document dirty. Undo pops the newest step and reverses its records under the chart's
 * lock. File commands reset the chart, read or write through ChartFile, and take folder_ and
 * fileName_ from the path.
 */
#include "document/EditorContext.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "document/ChartFile.h"
#include "document/DisplayPath.h"
#include "document/PaletteItems.h"
#include "model/Prompts.h"
#include "model/QEVAAddrGenerator.h"
#include "model/SettingsDialogs.h"

namespace vok {

namespace {
#ifdef _WIN32
// On Windows a backslash, a slash or a drive colon each end the folder part, so "C:chart.xml"
// splits into "C:" and "chart.xml".
bool IsSeparator(char c) {
    return c == '\\' || c == '/' || c == ':';
}
#else
// Elsewhere only "/" separates folders.
bool IsSeparator(char c) {
    return c == '/';
}
#endif
} // namespace

// A first snprintf with no buffer only measures the result. The second writes into a buffer one
// byte longer for the terminating NUL, which the resize then drops. A format error (negative) or
// an empty result gives an empty string.
std::string FormatText(const char* format, const std::string& a) {
    const int n = std::snprintf(nullptr, 0, format, a.c_str());
    if (n <= 0)
        return {};
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, a.c_str());
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Scans from the end for the last separator, and the folder keeps it: "/home/a/chart.xml" gives
// "/home/a/" and "chart.xml", so Title can join the two back unchanged. A path without a separator
// gives an empty folder and the whole path as the name.
void SplitDocumentPath(const std::string& path, std::string& folder, std::string& fileName) {
    std::size_t cut = std::string::npos;
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) {
            cut = i;
            break;
        }
    }
    if (cut == std::string::npos) {
        folder.clear();
        fileName = path;
        return;
    }
    folder = path.substr(0, cut);
    fileName = path.substr(cut);
}

// What the observers are told about: the state before an operation, held
// against the state after it.
struct CEditorContext::Observed {
    // Compared only for inequality, so any edit that raises the chart's content revision counts as
    // a chart change.
    std::uint64_t chartRevision = 0;
    // Compared element by element, so the same ids in another order also count as a selection
    // change.
    std::vector<ObjectId> selection;
    DocumentState document;
    std::size_t historyDepth = 0;
    bool clipboardEmpty = true;
};

// Every public operation runs inside one; the outermost tells the observers
// what changed once the operation is over and the chart's lock is released.
class CEditorContext::ChangeScope {
public:
    // Only the outermost scope takes the before snapshot. Nested scopes, such as MarkDirty or
    // RecordStep inside an edit, only count depth, so observers are told once per public call.
    explicit ChangeScope(CEditorContext& context) : context_(context) {
        if (context_.scopeDepth_++ == 0)
            before_ = context_.Observe();
    }
    // Every operation declares its scope first, so lock guards opened later in its body are gone
    // before Notify runs.
    ~ChangeScope() {
        if (--context_.scopeDepth_ == 0)
            context_.Notify(before_);
    }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    CEditorContext& context_;
    Observed before_;
};

CEditorContext::CEditorContext(ChartServices services, IPrompts& prompts)
    : chart_(services), prompts_(prompts) {
    // Every line added to the log passes through LogLineAdded and so reaches the observers.
    log_.SetChangedCallback([this] { LogLineAdded(); });
}

CEditorContext::~CEditorContext() = default;

// A null observer or one already added is ignored. A new one is told the current document state at
// once.
void CEditorContext::AddObserver(IContextObserver* observer) {
    if (!observer || std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
        return;
    observers_.push_back(observer);
    observer->OnDocumentStateChanged(DocumentState{Title(), dirty_, untitled_});
}

void CEditorContext::RemoveObserver(IContextObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// --- notifications -----------------------------------------------------------------------

CEditorContext::Observed CEditorContext::Observe() const {
    Observed o;
    o.chartRevision = chart_.ContentRevision();
    o.selection = chart_.Selection();
    o.document = {Title(), dirty_, untitled_};
    o.historyDepth = history_.Count();
    o.clipboardEmpty = chart_.IsClipboardEmpty();
    return o;
}

// Observers are told in a fixed order: chart, selection, document state, history depth, clipboard,
// then each pending log line in the order it was added. scopeDepth_ is already zero here, so an
// observer calling back into the context opens and notifies a scope of its own.
void CEditorContext::Notify(const Observed& before) {
    const Observed after = Observe();
    std::vector<std::string> lines;
    // Pending lines are taken out before anyone is told, so lines logged by an observer's
    // call-back belong to that call's own scope.
    lines.swap(pendingLines_);
    // Observers may add or remove observers, or call back into the context,
    // while they are told.
    const std::vector<IContextObserver*> observers = observers_;
    // Walks the copy but skips any observer that an earlier call in this round removed from the
    // live list.
    auto tell = [&](auto&& call) {
        for (IContextObserver* o : observers)
            if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
                call(*o);
    };
    if (after.chartRevision != before.chartRevision)
        tell([](IContextObserver& o) { o.OnChartChanged(); });
    if (after.selection != before.selection)
        tell([](IContextObserver& o) { o.OnSelectionChanged(); });
    const DocumentState& d = after.document;
    if (d.title != before.document.title || d.dirty != before.document.dirty ||
        d.untitled != before.document.untitled)
        tell([&](IContextObserver& o) { o.OnDocumentStateChanged(d); });
    if (after.historyDepth != before.historyDepth)
        tell([&](IContextObserver& o) { o.OnHistoryChanged(after.historyDepth); });
    if (after.clipboardEmpty != before.clipboardEmpty)
        tell([&](IContextObserver& o) { o.OnClipboardChanged(!after.clipboardEmpty); });
    for (const std::string& line : lines)
        tell([&](IContextObserver& o) { o.OnLogLineAdded(line); });
}

// Inside an operation the newest line waits for the outer Notify. Outside one, a scope is opened
// just for it, so the line is told at once.
void CEditorContext::LogLineAdded() {
    if (log_.Lines().empty())
        return;
    if (scopeDepth_ > 0) {
        pendingLines_.push_back(log_.Lines().back());
        return;
    }
    ChangeScope scope(*this);
    pendingLines_.push_back(log_.Lines().back());
}

void CEditorContext::Show(const std::optional<Notice>& notice) {
    if (notice)
        prompts_.Show(*notice);
}

// --- document state ------------------------------------------------------------------

std::string CEditorContext::Title() const {
    // An untitled chart shows the untitled text formatted with the base title; otherwise the base
    // is followed by the escaped folder and file name. A dirty document gets "*" appended.
    std::string title = untitled_
                            ? FormatText(texts::kTitleUntitled, texts::kTitleBase)
                            : std::string(texts::kTitleBase) + DisplayPath(folder_ + fileName_);
    if (dirty_)
        title += texts::kTitleDirty;
    return title;
}

void CEditorContext::MarkDirty() {
    ChangeScope scope(*this);
    ++revision_;
    dirty_ = 1;
}

// The revision is raised on every reported edit. The scope and MarkDirty are only needed when the
// document was still clean, since for an already dirty one nothing the observers see would change.
void CEditorContext::ReportEdited() {
    ++revision_;
    if (dirty_)
        return;
    ChangeScope scope(*this);
    MarkDirty();
}

// Captures the scroll position so Undo can hand it back to the window. Without a scroll source the
// step keeps zeros.
RECORDS CEditorContext::NewStep() const {
    RECORDS step;
    if (scroll_) {
        const ScrollPosition position = scroll_->CurrentScroll();
        step.scrollX = position.column;
        step.scrollY = position.row;
    }
    return step;
}

// --- edit operations -------------------------------------------------------------------

int CEditorContext::SelectPaletteItem(int index) {
    // An index that maps to no symbol kind refuses nothing and shows nothing.
    const int kind = PaletteItemKind(index);
    if (kind < 0)
        return 0;
    const SymbolLimitCheck check = chart_.CheckNewSymbol(kind);
    Show(check.notice);
    return check.refusal;
}

// Undoing a CREATED record removes exactly these ids again.
void CEditorContext::RecordCreation(const std::vector<ObjectId>& ids) {
    RECORDS step = NewStep();
    step.ids = ids;
    step.records.emplace_back(RECORD::CREATED, ids);
    RecordStep(std::move(step));
    MarkDirty();
}

// Does not mark the document dirty, so each caller decides: DeleteSelected does, ResetChart does
// not. The address entries are kept so Undo can give them back to the restored symbols.
void CEditorContext::RecordDeletion(DeleteResult deleted) {
    RECORDS step = NewStep();
    step.ids = deleted.ids;
    step.records.emplace_back(RECORD::DELETED, std::move(deleted.ids));
    step.addresses = std::move(deleted.addresses);
    RecordStep(std::move(step));
}

ObjectId CEditorContext::PlaceSymbol(int kind, int x, int y) {
    ChangeScope scope(*this);
    const ObjectId id = chart_.CreateSymbol(kind, x, y);
    // Id 0 means no symbol was made, so no step is recorded and the document stays as it was.
    if (id != 0)
        RecordCreation({id});
    return id;
}

std::vector<ObjectId> CEditorContext::DeleteSelected() {
    ChangeScope scope(*this);
    DeleteResult deleted = chart_.DeleteSelection();
    // With nothing selected no step is recorded and the document keeps its dirty state.
    if (deleted.ids.empty())
        return {};
    std::vector<ObjectId> ids = deleted.ids;
    RecordDeletion(std::move(deleted));
    // A deletion is unsaved work like any other edit.
    MarkDirty();
    return ids;
}

namespace {
// Runs the dialog of the request and hands back the pupil's choices, or
// nothing when it was cancelled or sets nothing.
std::optional<SettingsEditAnswer> AskSettings(ISettingsDialogs& dialogs,
                                              const SettingsEditRequest& request) {
    SettingsEditAnswer answer;
    // Each dialog kind edits one field of the answer. A cancelled dialog, the no-settings notice
    // and the None kind all end with no answer.
    switch (request.dialog) {
    case SettingsDialogKind::NoSettings:
        dialogs.ShowNoSettings();
        return std::nullopt;
    case SettingsDialogKind::Operation: {
        auto choice = dialogs.EditOperation(request.operation);
        if (!choice)
            return std::nullopt;
        answer.operation = *choice;
        return answer;
    }
    case SettingsDialogKind::Sensor: {
        auto item = dialogs.EditSensor(request.sensorItem);
        if (!item)
            return std::nullopt;
        answer.sensorItem = *item;
        return answer;
    }
    case SettingsDialogKind::LoopBegin: {
        auto count = dialogs.EditLoopBegin(request.loopCount);
        if (!count)
            return std::nullopt;
        answer.loopCount = *count;
        return answer;
    }
    case SettingsDialogKind::None:
        break;
    }
    return std::nullopt;
}
} // namespace

int CEditorContext::ChangeSettings(ObjectId id) {
    ChangeScope scope(*this);
    // Read under the chart's lock, ask with it released, apply under it
    // again: the worker may build the program image while the dialog is open.
    const std::optional<SettingsEditRequest> request = chart_.ReadSettingsForEdit(id);
    // Without a dialog provider, or when the object has nothing to edit, nothing is asked and 0 is
    // returned.
    if (!request || !dialogs_)
        return 0;
    const std::optional<SettingsEditAnswer> answer = AskSettings(*dialogs_, *request);
    if (!answer)
        return 0;
    CodePair oldCode;
    CodePair newCode;
    FLOW_SETTINGS before;
    // When the chart refuses the edit, nothing is recorded and the document is not marked dirty.
    if (!chart_.ApplySettingsEdit(*request, *answer, oldCode, newCode, &before))
        return 0;
    RECORDS step = NewStep();
    step.ids = {id};
    RECORD r(RECORD::CODE_CHANGED, {id});
    r.codeA = oldCode.codeA;
    r.codeB = oldCode.codeB;
    // Undo prefers these old settings when present and falls back to the old code pair otherwise.
    r.settings = std::move(before);
    step.records.push_back(std::move(r));
    RecordStep(std::move(step));
    MarkDirty();
    return 1;
}

ObjectId CEditorContext::CompleteLine(ObjectId endId, int x, int y) {
    ChangeScope scope(*this);
    const ObjectId id = chart_.FinishLine(endId, x, y);
    if (id != 0)
        RecordCreation({id});
    return id;
}

void CEditorContext::StartMove() {
    // The position is handed to the chart, which returns it from EndMove so the move's step can
    // restore it.
    const ScrollPosition position = scroll_ ? scroll_->CurrentScroll() : ScrollPosition{};
    chart_.BeginMove(position.column, position.row);
}

int CEditorContext::CompleteMove() {
    ChangeScope scope(*this);
    std::vector<ObjectId> brokenLines;
    MoveSnapshotResult move;
    {
        std::lock_guard g(chart_.Lock());
        // Ending the move, dropping lines it broke and updating joins all happen under one lock,
        // so no other thread sees the symbols moved but their lines unchecked.
        move = chart_.EndMove();
        // A drag that ended where it started records no step; the lock guard is released on
        // return.
        if (move.unchanged)
            return 0;
        brokenLines = chart_.ValidateLines();
        chart_.UpdateJoined();
    }
    RECORDS step;
    step.scrollX = move.scrollX;
    step.scrollY = move.scrollY;
    step.ids = move.savedSelection;
    RECORD moved(RECORD::MOVED, move.savedSelection);
    moved.dx = move.dx;
    moved.dy = move.dy;
    step.records.push_back(std::move(moved));
    // The broken lines go into the same step as the move, so one undo both moves back and restores
    // them.
    if (!brokenLines.empty())
        step.records.emplace_back(RECORD::DELETED, std::move(brokenLines));
    RecordStep(std::move(step));
    MarkDirty();
    return 1;
}

std::vector<ObjectId> CEditorContext::Paste(std::optional<Point> target) {
    ChangeScope scope(*this);
    // Without a target the chart is told to use its own position; the zero coordinates are then
    // passed but not chosen by the caller.
    PasteResult pasted =
        chart_.PasteClipboard(target.has_value(), target ? target->x : 0, target ? target->y : 0);
    Show(pasted.notice);
    if (!pasted.ids.empty())
        RecordCreation(pasted.ids);
    return pasted.ids;
}

int CEditorContext::Undo() {
    ChangeScope scope(*this);
    std::optional<RECORDS> step = history_.PopNewest();
    if (!step)
        return 0;
    // One lock for the whole undo: the address entries claimed here are read
    // by the transfer worker while it builds the program image. It goes before
    // the scroll position is handed back to the window.
    std::unique_lock g(chart_.Lock());
    chart_.ClearSelection();
    QEVAAddrGenerator& addresses = chart_.Services().addresses;
    for (const AddressPair& pair : step->addresses) {
        // Entries 1 to ENTRY_COUNT - 1 are given straight back to the ids they held.
        if (pair.address >= 1 && pair.address < QEVAAddrGenerator::ENTRY_COUNT) {
            addresses.SetEntry(pair.address, pair.id);
        } else if (pair.address == 0 && addresses.Entry(0) == 0) {
            // A deleted start keeps entry 0 unless a later start took it and
            // was undone, which frees it: then the start claims it back, or
            // the symbol count would be one low.
            auto start = chart_.FindObject(pair.id);
            if (start && start->Kind() == KIND_START)
                addresses.SetEntry(0, pair.id);
        }
    }
    // Records are reversed in the order they were stored, with the selection cleared before each.
    for (const RECORD& r : step->records) {
        chart_.ClearSelection();
        switch (r.type) {
        case RECORD::CREATED:
            for (ObjectId id : r.ids)
                chart_.RemoveObject(id);
            chart_.UpdateJoined();
            break;
        case RECORD::DELETED:
            chart_.RestoreObjects(r.ids);
            break;
        case RECORD::MOVED:
            chart_.MoveObjectsBy(r.ids, r.dx, r.dy);
            break;
        case RECORD::CODE_CHANGED:
            if (r.settings)
                chart_.SetObjectsSettings(r.ids, *r.settings);
            else
                chart_.SetObjectsCode(r.ids, CodePair{r.codeA, r.codeB});
            break;
        default:
            break;
        }
    }
    // The step's ids become the selection again.
    chart_.SetSelection(step->ids);
    g.unlock();
    if (scroll_)
        scroll_->RestoreScroll({step->scrollX, step->scrollY});
    return 1;
}

// --- forwarded ---------------------------------------------------------------------------

void CEditorContext::BeginLine(int key, ObjectId from, int x, int y) {
    // These forwarded gestures open a scope only so observers hear what the chart did; none of
    // them records a history step here.
    ChangeScope scope(*this);
    chart_.BeginLine(key, from, x, y);
}

void CEditorContext::TrackLine(int x, int y) {
    ChangeScope scope(*this);
    chart_.TrackLine(x, y);
}

int CEditorContext::StepBackLine() {
    ChangeScope scope(*this);
    return chart_.StepBackLine();
}

void CEditorContext::MoveSelectionTo(int x, int y) {
    ChangeScope scope(*this);
    chart_.MoveSelectionTo(x, y);
}

void CEditorContext::StartBand(int x, int y) {
    ChangeScope scope(*this);
    chart_.StartBand(x, y);
}

void CEditorContext::TrackBand(int x, int y) {
    ChangeScope scope(*this);
    chart_.TrackBand(x, y);
}

int CEditorContext::FinishBand() {
    ChangeScope scope(*this);
    return chart_.FinishBand();
}

void CEditorContext::CopySelection() {
    ChangeScope scope(*this);
    chart_.CopySelection();
}

void CEditorContext::CutSelection() {
    ChangeScope scope(*this);
    // Copies first, then deletes through DeleteSelected, so a cut becomes one undo step and marks
    // the document dirty. The outer scope makes both one notification.
    chart_.CopySelection();
    DeleteSelected();
}

void CEditorContext::SelectAll() {
    ChangeScope scope(*this);
    chart_.SelectAll();
}

int CEditorContext::AddLinePoint(int x, int y) {
    ChangeScope scope(*this);
    const LinePointResult result = chart_.AddLinePoint(x, y);
    Show(result.notice);
    return result.added;
}

void CEditorContext::ClearSelection() {
    ChangeScope scope(*this);
    chart_.ClearSelection();
}

void CEditorContext::Select(ObjectId id, bool clearFirst, int x, int y) {
    ChangeScope scope(*this);
    chart_.Select(id, clearFirst, x, y);
}

int CEditorContext::IsSelected(ObjectId id) const {
    // Returns the size of the selection when id is in it, 0 otherwise: with three selected and id
    // among them, 3.
    std::lock_guard g(chart_.Lock());
    if (!chart_.IsSelected(id))
        return 0;
    return static_cast<int>(chart_.Selection().size());
}

// --- history -------------------------------------------------------------------------------

void CEditorContext::RecordStep(RECORDS step) {
    ChangeScope scope(*this);
    // The history hands back the ids it no longer keeps, and the chart purges those objects.
    for (ObjectId id : history_.Push(std::move(step)))
        chart_.PurgeObject(id);
}

void CEditorContext::ClearHistory() {
    ChangeScope scope(*this);
    // Drains the history from the oldest step, purging every object it held.
    while (auto ids = history_.PopOldest()) {
        for (ObjectId id : *ids)
            chart_.PurgeObject(id);
    }
}

// --- file commands ----------------------------------------------------------------------------

FileDialogSpec CEditorContext::ChartFileDialog(const char* initialName) const {
    return FileDialogSpec{"xml", initialName, texts::kChartFileFilter};
}

int CEditorContext::NewChart() {
    ChangeScope scope(*this);
    // When the document is dirty and the pupil declines, nothing changes and 0 is returned.
    if (dirty_ && !Prompts().AskYesNo(texts::kDiscardQuestion))
        return 0;
    ResetChart();
    return 1;
}

void CEditorContext::ResetChart() {
    ChangeScope scope(*this);
    // The deletion is recorded and then cleared from history at once, so every object of the old
    // chart is purged.
    RecordDeletion(chart_.DeleteAll());
    ClearHistory();
    untitled_ = 1;
    dirty_ = 0;
    folder_.clear();
    fileName_.clear();
}

int CEditorContext::OpenChart(REPORT_HEADER& report) {
    ChangeScope scope(*this);
    if (dirty_ && !Prompts().AskYesNo(texts::kDiscardQuestion))
        return 0;
    const std::optional<std::string> path = Prompts().ChooseOpenFile(ChartFileDialog("*.xml"));
    if (!path)
        return 0;
    // Returns 1 once a path was chosen, whether or not the read succeeded.
    ReadChartAt(*path, report);
    return 1;
}

int CEditorContext::OpenChartAt(const std::string& path, REPORT_HEADER& report) {
    ChangeScope scope(*this);
    if (dirty_ && !Prompts().AskYesNo(texts::kDiscardQuestion))
        return 0;
    ReadChartAt(path, report);
    return 1;
}

void CEditorContext::ReadChartAt(const std::string& path, REPORT_HEADER& report) {
    // The reader expects an empty chart.
    ResetChart();
    // The reader takes the chart's lock only while it adds the objects; what
    // it refused with is shown after it has let go.
    const FileResult read = ReadChartFile(chart_, path, report);
    // On success the document becomes titled and clean, named after the path, with an empty
    // history.
    if (read) {
        ClearHistory();
        untitled_ = 0;
        dirty_ = 0;
        SplitDocumentPath(path, folder_, fileName_);
        log_.AddLine(FormatText(texts::kOpenDone, DisplayPath(path)));
    } else {
        // A refused read shows its notice when it has text and logs it when asked. The chart is
        // reset again to drop anything partly added, and the report header, which the reader may
        // have filled, is cleared.
        if (!read.notice.text.empty())
            Prompts().Show(read.notice);
        if (read.logNotice)
            log_.AddLine(read.notice.text);
        ResetChart();
        ClearHistory();
        prompts_.MessageBox(texts::kOpenAbandonedBox, MessageIcon::None);
        report = REPORT_HEADER{};
        log_.AddLine(FormatText(texts::kOpenAbandoned, DisplayPath(path)));
    }
}

int CEditorContext::WriteDocument(const std::string& path, const REPORT_HEADER& report,
                                  bool adoptPath) {
    // A failed write keeps the document as it was: still unsaved, with its
    // history, and without the success line; the pupil is told why.
    if (const FileResult written = WriteChartFile(chart_, path, report, *fileOps_); !written) {
        Prompts().Show(written.notice);
        return 0;
    }
    // Save As takes the new path as the document's; Save keeps it unchanged.
    if (adoptPath) {
        untitled_ = 0;
        SplitDocumentPath(path, folder_, fileName_);
    }
    dirty_ = 0;
    // After a successful write the history is cleared, and with it the objects it held are purged.
    ClearHistory();
    log_.AddLine(FormatText(texts::kSaveDone, DisplayPath(path)));
    return 1;
}

int CEditorContext::SaveChart(const REPORT_HEADER& report) {
    ChangeScope scope(*this);
    // A chart with no file yet goes through the Save As dialog.
    if (untitled_)
        return SaveChartAs(report);
    return WriteDocument(DocumentPath(), report, false);
}

int CEditorContext::SaveChartAs(const REPORT_HEADER& report) {
    ChangeScope scope(*this);
    const std::optional<std::string> path = Prompts().ChooseSaveFile(ChartFileDialog(""));
    if (!path)
        return 0;
    return WriteDocument(*path, report, true);
}

FileResult CEditorContext::RestoreChart(std::string_view chartText, const std::string& path,
                                        REPORT_HEADER& report) {
    ChangeScope scope(*this);
    ResetChart();
    const FileResult read = ReadChartData(chart_, chartText, report);
    // On failure the chart is left empty and untitled, the report header is cleared, and the
    // reader's result is returned for the caller.
    if (!read) {
        ResetChart();
        ClearHistory();
        report = REPORT_HEADER{};
        return read;
    }
    ClearHistory();
    // An empty path leaves the chart untitled; otherwise the title takes the old file name. Either
    // way MarkDirty then leaves the restored chart unsaved.
    untitled_ = path.empty() ? 1 : 0;
    if (!path.empty())
        SplitDocumentPath(path, folder_, fileName_);
    MarkDirty();
    return read;
}

} // namespace vok
