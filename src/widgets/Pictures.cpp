#include "widgets/Pictures.h"

#include <QFile>
#include <QString>

// A resource compiled into a static library is registered by a static
// initialiser that the linker drops unless something refers to it.
static void InitPictureResources() {
    Q_INIT_RESOURCE(vok);
}

namespace vok {

void EnsurePictures() {
    static const bool done = (InitPictureResources(), true);
    (void)done;
}

QImage LoadPngResource(int resourceId) {
    EnsurePictures();
    QFile file(QStringLiteral(":/png/%1").arg(resourceId));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    if (data.isEmpty())
        return {};
    QImage image;
    if (!image.loadFromData(data, "PNG"))
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace vok
