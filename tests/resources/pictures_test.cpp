// Every picture the editor loads by resource id: present in vok.qrc, the size
// and frame layout its owner expects, and a 2x version that is the same
// picture at exactly double size.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// Each row gives one resource, the full size of its file and how many frames share that height: a
// 24 × 120 tool bar picture with 5 frames holds five 24 × 24 pictures, one under the other.
struct Expected {
    const char* path;  // resource path as the GUI loads it
    int width;
    int height;
    // The height must divide evenly by this count, because frame() cuts strips by integer
    // division, e.g. 48 / 2 = 24 rows per tab half.
    int frames;  // pictures stacked vertically
};

// The ids, sizes and frame layouts the editor's panes rely on.
const Expected kExpected[] = {
    // palette, one 80 × 36 picture per symbol
    {":/png/145", 80, 36, 1}, {":/png/238", 80, 36, 1}, {":/png/255", 80, 36, 1}, {":/png/256", 80, 36, 1},
    {":/png/263", 80, 36, 1}, {":/png/262", 80, 36, 1}, {":/png/261", 80, 36, 1}, {":/png/260", 80, 36, 1},
    {":/png/265", 80, 36, 1}, {":/png/264", 80, 36, 1}, {":/png/257", 80, 36, 1}, {":/png/254", 80, 36, 1},
    {":/png/157", 80, 36, 1}, {":/png/158", 80, 36, 1},
    // tabs: selected above, unselected below
    {":/png/163", 128, 48, 2}, {":/png/164", 128, 48, 2}, {":/png/165", 128, 48, 2},
    // tool bar: normal, hovered, pressed, disabled, focused
    {":/png/176", 24, 120, 5}, {":/png/177", 24, 120, 5}, {":/png/178", 24, 120, 5}, {":/png/180", 24, 120, 5},
    {":/png/179", 24, 120, 5}, {":/png/181", 24, 120, 5}, {":/png/182", 24, 120, 5}, {":/png/184", 24, 120, 5},
    {":/png/183", 24, 120, 5}, {":/png/187", 24, 120, 5}, {":/png/188", 24, 120, 5},
    // robot settings page, drag cursor, program icon
    {":/bmp/266", 500, 423, 1},
    {":/cursor/136", 32, 32, 1},
    {":/icon/267", 256, 256, 1},
    {":/icon/267-16", 16, 16, 1}, {":/icon/267-24", 24, 24, 1}, {":/icon/267-32", 32, 32, 1},
    {":/icon/267-48", 48, 48, 1}, {":/icon/267-64", 64, 64, 1}, {":/icon/267-128", 128, 128, 1},
};

// The only opaque colour accepted at palette and tab corners. The test builds the pixel with
// QColor::fromRgb, which ignores the pixel's alpha, so any non-zero alpha with these RGB values
// also matches.
const QColor kPane(222, 231, 231);

// Resource paths listed in vok.qrc (prefix + alias).
QSet<QString> listedPaths()
{
    QSet<QString> paths;
    // VOK_QRC_PATH is a macro given at build time. If the file cannot be opened, an empty set is
    // returned, and every lookup in it then fails.
    QFile file(QStringLiteral(VOK_QRC_PATH));
    if (!file.open(QIODevice::ReadOnly))
        return paths;
    QXmlStreamReader xml(&file);
    // The prefix of the most recent qresource element applies to every file element after it,
    // until the next qresource replaces it.
    QString prefix;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("qresource"))
            prefix = xml.attributes().value(QLatin1String("prefix")).toString();
        else if (xml.name() == QLatin1String("file"))
            paths.insert(QStringLiteral(":") + prefix + QLatin1Char('/') +
                         xml.attributes().value(QLatin1String("alias")).toString());
    }
    // A parse error throws away everything collected so far, so a malformed qrc looks the same as
    // an unreadable one.
    return xml.hasError() ? QSet<QString>() : paths;
}

// Returns strip number index, counting from the top. h is height / frames rounded down, so for 120
// / 5 = 24, strip 3 covers rows 72 to 95. Spare rows at the bottom are never looked at.
QImage frame(const QImage& image, int index, int frames)
{
    const int h = image.height() / frames;
    return image.copy(0, index * h, image.width(), h);
}

// Mean absolute difference per channel, alpha included, 0 … 255.
double difference(const QImage& a, const QImage& b)
{
    // Both images are converted so that pixel() returns non-premultiplied ARGB whatever format the
    // file had. The loops only cover x's size, so callers pass images of equal size.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
                   std::abs(qAlpha(p) - qAlpha(q));
        }
    // The sum is divided by four channels times the pixel count, giving 0 … 255. One pixel that
    // differs fully in one channel of a 24 × 24 frame adds 255 / 2304 ≈ 0.11, below the 0.5
    // threshold the tests use.
    return sum / (4.0 * x.width() * x.height());
}

QImage load(const QString& path)
{
    // A missing resource gives a null QImage, and converting it keeps it null, so every caller
    // checks isNull().
    QImage image(path);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// googletest uses this overload to print a parameter in failure output. It is found by
// argument-dependent lookup because Expected lives in the same namespace.
void PrintTo(const Expected& e, std::ostream* os)
{
    *os << e.path;
}

// Keeps only the rows with more than one frame, that is, the three tabs and the eleven tool bar
// pictures.
std::vector<Expected> framed()
{
    std::vector<Expected> out;
    for (const Expected& e : kExpected)
        if (e.frames > 1)
            out.push_back(e);
    return out;
}

// The program icon comes in its own sizes instead of a 2x set.
std::vector<Expected> doubled()
{
    // Every row except the seven :/icon/ rows, so the cursor and the robot bitmap also need a 2x
    // file.
    std::vector<Expected> out;
    for (const Expected& e : kExpected)
        if (!QString::fromLatin1(e.path).startsWith(QStringLiteral(":/icon/")))
            out.push_back(e);
    return out;
}

std::string testName(const ::testing::TestParamInfo<Expected>& param)
{
    // mid(2) drops ":/", so ":/icon/267-16" becomes "icon_267_16". googletest only accepts
    // letters, digits and underscores in a name.
    QString name = QString::fromLatin1(param.param.path).mid(2);
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('-'), QLatin1Char('_'));
    return name.toStdString();
}

// Each suite has its own fixture type, so each can be instantiated over a different list.
class PictureTest : public ::testing::TestWithParam<Expected> {};
class FramedPictureTest : public ::testing::TestWithParam<Expected> {};
class DoubledPictureTest : public ::testing::TestWithParam<Expected> {};

TEST_P(PictureTest, HasItsSizeAndLoads)
{
    const Expected& e = GetParam();
    // The qrc listing is checked before loading, so an entry missing from vok.qrc fails with its
    // own message instead of as a null image.
    ASSERT_TRUE(listedPaths().contains(QString::fromLatin1(e.path))) << e.path << " is not in vok.qrc";
    const QImage image = load(QString::fromLatin1(e.path));
    ASSERT_FALSE(image.isNull()) << e.path;
    EXPECT_EQ(image.width(), e.width) << e.path;
    EXPECT_EQ(image.height(), e.height) << e.path;
}

// Every pair of frames must differ by more than 0.5 on average. A 5-frame tool bar picture gives
// 10 pairs, and a tab gives 1.
TEST_P(FramedPictureTest, FramesDifferFromEachOther)
{
    const Expected& e = GetParam();
    const QImage image = load(QString::fromLatin1(e.path));
    ASSERT_FALSE(image.isNull());
    for (int i = 0; i < e.frames; ++i)
        for (int j = i + 1; j < e.frames; ++j)
            EXPECT_GT(difference(frame(image, i, e.frames), frame(image, j, e.frames)), 0.5)
                << e.path << ": frames " << i << " and " << j << " look the same";
}

TEST_P(DoubledPictureTest, DoubleSizeIsTheSamePictureAtTwiceTheSize)
{
    const Expected& e = GetParam();
    const QString base = QString::fromLatin1(e.path);
    const QString twice = base + QStringLiteral("@2x");
    // listedPaths() reads and parses vok.qrc again on every call.
    ASSERT_TRUE(listedPaths().contains(twice)) << qPrintable(twice) << " is not in vok.qrc";
    const QImage small = load(base);
    const QImage big = load(twice);
    ASSERT_FALSE(big.isNull()) << qPrintable(twice);
    // The expected size comes from the loaded 1x picture, not from the table; PictureTest checks
    // the table size separately.
    EXPECT_EQ(big.width(), 2 * small.width()) << qPrintable(twice);
    EXPECT_EQ(big.height(), 2 * small.height()) << qPrintable(twice);
    // Scaled back down it must match the 1x picture closely: a 2x file of
    // another item, or with its frames in another order, would not.
    const QImage down = big.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Each frame is compared on its own, so two frames in the wrong order push up the difference
    // even when the picture as a whole is alike. The threshold of 12.0 leaves room for the
    // smoothing that scaling adds.
    for (int i = 0; i < e.frames; ++i)
        EXPECT_LT(difference(frame(down, i, e.frames), frame(small, i, e.frames)), 12.0)
            << qPrintable(twice) << " frame " << i;
}

// framed() and doubled() run during static initialisation. The three suites share the prefix
// Resources and take their test names from the paths.
INSTANTIATE_TEST_SUITE_P(Resources, PictureTest, ::testing::ValuesIn(kExpected), testName);
INSTANTIATE_TEST_SUITE_P(Resources, FramedPictureTest, ::testing::ValuesIn(framed()), testName);
INSTANTIATE_TEST_SUITE_P(Resources, DoubledPictureTest, ::testing::ValuesIn(doubled()), testName);

// Each qrc entry must be a table path, that path with "@2x", or the cursor's hot spot file. The
// icons' @2x names are accepted here even though doubled() never asks for them.
TEST(Pictures, QrcListsNothingUnknown)
{
    QSet<QString> known;
    for (const Expected& e : kExpected) {
        known.insert(QString::fromLatin1(e.path));
        known.insert(QString::fromLatin1(e.path) + QStringLiteral("@2x"));
    }
    // A text file, not a picture; CursorHotSpotIsRecordedAndOnTheArrowTip reads it.
    known.insert(QStringLiteral(":/cursor/136.hotspot"));
    const QSet<QString> listed = listedPaths();
    // An empty set means vok.qrc could not be opened or parsed. Without this check, the loop below
    // would pass without testing anything.
    ASSERT_FALSE(listed.isEmpty()) << "vok.qrc cannot be read";
    for (const QString& path : listed)
        EXPECT_TRUE(known.contains(path)) << qPrintable(path) << " is listed but no pane uses it";
}

TEST(Pictures, PaletteAndTabBackgroundIsTransparentOrPaneColour)
{
    // Palette pictures at all four corners; tabs at the top corners of both
    // halves (the unselected half draws the page's edge along its bottom).
    struct Case {
        const char* path;
        QList<QPoint> corners;
    };
    // The last column and row of an 80 × 36 picture are 79 and 35.
    const QList<QPoint> palette{{0, 0}, {79, 0}, {0, 35}, {79, 35}};
    // Row 24 is the top row of the lower half of a 128 × 48 tab, which has two 24-row frames.
    const QList<QPoint> tab{{0, 0}, {127, 0}, {0, 24}, {127, 24}};
    const Case cases[] = {{":/png/145", palette}, {":/png/255", palette}, {":/png/254", palette},
                          {":/png/157", palette}, {":/png/158", palette}, {":/png/163", tab},
                          {":/png/164", tab},     {":/png/165", tab}};
    for (const Case& c : cases) {
        const QImage image = load(QString::fromLatin1(c.path));
        ASSERT_FALSE(image.isNull()) << c.path;
        for (const QPoint corner : c.corners) {
            // load() returns ARGB32, so this is a non-premultiplied pixel.
            const QRgb rgb = image.pixel(corner);
            EXPECT_TRUE(qAlpha(rgb) == 0 || QColor::fromRgb(rgb) == kPane)
                << c.path << " at " << corner.x() << "," << corner.y();
        }
    }
}

// 14 pictures give 91 pairs, and both pictures are loaded again for each pair.
TEST(Pictures, PalettePicturesAreAllDifferent)
{
    const char* paths[] = {":/png/145", ":/png/238", ":/png/255", ":/png/256", ":/png/263", ":/png/262", ":/png/261",
                           ":/png/260", ":/png/265", ":/png/264", ":/png/257", ":/png/254", ":/png/157", ":/png/158"};
    for (size_t i = 0; i < std::size(paths); ++i)
        for (size_t j = i + 1; j < std::size(paths); ++j)
            EXPECT_GT(difference(load(QString::fromLatin1(paths[i])), load(QString::fromLatin1(paths[j]))), 0.5)
                << paths[i] << " and " << paths[j];
}

TEST(Pictures, DisabledToolBarFrameIsGreyAndPaler)
{
    const char* paths[] = {":/png/176", ":/png/177", ":/png/178", ":/png/180", ":/png/179", ":/png/181",
                           ":/png/182", ":/png/184", ":/png/183", ":/png/187", ":/png/188"};
    for (const char* path : paths) {
        const QImage image = load(QString::fromLatin1(path));
        ASSERT_FALSE(image.isNull()) << path;
        // Frames 0 and 3 are the normal and disabled pictures, going by the order in the table's
        // comment.
        const QImage normal = frame(image, 0, 5), disabled = frame(image, 3, 5);
        int maxChroma = 0;
        double alphaNormal = 0, alphaDisabled = 0;
        // 24 is the frame size of the 24 × 120 tool bar pictures.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const QColor c = QColor::fromRgba(disabled.pixel(x, y));
                // Pixels with alpha 16 or less are left out of the grey check, but they still
                // count toward the alpha totals below.
                if (c.alpha() > 16) {
                    // Compare un-premultiplied channels: grey means r = g = b.
                    maxChroma = std::max(maxChroma, std::max({c.red(), c.green(), c.blue()}) -
                                                        std::min({c.red(), c.green(), c.blue()}));
                }
                alphaDisabled += c.alpha();
                alphaNormal += qAlpha(normal.pixel(x, y));
            }
        // Chroma is the largest minus the smallest channel, so (100, 103, 106) gives 6 and still
        // passes.
        EXPECT_LE(maxChroma, 6) << path << ": the disabled frame still has colour";
        // The total alpha of the disabled frame must be under three quarters of the normal one. A
        // normal total of 100000 needs a disabled total below 75000.
        EXPECT_LT(alphaDisabled, 0.75 * alphaNormal) << path << ": the disabled frame is not paler";
    }
}

TEST(Pictures, CursorHotSpotIsRecordedAndOnTheArrowTip)
{
    QFile file(QStringLiteral(":/cursor/136.hotspot"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // simplified() trims the text and turns any run of whitespace into one space, so "5  3\n"
    // becomes "5 3" and splits into exactly two fields.
    const QList<QByteArray> parts = file.readAll().simplified().split(' ');
    ASSERT_EQ(parts.size(), 2);
    bool okX = false, okY = false;
    const int x = parts[0].toInt(&okX), y = parts[1].toInt(&okY);
    ASSERT_TRUE(okX && okY);
    const QImage cursor = load(QStringLiteral(":/cursor/136"));
    // Checked before pixel() so that an out-of-range hot spot fails here and is never read.
    ASSERT_TRUE(cursor.rect().contains(x, y));
    EXPECT_GT(qAlpha(cursor.pixel(x, y)), 128) << "the hot spot lies on a transparent pixel";
    // On the 2x cursor the same point is at double the coordinates.
    const QImage big = load(QStringLiteral(":/cursor/136@2x"));
    // Point (2x + 1, 2y + 1) lies in the 2 × 2 block that covers source pixel (x, y). For example,
    // (5, 3) checks (11, 7).
    EXPECT_GT(qAlpha(big.pixel(2 * x + 1, 2 * y + 1)), 128);
}

TEST(Pictures, RobotPictureIsOpaque)
{
    // It stands on the white settings page as a plain bitmap would.
    const QImage robot = load(QStringLiteral(":/bmp/266"));
    ASSERT_FALSE(robot.isNull());
    // Only every seventh row and column is sampled. For 500 × 423 that is 72 × 61 points, and
    // ASSERT stops at the first pixel that is not opaque.
    for (int y = 0; y < robot.height(); y += 7)
        for (int x = 0; x < robot.width(); x += 7)
            ASSERT_EQ(qAlpha(robot.pixel(x, y)), 255) << x << "," << y;
}

}  // namespace
