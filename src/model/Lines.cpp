/*
 * Models the connecting lines and the line being drawn. A line's route goes from the start through
 * the bend points to the end, and each step runs vertically first, then horizontally. Hit testing,
 * selection and drawing all rebuild this route from LINE_INFO. CVirtualLine collects the start,
 * bend points and end while the pupil clicks, and tracks the pointer for a rubber-band leg.
 */
#include "model/Lines.h"

#include <algorithm>
#include <utility>

#include "model/Canvas.h"

namespace vok {

// The corners between vertices are not included.
std::vector<Point> LineVertices(const LINE_INFO& info) {
    std::vector<Point> v;
    v.reserve(info.points.size() + 2);
    v.push_back(info.start);
    v.insert(v.end(), info.points.begin(), info.points.end());
    v.push_back(info.end);
    return v;
}

FLOW_LINE::FLOW_LINE(UidGenerator& pool, ObjectId id, LINE_INFO info)
    : IFLOWOBJECT(pool, id, KIND_LINE, FLOW_SETTINGS{}) {
    lineInfo_ = std::move(info);
    const Point a = lineInfo_.start;
    // Kept in a local, so that the bounds are not stored into the object at
    // every point.
    Rect bounds{a.x, a.y, a.x, a.y};
    // The bounds are the exact minimum and maximum of the vertices. For a start of (10,50), no
    // bends and an end of (100,20), this gives {10,20,100,50}. Every corner {a.x,b.y} reuses
    // vertex coordinates, so the corners lie inside too.
    auto extend = [&bounds](Point b) {
        bounds.left = std::min(bounds.left, b.x);
        bounds.top = std::min(bounds.top, b.y);
        bounds.right = std::max(bounds.right, b.x);
        bounds.bottom = std::max(bounds.bottom, b.y);
    };
    for (const Point& p : lineInfo_.points)
        extend(p);
    extend(lineInfo_.end);
    bounds_ = bounds;
}

template <typename F> bool FLOW_LINE::AnySegment(F&& f) const {
    Point a = lineInfo_.start;
    auto segment = [&](Point from, Point to) {
        // Normalized lets segments that run left or upward give a proper rectangle.
        const Rect seg = Rect{from.x, from.y, to.x, to.y}.Normalized();
        return f(Rect{seg.left - 3, seg.top - 3, seg.right + 3, seg.bottom + 3});
    };
    auto step = [&](Point b) {
        // Example: from (10,10) to (40,30) the two rectangles are {7,7,13,33} and {7,27,43,33};
        // because Contains excludes the right edge, x = 13 misses the first one.
        const Point corner{a.x, b.y}; // vertical first, then horizontal
        const bool hit = segment(a, corner) || segment(corner, b);
        a = b;
        return hit;
    };
    for (const Point& p : lineInfo_.points)
        if (step(p))
            return true;
    return step(lineInfo_.end);
}

void FLOW_LINE::MoveBy(int dx, int dy) {
    lineInfo_.start = {lineInfo_.start.x + dx, lineInfo_.start.y + dy};
    lineInfo_.end = {lineInfo_.end.x + dx, lineInfo_.end.y + dy};
    for (auto& p : lineInfo_.points)
        p = {p.x + dx, p.y + dy};
    // The bounds shift with the vertices, so they need not be worked out again.
    bounds_ = bounds_.Offset(dx, dy);
}

HIT_RESULT FLOW_LINE::HitBody(int x, int y) const {
    if (AnySegment([&](const Rect& r) { return r.Contains(x, y); }))
        return {id_, static_cast<std::uint8_t>(HIT_BODY | HIT_LINE)};
    return {};
}

bool FLOW_LINE::Intersects(const Rect& r) const {
    return AnySegment([&](const Rect& seg) { return seg.Intersects(r); });
}

namespace {

// From the start through every bend point: vertical, then horizontal.
void TraceBends(ICanvas& canvas, const LINE_INFO& info) {
    Point last = info.start;
    canvas.MoveTo(last);
    for (const auto& p : info.points) {
        // Vertical leg first, matching the corners that AnySegment tests.
        canvas.LineTo({last.x, p.y});
        canvas.LineTo(p);
        last = p;
    }
}

} // namespace

void FLOW_LINE::Draw(ICanvas& canvas, ISymbolPainter*, bool highlighted, bool, bool) const {
    if (Deleted())
        return;
    const Color color = highlighted ? colors::Blue : colors::Black;
    canvas.Save();
    canvas.SetPen({3, color, PenStyle::Solid});
    canvas.SetBrush({false, color});
    TraceBends(canvas, lineInfo_);

    // TraceBends leaves the pen on the last bend point, or on the start when there are none, and
    // the last leg continues from there.
    const Point l = lineInfo_.points.empty() ? lineInfo_.start : lineInfo_.points.back();
    const int ex = lineInfo_.end.x;
    const int ey = lineInfo_.end.y;
    std::vector<Point> arrow;
    if (ex > l.x) {
        canvas.LineTo({l.x, ey});
        // The shaft stops 10 units short so that the filled arrow head ends at the connector.
        // Example: l=(100,40) and end=(200,100) give (100,100), then (190,100), with the head
        // (189,104),(200,100),(189,96).
        canvas.LineTo({ex - 10, ey});
        arrow = {{ex - 11, ey + 4}, {ex, ey}, {ex - 11, ey - 4}};
    } else if (ex < l.x) {
        canvas.LineTo({l.x, ey});
        canvas.LineTo({ex + 10, ey});
        arrow = {{ex + 11, ey - 4}, {ex, ey}, {ex + 11, ey + 4}};
    } else if (ey < l.y) {
        // Arrives from below.
        canvas.LineTo({ex, ey + 10});
        arrow = {{ex - 4, ey + 12}, {ex, ey + 1}, {ex + 4, ey + 12}};
    } else {
        // Same column, arriving from above: the head points down at the end.
        canvas.LineTo({ex, ey - 10});
        arrow = {{ex - 4, ey - 11}, {ex, ey}, {ex + 4, ey - 11}};
    }
    canvas.SetPen({1, color, PenStyle::Solid});
    canvas.SetBrush({true, color});
    canvas.Polygon(arrow);
    canvas.Restore();
}

// ---------------------------------------------------------------------------

void CVirtualLine::Begin(int key, ObjectId id, int x, int y) {
    // Reset drops any earlier bend points and end, so a new line starts clean.
    Reset();
    active_ = 1;
    info_.startValid = 1;
    info_.startId = id;
    info_.startKey = key;
    info_.start = {x, y};
    current_ = {x, y};
}

int CVirtualLine::AddPoint(int x, int y) {
    // Clicks are ignored until Begin has run.
    if (!active_)
        return 0;
    if (info_.points.size() < static_cast<std::size_t>(MAX_BEND_POINTS)) {
        info_.points.push_back({x, y});
        current_ = {x, y};
        return 1;
    }
    info_.points.pop_back();
    return 0;
}

void CVirtualLine::Track(int x, int y) {
    if (active_)
        current_ = {x, y};
}

bool CVirtualLine::StepBack() {
    if (active_ && !info_.points.empty()) {
        info_.points.pop_back();
        return !info_.points.empty();
    }
    return false;
}

void CVirtualLine::Reset() {
    active_ = 0;
    current_ = {};
    info_ = LINE_INFO{};
}

void CVirtualLine::SetEnd(ObjectId id, int x, int y) {
    info_.endValid = 1;
    info_.endId = id;
    // A line always ends on the incoming connector of its target.
    info_.endKey = CONNECTOR_IN;
    info_.end = {x, y};
}

void CVirtualLine::Draw(ICanvas& canvas) const {
    // Nothing is drawn before Begin.
    if (!active_ || !info_.startValid)
        return;
    canvas.Save();
    canvas.SetBrush({false, colors::Black});
    canvas.SetPen({3, colors::Black, PenStyle::Solid});
    TraceBends(canvas, info_);
    const Point l = info_.points.empty() ? info_.start : info_.points.back();
    // The fixed part is drawn black; the leg to the pointer is drawn blue, vertical then
    // horizontal like a finished line.
    canvas.SetPen({3, colors::Blue, PenStyle::Solid});
    canvas.MoveTo(l);
    canvas.LineTo({l.x, current_.y});
    canvas.LineTo(current_);
    canvas.Restore();
}

} // namespace vok
