// One page showing every picture, for checking them side by side.

#include "Drawing.h"

#include <QPainter>

namespace picgen {
namespace {

// Draws 8 px squares, white and grey by turns, from the parity of each square's column plus row
// counted from r's corner.
void checkerboard(QPainter& p, QRect r)
{
    // Shows where a picture is transparent.
    p.save();
    // The clip stops the last squares of a row or column from spilling past r.
    p.setClipRect(r);
    for (int y = r.top(); y < r.bottom(); y += 8)
        for (int x = r.left(); x < r.right(); x += 8)
            p.fillRect(QRect(x, y, 8, 8), ((x - r.left()) / 8 + (y - r.top()) / 8) % 2 ? QColor(204, 204, 204)
                                                                                      : QColor(255, 255, 255));
    p.restore();
}

}  // namespace

QImage contactSheet(const QList<Picture>& pictures)
{
    // A fixed page size; anything laid out past it falls outside the image and is not drawn.
    QImage sheet(1240, 1360, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QFont heading = japaneseFont(20, true);
    const QFont label = japaneseFont(11);
    int y = 16;
    // Each section writes its heading at the current y and moves y down 36 px, so later rows start
    // below it.
    auto section = [&](const QString& title) {
        p.setPen(QColor(30, 30, 30));
        p.setFont(heading);
        p.drawText(QRect(16, y, 1200, 28), Qt::AlignLeft | Qt::AlignVCenter, title);
        y += 36;
    };
    auto caption = [&](QRect r, const QString& text) {
        p.setPen(QColor(70, 70, 70));
        p.setFont(label);
        p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, text);
    };
    // Pictures with the given prefix, leaving out the tool-bar strips and tabs, which get sections
    // of their own.
    auto of = [&](const QString& prefix) {
        QList<Picture> out;
        for (const Picture& pic : pictures)
            if (pic.prefix == prefix && pic.size != QSize(24, 120) && pic.size != QSize(128, 48))
                out.append(pic);
        return out;
    };
    auto bySize = [&](QSize size) {
        QList<Picture> out;
        for (const Picture& pic : pictures)
            if (pic.size == size)
                out.append(pic);
        return out;
    };

    // Palette: 1x on the pane colour, then 2x.
    section(QStringLiteral("パレット 80×36 (1x と 2x)"));
    const QList<Picture> palette = of(QStringLiteral("png"));
    for (int i = 0; i < palette.size(); ++i) {
        // At 1x the palette is one row of cells 86 px apart.
        const QRect cell(16 + i * 86, y, 86, 60);
        p.fillRect(QRect(cell.left(), cell.top(), 84, 40), kPane);
        p.drawImage(cell.left() + 2, cell.top() + 2, render(palette[i].size, 1, palette[i].draw));
        caption(QRect(cell.left(), cell.top() + 42, 84, 16), palette[i].alias + QLatin1Char(' ') + palette[i].caption);
    }
    y += 66;
    for (int i = 0; i < palette.size(); ++i) {
        // At 2x the palette wraps seven to a row, with cells 170 px apart and rows 82 px apart.
        const int col = i % 7, row = i / 7;
        const QRect cell(16 + col * 170, y + row * 82, 168, 80);
        p.fillRect(QRect(cell.left(), cell.top(), 164, 76), kPane);
        p.drawImage(cell.left() + 2, cell.top() + 2, render(palette[i].size, 2, palette[i].draw));
    }
    // This leaves room for two rows of 2x pictures, which is fourteen palette pictures.
    y += 2 * 82 + 12;

    // Tabs, both halves, on the pane colour.
    section(QStringLiteral("タブ 128×48 (上: 選択中, 下: 選択なし; 1x と 2x)"));
    const QList<Picture> tabs = bySize(QSize(128, 48));
    // x runs on from the 1x tabs into the 2x tabs, so both sizes share one row.
    int x = 16;
    for (const Picture& tab : tabs) {
        p.fillRect(QRect(x, y, 132, 52), kPane);
        p.drawImage(x + 2, y + 2, render(tab.size, 1, tab.draw));
        caption(QRect(x, y + 54, 132, 16), tab.alias + QLatin1Char(' ') + tab.caption);
        x += 140;
    }
    for (const Picture& tab : tabs) {
        p.fillRect(QRect(x, y, 260, 100), kPane);
        p.drawImage(x + 2, y + 2, render(tab.size, 2, tab.draw));
        x += 266;
    }
    y += 112;

    // Tool bar: five frames per picture; frame names at the left.
    section(QStringLiteral("ツールバー 24×120 (通常, ホバー, 押下, 無効, フォーカス; 1x と 2x)"));
    const QList<Picture> tools = bySize(QSize(24, 120));
    // The frame names in strip order, one per 24 px frame of the 1x strips drawn to their right.
    const char* frames[] = {"通常", "ホバー", "押下", "無効", "フォーカス"};
    for (int f = 0; f < 5; ++f)
        caption(QRect(16, y + 4 + f * 24, 60, 20), QString::fromUtf8(frames[f]));
    x = 80;
    // Each 1x strip gets a 28 x 124 pane cell, with cells 44 px apart so the captions have room.
    for (const Picture& tool : tools) {
        p.fillRect(QRect(x, y, 28, 124), kPane);
        p.drawImage(x + 2, y + 2, render(tool.size, 1, tool.draw));
        caption(QRect(x - 8, y + 126, 44, 16), tool.alias);
        x += 44;
    }
    // A 12 px gap separates the 1x strips from the 2x ones on the same row.
    x += 12;
    for (const Picture& tool : tools) {
        p.fillRect(QRect(x, y, 52, 244), kPane);
        p.drawImage(x + 2, y + 2, render(tool.size, 2, tool.draw));
        caption(QRect(x - 4, y + 246, 60, 16), tool.caption);
        x += 56;
    }
    y += 270;

    // Robot page picture at 1x, with the cursor and the icons beside it.
    section(QStringLiteral("設定ページのロボット 500×423 (1x), カーソル, アイコン"));
    for (const Picture& pic : pictures) {
        if (pic.prefix == QStringLiteral("bmp")) {
            // A grey rectangle 2 px wider on each side frames the picture, which is drawn on its
            // own background colour.
            p.fillRect(QRect(14, y - 2, 504, 427), QColor(160, 160, 160));
            p.drawImage(16, y, render(pic.size, 1, pic.draw, pic.background));
            caption(QRect(16, y + 428, 500, 16), pic.alias + QLatin1Char(' ') + pic.caption);
        }
        if (pic.prefix == QStringLiteral("cursor")) {
            // Cursors sit on checkerboards so that their transparent parts show.
            checkerboard(p, QRect(560, y, 40, 40));
            p.drawImage(564, y + 4, render(pic.size, 1, pic.draw));
            checkerboard(p, QRect(616, y, 72, 72));
            p.drawImage(620, y + 4, render(pic.size, 2, pic.draw));
            caption(QRect(540, y + 76, 170, 16), pic.alias + QStringLiteral(" カーソル (1x, 2x)"));
        }
    }
    // Icons go below the cursor area, 110 px under the top of this section.
    const int iconTop = y + 110;
    x = 560;
    for (int size : iconSizes()) {
        // The 256 icon goes on a line of its own, 160 px below the others and back at x = 560,
        // without moving x.
        const bool large = size == 256;
        const int left = large ? 560 : x;
        const int top = large ? iconTop + 160 : iconTop;
        checkerboard(p, QRect(left, top, size, size));
        p.drawImage(left, top, renderIcon(size));
        // Captions are at least 30 px wide, so small icons still get a readable number.
        caption(QRect(left, top + size + 2, std::max(size, 30), 16), QString::number(size));
        if (!large)
            x += size + 14;
    }
    p.end();
    // The sheet was filled white, so dropping alpha loses nothing.
    return sheet.convertToFormat(QImage::Format_RGB32);
}

}  // namespace picgen
