#pragma once
// Flow objects: the six kinds of flowchart symbol and the connecting line.

#include <memory>
#include <optional>
#include <vector>

#include "model/Connectors.h"
#include "model/FlowTypes.h"
#include "model/SettingsDialogs.h"

namespace vok {

class ICanvas;
class ISymbolPainter;
class UidGenerator;
struct NameTables;

class IFLOWOBJECT : public std::enable_shared_from_this<IFLOWOBJECT> {
public:
    IFLOWOBJECT(UidGenerator& pool, ObjectId id, int kind, FLOW_SETTINGS&& settings);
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
    // The dialog that edits the settings and the current values it opens
    // with. Lines have none.
    virtual SettingsEditRequest SettingsToEdit() const;
    // The settings after the pupil's choices in that dialog, through the value
    // rules of the dialogs and the name tables; nothing when the dialog sets
    // nothing. The object itself is not changed.
    virtual std::optional<FLOW_SETTINGS> EditedSettings(const SettingsEditAnswer& answer,
                                                        const NameTables& names) const;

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
    FlowSymbol(UidGenerator& pool, ObjectId id, int kind, FLOW_SETTINGS&& settings, int x, int y,
               std::initializer_list<int> connectorKeys);
    void Draw(ICanvas& canvas, ISymbolPainter* painter, bool highlighted, bool withConnectors,
              bool lineMode) const override;
};

class FLOW_START final : public FlowSymbol {
public:
    FLOW_START(UidGenerator& pool, ObjectId id, int kind, FLOW_SETTINGS&& s, int x, int y);
    SettingsEditRequest SettingsToEdit() const override;
};

class FLOW_END final : public FlowSymbol {
public:
    FLOW_END(UidGenerator& pool, ObjectId id, int kind, FLOW_SETTINGS&& s, int x, int y);
    SettingsEditRequest SettingsToEdit() const override;
};

class FLOW_MOVE final : public FlowSymbol {
public:
    FLOW_MOVE(UidGenerator& pool, ObjectId id, int kind, FLOW_SETTINGS&& s, int x, int y);
    SettingsEditRequest SettingsToEdit() const override;
    std::optional<FLOW_SETTINGS> EditedSettings(const SettingsEditAnswer& answer,
                                                const NameTables& names) const override;
};

class FLOW_SENSOR final : public FlowSymbol {
public:
    FLOW_SENSOR(UidGenerator& pool, ObjectId id, int kind, FLOW_SETTINGS&& s, int x, int y);
    SettingsEditRequest SettingsToEdit() const override;
    std::optional<FLOW_SETTINGS> EditedSettings(const SettingsEditAnswer& answer,
                                                const NameTables& names) const override;
};

class FLOW_LOOPBEGIN final : public FlowSymbol {
public:
    FLOW_LOOPBEGIN(UidGenerator& pool, ObjectId id, int kind, FLOW_SETTINGS&& s, int x, int y);
    SettingsEditRequest SettingsToEdit() const override;
    std::optional<FLOW_SETTINGS> EditedSettings(const SettingsEditAnswer& answer,
                                                const NameTables& names) const override;
};

class FLOW_LOOPEND final : public FlowSymbol {
public:
    FLOW_LOOPEND(UidGenerator& pool, ObjectId id, int kind, FLOW_SETTINGS&& s, int x, int y);
    SettingsEditRequest SettingsToEdit() const override;
};

// Builds the symbol class for a kind 0..13; nothing for any other kind.
std::shared_ptr<IFLOWOBJECT> MakeSymbol(UidGenerator& pool, ObjectId id, int kind,
                                        FLOW_SETTINGS settings, int x, int y);

} // namespace vok
