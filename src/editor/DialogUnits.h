#pragma once
// Dialog units: the small dialogs are laid out in units of the dialog font,
// a quarter of its average character width across and an eighth of its
// height down, so that their controls keep their proportions with whatever
// font the system gives.

#include <QFont>
#include <QRect>

namespace vok {

// The 8-point font the small dialogs are drawn in.
QFont DialogFont();

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;

    int BaseX() const { return baseX_; }
    int BaseY() const { return baseY_; }

private:
    int baseX_ = 6;
    int baseY_ = 13;
};

} // namespace vok
