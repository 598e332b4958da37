/*
 * Both fonts start from the canvas font lists: the gothic is sized in pixels from a cell height,
 * the dialog face in points.
 */
#include "app/ShellFonts.h"

#include "render/CanvasFonts.h"

namespace vok {

QFont GothicFont(int cellHeight) {
    QFont font = render::CanvasFont(FontKind::Label);
    font.setPixelSize(render::PixelSizeForCellHeight(font, cellHeight));
    return font;
}

QFont DialogFont(int pointSize) {
    QFont font = render::CanvasFont(FontKind::Small);
    font.setPointSize(pointSize);
    return font;
}

} // namespace vok
