/*
 * Loads a picture as two frames, each half its height, and draws one band of it at a time over the
 * target, putting the painter's composition mode back afterwards.
 */
#include "widgets/GUIImageEx.h"

#include <QPainter>
#include <utility>

#include "widgets/Pictures.h"

namespace vok {

bool GUIImageEx::Load(int resourceId) {
    loaded_ = false;
    picture_ = QImage();
    width_ = height_ = 0;
    frameCount_ = 1;
    QImage picture = LoadPngResource(resourceId);
    if (picture.isNull())
        return false;
    picture_ = std::move(picture);
    width_ = picture_.width();
    // An odd height drops the last row: 41 rows give frames of 20, and frame 1 covers rows 20 to
    // 39.
    height_ = picture_.height() / 2;
    frameCount_ = 2;
    loaded_ = true;
    return true;
}

void GUIImageEx::Draw(QPainter& painter, int x, int y, int frame) const {
    if (!loaded_ || frame < 0 || frame >= frameCount_)
        return;
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(x, y), picture_, QRect(0, frame * height_, width_, height_));
    painter.setCompositionMode(mode);
}

} // namespace vok
