#pragma once
// Connecting lines: their right-angled route, hit region and drawing, and
// the line the pupil is drawing.

#include <vector>

#include "model/FlowObjects.h"

namespace vok {

// The vertices of a line's path: start, bend points, end.
std::vector<Point> LineVertices(const LINE_INFO& info);

class FLOW_LINE final : public IFLOWOBJECT {
public:
    FLOW_LINE(UidGenerator& pool, ObjectId id, LINE_INFO info);

    void Draw(ICanvas& canvas, ISymbolPainter* painter, bool highlighted, bool withConnectors,
              bool lineMode) const override;
    void MoveBy(int dx, int dy) override;
    HIT_RESULT HitBody(int x, int y) const override;
    bool Intersects(const Rect& r) const override;

private:
    // The path thickened by 3 units on every side, one rectangle per segment,
    // handed to f in order until f returns true; whether one did. Worked out
    // from the path each time: a line is made for every line of every chart
    // that is opened, and hit far less often.
    template <typename F> bool AnySegment(F&& f) const;
};

// The line in progress.
class CVirtualLine {
public:
    virtual ~CVirtualLine() = default;

    bool Active() const { return active_ != 0; }
    const LINE_INFO& Info() const { return info_; }
    Point Current() const { return current_; }

    void Begin(int key, ObjectId id, int x, int y);
    // 1 added, 0 when nine bend points are already there (the caller tells
    // the pupil; the last point is dropped so the next click adds again).
    int AddPoint(int x, int y);
    void Track(int x, int y);
    // Removes the last bend point; true while bend points remain.
    bool StepBack();
    void Reset();
    void SetEnd(ObjectId id, int x, int y);
    void Draw(ICanvas& canvas) const;

private:
    std::int32_t active_ = 0;
    Point current_;
    LINE_INFO info_;
};

} // namespace vok
