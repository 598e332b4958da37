#pragma once
// Flow objects: the six kinds of flowchart symbol and the connecting line.

#include <memory>
#include <vector>

#include "model/Connectors.h"
#include "model/FlowTypes.h"

namespace vok {

class ICanvas;
class ISymbolPainter;
class ISettingsDialogs;
class UidGenerator;
struct NameTables;

// What a settings edit needs from outside: the dialogs that ask the pupil and
// the name tables that renew the symbol's names afterwards.
struct SettingsEditContext {
    ISettingsDialogs& dialogs;
    const NameTables& names;
};

class IFLOWOBJECT : public std::enable_shared_from_this<IFLOWOBJECT> {
public:
    IFLOWOBJECT(UidGenerator& pool, ObjectId id, int kind, const FLOW_SETTINGS& settings);
    IFLOWOBJECT(const IFLOWOBJECT&) = delete;
    IFLOWOBJECT& operator=(const IFLOWOBJECT&) = delete;
    // Gives the id back to the pool.
    virtual ~IFLOWOBJECT();

    // Draws the object. Symbols leave their outline and label to the painter,
    // then mark their free connectors.
    virtual void Draw(ICanvas& canvas, ISymbolPainter* painter, bool highlighted,
                      bool withConnectors, bool lineMode) const = 0;
    // Offsets the bounds and re-anchors every connector; no clamping (the
    // chart keeps a moved selection inside the sheet).
    virtual void MoveBy(int dx, int dy);
    // Replaces the two code words, nothing else of the settings.
    void SetCode(CodePair code);
    // Id, kind, top-left and a copy of the settings, as files, the clipboard
    // and the history carry a symbol.
    FLOW_RECORD GetRecord() const;
    // Id, kind and line geometry, as files, the clipboard and the history
    // carry a line.
    LINE_RECORD GetLineRecord() const;
    // HIT_BODY and the id when the point lies in the bounds (left and top
    // inclusive, right and bottom exclusive).
    virtual HIT_RESULT HitBody(int x, int y) const;
    // The flags of the hittable connectors at the point, and the id when any.
    HIT_RESULT HitConnectors(int x, int y) const;
    // True when the rectangle overlaps the bounds in a non-empty area.
    virtual bool Intersects(const Rect& r) const;
    // Grows the rectangle to hold the bounds (empty rectangles add nothing).
    void AddToBounds(Rect& r) const { r = r.UnionWith(bounds_); }
    // Asks for and applies new settings through the symbol's dialog. Both
    // outputs receive the current code first; on a confirmed change the new
    // code is stored, written to newCode and 1 is returned. Lines answer 0.
    virtual int EditSettings(SettingsEditContext& ctx, CodePair& oldCode, CodePair& newCode);

    ObjectId Id() const { return id_; }
    int Kind() const { return kind_; }
    bool IsLine() const { return kind_ == KIND_LINE; }
    bool Deleted() const { return deleted_ != 0; }
    void SetDeleted(bool d) { deleted_ = d ? 1 : 0; }
    const Rect& Bounds() const { return bounds_; }
    const FLOW_SETTINGS& Settings() const { return settings_; }
    void SetSettings(const FLOW_SETTINGS& s) { settings_ = s; }
    CodePair Code() const { return {settings_.codeA, settings_.codeB}; }
    CONNECTORS& Connectors() { return connectors_; }
    const CONNECTORS& Connectors() const { return connectors_; }
    const LINE_INFO& LineInfo() const { return lineInfo_; }

protected:
    // Applies a confirmed new code and refreshed settings.
    int Commit(const FLOW_SETTINGS& updated, CodePair& newCode);

    UidGenerator& pool_;
    std::int32_t deleted_ = 0;
    ObjectId id_;
    Rect bounds_;
    std::int32_t kind_;
    FLOW_SETTINGS settings_;
    CONNECTORS connectors_;
    LINE_INFO lineInfo_;
};

// Base of the six symbol classes: 96 by 48 units at a clamped position.
class FlowSymbol : public IFLOWOBJECT {
public:
    FlowSymbol(UidGenerator& pool, ObjectId id, int kind, const FLOW_SETTINGS& settings, int x,
               int y, std::initializer_list<int> connectorKeys);
    void Draw(ICanvas& canvas, ISymbolPainter* painter, bool highlighted, bool withConnectors,
              bool lineMode) const override;
};

class FLOW_START final : public FlowSymbol {
public:
    FLOW_START(UidGenerator& pool, ObjectId id, int kind, const FLOW_SETTINGS& s, int x, int y);
    int EditSettings(SettingsEditContext& ctx, CodePair& oldCode, CodePair& newCode) override;
};

class FLOW_END final : public FlowSymbol {
public:
    FLOW_END(UidGenerator& pool, ObjectId id, int kind, const FLOW_SETTINGS& s, int x, int y);
    int EditSettings(SettingsEditContext& ctx, CodePair& oldCode, CodePair& newCode) override;
};

class FLOW_MOVE final : public FlowSymbol {
public:
    FLOW_MOVE(UidGenerator& pool, ObjectId id, int kind, const FLOW_SETTINGS& s, int x, int y);
    int EditSettings(SettingsEditContext& ctx, CodePair& oldCode, CodePair& newCode) override;
};

class FLOW_SENSOR final : public FlowSymbol {
public:
    FLOW_SENSOR(UidGenerator& pool, ObjectId id, int kind, const FLOW_SETTINGS& s, int x, int y);
    int EditSettings(SettingsEditContext& ctx, CodePair& oldCode, CodePair& newCode) override;
};

class FLOW_LOOPBEGIN final : public FlowSymbol {
public:
    FLOW_LOOPBEGIN(UidGenerator& pool, ObjectId id, int kind, const FLOW_SETTINGS& s, int x, int y);
    int EditSettings(SettingsEditContext& ctx, CodePair& oldCode, CodePair& newCode) override;
};

class FLOW_LOOPEND final : public FlowSymbol {
public:
    FLOW_LOOPEND(UidGenerator& pool, ObjectId id, int kind, const FLOW_SETTINGS& s, int x, int y);
    int EditSettings(SettingsEditContext& ctx, CodePair& oldCode, CodePair& newCode) override;
};

// Builds the symbol class for a kind 0..13; nothing for any other kind.
std::shared_ptr<IFLOWOBJECT> MakeSymbol(UidGenerator& pool, ObjectId id, int kind,
                                        const FLOW_SETTINGS& settings, int x, int y);

} // namespace vok
