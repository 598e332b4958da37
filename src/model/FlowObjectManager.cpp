/*
 * Owns every symbol and line of the chart as shared objects in insertion order, with a vector
 * indexed by id for ids 1 to 0xFFFF; every public method takes the chart lock, which is re-entered
 * when public methods call each other. Deleting is soft: objects are flagged deleted and kept, so
 * RestoreObjects can bring them back, while EraseObject removes them for good. After each change
 * that moves, adds or revives objects, ValidateLines re-checks that every live line still ends
 * exactly on its connectors, and UpdateJoined recomputes which connectors share a point. A line
 * being drawn lives in pendingLine_ from BeginLine until FinishLine stores it or StepBackLine
 * abandons it.
 */
#include "model/FlowObjectManager.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "instructions/InstructionSet.h"
#include "model/Canvas.h"
#include "model/ChartTexts.h"
#include "model/NameTables.h"
#include "model/QEVAAddrGenerator.h"
#include "model/SymbolPainter.h"
#include "model/UidGenerator.h"

namespace vok {

namespace {

bool Contains(const std::vector<ObjectId>& ids, ObjectId id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void AppendUnique(std::vector<ObjectId>& ids, ObjectId id) {
    if (!Contains(ids, id))
        ids.push_back(id);
}

} // namespace

// Output longer than 255 characters is cut off; for example FormatInt("%3d", 7) gives "  7".
std::string FormatInt(const char* format, int value) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// The join table starts at 64 slots; its size must stay a power of two because UpdateJoined picks
// slots by masking.
CFlowObjectManager::CFlowObjectManager(ChartServices services)
    : services_(services), joinTable_(64) {}

// The objects are released under the lock, so no other thread reading the chart sees the list
// while it is being emptied.
CFlowObjectManager::~CFlowObjectManager() {
    std::lock_guard g(lock_);
    objects_.clear();
}

void CFlowObjectManager::SetSymbolPainter(ISymbolPainter* painter) {
    std::lock_guard g(lock_);
    painter_ = painter;
}

std::uint64_t CFlowObjectManager::Revision() const {
    std::lock_guard g(lock_);
    return revision_;
}

std::uint64_t CFlowObjectManager::ContentRevision() const {
    std::lock_guard g(lock_);
    return contentRevision_;
}

// --- creation -----------------------------------------------------------------

FLOW_SETTINGS CFlowObjectManager::DefaultSettings(int kind) const {
    // Returns default settings when the kind is not a symbol kind or has no default instruction
    // type. Otherwise it resolves the type, symbol and function names through the name tables and
    // copies only the first argCount default arguments.
    FLOW_SETTINGS s;
    const int type = isa::DefaultTypeIndexOfKind(kind);
    if (!IsSymbolKind(kind) || type < 0)
        return s;
    const isa::TypeFormat& row = isa::kTypes[static_cast<std::size_t>(type)];
    const std::string typeName(row.typeName);
    const NameTables& names = services_.names;
    NameEntry typeEntry = names.flowObjects.lookup(typeName);
    s.typeName = typeEntry.name;
    s.typeIndex = typeEntry.index;
    NameEntry symbol = names.symbols.lookup(std::string(row.symbolName));
    s.symbolName = symbol.name;
    s.symbolIndex = symbol.index;
    NameEntry func = names.funcObjects.lookup(typeName);
    s.funcObjects.push_back(
        {func.name, func.index, {row.defaultArgs.begin(), row.defaultArgs.begin() + row.argCount}});
    s.codeA = 1;
    s.codeB = InstructionWord(row.defaultInstruction);
    s.placeholder = 0;
    return s;
}

namespace {
// Ids in this range are looked up through byId_; any other id, including 0, falls back to a linear
// scan.
bool Indexable(ObjectId id) {
    return id > 0 && id <= 0xFFFF;
}
} // namespace

// Example of growth: with 10 slots and id 11, the vector grows to max(12, 20) = 20 slots; the cap
// of 0x10000 still covers index 0xFFFF.
void CFlowObjectManager::AppendObject(std::shared_ptr<IFLOWOBJECT> object) {
    const ObjectId id = object->Id();
    if (Indexable(id)) {
        const auto index = static_cast<std::size_t>(id);
        if (index >= byId_.size()) {
            // Grown with the ids in use, which stay small since the pool
            // hands out released ids first.
            const std::size_t grown = std::max(index + 1, 2 * byId_.size());
            byId_.resize(std::min<std::size_t>(grown, 0x10000), nullptr);
        }
        // The first object with an id is the one lookups find.
        if (!byId_[index])
            byId_[index] = object.get();
    }
    objects_.push_back(std::move(object));
    Changed();
}

// Each failure returns 0 and gives back what was already claimed, in reverse order: the address
// entry, then the id. On success the new symbol becomes the only selection.
ObjectId CFlowObjectManager::CreateSymbol(int kind, int x, int y) {
    std::lock_guard g(lock_);
    ClearSelection();
    const ObjectId id = services_.ids.NewId();
    if (id == 0)
        return 0;
    auto address = services_.addresses.allocate(kind, id);
    if (!address) {
        services_.ids.ReleaseId(id);
        return 0;
    }
    auto object = MakeSymbol(services_.ids, id, kind, DefaultSettings(kind), x, y);
    if (!object) {
        // Kinds 0 and 1 overwrite their entry; nothing else can get here
        // with one of those, so freeing the claimed entry is safe.
        services_.addresses.release(*address);
        services_.ids.ReleaseId(id);
        return 0;
    }
    AppendObject(std::move(object));
    selection_ = {id};
    // A new symbol may land exactly on the ends of existing lines, so lines and joined flags are
    // re-derived for the whole chart.
    ValidateLines();
    UpdateJoined();
    return id;
}

// Runs under the caller's lock and does not touch joined flags or selection. The pointer it
// returns is owned by objects_.
IFLOWOBJECT* CFlowObjectManager::AddFromRecord(FLOW_RECORD record) {
    if (record.id == 0)
        return nullptr;
    auto address = services_.addresses.allocate(record.kind, record.id);
    if (!address) {
        services_.ids.ReleaseId(record.id);
        return nullptr;
    }
    auto object = MakeSymbol(services_.ids, record.id, record.kind, std::move(record.settings),
                             record.x, record.y);
    if (!object) {
        services_.addresses.release(*address);
        services_.ids.ReleaseId(record.id);
        return nullptr;
    }
    IFLOWOBJECT* added = object.get();
    AppendObject(std::move(object));
    return added;
}

// Only the new symbol and the connectors it touches are updated, which relies on every other
// joined flag already being correct.
ObjectId CFlowObjectManager::CreateFromRecord(const FLOW_RECORD& record) {
    std::lock_guard g(lock_);
    IFLOWOBJECT* added = AddFromRecord(record);
    if (!added)
        return 0;
    UpdateJoinedFor(*added);
    return record.id;
}

// The returned ids line up with the records, with 0 for each record that failed; one full joined
// pass follows, instead of one per symbol.
std::vector<ObjectId> CFlowObjectManager::CreateFromRecords(std::vector<FLOW_RECORD> records) {
    std::lock_guard g(lock_);
    std::vector<ObjectId> ids;
    ids.reserve(records.size());
    for (auto& r : records) {
        const ObjectId id = r.id;
        ids.push_back(AddFromRecord(std::move(r)) ? id : 0);
    }
    UpdateJoined();
    return ids;
}

// A line without both ends or without an id is refused and its id goes back to the pool. Bend
// points beyond MAX_BEND_POINTS are dropped from the end.
ObjectId CFlowObjectManager::CreateLineFromRecord(LINE_RECORD record) {
    std::lock_guard g(lock_);
    if (!record.info.startValid || !record.info.endValid || record.id == 0) {
        services_.ids.ReleaseId(record.id);
        return 0;
    }
    LINE_INFO& info = record.info;
    if (info.points.size() > static_cast<std::size_t>(MAX_BEND_POINTS))
        info.points.resize(MAX_BEND_POINTS);
    // Lines have no connectors, so no joined flag can change here.
    AppendObject(std::make_shared<FLOW_LINE>(services_.ids, record.id, std::move(info)));
    return record.id;
}

// --- lines in progress ------------------------------------------------------------

void CFlowObjectManager::BeginLine(int key, ObjectId id, int x, int y) {
    std::lock_guard g(lock_);
    ClearSelection();
    auto start = FindObject(id);
    if (!start)
        return;
    start->Connectors().BeginLine(key);
    pendingLine_.Begin(key, id, x, y);
    GestureChanged();
}

// Returns the default result when no line is in progress, 1 when the point was taken, and 0 with
// the notice when the line already holds its maximum of points.
LinePointResult CFlowObjectManager::AddLinePoint(int x, int y) {
    std::lock_guard g(lock_);
    if (!pendingLine_.Active())
        return {};
    GestureChanged();
    if (pendingLine_.AddPoint(x, y))
        return {1, std::nullopt};
    return {0, Notice{texts::kTooManyBendPoints, MessageIcon::None}};
}

void CFlowObjectManager::TrackLine(int x, int y) {
    std::lock_guard g(lock_);
    if (!pendingLine_.Active())
        return;
    pendingLine_.Track(x, y);
    GestureChanged();
}

// When there is no point left to remove, the whole line is abandoned and its start connector is
// freed; 0 tells the caller the line is gone.
int CFlowObjectManager::StepBackLine() {
    std::lock_guard g(lock_);
    GestureChanged();
    if (pendingLine_.StepBack())
        return 1;
    const LINE_INFO info = pendingLine_.Info();
    pendingLine_.Reset();
    if (info.startValid) {
        if (auto start = FindObject(info.startId))
            start->Connectors().EndLine(info.startKey);
    }
    return 0;
}

// Links name the symbol at the other end, not the line, so the start records endId and the end
// records the start's id.
ObjectId CFlowObjectManager::FinishLine(ObjectId endId, int x, int y) {
    std::lock_guard g(lock_);
    // The line's id first: without one nothing may change, or the two
    // connectors would be linked by a line that does not exist. The line
    // stays in progress, to be finished later or abandoned.
    const ObjectId id = services_.ids.NewId();
    if (id == 0)
        return 0;
    pendingLine_.SetEnd(endId, x, y);
    LINE_INFO info = pendingLine_.Info();
    pendingLine_.Reset();
    if (auto start = FindObject(info.startId)) {
        start->Connectors().EndLine(info.startKey);
        start->Connectors().AddLink(info.startKey, endId);
    }
    if (auto end = FindObject(endId))
        end->Connectors().AddLink(info.endKey, info.startId);
    ClearSelection();
    AppendObject(std::make_shared<FLOW_LINE>(services_.ids, id, std::move(info)));
    UpdateJoined();
    return id;
}

bool CFlowObjectManager::IsDrawingLine() const {
    std::lock_guard g(lock_);
    return pendingLine_.Active();
}

LINE_INFO CFlowObjectManager::PendingLineInfo() const {
    std::lock_guard g(lock_);
    return pendingLine_.Info();
}

// --- lookup and counting ------------------------------------------------------------

IFLOWOBJECT* CFlowObjectManager::FindRaw(ObjectId id) const {
    if (Indexable(id))
        return static_cast<std::size_t>(id) < byId_.size() ? byId_[id] : nullptr;
    for (const auto& o : objects_)
        if (o->Id() == id)
            return o.get();
    return nullptr;
}

// shared_from_this works here because every object is owned by a shared_ptr in objects_.
std::shared_ptr<IFLOWOBJECT> CFlowObjectManager::FindObject(ObjectId id) const {
    std::lock_guard g(lock_);
    IFLOWOBJECT* o = FindRaw(id);
    return o ? o->shared_from_this() : nullptr;
}

std::shared_ptr<IFLOWOBJECT> CFlowObjectManager::FindLive(ObjectId id) const {
    auto o = FindObject(id);
    return o && !o->Deleted() ? o : nullptr;
}

namespace {
// Deleted objects are skipped, so soft-deleted symbols do not count toward the limits.
template <class Objects> int CountLive(const Objects& objects, int kind) {
    int n = 0;
    for (const auto& o : objects)
        if (!o->Deleted() && o->Kind() == kind)
            ++n;
    return n;
}
} // namespace

int CFlowObjectManager::HasStart() const {
    std::lock_guard g(lock_);
    return CountLive(objects_, KIND_START) > 0 ? 1 : 0;
}

int CFlowObjectManager::HasEnd() const {
    std::lock_guard g(lock_);
    return CountLive(objects_, KIND_END) > 0 ? 1 : 0;
}

int CFlowObjectManager::CountLoopBegins() const {
    std::lock_guard g(lock_);
    return CountLive(objects_, KIND_LOOPBEGIN);
}

int CFlowObjectManager::CountLoopEnds() const {
    std::lock_guard g(lock_);
    return CountLive(objects_, KIND_LOOPEND);
}

int CFlowObjectManager::SymbolCount() const {
    std::lock_guard g(lock_);
    return services_.addresses.UsedCount();
}

// Returns code 1 for the symbol total, 2 for a second start or end, 3 for the loop limits, and the
// default result when placing is allowed. SymbolCount > MAX_SYMBOLS - 1 is the same test as count
// >= MAX_SYMBOLS, as are the two loop tests.
SymbolLimitCheck CFlowObjectManager::CheckNewSymbol(int kind) const {
    std::lock_guard g(lock_);
    if (SymbolCount() > MAX_SYMBOLS - 1)
        return {1, Notice{FormatInt(texts::kSymbolLimit, MAX_SYMBOLS), MessageIcon::None}};
    switch (kind) {
    case KIND_START:
        if (HasStart())
            return {2, Notice{texts::kStartLimit, MessageIcon::None}};
        break;
    case KIND_END:
        if (HasEnd())
            return {2, Notice{texts::kEndLimit, MessageIcon::None}};
        break;
    case KIND_LOOPBEGIN:
        if (CountLoopBegins() >= MAX_LOOPS)
            return {3, Notice{FormatInt(texts::kLoopBeginLimit, MAX_LOOPS), MessageIcon::None}};
        break;
    case KIND_LOOPEND:
        if (CountLoopEnds() > MAX_LOOPS - 1)
            return {3, Notice{FormatInt(texts::kLoopEndLimit, MAX_LOOPS), MessageIcon::None}};
        break;
    default:
        break;
    }
    return {};
}

// Only right and bottom grow from the Rect's defaults; the extent is measured from the sheet's
// origin.
Rect CFlowObjectManager::GetExtent() const {
    std::lock_guard g(lock_);
    Rect r;
    for (const auto& o : objects_) {
        if (o->Deleted())
            continue;
        r.right = std::max(r.right, o->Bounds().right);
        r.bottom = std::max(r.bottom, o->Bounds().bottom);
    }
    return r;
}

std::vector<std::shared_ptr<IFLOWOBJECT>> CFlowObjectManager::Objects() const {
    std::lock_guard g(lock_);
    return objects_;
}

std::size_t CFlowObjectManager::ObjectCount() const {
    std::lock_guard g(lock_);
    return objects_.size();
}

// --- deletion -------------------------------------------------------------------------

void CFlowObjectManager::UnlinkLine(const IFLOWOBJECT& line) {
    const LINE_INFO& info = line.LineInfo();
    if (auto start = FindObject(info.startId))
        start->Connectors().RemoveLink(info.startKey, info.endId);
    if (auto end = FindObject(info.endId))
        end->Connectors().RemoveLink(info.endKey, info.startId);
}

int CFlowObjectManager::AddressEntryOf(ObjectId id) const {
    return services_.addresses.find(id).value_or(0);
}

// Entries outside 1 to ENTRY_COUNT - 1 are not released here; entry 0 is dealt with in
// EraseObject.
void CFlowObjectManager::ReleaseAddressOf(const IFLOWOBJECT& symbol) {
    const int entry = AddressEntryOf(symbol.Id());
    if (entry >= 1 && entry < QEVAAddrGenerator::ENTRY_COUNT)
        services_.addresses.release(entry);
}

// For each deleted symbol, the result records the address entry it held (0 when none); lines are
// unlinked instead. The ids of lines left dangling by the deletion are added too, each only once.
DeleteResult
CFlowObjectManager::DeleteObjects(const std::vector<std::shared_ptr<IFLOWOBJECT>>& targets) {
    DeleteResult result;
    if (!targets.empty())
        Changed();
    for (const auto& o : targets) {
        o->SetDeleted(true);
        if (o->IsLine()) {
            UnlinkLine(*o);
        } else {
            // An id that no entry holds (already deleted) reports entry 0.
            const int entry = AddressEntryOf(o->Id());
            if (entry >= 1)
                services_.addresses.release(entry);
            result.addresses.push_back({o->Id(), entry});
        }
        AppendUnique(result.ids, o->Id());
    }
    for (ObjectId id : ValidateLines())
        AppendUnique(result.ids, id);
    ClearSelection();
    UpdateJoined();
    return result;
}

DeleteResult CFlowObjectManager::DeleteSelection() {
    std::lock_guard g(lock_);
    std::vector<std::shared_ptr<IFLOWOBJECT>> targets;
    for (ObjectId id : selection_)
        if (auto o = FindLive(id))
            targets.push_back(o);
    return DeleteObjects(targets);
}

// Passes every object, already deleted ones included; those report entry 0, since they no longer
// hold an entry.
DeleteResult CFlowObjectManager::DeleteAll() {
    std::lock_guard g(lock_);
    ClearSelection();
    return DeleteObjects(objects_);
}

// The revived objects become the selection. ValidateLines then re-links revived lines whose two
// ends are live and in place, and soft-deletes the others.
void CFlowObjectManager::RestoreObjects(const std::vector<ObjectId>& ids) {
    std::lock_guard g(lock_);
    for (ObjectId id : ids) {
        if (auto o = FindObject(id)) {
            o->SetDeleted(false);
            Changed();
        }
    }
    selection_ = ids;
    ValidateLines();
    UpdateJoined();
}

// Removes the object for good. If byId_ pointed at it, it is re-pointed to another object with the
// same id, if there is one.
void CFlowObjectManager::EraseObject(ObjectId id, bool unlinkLine, bool releaseAddress) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [id](const auto& o) { return o->Id() == id; });
    if (it == objects_.end())
        return;
    std::shared_ptr<IFLOWOBJECT> object = *it;
    Changed();
    if (Indexable(id) && static_cast<std::size_t>(id) < byId_.size() && byId_[id] == object.get()) {
        byId_[id] = nullptr;
        for (const auto& o : objects_)
            if (o != object && o->Id() == id) {
                byId_[id] = o.get();
                break;
            }
    }
    if (object->IsLine()) {
        if (unlinkLine)
            UnlinkLine(*object);
    } else {
        if (releaseAddress)
            ReleaseAddressOf(*object);
        // A start symbol still named by entry 0 must not leave its id there:
        // once the id returns to the pool, the next symbol given it would be
        // found at address 0.
        if (object->Kind() == KIND_START &&
            services_.addresses.Entry(0) == (static_cast<std::uint32_t>(id) & 0xFFFFu))
            services_.addresses.release(0);
    }
    objects_.erase(it);
}

// Unlinks lines and frees the symbol's address entry.
void CFlowObjectManager::RemoveObject(ObjectId id) {
    std::lock_guard g(lock_);
    EraseObject(id, true, true);
    // Keeps the joined flags true to the chart for the incremental update
    // that creation relies on.
    UpdateJoined();
}

// Keeps the symbol's address entry, apart from the entry 0 rule in EraseObject, and re-checks
// lines instead of the joined flags.
void CFlowObjectManager::PurgeObject(ObjectId id) {
    std::lock_guard g(lock_);
    EraseObject(id, true, false);
    ValidateLines();
}

// A live line stays only if both end symbols are live and its stored end points equal their
// connector anchors exactly; it is then re-linked, which is harmless if already linked. Otherwise
// both links are removed, the line is soft-deleted and its id returned, for example after one end
// symbol has moved.
std::vector<ObjectId> CFlowObjectManager::ValidateLines() {
    std::lock_guard g(lock_);
    std::vector<ObjectId> deleted;
    for (const auto& line : objects_) {
        if (!line->IsLine() || line->Deleted())
            continue;
        const LINE_INFO& info = line->LineInfo();
        IFLOWOBJECT* start = FindRaw(info.startId);
        IFLOWOBJECT* end = FindRaw(info.endId);
        auto attached = [](const IFLOWOBJECT* o, int key, Point p) {
            if (!o || o->Deleted())
                return false;
            const ICONNECTOR* c = o->Connectors().Find(key);
            return c && c->IsAt(p.x, p.y);
        };
        if (attached(start, info.startKey, info.start) && attached(end, info.endKey, info.end)) {
            start->Connectors().AddLink(info.startKey, info.endId);
            end->Connectors().AddLink(info.endKey, info.startId);
            continue;
        }
        if (start)
            start->Connectors().RemoveLink(info.startKey, info.endId);
        if (end)
            end->Connectors().RemoveLink(info.endKey, info.startId);
        line->SetDeleted(true);
        deleted.push_back(line->Id());
        Changed();
    }
    return deleted;
}

// Slots count only when their generation equals joinGeneration_, so each pass discards the old
// entries without clearing the table; a wrap to 0 forces one real clear.
void CFlowObjectManager::UpdateJoined() {
    std::lock_guard g(lock_);
    // One pass records which symbols have a connector at each anchor point,
    // a second marks every connector whose point another symbol shares.
    if (++joinGeneration_ == 0) {
        for (auto& slot : joinTable_)
            slot.generation = 0;
        joinGeneration_ = 1;
    }
    // The table is kept at most half full. Example: 64 slots and 40 anchors gives 80 > 64, so the
    // table becomes bit_ceil(max(128, 160)) = 256 slots and the pass restarts on it.
    const std::size_t mask = joinTable_.size() - 1;
    // Packs x into the high 32 bits and y into the low 32 bits, so equal points always get equal
    // keys.
    auto keyOf = [](Point p) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) |
               static_cast<std::uint32_t>(p.y);
    };
    auto slotFor = [&](std::uint64_t key) -> JoinSlot& {
        // Multiplicative hashing spreads nearby coordinates; collisions probe linearly to the next
        // slot.
        std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;
        while (joinTable_[i].generation == joinGeneration_ && joinTable_[i].key != key)
            i = (i + 1) & mask;
        return joinTable_[i];
    };
    std::size_t anchors = 0;
    for (const auto& s : objects_)
        if (!s->Deleted() && !s->IsLine())
            anchors += s->Connectors().Size();
    if (anchors * 2 > joinTable_.size()) {
        // A power of two, since slots are picked by masking the hash.
        joinTable_.assign(std::bit_ceil(std::max(joinTable_.size() * 2, anchors * 4)), JoinSlot{});
        joinGeneration_ = 1;
        return UpdateJoined();
    }
    // The first symbol found at a point owns the slot; any other symbol at that point marks it
    // shared. Two connectors of one symbol at the same point do not count as shared.
    for (const auto& s : objects_) {
        if (s->Deleted() || s->IsLine())
            continue;
        for (const auto& [key, connector] : s->Connectors().All()) {
            const std::uint64_t k = keyOf(connector->Anchor());
            JoinSlot& slot = slotFor(k);
            if (slot.generation != joinGeneration_)
                slot = {k, s->Id(), false, joinGeneration_};
            else if (slot.owner != s->Id())
                slot.shared = true;
        }
    }
    for (const auto& s : objects_) {
        if (s->Deleted() || s->IsLine())
            continue;
        for (const auto& [key, connector] : s->Connectors().All()) {
            const JoinSlot& slot = slotFor(keyOf(connector->Anchor()));
            // Example: A's next anchor and B's incoming anchor both at (148, 248) share one slot,
            // so both connectors become joined.
            connector->SetJoined(slot.shared || slot.owner != s->Id());
        }
    }
}

// Only sets other symbols' connectors to joined and never clears them, so it is correct only for a
// symbol just added to a chart whose flags are already right.
void CFlowObjectManager::UpdateJoinedFor(IFLOWOBJECT& added) {
    for (const auto& [key, connector] : added.Connectors().All()) {
        const Point p = connector->Anchor();
        bool joined = false;
        for (const auto& other : objects_) {
            if (other.get() == &added || other->Deleted() || other->IsLine() ||
                other->Id() == added.Id())
                continue;
            // Anchors lie on a symbol's edges, so only symbols whose closed
            // bounds hold the point can have a connector there.
            const Rect& b = other->Bounds();
            if (p.x < b.left || p.x > b.right || p.y < b.top || p.y > b.bottom)
                continue;
            for (const auto& [otherKey, c] : other->Connectors().All()) {
                if (c->IsAt(p.x, p.y)) {
                    c->SetJoined(true);
                    joined = true;
                }
            }
        }
        connector->SetJoined(joined);
    }
}

// --- settings ---------------------------------------------------------------------------

std::optional<SettingsEditRequest> CFlowObjectManager::ReadSettingsForEdit(ObjectId id) const {
    std::lock_guard g(lock_);
    auto o = FindLive(id);
    if (!o)
        return std::nullopt;
    return o->SettingsToEdit();
}

// Returns 0 and changes nothing when the object is gone, now edits in another dialog, or rejects
// the answer; both code outputs are still set to the current code unless the object check fails.
// previousSettings may be null.
int CFlowObjectManager::ApplySettingsEdit(const SettingsEditRequest& request,
                                          const SettingsEditAnswer& answer, CodePair& oldCode,
                                          CodePair& newCode, FLOW_SETTINGS* previousSettings) {
    std::lock_guard g(lock_);
    // The dialog ran without the lock: the object must still be there and
    // still be edited in the dialog that answered.
    auto o = FindLive(request.id);
    if (!o || o->SettingsToEdit().dialog != request.dialog)
        return 0;
    oldCode = newCode = o->Code();
    std::optional<FLOW_SETTINGS> updated = o->EditedSettings(answer, services_.names);
    if (!updated)
        return 0;
    if (previousSettings)
        *previousSettings = o->Settings();
    o->SetSettings(*updated);
    newCode = o->Code();
    Changed();
    return 1;
}

// The moved objects become the selection, and lines whose ends no longer match are soft-deleted by
// ValidateLines.
void CFlowObjectManager::MoveObjectsBy(const std::vector<ObjectId>& ids, int dx, int dy) {
    std::lock_guard g(lock_);
    for (ObjectId id : ids)
        if (auto o = FindObject(id))
            o->MoveBy(-dx, -dy);
    Changed();
    selection_ = ids;
    ValidateLines();
    UpdateJoined();
}

// Every listed object gets the same code pair; ids not found are skipped.
void CFlowObjectManager::SetObjectsCode(const std::vector<ObjectId>& ids, CodePair code) {
    std::lock_guard g(lock_);
    for (ObjectId id : ids)
        if (auto o = FindObject(id))
            o->SetCode(code);
    Changed();
    selection_ = ids;
    UpdateJoined();
}

// Every listed object gets the same settings; ids not found are skipped.
void CFlowObjectManager::SetObjectsSettings(const std::vector<ObjectId>& ids,
                                            const FLOW_SETTINGS& settings) {
    std::lock_guard g(lock_);
    for (ObjectId id : ids)
        if (auto o = FindObject(id))
            o->SetSettings(settings);
    Changed();
    selection_ = ids;
    UpdateJoined();
}

// --- drawing ----------------------------------------------------------------------------

void CFlowObjectManager::Draw(ICanvas& canvas, bool editing, bool lineMode, bool bandMode) const {
    std::lock_guard g(lock_);
    ISymbolPainter* painter = painter_ ? painter_ : &DefaultSymbolPainter();
    // After a file is opened everything is selected: a sorted copy answers
    // for each object without going through the whole selection.
    std::vector<ObjectId> selected(selection_);
    std::sort(selected.begin(), selected.end());
    auto isSelected = [&](const IFLOWOBJECT& o) {
        return std::binary_search(selected.begin(), selected.end(), o.Id());
    };
    for (const auto& o : objects_)
        if (!o->Deleted() && !o->IsLine() && !isSelected(*o))
            o->Draw(canvas, painter, false, editing, lineMode);
    for (const auto& o : objects_)
        if (!o->Deleted() && o->IsLine() && !isSelected(*o))
            o->Draw(canvas, painter, false, editing, lineMode);
    for (const auto& o : objects_)
        if (!o->Deleted() && isSelected(*o))
            o->Draw(canvas, painter, editing, editing, lineMode);
    if (editing && bandMode) {
        canvas.Save();
        canvas.SetPen({1, colors::Black, PenStyle::Dotted});
        canvas.SetBrush({false, colors::Black});
        canvas.Rectangle(rubberBand_);
        canvas.Restore();
    }
    pendingLine_.Draw(canvas);
}

} // namespace vok
