#pragma once
// The chart: every flow object of the open flowchart, their addresses, the
// chart's limits, lines, selection, moving and the clipboard.
//
// Every public operation holds the chart's recursive lock for its whole
// duration; the transfer worker takes the same lock while it builds the
// program image.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/ChartLock.h"
#include "model/CopyObjectMemory.h"
#include "model/FlowObjects.h"
#include "model/Lines.h"
#include "model/Notice.h"
#include "model/SettingsDialogs.h"

namespace vok {

class ICanvas;
class ISymbolPainter;
class QEVAAddrGenerator;
class UidGenerator;
struct NameTables;

// printf-style formatting of one integer into a message text.
std::string FormatInt(const char* format, int value);

// The process-wide collaborators the chart works with. They outlive it.
// The chart shows nothing to the pupil: what it refuses comes back to the
// caller as a notice.
struct ChartServices {
    UidGenerator& ids;
    QEVAAddrGenerator& addresses;
    const NameTables& names;
};

struct AddressPair {
    ObjectId id = 0;
    int address = 0;
    friend bool operator==(const AddressPair&, const AddressPair&) = default;
};

struct DeleteResult {
    std::vector<ObjectId> ids;          // every id deleted, without duplicates
    std::vector<AddressPair> addresses; // (id, entry) of each deleted symbol
};

// Whether a symbol of a kind may be added to the chart: 0 yes, 1 the symbol
// limit, 2 a second start or end, 3 the loop limit, with the refusal's text.
struct SymbolLimitCheck {
    int refusal = 0;
    std::optional<Notice> notice;
};

// A bend point of the line in progress: 1 added, 0 refused (with the text
// when the line already has all its bend points).
struct LinePointResult {
    int added = 0;
    std::optional<Notice> notice;
};

// The ids pasted, now the selection; empty after one of the refusals, whose
// text comes with it.
struct PasteResult {
    std::vector<ObjectId> ids;
    std::optional<Notice> notice;
};

struct MoveSnapshotResult {
    std::vector<ObjectId> savedSelection;
    int dx = 0;
    int dy = 0;
    int scrollX = 0;
    int scrollY = 0;
    int unchanged = 0; // 1 when nothing moved and the selection is the same
};

class CFlowObjectManager {
public:
    explicit CFlowObjectManager(ChartServices services);
    virtual ~CFlowObjectManager();
    CFlowObjectManager(const CFlowObjectManager&) = delete;
    CFlowObjectManager& operator=(const CFlowObjectManager&) = delete;

    // The chart's lock, for callers that need several operations as one.
    ChartLock& Lock() const { return lock_; }

    void SetSymbolPainter(ISymbolPainter* painter);
    const ChartServices& Services() const { return services_; }

    // Counts every change of what the chart holds or draws (objects, their
    // positions, code and links, the line in progress, the rubber band), not
    // of the selection: equal before and after means nothing changed.
    std::uint64_t Revision() const;
    // The same for what the chart holds alone: a line in progress and the
    // rubber band are the gesture's, not the chart's, until the gesture ends.
    std::uint64_t ContentRevision() const;

    // --- creation -----------------------------------------------------------
    ObjectId CreateSymbol(int kind, int x, int y);
    ObjectId CreateFromRecord(const FLOW_RECORD& record);
    // The same for many records at once, with one update of the joined flags
    // at the end; the ids created (0 for a record that was refused). A
    // caller that hands the records over with std::move gives the symbols
    // their settings without a copy.
    std::vector<ObjectId> CreateFromRecords(std::vector<FLOW_RECORD> records);
    // Takes the record by value: a caller that hands it over with std::move
    // gives the line its bend points without a copy.
    ObjectId CreateLineFromRecord(LINE_RECORD record);
    // Default settings of a new symbol of this kind (empty for other kinds).
    FLOW_SETTINGS DefaultSettings(int kind) const;

    // --- lines in progress ------------------------------------------------------
    void BeginLine(int key, ObjectId id, int x, int y);
    LinePointResult AddLinePoint(int x, int y);
    void TrackLine(int x, int y);
    int StepBackLine();
    ObjectId FinishLine(ObjectId endId, int x, int y);
    bool IsDrawingLine() const;
    LINE_INFO PendingLineInfo() const;

    // --- lookup and counting ----------------------------------------------------
    std::shared_ptr<IFLOWOBJECT> FindObject(ObjectId id) const;
    int HasStart() const;
    int HasEnd() const;
    int CountLoopBegins() const;
    int CountLoopEnds() const;
    int SymbolCount() const; // used address entries
    // The limits a new symbol of this kind would break, symbol count first,
    // as choosing it on the palette checks them.
    SymbolLimitCheck CheckNewSymbol(int kind) const;
    Rect GetExtent() const;
    // Snapshot of the object list in chart order (deleted ones included).
    std::vector<std::shared_ptr<IFLOWOBJECT>> Objects() const;
    // Visits every object in chart order under the lock, without copies.
    template <class Visitor> void ForEachObject(Visitor&& visit) const {
        std::lock_guard guard(lock_);
        for (const auto& o : objects_)
            visit(static_cast<const IFLOWOBJECT&>(*o));
    }
    std::size_t ObjectCount() const;

    // --- deletion and its undo --------------------------------------------------
    DeleteResult DeleteSelection();
    DeleteResult DeleteAll();
    void RestoreObjects(const std::vector<ObjectId>& ids);
    void RemoveObject(ObjectId id);
    void PurgeObject(ObjectId id);
    std::vector<ObjectId> ValidateLines();
    void UpdateJoined();

    // --- settings -----------------------------------------------------------------
    // A settings edit comes in two steps with the dialog in between, which
    // runs without the chart's lock. First the dialog a live object is edited
    // in and the values it opens with; nothing when the id is absent or
    // deleted.
    std::optional<SettingsEditRequest> ReadSettingsForEdit(ObjectId id) const;
    // Then the pupil's answer applied: 1 when the object took new settings.
    // 0, with nothing changed, when the object is no longer live or no longer
    // edited in the dialog that ran, or that dialog sets nothing. Both codes
    // receive the current code first; previousSettings, when given, receives
    // the settings before the change.
    int ApplySettingsEdit(const SettingsEditRequest& request, const SettingsEditAnswer& answer,
                          CodePair& oldCode, CodePair& newCode,
                          FLOW_SETTINGS* previousSettings = nullptr);
    // Undoes a recorded move: moves the objects by (-dx, -dy), the negated
    // offset that the move step holds, and selects them.
    void MoveObjectsBy(const std::vector<ObjectId>& ids, int dx, int dy);
    void SetObjectsCode(const std::vector<ObjectId>& ids, CodePair code);
    // Restores whole settings (names, indexes, function objects and code).
    void SetObjectsSettings(const std::vector<ObjectId>& ids, const FLOW_SETTINGS& settings);

    // --- drawing ------------------------------------------------------------------
    void Draw(ICanvas& canvas, bool editing, bool lineMode, bool bandMode) const;

    // --- hit tests and selection ------------------------------------------------
    HIT_RESULT HitBody(int x, int y) const;
    HIT_RESULT HitConnectors(int x, int y) const;
    int IsSelected(ObjectId id) const;
    void ClearSelection();
    void Select(ObjectId id, bool clearFirst, int x, int y);
    void SelectAll();
    void SetSelection(const std::vector<ObjectId>& ids);
    std::vector<ObjectId> Selection() const;
    Rect SelectionBounds() const;
    Point GrabOffset() const;
    void StartBand(int x, int y);
    void TrackBand(int x, int y);
    int FinishBand();
    std::vector<ObjectId> ObjectsInRect(int x0, int y0, int x1, int y1) const;
    void MoveSelectionTo(int x, int y);
    void BeginMove(int scrollX, int scrollY);
    MoveSnapshotResult EndMove() const;

    // --- clipboard ----------------------------------------------------------------
    void CopySelection();
    PasteResult PasteClipboard(bool atPoint, int x, int y);
    bool IsClipboardEmpty() const;
    const CopyObjectMemory& Clipboard() const { return clipboard_; }

private:
    IFLOWOBJECT* FindRaw(ObjectId id) const;
    std::shared_ptr<IFLOWOBJECT> FindLive(ObjectId id) const;
    void AppendObject(std::shared_ptr<IFLOWOBJECT> object);
    void UnlinkLine(const IFLOWOBJECT& line);
    int AddressEntryOf(ObjectId id) const;
    void ReleaseAddressOf(const IFLOWOBJECT& symbol);
    DeleteResult DeleteObjects(const std::vector<std::shared_ptr<IFLOWOBJECT>>& targets);
    void RecomputeSelectionBounds(int x, int y);
    void EraseObject(ObjectId id, bool unlinkLine, bool releaseAddress);
    // The joined flags after one symbol was added to a chart whose flags were
    // up to date: only points that the new symbol touches can change.
    void UpdateJoinedFor(IFLOWOBJECT& added);
    IFLOWOBJECT* AddFromRecord(FLOW_RECORD record);

    void Changed() {
        ++revision_;
        ++contentRevision_;
    }
    // A change of the gesture in progress (the line being drawn, the band).
    void GestureChanged() { ++revision_; }

    mutable ChartLock lock_;
    ChartServices services_;
    ISymbolPainter* painter_ = nullptr;
    std::uint64_t revision_ = 0;
    std::uint64_t contentRevision_ = 0;

    CVirtualLine pendingLine_;
    std::vector<std::shared_ptr<IFLOWOBJECT>> objects_;
    std::vector<ObjectId> selection_;
    Rect selectionBounds_;
    Point grabOffset_;
    std::vector<ObjectId> savedSelection_;
    Point moveOrigin_;
    int savedScrollX_ = 0;
    int savedScrollY_ = 0;
    CopyObjectMemory clipboard_;
    Rect rubberBand_;

    // Object by id, for the lookups that every line and link needs; as long
    // as the largest id appended so far.
    std::vector<IFLOWOBJECT*> byId_;

    // Scratch table of UpdateJoined: connector anchor -> the symbol(s) there.
    struct JoinSlot {
        std::uint64_t key = 0;
        ObjectId owner = 0;
        bool shared = false;
        std::uint32_t generation = 0;
    };
    std::vector<JoinSlot> joinTable_;
    std::uint32_t joinGeneration_ = 0;
};

} // namespace vok
