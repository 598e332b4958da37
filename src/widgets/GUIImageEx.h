#pragma once
// A PNG picture holding two frames stacked vertically (a tab's selected and
// unselected look), drawn one frame at a time with its transparency.

#include <QImage>

class QPainter;

namespace vok {

class GUIImageEx {
public:
    virtual ~GUIImageEx() = default;

    // Replaces any picture loaded before; the frame is the upper half of
    // the picture. False, and empty, when the resource cannot be loaded.
    bool Load(int resourceId);
    // Draws frame 0 (upper) or 1 (lower) at (x, y); any other frame, or an
    // empty image, draws nothing.
    virtual void Draw(QPainter& painter, int x, int y, int frame) const;

    bool Loaded() const { return loaded_; }
    int Width() const { return width_; }
    int Height() const { return height_; } // of one frame
    int FrameCount() const { return frameCount_; }

private:
    bool loaded_ = false;
    QImage picture_;
    int width_ = 0;
    int height_ = 0;
    int frameCount_ = 1;
};

} // namespace vok
