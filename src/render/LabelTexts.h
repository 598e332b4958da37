#pragma once
// Laid-out label texts, kept between paints: a chart shows the same few
// dozen texts over and over, and laying them out and blending their glyphs
// again for every paint of the work area costs more than the rest of it.

#include <QImage>
#include <QPoint>
#include <QStaticText>
#include <string>
#include <utility>
#include <vector>

#include "model/Canvas.h"

namespace vok::render {

class LabelText {
public:
    LabelText(FontKind font, const QString& text);

    int Width() const { return width_; } // advance in pixels
    const QStaticText& Text() const { return text_; }
    // The text drawn anti-aliased in colour on transparent pixels, for
    // images; its top-left corner goes at the text's top-left plus Offset().
    const QImage& Picture(QRgb colour);
    static QPoint Offset() { return {-kMargin, -kMargin}; }

private:
    static constexpr int kMargin = 2; // for glyphs that reach past their advance

    FontKind font_;
    int width_ = 0;
    QStaticText text_;
    std::vector<std::pair<QRgb, QImage>> pictures_;
};

// The text in the canvas font of that kind. Only on the GUI thread (the texts
// are dropped when the application ends); nullptr elsewhere, and the caller
// lays the text out itself.
LabelText* CachedLabelText(FontKind font, const std::string& text);

} // namespace vok::render
