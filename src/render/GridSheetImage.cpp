/*
 * Paints the grid sheet once into an RGB32 image through a QtCanvas, and hands out that same image
 * on every later call.
 */
#include "render/GridSheetImage.h"

#include <QPainter>

#include "model/GridSheet.h"
#include "render/QtCanvas.h"

namespace vok::render {

const QImage& GridSheetImage() {
    static const QImage image = [] {
        QImage sheet(SHEET_IMAGE_WIDTH, SHEET_IMAGE_HEIGHT, QImage::Format_RGB32);
        QPainter painter(&sheet);
        QtCanvas canvas(painter);
        DrawGridSheet(canvas);
        return sheet;
    }();
    return image;
}

} // namespace vok::render
