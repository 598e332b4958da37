#pragma once
// An off-screen image that a pane paints into before it copies the result to
// the screen in one go.

#include <QImage>

namespace vok {

class GUIBase {
public:
    virtual ~GUIBase() = default;

    bool Created() const { return created_; }
    int X() const { return x_; }
    int Y() const { return y_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pixels; a null image until Create.
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

protected:
    bool created_ = false;
    QImage image_;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
};

class GUIMemDC : public GUIBase {
public:
    ~GUIMemDC() override { Release(); }

    // False when already created or the size is not positive; the new image
    // holds undefined pixels until it is cleared or painted.
    bool Create(int width, int height);
    // Fills the whole image with white; nothing before Create.
    void Clear();
    // Gives the image back; Create may then make a new one.
    void Release();
};

} // namespace vok
