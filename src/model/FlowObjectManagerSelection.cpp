// Hit tests, selection, rubber band and moving of the chart.

#include <algorithm>

#include "model/ChartTexts.h"
#include "model/FlowObjectManager.h"
#include "model/UidGenerator.h"

namespace vok {

// Walks the list from its end, skips deleted objects and returns the first result with a non-zero
// id; a default result means no live object lies under the point.
HIT_RESULT CFlowObjectManager::HitBody(int x, int y) const {
    std::lock_guard g(lock_);
    // The most recently created object is on top.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        if ((*it)->Deleted())
            continue;
        HIT_RESULT r = (*it)->HitBody(x, y);
        if (r.id != 0)
            return r;
    }
    return {};
}

// Same back-to-front order as HitBody, so where connectors of several objects overlap, the one
// appended last wins.
HIT_RESULT CFlowObjectManager::HitConnectors(int x, int y) const {
    std::lock_guard g(lock_);
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        if ((*it)->Deleted())
            continue;
        HIT_RESULT r = (*it)->HitConnectors(x, y);
        if (r.id != 0)
            return r;
    }
    return {};
}

// A linear search of the selection that answers 1 or 0.
int CFlowObjectManager::IsSelected(ObjectId id) const {
    std::lock_guard g(lock_);
    return std::find(selection_.begin(), selection_.end(), id) != selection_.end() ? 1 : 0;
}

void CFlowObjectManager::ClearSelection() {
    std::lock_guard g(lock_);
    selection_.clear();
    selectionBounds_ = {};
    grabOffset_ = {};
}

// Takes no lock, so callers must already hold it. Ids that are missing or deleted add nothing to
// the bounds. Clicking at (120, 80) on a selection whose bounds start at (100, 50) gives a grab
// offset of (20, 30), which MoveSelectionTo subtracts so the selection keeps its place under the
// pointer.
void CFlowObjectManager::RecomputeSelectionBounds(int x, int y) {
    selectionBounds_ = {};
    for (ObjectId id : selection_)
        if (auto o = FindLive(id))
            o->AddToBounds(selectionBounds_);
    grabOffset_ = {x - selectionBounds_.left, y - selectionBounds_.top};
}

void CFlowObjectManager::Select(ObjectId id, bool clearFirst, int x, int y) {
    std::lock_guard g(lock_);
    // Id 0 is a click on empty space, which only clears the selection.
    if (id == 0) {
        ClearSelection();
        return;
    }
    if (clearFirst)
        ClearSelection();
    // The lock is recursive, so calling the public IsSelected and ClearSelection here does not
    // deadlock.
    if (!IsSelected(id))
        selection_.push_back(id);
    RecomputeSelectionBounds(x, y);
}

// The bounds and grab offset keep their old values here; only Select, FinishBand and
// PasteClipboard recompute them.
void CFlowObjectManager::SelectAll() {
    std::lock_guard g(lock_);
    selection_.clear();
    for (const auto& o : objects_)
        if (!o->Deleted())
            selection_.push_back(o->Id());
}

void CFlowObjectManager::SetSelection(const std::vector<ObjectId>& ids) {
    std::lock_guard g(lock_);
    // Opening a file selects everything it read: searching the list once for
    // every id would compare hundreds of ids with each other.
    std::vector<ObjectId> sorted(ids);
    std::sort(sorted.begin(), sorted.end());
    // With no duplicates the ids are taken as given, in their own order.
    if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) {
        selection_ = ids;
        return;
    }
    // An id given twice keeps its first place.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // taken is indexed by an id's place in the sorted, deduplicated list. For ids {7, 3, 7}, the
    // list is {3, 7}; the first 7 and the 3 are kept and the second 7 is skipped, leaving {7, 3}.
    std::vector<bool> taken(sorted.size(), false);
    selection_.clear();
    for (ObjectId id : ids) {
        const auto at = static_cast<std::size_t>(
            std::lower_bound(sorted.begin(), sorted.end(), id) - sorted.begin());
        if (!taken[at]) {
            taken[at] = true;
            selection_.push_back(id);
        }
    }
}

std::vector<ObjectId> CFlowObjectManager::Selection() const {
    std::lock_guard g(lock_);
    return selection_;
}

Rect CFlowObjectManager::SelectionBounds() const {
    std::lock_guard g(lock_);
    return selectionBounds_;
}

Point CFlowObjectManager::GrabOffset() const {
    std::lock_guard g(lock_);
    return grabOffset_;
}

void CFlowObjectManager::StartBand(int x, int y) {
    std::lock_guard g(lock_);
    // The band starts as an empty rectangle at the press point; only revision_ moves, because the
    // band belongs to the gesture, not the chart.
    rubberBand_ = {x, y, x, y};
    GestureChanged();
}

void CFlowObjectManager::TrackBand(int x, int y) {
    std::lock_guard g(lock_);
    // The corner follows the pointer and may pass left of or above the start, so right < left is
    // allowed here; ObjectsInRect normalizes it.
    rubberBand_.right = x;
    rubberBand_.bottom = y;
    GestureChanged();
}

std::vector<ObjectId> CFlowObjectManager::ObjectsInRect(int x0, int y0, int x1, int y1) const {
    std::lock_guard g(lock_);
    const Rect band = Rect{x0, y0, x1, y1}.Normalized();
    std::vector<ObjectId> ids;
    // Objects that the band only touches count too, since this tests intersection, not
    // containment.
    for (const auto& o : objects_)
        if (!o->Deleted() && o->Intersects(band))
            ids.push_back(o->Id());
    return ids;
}

int CFlowObjectManager::FinishBand() {
    std::lock_guard g(lock_);
    ClearSelection();
    const auto ids =
        ObjectsInRect(rubberBand_.left, rubberBand_.top, rubberBand_.right, rubberBand_.bottom);
    // What selecting the ids one by one, grabbed at (0, 0), leaves behind,
    // with the bounds measured once instead of after every id.
    if (!ids.empty()) {
        SetSelection(ids);
        RecomputeSelectionBounds(0, 0);
    }
    // Returns how many objects were caught; with none, the selection stays cleared with empty
    // bounds.
    return static_cast<int>(ids.size());
}

void CFlowObjectManager::MoveSelectionTo(int x, int y) {
    std::lock_guard g(lock_);
    const int width = selectionBounds_.Width();
    const int height = selectionBounds_.Height();
    const int left = selectionBounds_.left;
    const int top = selectionBounds_.top;
    // The target top-left is clamped to the sheet. With a grab offset of (20, 30) and the pointer
    // at (10, 200), newLeft is -10 and becomes 0, so the selection stops at the left edge.
    int newLeft = x - grabOffset_.x;
    if (newLeft < 0)
        newLeft = 0;
    if (newLeft > SHEET_WIDTH - width)
        newLeft = SHEET_WIDTH - width;
    int newTop = y - grabOffset_.y;
    if (newTop < 0)
        newTop = 0;
    if (newTop > SHEET_HEIGHT - height)
        newTop = SHEET_HEIGHT - height;
    const int dx = newLeft - left;
    const int dy = newTop - top;
    int movedObjects = 0;
    int movedSymbols = 0;
    for (ObjectId id : selection_) {
        IFLOWOBJECT* o = FindRaw(id);
        if (o && !o->Deleted()) {
            o->MoveBy(dx, dy);
            ++movedObjects;
            movedSymbols += o->IsLine() ? 0 : 1;
        }
    }
    // The stored bounds move by the same offset, so the next call measures from the new place.
    selectionBounds_ = selectionBounds_.Offset(dx, dy);
    // A drag that went nowhere, or moved only deleted objects, leaves both revisions as they were.
    if (movedObjects != 0 && (dx != 0 || dy != 0))
        Changed();
    // Joined flags depend only on where symbols stand relative to each other:
    // when no symbol moved, or every live symbol moved together, none changes.
    if (movedSymbols == 0 || (dx == 0 && dy == 0))
        return;
    // Counts the live symbols to see whether the whole chart moved as one block.
    int liveSymbols = 0;
    for (const auto& o : objects_)
        liveSymbols += (!o->Deleted() && !o->IsLine()) ? 1 : 0;
    if (movedSymbols != liveSymbols)
        UpdateJoined();
}

void CFlowObjectManager::BeginMove(int scrollX, int scrollY) {
    std::lock_guard g(lock_);
    // EndMove compares the current state with these saved values to report the move as one step.
    savedSelection_ = selection_;
    moveOrigin_ = {selectionBounds_.left, selectionBounds_.top};
    savedScrollX_ = scrollX;
    savedScrollY_ = scrollY;
}

MoveSnapshotResult CFlowObjectManager::EndMove() const {
    std::lock_guard g(lock_);
    MoveSnapshotResult r;
    r.savedSelection = savedSelection_;
    r.dx = selectionBounds_.left - moveOrigin_.x;
    r.dy = selectionBounds_.top - moveOrigin_.y;
    r.scrollX = savedScrollX_;
    r.scrollY = savedScrollY_;
    // Order counts in this comparison: the same ids in another order give 0.
    r.unchanged = (savedSelection_ == selection_ && r.dx == 0 && r.dy == 0) ? 1 : 0;
    return r;
}

// --- clipboard ---------------------------------------------------------------------------

void CFlowObjectManager::CopySelection() {
    std::lock_guard g(lock_);
    // The old contents are dropped even when nothing is selected, which leaves the clipboard
    // empty.
    clipboard_.Clear();
    for (ObjectId id : selection_) {
        auto o = FindLive(id);
        if (!o)
            continue;
        if (o->IsLine())
            clipboard_.AddLine(o->GetLineRecord());
        else
            clipboard_.AddSymbol(o->GetRecord());
    }
}

bool CFlowObjectManager::IsClipboardEmpty() const {
    std::lock_guard g(lock_);
    return clipboard_.IsEmpty();
}

PasteResult CFlowObjectManager::PasteClipboard(bool atPoint, int x, int y) {
    std::lock_guard g(lock_);
    // The selection is cleared before any check, so a refused paste leaves nothing selected.
    ClearSelection();
    const int copied = static_cast<int>(clipboard_.Symbols().size());
    auto refuse = [](const std::string& text) {
        return PasteResult{{}, Notice{text, MessageIcon::None}};
    };
    // Checks run in a fixed order and the first that fails is the only refusal returned: empty
    // clipboard, symbol limit, start, end, loop begins, loop ends.
    if (clipboard_.IsEmpty())
        return refuse(texts::kPasteNothing);
    if (copied + SymbolCount() > MAX_SYMBOLS)
        return refuse(FormatInt(texts::kPasteSymbolLimit, MAX_SYMBOLS));
    if (clipboard_.Starts() > 0 && HasStart())
        return refuse(texts::kPasteStartLimit);
    if (clipboard_.Ends() > 0 && HasEnd())
        return refuse(texts::kPasteEndLimit);
    if (CountLoopBegins() + clipboard_.LoopBegins() > MAX_LOOPS)
        return refuse(FormatInt(texts::kPasteLoopBeginLimit, MAX_LOOPS));
    if (CountLoopEnds() + clipboard_.LoopEnds() > MAX_LOOPS)
        return refuse(FormatInt(texts::kPasteLoopEndLimit, MAX_LOOPS));

    // Fresh ids for everything; lines keep only ends whose symbol was copied.
    auto& idMap = clipboard_.IdMap();
    // Symbols are mapped first so that each line can find its ends; an end whose symbol was not
    // copied becomes 0 and invalid, and the line hangs loose.
    idMap.clear();
    std::vector<FLOW_RECORD> symbols = clipboard_.Symbols();
    for (auto& r : symbols) {
        const ObjectId fresh = services_.ids.NewId();
        idMap[r.id] = fresh;
        r.id = fresh;
    }
    std::vector<LINE_RECORD> lines = clipboard_.Lines();
    for (auto& r : lines) {
        const ObjectId fresh = services_.ids.NewId();
        idMap[r.id] = fresh;
        r.id = fresh;
        auto start = idMap.find(r.info.startId);
        if (start != idMap.end()) {
            r.info.startId = start->second;
        } else {
            r.info.startId = 0;
            r.info.startValid = 0;
        }
        auto end = idMap.find(r.info.endId);
        if (end != idMap.end()) {
            r.info.endId = end->second;
        } else {
            r.info.endId = 0;
            r.info.endValid = 0;
        }
    }

    // Symbols are created before lines so the lines' ends already exist; ids of 0, from refused
    // records, are left out of the selection.
    for (ObjectId id : CreateFromRecords(std::move(symbols)))
        if (id)
            selection_.push_back(id);
    for (auto& r : lines)
        if (ObjectId id = CreateLineFromRecord(std::move(r)))
            selection_.push_back(id);
    // Lines and joined flags are brought up to date once, after everything is in place.
    ValidateLines();
    UpdateJoined();

    selectionBounds_ = {};
    for (ObjectId id : selection_)
        if (auto o = FindLive(id))
            o->AddToBounds(selectionBounds_);
    // With a zero grab offset, MoveSelectionTo puts the top-left corner of the pasted objects at
    // the given point. Without atPoint they land one grid cell right of and below the copied
    // place, still clamped to the sheet.
    grabOffset_ = {0, 0};
    if (atPoint)
        MoveSelectionTo(x, y);
    else
        MoveSelectionTo(selectionBounds_.left + GRID_CELL, selectionBounds_.top + GRID_CELL);
    // MoveSelectionTo has already counted the change when the paste really moved anything.
    return {selection_, std::nullopt};
}

} // namespace vok
