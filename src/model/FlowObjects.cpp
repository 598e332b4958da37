#include "model/FlowObjects.h"

#include <algorithm>

#include "model/Canvas.h"
#include "model/SettingsDialogs.h"
#include "model/SymbolPainter.h"
#include "model/SymbolSettings.h"
#include "model/UidGenerator.h"

namespace vok {

IFLOWOBJECT::IFLOWOBJECT(UidGenerator& pool, ObjectId id, int kind, const FLOW_SETTINGS& settings)
    : pool_(pool), id_(id), kind_(kind), settings_(settings) {}

IFLOWOBJECT::~IFLOWOBJECT() {
    pool_.ReleaseId(id_);
}

void IFLOWOBJECT::MoveBy(int dx, int dy) {
    bounds_ = bounds_.Offset(dx, dy);
    connectors_.SetOriginAll(bounds_.left, bounds_.top);
}

void IFLOWOBJECT::SetCode(CodePair code) {
    settings_.codeA = code.codeA;
    settings_.codeB = code.codeB;
}

FLOW_RECORD IFLOWOBJECT::GetRecord() const {
    return {id_, kind_, bounds_.left, bounds_.top, settings_};
}

LINE_RECORD IFLOWOBJECT::GetLineRecord() const {
    LINE_RECORD r;
    r.id = id_;
    r.kind = kind_;
    r.info = lineInfo_;
    return r;
}

HIT_RESULT IFLOWOBJECT::HitBody(int x, int y) const {
    HIT_RESULT r;
    if (bounds_.Contains(x, y)) {
        r.flags = HIT_BODY;
        r.id = id_;
    }
    return r;
}

HIT_RESULT IFLOWOBJECT::HitConnectors(int x, int y) const {
    HIT_RESULT r;
    connectors_.HitAll(x, y, r);
    if (r.flags)
        r.id = id_;
    return r;
}

bool IFLOWOBJECT::Intersects(const Rect& r) const {
    return r.Intersects(bounds_);
}

int IFLOWOBJECT::EditSettings(SettingsEditContext&, CodePair&, CodePair&) {
    return 0;
}

int IFLOWOBJECT::Commit(const FLOW_SETTINGS& updated, CodePair& newCode) {
    settings_ = updated;
    newCode = Code();
    return 1;
}

// ---------------------------------------------------------------------------

FlowSymbol::FlowSymbol(UidGenerator& pool, ObjectId id, int kind, const FLOW_SETTINGS& settings,
                       int x, int y, std::initializer_list<int> connectorKeys)
    : IFLOWOBJECT(pool, id, kind, settings) {
    x = std::clamp(x, 0, SHEET_WIDTH - SYMBOL_WIDTH);
    y = std::clamp(y, 0, SHEET_HEIGHT - SYMBOL_HEIGHT);
    bounds_ = {x, y, x + SYMBOL_WIDTH, y + SYMBOL_HEIGHT};
    for (int key : connectorKeys)
        connectors_.Add(key, x, y);
}

void FlowSymbol::Draw(ICanvas& canvas, ISymbolPainter* painter, bool highlighted,
                      bool withConnectors, bool lineMode) const {
    if (Deleted())
        return;
    if (painter)
        painter->PaintSymbol(canvas, *this, highlighted);
    if (withConnectors)
        connectors_.DrawAll(canvas, lineMode);
}

namespace {
// Dialogs that have nothing to set: whatever the pupil presses, nothing changes.
int NoSettings(SettingsEditContext& ctx) {
    ctx.dialogs.ShowNoSettings();
    return 0;
}
} // namespace

FLOW_START::FLOW_START(UidGenerator& pool, ObjectId id, int kind, const FLOW_SETTINGS& s, int x,
                       int y)
    : FlowSymbol(pool, id, kind, s, x, y, {CONNECTOR_NEXT}) {}

int FLOW_START::EditSettings(SettingsEditContext& ctx, CodePair& oldCode, CodePair& newCode) {
    oldCode = newCode = Code();
    return NoSettings(ctx);
}

FLOW_END::FLOW_END(UidGenerator& pool, ObjectId id, int kind, const FLOW_SETTINGS& s, int x, int y)
    : FlowSymbol(pool, id, kind, s, x, y, {CONNECTOR_IN}) {}

int FLOW_END::EditSettings(SettingsEditContext& ctx, CodePair& oldCode, CodePair& newCode) {
    oldCode = newCode = Code();
    return NoSettings(ctx);
}

FLOW_MOVE::FLOW_MOVE(UidGenerator& pool, ObjectId id, int kind, const FLOW_SETTINGS& s, int x,
                     int y)
    : FlowSymbol(pool, id, kind, s, x, y, {CONNECTOR_IN, CONNECTOR_NEXT}) {}

int FLOW_MOVE::EditSettings(SettingsEditContext& ctx, CodePair& oldCode, CodePair& newCode) {
    oldCode = newCode = Code();
    if (settings_.placeholder)
        return NoSettings(ctx);
    auto choice = ctx.dialogs.EditOperation(OperationChoiceFromCode(Code()));
    if (!choice)
        return 0;
    FLOW_SETTINGS updated = settings_;
    CodePair code = ApplyOperationChoice(Code(), *choice);
    updated.codeA = code.codeA;
    updated.codeB = code.codeB;
    RefreshMoveNames(updated, ctx.names);
    return Commit(updated, newCode);
}

FLOW_SENSOR::FLOW_SENSOR(UidGenerator& pool, ObjectId id, int kind, const FLOW_SETTINGS& s, int x,
                         int y)
    : FlowSymbol(pool, id, kind, s, x, y, {CONNECTOR_IN, CONNECTOR_NEXT, CONNECTOR_BRANCH}) {}

int FLOW_SENSOR::EditSettings(SettingsEditContext& ctx, CodePair& oldCode, CodePair& newCode) {
    oldCode = newCode = Code();
    if (settings_.placeholder)
        return NoSettings(ctx);
    auto item = ctx.dialogs.EditSensor(SensorItemForTypeIndex(settings_.typeIndex));
    if (!item)
        return 0;
    FLOW_SETTINGS updated = settings_;
    CodePair code = Code();
    int typeIndex = settings_.typeIndex;
    ApplySensorChoice(code, typeIndex, *item);
    updated.codeA = code.codeA;
    updated.codeB = code.codeB;
    RefreshSensorNames(updated, typeIndex, ctx.names);
    return Commit(updated, newCode);
}

FLOW_LOOPBEGIN::FLOW_LOOPBEGIN(UidGenerator& pool, ObjectId id, int kind, const FLOW_SETTINGS& s,
                               int x, int y)
    : FlowSymbol(pool, id, kind, s, x, y, {CONNECTOR_IN, CONNECTOR_NEXT}) {}

int FLOW_LOOPBEGIN::EditSettings(SettingsEditContext& ctx, CodePair& oldCode, CodePair& newCode) {
    oldCode = newCode = Code();
    if (settings_.placeholder)
        return NoSettings(ctx);
    auto text = ctx.dialogs.EditLoopBegin(LoopCountTextFromCode(Code()));
    if (!text)
        return 0;
    FLOW_SETTINGS updated = settings_;
    CodePair code = ApplyLoopCount(Code(), *text);
    updated.codeA = code.codeA;
    updated.codeB = code.codeB;
    RefreshLoopBeginNames(updated, ctx.names);
    return Commit(updated, newCode);
}

FLOW_LOOPEND::FLOW_LOOPEND(UidGenerator& pool, ObjectId id, int kind, const FLOW_SETTINGS& s, int x,
                           int y)
    : FlowSymbol(pool, id, kind, s, x, y, {CONNECTOR_IN, CONNECTOR_NEXT}) {}

int FLOW_LOOPEND::EditSettings(SettingsEditContext& ctx, CodePair& oldCode, CodePair& newCode) {
    oldCode = newCode = Code();
    return NoSettings(ctx);
}

std::shared_ptr<IFLOWOBJECT> MakeSymbol(UidGenerator& pool, ObjectId id, int kind,
                                        const FLOW_SETTINGS& settings, int x, int y) {
    switch (kind) {
    case KIND_START:
        return std::make_shared<FLOW_START>(pool, id, kind, settings, x, y);
    case KIND_END:
        return std::make_shared<FLOW_END>(pool, id, kind, settings, x, y);
    case KIND_SENSOR:
        return std::make_shared<FLOW_SENSOR>(pool, id, kind, settings, x, y);
    case KIND_LOOPBEGIN:
        return std::make_shared<FLOW_LOOPBEGIN>(pool, id, kind, settings, x, y);
    case KIND_LOOPEND:
        return std::make_shared<FLOW_LOOPEND>(pool, id, kind, settings, x, y);
    default:
        if (kind >= KIND_FWD && kind <= KIND_STOP)
            return std::make_shared<FLOW_MOVE>(pool, id, kind, settings, x, y);
        return nullptr;
    }
}

} // namespace vok
