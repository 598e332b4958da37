/*
 * The picture is drawn whole over the painter's target, and the painter's composition mode is put
 * back afterwards so later drawing keeps its own mode.
 */
#include "widgets/GUIImage.h"

#include <QPainter>
#include <utility>

#include "widgets/Pictures.h"

namespace vok {

bool GUIImage::Load(int resourceId) {
    // Clearing first means a failed load leaves the image empty rather than holding the older
    // picture.
    loaded_ = false;
    picture_ = QImage();
    width_ = height_ = 0;
    QImage picture = LoadPngResource(resourceId);
    if (picture.isNull())
        return false;
    picture_ = std::move(picture);
    width_ = picture_.width();
    height_ = picture_.height();
    loaded_ = true;
    return true;
}

void GUIImage::Draw(QPainter& painter, int x, int y) const {
    if (!loaded_)
        return;
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(x, y, picture_);
    painter.setCompositionMode(mode);
}

} // namespace vok
