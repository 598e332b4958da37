#include "render/RecordedDrawing.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vok::render {

namespace {

// How far beyond its points a line, an outline or an arc may reach: half the
// pen's width, with room for rounding and the ends of wide pens.
int PenReach(const Pen& pen) {
    return std::max(1, pen.width) + 2;
}

// How far beyond its rectangle text may reach: the margin around a ready
// picture of it and whatever a glyph overhangs.
constexpr int kTextReach = 32;

} // namespace

void RecordedDrawing::AddDrawing(Call call, Rect points) {
    call.pen = state_.pen;
    call.brush = state_.brush;
    const int reach = call.kind == Kind::DrawText ? kTextReach : PenReach(state_.pen);
    call.extent = {points.left - reach, points.top - reach, points.right + 1 + reach,
                   points.bottom + 1 + reach};
    calls_.push_back(call);
}

Rect RecordedDrawing::CurrentPoint() const {
    const Point p = state_.current;
    Rect r{p.x, p.y, p.x, p.y};
    if (state_.currentArc >= 0) {
        // The end of that arc, somewhere in what it touches.
        const Rect& arc = calls_[static_cast<std::size_t>(state_.currentArc)].extent;
        r = {std::min(r.left, arc.left), std::min(r.top, arc.top), std::max(r.right, arc.right),
             std::max(r.bottom, arc.bottom)};
    }
    return r;
}

void RecordedDrawing::Save() {
    Add({.kind = Kind::Save});
    stack_.push_back(state_);
}

void RecordedDrawing::Restore() {
    Add({.kind = Kind::Restore});
    // As a canvas restores: nothing when nothing was saved.
    if (!stack_.empty()) {
        state_ = stack_.back();
        stack_.pop_back();
    }
}

void RecordedDrawing::SetPen(const Pen& pen) {
    Add({.kind = Kind::SetPen, .pen = pen});
    state_.pen = pen;
}

void RecordedDrawing::SetBrush(const Brush& brush) {
    Add({.kind = Kind::SetBrush, .brush = brush});
    state_.brush = brush;
}

void RecordedDrawing::MoveTo(Point p) {
    Add({.kind = Kind::MoveTo, .a = p});
    state_.current = p;
    state_.currentArc = -1;
}

namespace {

// The smallest rectangle holding both, right and bottom included.
Rect Around(Rect r, Point p) {
    return {std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x),
            std::max(r.bottom, p.y)};
}

} // namespace

void RecordedDrawing::LineTo(Point p) {
    AddDrawing({.kind = Kind::LineTo, .a = p, .from = state_.current, .fromArc = state_.currentArc},
               Around(CurrentPoint(), p));
    state_.current = p;
    state_.currentArc = -1;
}

void RecordedDrawing::ArcTo(const Rect& box, Point startRadial, Point endRadial) {
    AddDrawing({.kind = Kind::ArcTo,
                .a = startRadial,
                .b = endRadial,
                .box = box,
                .from = state_.current,
                .fromArc = state_.currentArc},
               Around(Around(CurrentPoint(), {box.left, box.top}), {box.right, box.bottom}));
    // The arc ends on the ellipse in box; where exactly is worked out when
    // it is played.
    state_.currentArc = static_cast<int>(calls_.size() - 1);
}

void RecordedDrawing::Polygon(const std::vector<Point>& corners) {
    Rect points{0, 0, -1, -1};
    if (!corners.empty()) {
        points = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (Point p : corners)
            points = Around(points, p);
    }
    AddDrawing({.kind = Kind::Polygon,
                .first = static_cast<int>(corners_.size()),
                .count = static_cast<int>(corners.size())},
               points);
    if (corners.empty())
        calls_.back().extent = {}; // nothing is drawn
    corners_.insert(corners_.end(), corners.begin(), corners.end());
}

void RecordedDrawing::Rectangle(const Rect& r) {
    const Rect n = r.Normalized();
    AddDrawing({.kind = Kind::Rectangle, .box = r}, {n.left, n.top, n.right, n.bottom});
}

void RecordedDrawing::DrawText(const Rect& r, const std::string& text, FontKind font, HAlign h,
                               VAlign v, Color color) {
    const Rect n = r.Normalized();
    AddDrawing({.kind = Kind::DrawText,
                .box = r,
                .first = static_cast<int>(texts_.size()),
                .font = font,
                .h = h,
                .v = v,
                .color = color},
               {n.left, n.top, n.right, n.bottom});
    texts_.push_back(text);
}

void RecordedDrawing::Replay(ICanvas& canvas) const {
    std::vector<Point> polygon;
    for (const Call& c : calls_) {
        switch (c.kind) {
        case Kind::Save:
            canvas.Save();
            break;
        case Kind::Restore:
            canvas.Restore();
            break;
        case Kind::SetPen:
            canvas.SetPen(c.pen);
            break;
        case Kind::SetBrush:
            canvas.SetBrush(c.brush);
            break;
        case Kind::MoveTo:
            canvas.MoveTo(c.a);
            break;
        case Kind::LineTo:
            canvas.LineTo(c.a);
            break;
        case Kind::ArcTo:
            canvas.ArcTo(c.box, c.a, c.b);
            break;
        case Kind::Polygon:
            polygon.assign(corners_.begin() + c.first, corners_.begin() + c.first + c.count);
            canvas.Polygon(polygon);
            break;
        case Kind::Rectangle:
            canvas.Rectangle(c.box);
            break;
        case Kind::DrawText:
            canvas.DrawText(c.box, texts_[static_cast<std::size_t>(c.first)], c.font, c.h, c.v,
                            c.color);
            break;
        }
    }
}

void RecordedDrawing::Clear() {
    calls_.clear();
    corners_.clear();
    texts_.clear();
    state_ = State{};
    stack_.clear();
}

bool RecordedDrawing::SameCall(std::size_t i, const RecordedDrawing& other, std::size_t j) const {
    const Call& c = calls_[i];
    const Call& d = other.calls_[j];
    if (c.kind != d.kind || c.pen != d.pen || c.brush != d.brush || c.a != d.a || c.b != d.b ||
        c.box != d.box || c.count != d.count || c.font != d.font || c.h != d.h || c.v != d.v ||
        c.color != d.color || c.from != d.from || (c.fromArc < 0) != (d.fromArc < 0))
        return false;
    // Started at the end of an arc: the same arc ends at the same point.
    if (c.fromArc >= 0 &&
        !SameCall(static_cast<std::size_t>(c.fromArc), other, static_cast<std::size_t>(d.fromArc)))
        return false;
    if (c.kind == Kind::Polygon)
        return std::equal(corners_.begin() + c.first, corners_.begin() + c.first + c.count,
                          other.corners_.begin() + d.first);
    if (c.kind == Kind::DrawText)
        return texts_[static_cast<std::size_t>(c.first)] ==
               other.texts_[static_cast<std::size_t>(d.first)];
    return true;
}

namespace {

// Beyond this many calls added and taken away, finding which calls two
// drawings share costs more than it saves.
constexpr int kMostEdits = 256;

// Calls compared one by one that differ in no more than this many areas
// need no further look.
constexpr std::size_t kFewAreas = 32;

// Past this many, the areas are given as the one rectangle around them all.
constexpr std::size_t kMostAreas = 512;

// The areas as they are, or around them all when they are many.
std::vector<Rect> Gathered(std::vector<Rect> areas) {
    if (areas.size() <= kMostAreas)
        return areas;
    Rect all = areas.front();
    for (const Rect& r : areas)
        all = all.UnionWith(r);
    return {all};
}

} // namespace

std::vector<Rect> RecordedDrawing::ChangedAreas(const RecordedDrawing& other) const {
    // A pixel depends only on the calls that touch it, in their order. The
    // calls both drawings share, in the same order, keep their order on both
    // sides, so a pixel that only shared calls touch comes out the same:
    // what may differ is what the other calls touch.
    const auto add = [](std::vector<Rect>& areas, const Rect& r) {
        if (!r.IsEmpty())
            areas.push_back(r);
    };
    const std::size_t n = calls_.size();
    const std::size_t m = other.calls_.size();
    std::vector<Rect> callByCall;
    if (n == m) {
        // The same number of calls, as when something moved: call by call.
        for (std::size_t i = 0; i < n; ++i)
            if (!SameCall(i, other, i)) {
                add(callByCall, calls_[i].extent);
                add(callByCall, other.calls_[i].extent);
            }
        if (callByCall.size() <= kFewAreas)
            return Gathered(std::move(callByCall));
    }
    // Calls added, taken away or drawn in another order (a symbol selected
    // is drawn last): the shared calls are found as the longest common run.
    std::vector<Rect> unshared;
    if (UnsharedCalls(other, unshared) && (n != m || unshared.size() < callByCall.size()))
        return Gathered(std::move(unshared));
    if (n == m)
        return Gathered(std::move(callByCall));
    // Too different to tell: everything either draws.
    for (const Call& c : calls_)
        add(unshared, c.extent);
    for (const Call& c : other.calls_)
        add(unshared, c.extent);
    return Gathered(std::move(unshared));
}

bool RecordedDrawing::UnsharedCalls(const RecordedDrawing& other, std::vector<Rect>& areas) const {
    // The greedy method of Myers ("An O(ND) difference algorithm", 1986):
    // a symbol moved, selected or deleted costs a few hundred steps.
    const int n = static_cast<int>(calls_.size());
    const int m = static_cast<int>(other.calls_.size());
    const int most = std::min(n + m, kMostEdits);
    const auto same = [&](int x, int y) {
        return SameCall(static_cast<std::size_t>(x), other, static_cast<std::size_t>(y));
    };
    // furthest[k + most]: how far along this drawing the path on diagonal
    // k (x - y) reaches; a copy of the diagonals in use after every step.
    std::vector<int> furthest(static_cast<std::size_t>(2 * most + 2), 0);
    std::vector<std::vector<int>> steps;
    int edits = -1;
    for (int d = 0; d <= most && edits < 0; ++d) {
        for (int k = -d; k <= d; k += 2) {
            const std::size_t at = static_cast<std::size_t>(k + most);
            int x = (k == -d || (k != d && furthest[at - 1] < furthest[at + 1]))
                        ? furthest[at + 1]
                        : furthest[at - 1] + 1;
            int y = x - k;
            while (x < n && y < m && same(x, y))
                ++x, ++y;
            furthest[at] = x;
            if (x >= n && y >= m) {
                edits = d;
                break;
            }
        }
        steps.emplace_back(furthest.begin() + (most - d), furthest.begin() + (most + d + 1));
    }
    if (edits < 0)
        return false;
    // Back from the end along the path found: each step added a call of
    // the other drawing or took one of this away; the diagonal runs between
    // are shared.
    int x = n;
    int y = m;
    for (int d = edits; d > 0; --d) {
        const std::vector<int>& before = steps[static_cast<std::size_t>(d - 1)];
        const auto reach = [&before, d](int k) {
            return before[static_cast<std::size_t>(k + d - 1)];
        };
        const int k = x - y;
        const bool added = k == -d || (k != d && reach(k - 1) < reach(k + 1));
        const int previousK = added ? k + 1 : k - 1;
        const int previousX = reach(previousK);
        const int previousY = previousX - previousK;
        // From there one call added or taken away, then shared calls up to
        // (x, y).
        const Rect& extent = added ? other.calls_[static_cast<std::size_t>(previousY)].extent
                                   : calls_[static_cast<std::size_t>(previousX)].extent;
        if (!extent.IsEmpty())
            areas.push_back(extent);
        x = previousX;
        y = previousY;
    }
    return true;
}

} // namespace vok::render
