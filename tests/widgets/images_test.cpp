// Pictures drawn with their transparency, two-frame pictures and off-screen
// images.

#include <QPainter>
#include <QtTest>

#include "widgets/GUIImage.h"
#include "widgets/GUIImageEx.h"
#include "widgets/GUIMemDC.h"

using namespace vok;

class ImagesTest : public QObject {
    Q_OBJECT

private slots:
    void imageTakesThePictureSize() {
        GUIImage image;
        // Resource 145 is 80 x 36, and the image takes that size.
        QVERIFY(image.Load(145)); // palette: start
        QCOMPARE(image.Width(), 80);
        QCOMPARE(image.Height(), 36);
        QVERIFY(image.Loaded());
    }

    void missingResourceLeavesTheImageEmpty() {
        GUIImage image;
        QVERIFY(image.Load(145));
        // A failed load after a successful one drops the earlier picture, so Loaded is false and
        // Width is 0.
        QVERIFY(!image.Load(9999));
        QVERIFY(!image.Loaded());
        QCOMPARE(image.Width(), 0);
        QImage target(10, 10, QImage::Format_RGB32);
        target.fill(Qt::white);
        QPainter painter(&target);
        image.Draw(painter, 0, 0);
        painter.end();
        // Drawing with nothing loaded leaves the target untouched.
        QCOMPARE(target.pixel(5, 5), qRgb(255, 255, 255));
    }

    void imageIsBlendedWithItsAlpha() {
        GUIImage image;
        QVERIFY(image.Load(176)); // tool bar strip: transparent corners over the background
        // Ten extra pixels give a 5 px margin on each side of the image drawn at (5, 5).
        QImage target(image.Width() + 10, image.Height() + 10, QImage::Format_RGB32);
        target.fill(qRgb(222, 231, 231));
        QPainter painter(&target);
        image.Draw(painter, 5, 5);
        painter.end();
        // The resource is read straight from the file as the reference, and its pixel (x, y) lands
        // at (x + 5, y + 5).
        QImage picture(":/png/176");
        QVERIFY(!picture.isNull());
        // Where the picture is fully transparent the background stays;
        // where it is opaque the picture's colour replaces it.
        bool sawTransparent = false;
        bool sawOpaque = false;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                // Only fully transparent and fully opaque pixels are checked; partly transparent
                // ones depend on blend rounding.
                if (qAlpha(p) == 0) {
                    QCOMPARE(target.pixel(x + 5, y + 5), qRgb(222, 231, 231));
                    sawTransparent = true;
                } else if (qAlpha(p) == 255) {
                    // Masking with 0xFFFFFF drops the alpha byte, which differs between the RGB32
                    // target and the picture.
                    QCOMPARE(target.pixel(x + 5, y + 5) & 0xFFFFFF, p & 0xFFFFFF);
                    sawOpaque = true;
                }
            }
        }
        // Both flags must be set, otherwise the loop could pass without checking either kind of
        // pixel.
        QVERIFY(sawOpaque);
        QVERIFY(sawTransparent);
    }

    void imageExDrawsOneFrameOfTwo() {
        GUIImageEx tab;
        // The 128 x 48 strip is two frames of 24 high, each drawn as one tab.
        QVERIFY(tab.Load(163)); // tab strip: flowchart, 128 x 48
        QCOMPARE(tab.Width(), 128);
        QCOMPARE(tab.Height(), 24);
        QCOMPARE(tab.FrameCount(), 2);
        QImage picture(":/png/163");
        // Converted to the target's ARGB32 format so the two images compare like with like.
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        for (int frame = 0; frame < 2; ++frame) {
            QImage target(128, 24, QImage::Format_ARGB32);
            target.fill(Qt::transparent);
            QPainter painter(&target);
            tab.Draw(painter, 0, 0, frame);
            painter.end();
            QCOMPARE(target, picture.copy(0, frame * 24, 128, 24));
        }
    }

    void imageExIgnoresFramesItDoesNotHave() {
        GUIImageEx tab;
        QVERIFY(tab.Load(163));
        QImage target(128, 24, QImage::Format_RGB32);
        target.fill(Qt::white);
        const QImage before = target;
        QPainter painter(&target);
        // Only frames 0 and 1 exist, so frame 2 and frame -1 draw nothing and the white target is
        // unchanged.
        tab.Draw(painter, 0, 0, 2);
        tab.Draw(painter, 0, 0, -1);
        painter.end();
        QCOMPARE(target, before);
        GUIImageEx empty;
        // A GUIImageEx with nothing loaded reports one frame, not zero.
        QCOMPARE(empty.FrameCount(), 1);
    }

    void memDcIsCreatedOnceAndClearedWhite() {
        GUIMemDC dc;
        dc.Clear(); // before Create: nothing happens
        QVERIFY(!dc.Created());
        QVERIFY(dc.Create(82, 576));
        // A second Create while one exists fails and keeps the 82 x 576 image.
        QVERIFY(!dc.Create(10, 10));
        QCOMPARE(dc.Width(), 82);
        QCOMPARE(dc.Image().size(), QSize(82, 576));
        dc.Image().fill(Qt::black);
        dc.Clear();
        // After Clear the bottom-right pixel, the last one, is white again, not the black filled
        // in above.
        QCOMPARE(dc.Image().pixel(81, 575), qRgb(255, 255, 255));
        dc.Release();
        QVERIFY(!dc.Created());
        // Release frees the image, after which Create can succeed again.
        QVERIFY(dc.Create(10, 10));
    }
};

QTEST_MAIN(ImagesTest)
#include "images_test.moc"
