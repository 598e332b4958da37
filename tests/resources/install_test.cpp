// What `cmake --install` puts into a prefix, and how the MIME database built
// from it classifies chart files. Runs after the resources.install test,
// in the scratch prefix that test fills.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>

namespace {

// Comes from the compile definition VOK_INSTALL_PREFIX; every installed path below is built under
// it.
QString prefix()
{
    return QStringLiteral(VOK_INSTALL_PREFIX);
}

QString installed(const QString& relative)
{
    return prefix() + QLatin1Char('/') + relative;
}

// Walks the help sources recursively, so files in subfolders must be installed as well. The count
// check stops an empty or wrong source folder from passing without checking anything.
TEST(Install, HelpPagesAreAllInstalled)
{
    const QDir source(QStringLiteral(VOK_HELP_DIR));
    QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (it.hasNext()) {
        const QString relative = source.relativeFilePath(it.next());
        EXPECT_TRUE(QFileInfo::exists(installed(QStringLiteral("share/vok/help/") + relative))) << qPrintable(relative);
        ++count;
    }
    EXPECT_GT(count, 0);
    EXPECT_TRUE(QFileInfo::exists(installed(QStringLiteral("share/vok/help/index.html"))));
}

TEST(Install, IconIsInTheHicolorThemeAtEverySize)
{
    // Each size must load as an image whose pixel size matches the folder name, for example 48x48
    // under 48x48/apps.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString path =
            installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/vok-editor.png").arg(size));
        const QImage icon(path);
        ASSERT_FALSE(icon.isNull()) << qPrintable(path);
        EXPECT_EQ(icon.size(), QSize(size, size)) << qPrintable(path);
    }
}

TEST(Install, DesktopFileAndMimeTypeAreInstalled)
{
    EXPECT_TRUE(QFileInfo::exists(installed(QStringLiteral("share/applications/vok-editor.desktop"))));
    EXPECT_TRUE(QFileInfo::exists(installed(QStringLiteral("share/mime/packages/vok-chart.xml"))));
}

TEST(Install, UdevRuleIsInstalledWhenPresent)
{
    // The rule must be installed exactly when the source rule named by VOK_UDEV_RULE exists.
    const QString rule = installed(QStringLiteral(VOK_UDEV_RULES_DIR "/70-vok-robot.rules"));
    EXPECT_EQ(QFileInfo::exists(rule), QFileInfo::exists(QStringLiteral(VOK_UDEV_RULE))) << qPrintable(rule);
}

struct MimeCase {
    const char* fixture;
    const char* expected;
};

// Makes gtest print the fixture file name for a parameter.
void PrintTo(const MimeCase& c, std::ostream* os)
{
    *os << c.fixture;
}

class MimeTest : public ::testing::TestWithParam<MimeCase> {
protected:
    // Both variables are set before any test in the suite creates a QMimeDatabase.
    static void SetUpTestSuite()
    {
        // Only the scratch prefix: the answer must come from the database
        // built there, not from the machine's own or the user's.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(prefix() + QStringLiteral("/share")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(prefix() + QStringLiteral("/no-user-data")));
    }
};

TEST_P(MimeTest, QtMimeDatabaseClassifiesByContent)
{
    const QMimeDatabase db;
    const QMimeType chartType = db.mimeTypeForName(QStringLiteral("application/x-vok-chart"));
    ASSERT_TRUE(chartType.isValid()) << "the chart type is not in the database";
    // Both fixtures end in .xml, so the type they get can only differ because of their content.
    EXPECT_TRUE(chartType.inherits(QStringLiteral("application/xml")));

    const QString file = QStringLiteral(VOK_FIXTURES "/") + QString::fromLatin1(GetParam().fixture);
    EXPECT_EQ(db.mimeTypeForFile(file).name().toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Install, MimeTest,
                         ::testing::Values(MimeCase{"chart.xml", "application/x-vok-chart"},
                                           MimeCase{"plain.xml", "application/xml"}),
                         [](const ::testing::TestParamInfo<MimeCase>& param) {
                             // The case name is the fixture name up to its first dot: "chart" and
                             // "plain".
                             const std::string name = param.param.fixture;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
