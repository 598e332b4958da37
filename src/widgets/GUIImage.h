#pragma once
// A PNG picture of the program's resources, drawn with its transparency
// (source-over with the picture's own alpha).

#include <QImage>

class QPainter;

namespace vok {

class GUIImage {
public:
    virtual ~GUIImage() = default;

    // Replaces any picture loaded before; false, and empty, when the
    // resource cannot be loaded.
    bool Load(int resourceId);
    // Draws the whole picture with its top-left corner at (x, y); an empty
    // image draws nothing.
    virtual void Draw(QPainter& painter, int x, int y) const;

    bool Loaded() const { return loaded_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    bool loaded_ = false;
    QImage picture_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace vok
