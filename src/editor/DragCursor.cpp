/*
 * Makes the drag cursor once from a picture resource and a text resource beside it that gives the
 * hot spot as two space-separated numbers. When the picture cannot be loaded, the platform's
 * drag-copy cursor is used instead.
 */
#include "editor/DragCursor.h"

#include <QFile>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "widgets/Pictures.h"

namespace vok {

namespace {

QPoint HotSpot() {
    QFile file(QStringLiteral(":/cursor/136.hotspot"));
    if (!file.open(QIODevice::ReadOnly))
        return {0, 0};
    const QStringList parts =
        QString::fromLatin1(file.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool okX = false;
    bool okY = false;
    const int x = parts.size() >= 2 ? parts[0].trimmed().toInt(&okX) : 0;
    const int y = parts.size() >= 2 ? parts[1].trimmed().toInt(&okY) : 0;
    // If either number is missing or fails to parse, the hot spot falls back to the top left
    // corner, 0,0.
    return okX && okY ? QPoint(x, y) : QPoint(0, 0);
}

} // namespace

const QCursor& DragCursor() {
    // The local static is initialised on the first call, only once even if first calls come at the
    // same time, and the same cursor is returned after that.
    static const QCursor cursor = [] {
        EnsurePictures();
        const QPixmap picture(QStringLiteral(":/cursor/136"));
        if (picture.isNull())
            return QCursor(Qt::DragCopyCursor);
        const QPoint hot = HotSpot();
        return QCursor(picture, hot.x(), hot.y());
    }();
    return cursor;
}

} // namespace vok
