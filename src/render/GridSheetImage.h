#pragma once
// The grid sheet as a picture, painted once and copied under the chart for
// every paint of the work area instead of drawing 192 dotted lines again.

#include <QImage>

namespace vok::render {

// 1921 x 2689 pixels; made on first use, never changed afterwards. Needs a Qt
// GUI application; call it from the GUI thread.
const QImage& GridSheetImage();

} // namespace vok::render
