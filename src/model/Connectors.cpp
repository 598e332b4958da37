/*
 * Builds and manages the connection points of one symbol. Each connector keeps its hit box and
 * anchor as offsets from the symbol's top-left corner and turns them into sheet positions whenever
 * the symbol is placed. It also holds the ids of the symbols joined to it, a busy flag while a
 * line is drawn from it, and a joined flag for when another symbol's connector sits on the same
 * point. CONNECTORS holds up to one connector of each key inline. It forwards calls by key and
 * walks the present connectors in key order for placing, hit testing and drawing.
 */
#include "model/Connectors.h"

#include <algorithm>

#include "model/Canvas.h"

namespace vok {

// The offsets are kept so SetOrigin can re-place the connector later; placing it at once means
// anchor and hit box are valid from construction.
ICONNECTOR::ICONNECTOR(int key, Rect relativeHit, Point relativeAnchor, int symbolLeft,
                       int symbolTop)
    : key_(key), relativeHit_(relativeHit), relativeAnchor_(relativeAnchor) {
    SetOrigin(symbolLeft, symbolTop);
}

// Example: a ConnectorIN on a symbol at (100, 200) gets its anchor at (148, 200), a ConnectorNext
// at (148, 248), a ConnectorBranch at (196, 224).
void ICONNECTOR::SetOrigin(int x, int y) {
    anchor_ = {relativeAnchor_.x + x, relativeAnchor_.y + y};
    hitRect_ = relativeHit_.Offset(x, y);
}

// Links hold the ids of the symbols at the other end, each at most once, so repeated AddLink calls
// leave one entry.
void ICONNECTOR::AddLink(ObjectId id) {
    if (!links_.Contains(id))
        links_.push_back(id);
}

// Id 0 is never a real link; it clears every link at once.
void ICONNECTOR::RemoveLink(ObjectId id) {
    if (id == 0) {
        links_.clear();
        return;
    }
    links_.Remove(id);
}

void ICONNECTOR::DrawMark(ICanvas& canvas, const std::vector<Point>& corners) const {
    canvas.Save();
    canvas.SetPen({1, colors::Blue, PenStyle::Solid});
    // Filled while free, outlined only once another symbol shares the point.
    canvas.SetBrush(joined_ ? Brush{false, colors::Blue} : Brush{true, colors::Blue});
    canvas.Polygon(corners);
    canvas.Restore();
}

namespace {
// Triangles around the anchor: the tip lies 6 units past it and the base 4 units before it, 12
// units wide; for anchor (148, 248) the down arrow is (148,254), (154,244), (142,244).
std::vector<Point> DownArrow(Point a) {
    return {{a.x, a.y + 6}, {a.x + 6, a.y - 4}, {a.x - 6, a.y - 4}};
}
std::vector<Point> RightArrow(Point a) {
    return {{a.x + 6, a.y}, {a.x - 4, a.y - 6}, {a.x - 4, a.y + 6}};
}
} // namespace

ConnectorIN::ConnectorIN(int symbolLeft, int symbolTop)
    : ICONNECTOR(CONNECTOR_IN, {36, -12, 60, 12}, {48, 0}, symbolLeft, symbolTop) {}

// An incoming point stays marked in line mode even when linked, so it can still be picked as a
// line's end; it is hidden only while a line is being drawn from it.
void ConnectorIN::Draw(ICanvas& canvas, bool lineMode) const {
    if (!busy_ && (lineMode || links_.empty()))
        DrawMark(canvas, DownArrow(anchor_));
}

void ConnectorIN::Hit(int x, int y, HIT_RESULT& result) const {
    // An incoming point accepts any number of lines.
    if (!joined_ && hitRect_.Contains(x, y))
        result.flags |= HIT_IN;
}

ConnectorNext::ConnectorNext(int symbolLeft, int symbolTop)
    : ICONNECTOR(CONNECTOR_NEXT, {42, 42, 54, 54}, {48, 48}, symbolLeft, symbolTop) {}

// Outgoing marks show only outside line mode, and only while the point has no line and none is
// being started from it.
void ConnectorNext::Draw(ICanvas& canvas, bool lineMode) const {
    if (!lineMode && links_.empty() && !busy_)
        DrawMark(canvas, DownArrow(anchor_));
}

void ConnectorNext::Hit(int x, int y, HIT_RESULT& result) const {
    // An outgoing point that already has its line cannot start another.
    if (!joined_ && links_.empty() && hitRect_.Contains(x, y))
        result.flags |= HIT_NEXT;
}

ConnectorBranch::ConnectorBranch(int symbolLeft, int symbolTop)
    : ICONNECTOR(CONNECTOR_BRANCH, {90, 18, 102, 30}, {96, 24}, symbolLeft, symbolTop) {}

void ConnectorBranch::Draw(ICanvas& canvas, bool lineMode) const {
    if (!lineMode && links_.empty() && !busy_)
        DrawMark(canvas, RightArrow(anchor_));
}

void ConnectorBranch::Hit(int x, int y, HIT_RESULT& result) const {
    if (!joined_ && links_.empty() && hitRect_.Contains(x, y))
        result.flags |= HIT_BRANCH;
}

// Re-adding a present key replaces that connector, dropping its links and flags, and leaves the
// count unchanged; unknown keys are ignored.
void CONNECTORS::Add(int key, int symbolLeft, int symbolTop) {
    switch (key) {
    case CONNECTOR_IN:
        count_ += !in_;
        in_.emplace(symbolLeft, symbolTop);
        break;
    case CONNECTOR_NEXT:
        count_ += !next_;
        next_.emplace(symbolLeft, symbolTop);
        break;
    case CONNECTOR_BRANCH:
        count_ += !branch_;
        branch_.emplace(symbolLeft, symbolTop);
        break;
    default:
        break;
    }
}

// Shares the const lookup; the cast is sound because this object itself is non-const.
ICONNECTOR* CONNECTORS::Find(int key) {
    return const_cast<ICONNECTOR*>(static_cast<const CONNECTORS*>(this)->Find(key));
}

const ICONNECTOR* CONNECTORS::Find(int key) const {
    switch (key) {
    case CONNECTOR_IN:
        return in_ ? &*in_ : nullptr;
    case CONNECTOR_NEXT:
        return next_ ? &*next_ : nullptr;
    case CONNECTOR_BRANCH:
        return branch_ ? &*branch_ : nullptr;
    default:
        return nullptr;
    }
}

void CONNECTORS::SetJoined(int key, bool joined) {
    if (auto* c = Find(key))
        c->SetJoined(joined);
}

// Gives 0 both for a missing connector and for an incoming one, whose FirstLink is the base
// version.
ObjectId CONNECTORS::FirstLink(int key) const {
    const auto* c = Find(key);
    return c ? c->FirstLink() : 0;
}

void CONNECTORS::SetOriginAll(int x, int y) {
    for (auto [key, c] : All())
        c->SetOrigin(x, y);
}

void CONNECTORS::HitAll(int x, int y, HIT_RESULT& result) const {
    for (auto [key, c] : All())
        c->Hit(x, y, result);
}

// Returns 1 when the connector exists; its old links are dropped and it is marked busy until
// EndLine.
int CONNECTORS::BeginLine(int key) {
    auto* c = Find(key);
    if (!c)
        return 0;
    c->SetBusy(true);
    c->ClearLinks();
    return 1;
}

// Also drops links, so a finished line's link must be added after this call.
int CONNECTORS::EndLine(int key) {
    auto* c = Find(key);
    if (!c)
        return 0;
    c->SetBusy(false);
    c->ClearLinks();
    return 1;
}

void CONNECTORS::AddLink(int key, ObjectId id) {
    if (auto* c = Find(key))
        c->AddLink(id);
}

void CONNECTORS::RemoveLink(int key, ObjectId id) {
    if (auto* c = Find(key))
        c->RemoveLink(id);
}

// Matches only exact anchor coordinates, not the hit box.
int CONNECTORS::AnyAt(int x, int y) const {
    for (auto [key, c] : All())
        if (c->IsAt(x, y))
            return 1;
    return 0;
}

void CONNECTORS::DrawAll(ICanvas& canvas, bool lineMode) const {
    for (auto [key, c] : All())
        c->Draw(canvas, lineMode);
}

} // namespace vok
