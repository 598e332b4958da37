#include "document/EditorContext.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "document/ChartFile.h"
#include "model/Prompts.h"
#include "model/QEVAAddrGenerator.h"

namespace vok {

namespace {
std::atomic<CEditorContext*> g_instance{nullptr};

#ifdef _WIN32
bool IsSeparator(char c) {
    return c == '\\' || c == '/' || c == ':';
}
#else
bool IsSeparator(char c) {
    return c == '/';
}
#endif
} // namespace

std::string FormatText(const char* format, const std::string& a) {
    const int n = std::snprintf(nullptr, 0, format, a.c_str());
    if (n <= 0)
        return {};
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, a.c_str());
    out.resize(static_cast<std::size_t>(n));
    return out;
}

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

int CEditorContext::PaletteItemKind(int index) {
    // The palette lists the symbol kinds in their own order.
    return index >= 0 && index < PALETTE_ITEM_COUNT ? index : -1;
}

CEditorContext::CEditorContext(ChartServices services, IWindowPort* window)
    : chart_(services), window_(window) {
    UpdateTitle();
}

CEditorContext::~CEditorContext() {
    CEditorContext* self = this;
    g_instance.compare_exchange_strong(self, nullptr);
}

CEditorContext* CEditorContext::Instance() {
    return g_instance.load();
}

void CEditorContext::SetInstance(CEditorContext* context) {
    g_instance.store(context);
}

void CEditorContext::SetWindowPort(IWindowPort* window) {
    window_ = window;
    UpdateTitle();
}

// --- document state ------------------------------------------------------------------

std::string CEditorContext::Title() const {
    std::string title = untitled_ ? FormatText(texts::kTitleUntitled, texts::kTitleBase)
                                  : std::string(texts::kTitleBase) + folder_ + fileName_;
    if (dirty_)
        title += texts::kTitleDirty;
    return title;
}

void CEditorContext::UpdateTitle() {
    if (window_)
        window_->SetTitle(Title());
}

void CEditorContext::MarkDirty() {
    dirty_ = 1;
    UpdateTitle();
}

RECORDS CEditorContext::NewStep() const {
    RECORDS step;
    step.scrollX = scrollX;
    step.scrollY = scrollY;
    return step;
}

// --- edit operations -------------------------------------------------------------------

int CEditorContext::SelectPaletteItem(int index) {
    const int kind = PaletteItemKind(index);
    if (kind < 0) {
        paletteCurrentItem = -1;
        return 0;
    }
    IPrompts& prompts = Prompts();
    if (chart_.SymbolCount() > MAX_SYMBOLS - 1) {
        prompts.MessageBox(FormatInt(texts::kSymbolLimit, MAX_SYMBOLS), MessageIcon::None);
        return 1;
    }
    switch (kind) {
    case KIND_START:
        if (chart_.HasStart()) {
            prompts.MessageBox(texts::kStartLimit, MessageIcon::None);
            return 2;
        }
        break;
    case KIND_END:
        if (chart_.HasEnd()) {
            prompts.MessageBox(texts::kEndLimit, MessageIcon::None);
            return 2;
        }
        break;
    case KIND_LOOPBEGIN:
        if (chart_.CountLoopBegins() >= MAX_LOOPS) {
            prompts.MessageBox(FormatInt(texts::kLoopBeginLimit, MAX_LOOPS), MessageIcon::None);
            return 3;
        }
        break;
    case KIND_LOOPEND:
        if (chart_.CountLoopEnds() > MAX_LOOPS - 1) {
            prompts.MessageBox(FormatInt(texts::kLoopEndLimit, MAX_LOOPS), MessageIcon::None);
            return 3;
        }
        break;
    default:
        break;
    }
    paletteCurrentItem = index;
    return 0;
}

void CEditorContext::RecordCreation(const std::vector<ObjectId>& ids) {
    RECORDS step = NewStep();
    step.ids = ids;
    step.records.emplace_back(RECORD::CREATED, ids);
    RecordStep(std::move(step));
    MarkDirty();
}

void CEditorContext::RecordDeletion(DeleteResult deleted) {
    RECORDS step = NewStep();
    step.ids = deleted.ids;
    step.records.emplace_back(RECORD::DELETED, std::move(deleted.ids));
    step.addresses = std::move(deleted.addresses);
    RecordStep(std::move(step));
}

ObjectId CEditorContext::PlaceSymbol(int kind, int x, int y) {
    const ObjectId id = chart_.CreateSymbol(kind, x, y);
    if (id != 0)
        RecordCreation({id});
    return id;
}

std::vector<ObjectId> CEditorContext::DeleteSelected() {
    DeleteResult deleted = chart_.DeleteSelection();
    if (deleted.ids.empty())
        return {};
    std::vector<ObjectId> ids = deleted.ids;
    RecordDeletion(std::move(deleted));
    // A deletion is unsaved work like any other edit.
    MarkDirty();
    return ids;
}

int CEditorContext::ChangeSettings(ObjectId id) {
    CodePair oldCode;
    CodePair newCode;
    FLOW_SETTINGS before;
    if (!chart_.EditSettings(id, oldCode, newCode, &before))
        return 0;
    RECORDS step = NewStep();
    step.ids = {id};
    RECORD r(RECORD::CODE_CHANGED, {id});
    r.codeA = oldCode.codeA;
    r.codeB = oldCode.codeB;
    r.settings = std::move(before);
    step.records.push_back(std::move(r));
    RecordStep(std::move(step));
    MarkDirty();
    return 1;
}

ObjectId CEditorContext::CompleteLine(ObjectId endId, int x, int y) {
    const ObjectId id = chart_.FinishLine(endId, x, y);
    if (id != 0)
        RecordCreation({id});
    return id;
}

void CEditorContext::StartMove() {
    chart_.BeginMove(scrollX, scrollY);
}

int CEditorContext::CompleteMove() {
    std::vector<ObjectId> brokenLines;
    MoveSnapshotResult move;
    {
        std::lock_guard g(chart_.Lock());
        move = chart_.EndMove();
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
    if (!brokenLines.empty())
        step.records.emplace_back(RECORD::DELETED, std::move(brokenLines));
    RecordStep(std::move(step));
    MarkDirty();
    return 1;
}

std::vector<ObjectId> CEditorContext::Paste(std::optional<Point> target) {
    std::vector<ObjectId> ids =
        chart_.PasteClipboard(target.has_value(), target ? target->x : 0, target ? target->y : 0);
    if (!ids.empty())
        RecordCreation(ids);
    return ids;
}

int CEditorContext::Undo() {
    std::optional<RECORDS> step = history_.PopNewest();
    if (!step)
        return 0;
    // One lock for the whole undo: the address entries claimed here are read
    // by the transfer worker while it builds the program image.
    std::lock_guard g(chart_.Lock());
    chart_.ClearSelection();
    QEVAAddrGenerator& addresses = chart_.Services().addresses;
    for (const AddressPair& pair : step->addresses) {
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
    chart_.SetSelection(step->ids);
    scrollX = step->scrollX;
    scrollY = step->scrollY;
    return 1;
}

// --- forwarded ---------------------------------------------------------------------------

int CEditorContext::AddLinePoint(int x, int y) {
    std::lock_guard g(chart_.Lock());
    return chart_.AddLinePoint(x, y);
}

int CEditorContext::IsSelected(ObjectId id) const {
    std::lock_guard g(chart_.Lock());
    if (!chart_.IsSelected(id))
        return 0;
    return static_cast<int>(chart_.Selection().size());
}

// --- history -------------------------------------------------------------------------------

void CEditorContext::RecordStep(RECORDS step) {
    for (ObjectId id : history_.Push(std::move(step)))
        chart_.PurgeObject(id);
}

void CEditorContext::ClearHistory() {
    while (auto ids = history_.PopOldest())
        for (ObjectId id : *ids)
            chart_.PurgeObject(id);
}

// --- file commands ----------------------------------------------------------------------------

FileDialogSpec CEditorContext::ChartFileDialog(const char* initialName) const {
    return FileDialogSpec{"xml", initialName, texts::kChartFileFilter};
}

int CEditorContext::NewChart() {
    if (dirty_ && !Prompts().AskYesNo(texts::kDiscardQuestion))
        return 0;
    ResetChart();
    return 1;
}

void CEditorContext::ResetChart() {
    RecordDeletion(chart_.DeleteAll());
    ClearHistory();
    untitled_ = 1;
    dirty_ = 0;
    folder_.clear();
    fileName_.clear();
    UpdateTitle();
}

int CEditorContext::OpenChart(REPORT_HEADER& report) {
    if (dirty_ && !Prompts().AskYesNo(texts::kDiscardQuestion))
        return 0;
    const std::optional<std::string> path = Prompts().ChooseOpenFile(ChartFileDialog("*.xml"));
    if (!path)
        return 0;
    ResetChart();
    if (ReadChartFile(chart_, *path, report, Prompts(), log_)) {
        ClearHistory();
        untitled_ = 0;
        dirty_ = 0;
        SplitDocumentPath(*path, folder_, fileName_);
        UpdateTitle();
        log_.AddLine(FormatText(texts::kOpenDone, *path));
    } else {
        ResetChart();
        ClearHistory();
        Prompts().MessageBox(texts::kOpenAbandonedBox, MessageIcon::None);
        report = REPORT_HEADER{};
        log_.AddLine(FormatText(texts::kOpenAbandoned, *path));
    }
    return 1;
}

int CEditorContext::WriteDocument(const std::string& path, const REPORT_HEADER& report,
                                  bool adoptPath) {
    // A failed write keeps the document as it was: still unsaved, with its
    // history, and without the success line; the writer has said why.
    if (!WriteChartFile(chart_, path, report, Prompts(), *fileOps_))
        return 0;
    if (adoptPath) {
        untitled_ = 0;
        SplitDocumentPath(path, folder_, fileName_);
    }
    dirty_ = 0;
    ClearHistory();
    UpdateTitle();
    log_.AddLine(FormatText(texts::kSaveDone, path));
    return 1;
}

int CEditorContext::SaveChart(const REPORT_HEADER& report) {
    if (untitled_)
        return SaveChartAs(report);
    return WriteDocument(DocumentPath(), report, false);
}

int CEditorContext::SaveChartAs(const REPORT_HEADER& report) {
    const std::optional<std::string> path = Prompts().ChooseSaveFile(ChartFileDialog(""));
    if (!path)
        return 0;
    return WriteDocument(*path, report, true);
}

} // namespace vok
