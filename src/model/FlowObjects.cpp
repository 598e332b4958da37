/*
 * Builds and edits the flowchart symbols, and holds the behaviour shared by symbols and lines.
 * IFLOWOBJECT keeps an object's id, kind, bounds, settings, connectors and line geometry, and
 * returns the id to the pool when it is destroyed. Each symbol class differs only in its connector
 * keys and in how it fills the settings dialog and reads the answer. Editing has two steps:
 * SettingsToEdit opens the dialog with the current values, then EditedSettings turns the answer
 * into new settings without touching the object. MakeSymbol picks the class from the kind.
 */
#include "model/FlowObjects.h"

#include <algorithm>

#include "model/Canvas.h"
#include "model/SymbolPainter.h"
#include "model/SymbolSettings.h"
#include "model/UidGenerator.h"

namespace vok {

IFLOWOBJECT::IFLOWOBJECT(UidGenerator& pool, ObjectId id, int kind, FLOW_SETTINGS&& settings)
    : pool_(pool), id_(id), kind_(kind), settings_(std::move(settings)) {}

// The pool is held by reference, so it must outlive every object built from it.
IFLOWOBJECT::~IFLOWOBJECT() {
    pool_.ReleaseId(id_);
}

void IFLOWOBJECT::MoveBy(int dx, int dy) {
    bounds_ = bounds_.Offset(dx, dy);
    // Connectors take the new top-left corner as their origin, so they follow the symbol without
    // being moved one by one.
    connectors_.SetOriginAll(bounds_.left, bounds_.top);
}

void IFLOWOBJECT::SetCode(CodePair code) {
    settings_.codeA = code.codeA;
    settings_.codeB = code.codeB;
}

FLOW_RECORD IFLOWOBJECT::GetRecord() const {
    // The record carries only the top-left corner; a symbol's size is fixed, so the corner is
    // enough to rebuild its bounds.
    return {id_, kind_, bounds_.left, bounds_.top, settings_};
}

LINE_RECORD IFLOWOBJECT::GetLineRecord() const {
    LINE_RECORD r;
    r.id = id_;
    r.kind = kind_;
    // The two reserved fields keep their default of 0.
    r.info = lineInfo_;
    return r;
}

HIT_RESULT IFLOWOBJECT::HitBody(int x, int y) const {
    HIT_RESULT r;
    // On a miss the default result comes back, with id 0 and no flags.
    if (bounds_.Contains(x, y)) {
        r.flags = HIT_BODY;
        r.id = id_;
    }
    return r;
}

HIT_RESULT IFLOWOBJECT::HitConnectors(int x, int y) const {
    HIT_RESULT r;
    connectors_.HitAll(x, y, r);
    // The id is set only when some connector flag was raised, so a miss leaves both the id and the
    // flags at 0.
    if (r.flags)
        r.id = id_;
    return r;
}

bool IFLOWOBJECT::Intersects(const Rect& r) const {
    return r.Intersects(bounds_);
}

SettingsEditRequest IFLOWOBJECT::SettingsToEdit() const {
    // No dialog and sensor item -1; this is the answer for lines and for any kind that does not
    // override it.
    return {id_, SettingsDialogKind::None, {}, -1, {}};
}

std::optional<FLOW_SETTINGS> IFLOWOBJECT::EditedSettings(const SettingsEditAnswer&,
                                                         const NameTables&) const {
    return std::nullopt;
}

// ---------------------------------------------------------------------------

FlowSymbol::FlowSymbol(UidGenerator& pool, ObjectId id, int kind, FLOW_SETTINGS&& settings, int x,
                       int y, std::initializer_list<int> connectorKeys)
    : IFLOWOBJECT(pool, id, kind, std::move(settings)) {
    // Keeps the whole symbol on the sheet: an x of 2000 becomes 1920 - 96 = 1824, and a y of -5
    // becomes 0.
    x = std::clamp(x, 0, SHEET_WIDTH - SYMBOL_WIDTH);
    y = std::clamp(y, 0, SHEET_HEIGHT - SYMBOL_HEIGHT);
    bounds_ = {x, y, x + SYMBOL_WIDTH, y + SYMBOL_HEIGHT};
    // Every connector is placed relative to the clamped corner, as MoveBy re-anchors it later.
    for (int key : connectorKeys)
        connectors_.Add(key, x, y);
}

void FlowSymbol::Draw(ICanvas& canvas, ISymbolPainter* painter, bool highlighted,
                      bool withConnectors, bool lineMode) const {
    // Deleted objects are skipped but stay in the chart.
    if (Deleted())
        return;
    // Without a painter only the connectors are drawn.
    if (painter)
        painter->PaintSymbol(canvas, *this, highlighted);
    if (withConnectors)
        connectors_.DrawAll(canvas, lineMode);
}

namespace {
// Whatever the pupil presses in this dialog, nothing changes.
SettingsEditRequest NoSettings(ObjectId id) {
    return {id, SettingsDialogKind::NoSettings, {}, -1, {}};
}

// Takes the settings by value, so the caller's copy and the object's own settings stay untouched.
FLOW_SETTINGS WithCode(FLOW_SETTINGS settings, CodePair code) {
    settings.codeA = code.codeA;
    settings.codeB = code.codeB;
    return settings;
}
} // namespace

FLOW_START::FLOW_START(UidGenerator& pool, ObjectId id, int kind, FLOW_SETTINGS&& s, int x, int y)
    : FlowSymbol(pool, id, kind, std::move(s), x, y, {CONNECTOR_NEXT}) {}

SettingsEditRequest FLOW_START::SettingsToEdit() const {
    return NoSettings(id_);
}

FLOW_END::FLOW_END(UidGenerator& pool, ObjectId id, int kind, FLOW_SETTINGS&& s, int x, int y)
    : FlowSymbol(pool, id, kind, std::move(s), x, y, {CONNECTOR_IN}) {}

SettingsEditRequest FLOW_END::SettingsToEdit() const {
    return NoSettings(id_);
}

FLOW_MOVE::FLOW_MOVE(UidGenerator& pool, ObjectId id, int kind, FLOW_SETTINGS&& s, int x, int y)
    : FlowSymbol(pool, id, kind, std::move(s), x, y, {CONNECTOR_IN, CONNECTOR_NEXT}) {}

SettingsEditRequest FLOW_MOVE::SettingsToEdit() const {
    // A placeholder symbol opens the empty dialog, and EditedSettings below returns nothing for
    // it, so the two steps agree.
    if (settings_.placeholder)
        return NoSettings(id_);
    return {id_, SettingsDialogKind::Operation, OperationChoiceFromCode(Code()), -1, {}};
}

std::optional<FLOW_SETTINGS> FLOW_MOVE::EditedSettings(const SettingsEditAnswer& answer,
                                                       const NameTables& names) const {
    if (settings_.placeholder)
        return std::nullopt;
    // The chosen operation is applied to the current code words, and the names are then refreshed
    // from the tables so that they match the new code.
    FLOW_SETTINGS updated = WithCode(settings_, ApplyOperationChoice(Code(), answer.operation));
    RefreshMoveNames(updated, names);
    return updated;
}

FLOW_SENSOR::FLOW_SENSOR(UidGenerator& pool, ObjectId id, int kind, FLOW_SETTINGS&& s, int x, int y)
    : FlowSymbol(pool, id, kind, std::move(s), x, y,
                 {CONNECTOR_IN, CONNECTOR_NEXT, CONNECTOR_BRANCH}) {}

SettingsEditRequest FLOW_SENSOR::SettingsToEdit() const {
    if (settings_.placeholder)
        return NoSettings(id_);
    // The dialog opens on the list item that matches the stored type index.
    return {id_, SettingsDialogKind::Sensor, {}, SensorItemForTypeIndex(settings_.typeIndex), {}};
}

std::optional<FLOW_SETTINGS> FLOW_SENSOR::EditedSettings(const SettingsEditAnswer& answer,
                                                         const NameTables& names) const {
    if (settings_.placeholder)
        return std::nullopt;
    // Works on copies of the code and the type index, so the object is unchanged. The type index
    // is passed to RefreshSensorNames; WithCode alone keeps the old one in the settings.
    CodePair code = Code();
    int typeIndex = settings_.typeIndex;
    ApplySensorChoice(code, typeIndex, answer.sensorItem);
    FLOW_SETTINGS updated = WithCode(settings_, code);
    RefreshSensorNames(updated, typeIndex, names);
    return updated;
}

FLOW_LOOPBEGIN::FLOW_LOOPBEGIN(UidGenerator& pool, ObjectId id, int kind, FLOW_SETTINGS&& s, int x,
                               int y)
    : FlowSymbol(pool, id, kind, std::move(s), x, y, {CONNECTOR_IN, CONNECTOR_NEXT}) {}

SettingsEditRequest FLOW_LOOPBEGIN::SettingsToEdit() const {
    if (settings_.placeholder)
        return NoSettings(id_);
    // The loop count is shown as text that is read back from the code words.
    return {id_, SettingsDialogKind::LoopBegin, {}, -1, LoopCountTextFromCode(Code())};
}

std::optional<FLOW_SETTINGS> FLOW_LOOPBEGIN::EditedSettings(const SettingsEditAnswer& answer,
                                                            const NameTables& names) const {
    if (settings_.placeholder)
        return std::nullopt;
    // The typed count is applied to the current code and the names are then refreshed, in the same
    // order as for move symbols.
    FLOW_SETTINGS updated = WithCode(settings_, ApplyLoopCount(Code(), answer.loopCount));
    RefreshLoopBeginNames(updated, names);
    return updated;
}

FLOW_LOOPEND::FLOW_LOOPEND(UidGenerator& pool, ObjectId id, int kind, FLOW_SETTINGS&& s, int x,
                           int y)
    : FlowSymbol(pool, id, kind, std::move(s), x, y, {CONNECTOR_IN, CONNECTOR_NEXT}) {}

SettingsEditRequest FLOW_LOOPEND::SettingsToEdit() const {
    // A loop end has nothing to set.
    return NoSettings(id_);
}

std::shared_ptr<IFLOWOBJECT> MakeSymbol(UidGenerator& pool, ObjectId id, int kind,
                                        FLOW_SETTINGS settings, int x, int y) {
    switch (kind) {
    case KIND_START:
        return std::make_shared<FLOW_START>(pool, id, kind, std::move(settings), x, y);
    case KIND_END:
        return std::make_shared<FLOW_END>(pool, id, kind, std::move(settings), x, y);
    case KIND_SENSOR:
        return std::make_shared<FLOW_SENSOR>(pool, id, kind, std::move(settings), x, y);
    case KIND_LOOPBEGIN:
        return std::make_shared<FLOW_LOOPBEGIN>(pool, id, kind, std::move(settings), x, y);
    case KIND_LOOPEND:
        return std::make_shared<FLOW_LOOPEND>(pool, id, kind, std::move(settings), x, y);
    default:
        // Every kind from KIND_FWD through KIND_STOP becomes a move symbol. Any other kind,
        // including KIND_LINE, gives a null pointer, which callers must check.
        if (kind >= KIND_FWD && kind <= KIND_STOP)
            return std::make_shared<FLOW_MOVE>(pool, id, kind, std::move(settings), x, y);
        return nullptr;
    }
}

} // namespace vok
