/*
 * Helpers the picture generator draws with: japaneseFont sets up an antialiased font, and render
 * paints a DrawFn at 1x or 2x onto an image filled with the background.
 */
#include "Drawing.h"

#include <QPainter>

namespace picgen {

QFont japaneseFont(int pixelSize, bool bold)
{
    QFont font(kFontFamily);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QImage render(QSize size, int scale, const DrawFn& draw, const QColor& background)
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaling the painter lets draw use 1x coordinates, while scale is also passed for any
    // pixel-exact adjustment.
    painter.scale(scale, scale);
    draw(painter, scale);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace picgen
