#pragma once
// Shared pieces of the picture generator: the picture table entry, the
// Japanese font and rendering at 1x and 2x.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace picgen {

// Every drawing works in 1x (logical) pixels; the painter is already scaled
// for the 2x set. `scale` is passed for the few drawings that build layers.
using DrawFn = std::function<void(QPainter&, int scale)>;

struct Picture {
    QString file;     // file stem under resources/pictures, e.g. "palette-start"
    QString prefix;   // resource prefix: png, bmp, cursor or icon
    QString alias;    // resource id used as the alias, e.g. "145"
    QSize size;       // size at 1x
    bool hasDouble;   // a name@2x.png is made as well
    QColor background;
    DrawFn draw;
    QString caption;  // for the contact sheet
};

inline const QColor kPane(222, 231, 231);
inline const QString kFontFamily = QStringLiteral("Noto Sans CJK JP");

QFont japaneseFont(int pixelSize, bool bold = false);

// Draws `draw` on a transparent (or `background`) image of size × scale.
QImage render(QSize size, int scale, const DrawFn& draw, const QColor& background = Qt::transparent);

// The tables of pictures, in the order the contact sheet shows them.
QList<Picture> palettePictures();
QList<Picture> tabPictures();
QList<Picture> toolBarPictures();
Picture robotPicture();
Picture cursorPicture();
QPoint cursorHotSpot();
QList<int> iconSizes();
QImage renderIcon(int size);

QImage contactSheet(const QList<Picture>& pictures);

}  // namespace picgen
