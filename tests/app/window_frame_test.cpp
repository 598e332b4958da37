// The window's size is the whole window, its frame included, and no more
// than the screen: on a screen of 1280 x 1024 whose window system puts a
// frame of 2 pixels around every window (Qt's offscreen platform set up so),
// and the placement itself for other screens and frames.

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "ShellTestHost.h"
#include "app/WindowSizeSetting.h"

using namespace vok;
using namespace vok::testing;

namespace {
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kFrame = 2; // what the offscreen platform puts around a window
} // namespace

class WindowFrameTest : public QObject {
    Q_OBJECT

private slots:
    void placementKeepsTheWholeWindowOnTheScreen_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("whole");
        QTest::addColumn<QSize>("client");
        const QRect screen(0, 0, 1280, 1024);
        const QMargins none;
        const QMargins framed(1, 20, 1, 5);
        QTest::newRow("no frame, centred")
            << QSize(1024, 768) << none << screen << QRect(128, 128, 1024, 768)
            << QSize(1024, 768);
        QTest::newRow("a frame inside the size")
            << QSize(1024, 768) << framed << screen << QRect(128, 128, 1024, 768)
            << QSize(1022, 743);
        QTest::newRow("the screen's size")
            << QSize(1024, 768) << framed << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 768)
            << QSize(1022, 743);
        QTest::newRow("larger than the screen")
            << QSize(8192, 8192) << framed << screen << screen << QSize(1278, 999);
        QTest::newRow("wider than the screen")
            << QSize(2000, 800) << none << screen << QRect(0, 112, 1280, 800) << QSize(1280, 800);
        QTest::newRow("below a panel")
            << QSize(8192, 8192) << framed << QRect(0, 30, 1280, 994) << QRect(0, 30, 1280, 994)
            << QSize(1278, 969);
        QTest::newRow("on a second screen")
            << QSize(1100, 900) << none << QRect(1280, 0, 1280, 1024)
            << QRect(1370, 62, 1100, 900) << QSize(1100, 900);
        // A screen smaller than the smallest window: the window keeps its
        // smallest size, from the screen's top-left corner.
        QTest::newRow("small screen")
            << QSize(1280, 1024) << none << QRect(0, 0, 800, 600) << QRect(0, 0, 1024, 768)
            << QSize(1024, 768);
    }
    void placementKeepsTheWholeWindowOnTheScreen() {
        QFETCH(QSize, size);
        QFETCH(QMargins, frame);
        QFETCH(QRect, available);
        QFETCH(QRect, whole);
        QFETCH(QSize, client);
        QCOMPARE(PlaceWindow(size, frame, available), (WindowPlacement{whole, client}));
    }

    void theScreenIsTheOneThisTestSetUp() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(screen, QRect(0, 0, kScreenWidth, kScreenHeight));
    }

    void configuredSizeIsTheWholeWindow_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("whole");
        QTest::newRow("the smallest") << 1024 << 768 << QRect(128, 128, 1024, 768);
        QTest::newRow("the screen's") << 1280 << 1024 << QRect(0, 0, 1280, 1024);
        QTest::newRow("beyond the screen, as 99999,99999 gives")
            << MAX_WINDOW_SIDE << MAX_WINDOW_SIDE << QRect(0, 0, 1280, 1024);
        QTest::newRow("wider than the screen") << 4000 << 800 << QRect(0, 112, 1280, 800);
    }
    void configuredSizeIsTheWholeWindow() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QRect, whole);
        ShellHost host;
        CVOKDlg& window = host.OpenShown(WindowSizeSetting{true, width, height});
        QTRY_COMPARE(window.frameGeometry(), whole);
        const QSize inside = whole.size() - QSize(2 * kFrame, 2 * kFrame);
        QCOMPARE(window.size(), inside);
        QCOMPARE(window.minimumSize(), inside);
        QCOMPARE(window.maximumSize(), inside);
        // The status bar is on the screen, at the bottom of the window.
        const QRect bar(window.statusBar()->mapToGlobal(QPoint(0, 0)), window.statusBar()->size());
        QVERIFY(bar.bottom() <= kScreenHeight - 1);
        QCOMPARE(bar.bottom(), whole.bottom() - kFrame);
        QCOMPARE(window.centralWidget()->width(), inside.width());
    }

    void unsetSizeIsTheWholeWindowAndItsSmallest() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        QTRY_COMPARE(window.frameGeometry(), QRect(128, 128, 1024, 768));
        QCOMPARE(window.size(), QSize(1024 - 2 * kFrame, 768 - 2 * kFrame));
        QCOMPARE(window.minimumSize(), QSize(1024 - 2 * kFrame, 768 - 2 * kFrame));
        QVERIFY(!window.FixedSize());
        // The pupil moves the window: it stays where it was put.
        window.move(40, 50);
        QTRY_COMPARE(window.frameGeometry().topLeft(), QPoint(40, 50));
        QCoreApplication::processEvents();
        QCOMPARE(window.frameGeometry().topLeft(), QPoint(40, 50));
    }
};

// The offscreen platform with a classroom screen and window frames.
int main(int argc, char** argv) {
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QStringLiteral("{\"windowFrameMargins\": true, \"screens\": [{\"name\": \"classroom\","
                              " \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2,"
                              " \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                   .arg(kScreenWidth)
                   .arg(kScreenHeight)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication application(argc, argv);
    WindowFrameTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_frame_test.moc"
