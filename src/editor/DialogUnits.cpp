/*
 * Converts dialog units to pixels from the metrics of a given font. DialogFont supplies the font
 * the small dialogs use. DialogUnits measures it once, in its constructor, and keeps 6 and 13 when
 * the font reports no width or height.
 */
#include "editor/DialogUnits.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <cmath>

namespace vok {

QFont DialogFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("MS UI Gothic"),
                      QStringLiteral("MS Shell Dlg"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("VL PGothic"), QStringLiteral("Droid Sans Fallback"),
                      QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

DialogUnits::DialogUnits(const QFont& font) {
    // The average width of the Latin letters, rounded, and the font's height.
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int width = metrics.horizontalAdvance(letters);
    if (width > 0)
        baseX_ = (width / 26 + 1) / 2;
    if (metrics.height() > 0)
        baseY_ = metrics.height();
}

int DialogUnits::X(int units) const {
    // Example: with baseX 6, 10 units are 60 / 4 = 15 pixels; lround rounds halves away from zero.
    return static_cast<int>(std::lround(units * baseX_ / 4.0));
}

int DialogUnits::Y(int units) const {
    return static_cast<int>(std::lround(units * baseY_ / 8.0));
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    return QRect(X(x), Y(y), X(width), Y(height));
}

} // namespace vok
