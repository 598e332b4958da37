/*
 * Owns one RGB image without alpha that can be made, filled with white and given back. Create
 * refuses to make a second image until Release.
 */
#include "widgets/GUIMemDC.h"

#include <utility>

namespace vok {

bool GUIMemDC::Create(int width, int height) {
    if (created_ || width <= 0 || height <= 0)
        return false;
    QImage image(width, height, QImage::Format_RGB32);
    // Qt gives a null image when it cannot allocate the pixels, and the object then stays
    // uncreated.
    if (image.isNull())
        return false;
    image_ = std::move(image);
    width_ = width;
    height_ = height;
    created_ = true;
    return true;
}

void GUIMemDC::Clear() {
    if (created_)
        image_.fill(Qt::white);
}

void GUIMemDC::Release() {
    if (!created_)
        return;
    image_ = QImage();
    width_ = height_ = 0;
    created_ = false;
}

} // namespace vok
