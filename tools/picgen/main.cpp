// vok-picgen <repository root>
//
// Draws every picture of the editor and writes, under the given root:
//   resources/pictures/*.png (1x and @2x), the program icon in seven sizes and
//   the drag cursor's hot spot; resources/vok.qrc; resources/help/img/*.png;
//   docs/pictures.png (contact sheet of everything).
// Fails with a message when the Japanese font is missing, so that no picture
// is ever drawn with a fallback font.

#include "Drawing.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

using namespace picgen;

namespace {

bool fail(const QString& message)
{
    // Returns false so that bool functions can end with `return fail(...)`.
    std::fprintf(stderr, "vok-picgen: %s\n", qPrintable(message));
    return false;
}

bool saveImage(const QImage& image, const QString& path)
{
    // Written through a temp file beside the target, so an interrupted run
    // never leaves a half-written picture.
    QSaveFile file(path);
    // Short-circuited in order: open, encode, then commit, which replaces the target. On any
    // failure the target is left as it was.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return fail(QStringLiteral("cannot write %1").arg(path));
    return true;
}

bool saveText(const QString& text, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1").arg(path));
    // A failed write is reported by commit(), which then returns false.
    file.write(text.toUtf8());
    if (!file.commit())
        return fail(QStringLiteral("cannot write %1").arg(path));
    return true;
}

bool checkFont()
{
    // Two checks: the family must be installed, and a 13 px request must actually resolve to that
    // family.
    if (!QFontDatabase::families().contains(kFontFamily))
        return fail(QStringLiteral("font \"%1\" is not installed (Debian package fonts-noto-cjk)").arg(kFontFamily));
    const QFontInfo info(japaneseFont(13));
    if (info.family() != kFontFamily)
        return fail(QStringLiteral("font \"%1\" resolves to \"%2\"").arg(kFontFamily, info.family()));
    return true;
}

void removeOld(QDir dir, const QStringList& patterns)
{
    // Stale pictures of renamed items must not linger in the repository.
    for (const QString& name : dir.entryList(patterns, QDir::Files))
        dir.remove(name);
}

QString qrcFile(const QString& alias, const QString& file)
{
    return QStringLiteral("    <file alias=\"%1\">%2</file>\n").arg(alias, file);
}

}  // namespace

int main(int argc, char** argv)
{
    // This runs without a display unless the caller chose a platform, and it must be set before
    // QGuiApplication is created. The application is needed for fonts and painting.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc != 2) {
        std::fprintf(stderr, "usage: vok-picgen <repository root>\n");
        // Exit code 2 for wrong usage, and 1 for every other failure.
        return 2;
    }
    if (!checkFont())
        return 1;

    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString picturesDir = root.filePath(QStringLiteral("resources/pictures"));
    const QString helpImages = root.filePath(QStringLiteral("resources/help/img"));
    const QString docsDir = root.filePath(QStringLiteral("docs"));
    // mkpath also succeeds when the directory already exists.
    for (const QString& dir : {picturesDir, helpImages, docsDir})
        if (!QDir().mkpath(dir)) {
            fail(QStringLiteral("cannot create %1").arg(dir));
            return 1;
        }
    // .hotspot files are cleared as well, since they are generated alongside the pictures.
    removeOld(QDir(picturesDir), {QStringLiteral("*.png"), QStringLiteral("*.hotspot")});
    removeOld(QDir(helpImages), {QStringLiteral("*.png")});

    QList<Picture> all;
    // Pictures that share a prefix must be adjacent, because a new <qresource> group opens at
    // every change of prefix; here the order is png, then bmp, then cursor.
    all << palettePictures() << tabPictures() << toolBarPictures() << robotPicture() << cursorPicture();

    // Pictures and the resource file that names them by their ids.
    QString qrc;
    QTextStream out(&qrc);
    out << "<!DOCTYPE RCC>\n"
           "<!-- Made by tools/picgen (bash scripts/make-pictures.sh); edit the generator, not this file.\n"
           "     Each picture is listed by its resource id; the @2x entries are found by Qt's high-DPI\n"
           "     lookup, e.g. QPixmap(\":/png/145\") on a 2x screen loads \":/png/145@2x\".\n"
           "     Drag cursor: hot spot (" << cursorHotSpot().x() << ", " << cursorHotSpot().y()
        << ") in 1x pixels, also in \":/cursor/136.hotspot\" as \"x y\".\n"
           "     Program icon: \":/icon/267\" is the 256 px picture, \":/icon/267-N\" the N px one. -->\n"
           "<RCC version=\"1.0\">\n";
    // Starts empty, so the first picture opens a group without closing one.
    QString currentPrefix;
    for (const Picture& pic : all) {
        if (pic.prefix != currentPrefix) {
            if (!currentPrefix.isEmpty())
                out << "  </qresource>\n";
            out << "  <qresource prefix=\"/" << pic.prefix << "\">\n";
            currentPrefix = pic.prefix;
        }
        const QString base = pic.file + QStringLiteral(".png");
        if (!saveImage(render(pic.size, 1, pic.draw, pic.background), picturesDir + QLatin1Char('/') + base))
            return 1;
        out << qrcFile(pic.alias, QStringLiteral("pictures/") + base);
        if (pic.hasDouble) {
            const QString twice = pic.file + QStringLiteral("@2x.png");
            if (!saveImage(render(pic.size, 2, pic.draw, pic.background), picturesDir + QLatin1Char('/') + twice))
                return 1;
            out << qrcFile(pic.alias + QStringLiteral("@2x"), QStringLiteral("pictures/") + twice);
        }
        if (pic.prefix == QStringLiteral("cursor")) {
            const QString hot = pic.file + QStringLiteral(".hotspot");
            // Writes "1 1\n", the same hot spot given in the header comment.
            if (!saveText(QStringLiteral("%1 %2\n").arg(cursorHotSpot().x()).arg(cursorHotSpot().y()),
                          picturesDir + QLatin1Char('/') + hot))
                return 1;
            out << qrcFile(pic.alias + QStringLiteral(".hotspot"), QStringLiteral("pictures/") + hot);
        }
    }
    // Closes the last picture group, which assumes `all` is not empty, and opens the icon group.
    out << "  </qresource>\n  <qresource prefix=\"/icon\">\n";
    for (int size : iconSizes()) {
        const QString name = QStringLiteral("icon-%1.png").arg(size);
        if (!saveImage(renderIcon(size), picturesDir + QLatin1Char('/') + name))
            return 1;
        out << qrcFile(size == 256 ? QStringLiteral("267") : QStringLiteral("267-%1").arg(size),
                       QStringLiteral("pictures/") + name);
    }
    out << "  </qresource>\n</RCC>\n";
    // The stream buffers, so it must be flushed before `qrc` is saved.
    out.flush();
    if (!saveText(qrc, root.filePath(QStringLiteral("resources/vok.qrc"))))
        return 1;

    // Pictures for the help pages: 2x images shown at 1x size, so they stay
    // sharp on every screen; tool-bar buttons and tabs in their normal look.
    for (const Picture& pic : all) {
        const QString target = helpImages + QLatin1Char('/') + pic.file + QStringLiteral(".png");
        // Help images are chosen by file stem or prefix; the cursor gets none.
        if (pic.file.startsWith(QStringLiteral("palette-"))) {
            // The full 160 × 72 image on a transparent background, since the default background is
            // used here.
            if (!saveImage(render(pic.size, 2, pic.draw), target))
                return 1;
        } else if (pic.file.startsWith(QStringLiteral("toolbar-"))) {
            // At 2x the button strip is 48 × 240; its top 48 × 48 is the normal frame.
            if (!saveImage(render(pic.size, 2, pic.draw).copy(0, 0, 48, 48), target))
                return 1;
        } else if (pic.file.startsWith(QStringLiteral("tab-"))) {
            // At 2x the tab is 256 × 96; its top 256 × 48 is the selected state.
            if (!saveImage(render(pic.size, 2, pic.draw).copy(0, 0, 256, 48), target))
                return 1;
        } else if (pic.prefix == QStringLiteral("bmp")) {
            // Only the robot has the bmp prefix; it is written at 1x on its white background.
            if (!saveImage(render(pic.size, 1, pic.draw, pic.background), target))
                return 1;
        }
    }
    if (!saveImage(renderIcon(64), helpImages + QStringLiteral("/icon-64.png")))
        return 1;

    if (!saveImage(contactSheet(all), root.filePath(QStringLiteral("docs/pictures.png"))))
        return 1;
    // The count covers the table's pictures only, not icons or help images. The size is cast to
    // match %lld.
    std::printf("vok-picgen: wrote %lld pictures, vok.qrc, help images and docs/pictures.png\n",
                static_cast<long long>(all.size()));
    return 0;
}
