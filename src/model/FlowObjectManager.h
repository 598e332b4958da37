#pragma once
// The chart: every flow object of the open flowchart, their addresses, the
// chart's limits, lines, selection, moving and the clipboard.
//
// Every public operation holds the chart's recursive lock for its whole
// duration; the transfer worker takes the same lock while it builds the
// program image.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/CopyObjectMemory.h"
#include "model/FlowObjects.h"
#include "model/Lines.h"

namespace vok {

class ICanvas;
class IPrompts;
class ISettingsDialogs;
class ISymbolPainter;
class QEVAAddrGenerator;
class UidGenerator;
struct NameTables;

// Messages of the chart's limits, shared by the palette check and paste.
namespace texts {
inline constexpr const char* kSymbolLimit = "使用可能な図記号は%3d個です";
inline constexpr const char* kStartLimit = "開始は1つのフローチャートに1個です";
inline constexpr const char* kEndLimit = "終了は1つのフローチャートに1個です";
inline constexpr const char* kLoopBeginLimit = "くり返しはフローチャートに%d個以内です";
inline constexpr const char* kLoopEndLimit = "もどるはフローチャートに%d個以内です";
inline constexpr const char* kTooManyBendPoints = "ラインの途中ポイントが最大数を超えました。";
inline constexpr const char* kPasteNothing = "貼り付けるデータがありません";
inline constexpr const char* kPasteSymbolLimit = "貼り付けできません(使用可能な図記号は%3d個です)";
inline constexpr const char* kPasteStartLimit =
    "貼り付けできません(開始は1つのフローチャートに1個です)";
inline constexpr const char* kPasteEndLimit =
    "貼り付けできません(終了は1つのフローチャートに1個です)";
inline constexpr const char* kPasteLoopBeginLimit =
    "貼り付けできません(くり返しはフローチャートに%d個以内です)";
inline constexpr const char* kPasteLoopEndLimit =
    "貼り付けできません(もどるはフローチャートに%d個以内です)";
} // namespace texts

// printf-style formatting of one integer into a message text.
std::string FormatInt(const char* format, int value);

// The process-wide collaborators the chart works with. They outlive it.
struct ChartServices {
    UidGenerator& ids;
    QEVAAddrGenerator& addresses;
    const NameTables& names;
    IPrompts& prompts;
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
    std::recursive_mutex& Lock() const { return lock_; }

    void SetSymbolPainter(ISymbolPainter* painter);
    void SetSettingsDialogs(ISettingsDialogs* dialogs);
    const ChartServices& Services() const { return services_; }

    // --- creation -----------------------------------------------------------
    ObjectId CreateSymbol(int kind, int x, int y);
    ObjectId CreateFromRecord(const FLOW_RECORD& record);
    // The same for many records at once, with one update of the joined flags
    // at the end; the ids created (0 for a record that was refused).
    std::vector<ObjectId> CreateFromRecords(const std::vector<FLOW_RECORD>& records);
    ObjectId CreateLineFromRecord(const LINE_RECORD& record);
    // Default settings of a new symbol of this kind (empty for other kinds).
    FLOW_SETTINGS DefaultSettings(int kind) const;

    // --- lines in progress ------------------------------------------------------
    void BeginLine(int key, ObjectId id, int x, int y);
    int AddLinePoint(int x, int y);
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
    // The symbol's settings dialog; 0 when the id is absent or deleted.
    // previousSettings, when given, receives the settings before the edit.
    int EditSettings(ObjectId id, CodePair& oldCode, CodePair& newCode,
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
    Rect RubberBand() const;
    std::vector<ObjectId> ObjectsInRect(int x0, int y0, int x1, int y1) const;
    void MoveSelectionTo(int x, int y);
    void BeginMove(int scrollX, int scrollY);
    MoveSnapshotResult EndMove() const;

    // --- clipboard ----------------------------------------------------------------
    void CopySelection();
    std::vector<ObjectId> PasteClipboard(bool atPoint, int x, int y);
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
    IFLOWOBJECT* AddFromRecord(const FLOW_RECORD& record);

    mutable std::recursive_mutex lock_;
    ChartServices services_;
    ISymbolPainter* painter_ = nullptr;
    ISettingsDialogs* dialogs_ = nullptr;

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
