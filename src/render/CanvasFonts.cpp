/*
 * Builds the chart's two fonts once each from family fallback lists and caches their line heights.
 * MakeFont fixes the style, then sizes each font so its ascent plus descent matches a target cell
 * height. PixelSizeForCellHeight finds that size by measuring a copy at 200 pixels and scaling.
 */
#include "render/CanvasFonts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStringList>
#include <cmath>

namespace vok::render {

namespace {

QFont MakeFont(const QStringList& families, QFont::StyleHint hint, int cellHeight) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint, QFont::PreferAntialias);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setKerning(false);
    font.setPixelSize(PixelSizeForCellHeight(font, cellHeight));
    return font;
}

} // namespace

int PixelSizeForCellHeight(const QFont& font, int cellHeight) {
    // Measured at a large size, where rounding inside the metrics is small.
    constexpr int kProbe = 200;
    QFont probe(font);
    probe.setPixelSize(kProbe);
    const QFontMetricsF metrics(probe);
    const qreal cell = metrics.ascent() + metrics.descent();
    // A font without usable metrics gives no ratio, so the cell height itself becomes the pixel
    // size.
    if (cell <= 0)
        return cellHeight;
    // Scales linearly from the probe: a cell of 280 at 200 pixels with a wanted height of 14 gives
    // lround(2800 / 280) = 10, and a result of 0 becomes 1.
    const int size = static_cast<int>(std::lround(cellHeight * kProbe / cell));
    return size > 0 ? size : 1;
}

const QFont& CanvasFont(FontKind kind) {
    static const QFont label =
        MakeFont({QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("ＭＳ ゴシック"),
                  QStringLiteral("MS Gothic"), QStringLiteral("Noto Sans CJK JP"),
                  QStringLiteral("IPAGothic"), QStringLiteral("VL Gothic"),
                  QStringLiteral("Droid Sans Fallback"), QStringLiteral("monospace")},
                 QFont::Monospace, kLabelCellHeight);
    static const QFont small = MakeFont(
        {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("ＭＳ Ｐゴシック"),
         QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
         QStringLiteral("Droid Sans Fallback"), QStringLiteral("sans-serif")},
        QFont::SansSerif, kSmallCellHeight);
    return kind == FontKind::Small ? small : label;
}

int CanvasFontHeight(FontKind kind) {
    // Measured once on the first call, after the fonts themselves exist.
    static const int label = QFontMetrics(CanvasFont(FontKind::Label)).height();
    static const int small = QFontMetrics(CanvasFont(FontKind::Small)).height();
    return kind == FontKind::Small ? small : label;
}

} // namespace vok::render
