// Picture buttons: the frame chosen for each state, the frame's pixels over
// the background, double clicks and buttons without a picture.

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include "widgets/GUIButton.h"
#include "widgets/Pictures.h"

using namespace vok;

namespace {

// The pane's window colour, which ExpectedFrame and the plain-button check also use, so all three
// must stay the same.
const QColor kBackground(222, 231, 231);

// A pane with the window's background and one button at (8, 0).
struct Pane {
    QWidget widget;
    GUIButton* button = nullptr;
    // The button gets the widget as its Qt parent, so it is deleted with the pane and needs no
    // delete here.
    Pane() {
        widget.resize(64, 32);
        QPalette p = widget.palette();
        p.setColor(QPalette::Window, kBackground);
        widget.setPalette(p);
        widget.setAutoFillBackground(true);
        button = new GUIButton(&widget);
        // The button sits 8 px in from the left, so screen grabs copy from x = 8 to see the button
        // alone.
        button->move(8, 0);
    }
};

// The frame of the picture blended over the background, as it must appear.
QImage ExpectedFrame(int resourceId, int frame) {
    const QImage picture = LoadPngResource(resourceId);
    // The picture is five frames stacked top to bottom, so one frame is a fifth of the height: a
    // 120-high strip gives frames of 24.
    const int h = picture.height() / 5;
    QImage out(picture.width(), h, QImage::Format_ARGB32_Premultiplied);
    // Filling with the pane colour first makes transparent pixels come out as the widget shows
    // them on screen.
    out.fill(kBackground);
    QPainter painter(&out);
    // The source rectangle picks one row of the strip: frame 2 of a 24-high strip starts at y =
    // 48.
    painter.drawImage(QPoint(0, 0), picture, QRect(0, frame * h, picture.width(), h));
    return out;
}

// Allows one step per channel for blending rounding; alpha is not compared, as grabbed pixels are
// opaque.
bool CloseTo(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 &&
           std::abs(qBlue(a) - qBlue(b)) <= 1;
}

} // namespace

class ButtonTest : public QObject {
    Q_OBJECT

private slots:
    void pictureOfFiveFramesGivesOneFrameSizedButton() {
        Pane pane;
        pane.button->move(40, 3);
        QVERIFY(pane.button->LoadPicture(176)); // 24 x 120
        // 24 x 120 divided into five frames gives a 24 x 24 button.
        QCOMPARE(pane.button->size(), QSize(24, 24));
        QCOMPARE(pane.button->FrameHeight(), 24);
        QCOMPARE(pane.button->pos(), QPoint(40, 3)); // its place is kept
    }

    void frameFollowsTheState_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("highlighting");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("frame");
        // Frames are 0 normal, 1 hover, 2 pressed, 3 disabled, 4 focus. The rows rank them:
        // disabled wins over down and focus, down over hover and focus, hover only counts with
        // highlighting on and then wins over focus.
        QTest::newRow("normal") << true << false << false << false << false << 0;
        QTest::newRow("focused") << true << false << false << false << true << 4;
        QTest::newRow("disabled with focus") << false << false << false << false << true << 3;
        QTest::newRow("disabled while down") << false << true << false << false << false << 3;
        QTest::newRow("pressed with focus") << true << true << false << false << true << 2;
        QTest::newRow("hovered, highlighting off") << true << false << true << false << false << 0;
        QTest::newRow("hovered, highlighting on") << true << false << true << true << false << 1;
        QTest::newRow("hovered and focused, highlighting on")
            << true << false << true << true << true << 1;
        QTest::newRow("pressed and hovered") << true << true << true << true << false << 2;
    }
    void frameFollowsTheState() {
        QFETCH(bool, enabled);
        QFETCH(bool, down);
        QFETCH(bool, hovered);
        QFETCH(bool, highlighting);
        QFETCH(bool, focused);
        QFETCH(int, frame);

        Pane pane;
        QVERIFY(pane.button->LoadPicture(187));
        QVERIFY(!pane.button->HoverHighlighting()); // off unless turned on
        pane.button->SetHoverHighlighting(highlighting);
        pane.widget.show();
        // Focus is only given inside the active window, so the test waits for activation before
        // setting or clearing it.
        QVERIFY(QTest::qWaitForWindowActive(&pane.widget));
        if (focused) {
            pane.button->setFocus();
            QTRY_VERIFY(pane.button->hasFocus());
        } else {
            // Shown alone, the button would take the focus by itself.
            pane.button->clearFocus();
            QVERIFY(!pane.button->hasFocus());
        }
        if (hovered) {
            // Local (5, 5) and window (13, 5) differ by the button's 8 px offset in the pane.
            QEnterEvent enter(QPointF(5, 5), QPointF(13, 5),
                              pane.button->mapToGlobal(QPointF(5, 5)));
            QApplication::sendEvent(pane.button, &enter);
            QVERIFY(pane.button->Hovered());
        }
        pane.button->setDown(down);
        pane.button->setEnabled(enabled);
        QCOMPARE(pane.button->CurrentFrame(), frame);

        // And that frame is what the screen shows, blended over the pane.
        const QImage shown = pane.widget.grab().toImage().copy(8, 0, 24, 24);
        const QImage expected = ExpectedFrame(187, frame);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                QVERIFY2(CloseTo(shown.pixel(x, y), expected.pixel(x, y)),
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
    }

    void leavingEndsTheHover() {
        Pane pane;
        QVERIFY(pane.button->LoadPicture(187));
        pane.button->SetHoverHighlighting(true);
        // The pane is never shown here; the events go straight to the button, so the global
        // position need not be mapped.
        QEnterEvent enter(QPointF(5, 5), QPointF(13, 5), QPointF(13, 5));
        QApplication::sendEvent(pane.button, &enter);
        QCOMPARE(pane.button->CurrentFrame(), 1);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(pane.button, &leave);
        QCOMPARE(pane.button->CurrentFrame(), 0);
    }

    void doubleClickCountsAsTwoClicks() {
        Pane pane;
        QVERIFY(pane.button->LoadPicture(176));
        pane.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane.widget));
        QSignalSpy clicks(pane.button, &QAbstractButton::clicked);
        const QPoint at(12, 12);
        // What a platform delivers for a double click: press, release, then a
        // double-click event in place of the second press, and a release.
        QTest::mousePress(pane.button, Qt::LeftButton, {}, at);
        // First press and release give the first click.
        QTest::mouseRelease(pane.button, Qt::LeftButton, {}, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at),
                        pane.button->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        // The double-click event stands in for the second press, and the release after it must
        // still give the second click.
        QApplication::sendEvent(pane.button, &dbl);
        QTest::mouseRelease(pane.button, Qt::LeftButton, {}, at);
        QCOMPARE(clicks.count(), 2);
    }

    void missingPictureLeavesAPlainButtonThatStillClicks() {
        Pane pane;
        pane.button->resize(24, 24);
        // No resource 9999 exists, so loading fails and the button keeps no picture.
        QVERIFY(!pane.button->LoadPicture(9999));
        QVERIFY(!pane.button->HasPicture());
        // The size set by resize stays when loading fails, rather than being taken from a picture.
        QCOMPARE(pane.button->size(), QSize(24, 24));
        pane.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane.widget));
        QSignalSpy clicks(pane.button, &QAbstractButton::clicked);
        QTest::mouseClick(pane.button, Qt::LeftButton, {}, QPoint(12, 12));
        QCOMPARE(clicks.count(), 1);
        // It is drawn by the style, not left blank.
        const QImage shown = pane.widget.grab().toImage().copy(8, 0, 24, 24);
        // The scan stops at the first pixel that is not the pane colour; finding one shows the
        // style drew something.
        bool differs = false;
        for (int y = 0; y < 24 && !differs; ++y)
            for (int x = 0; x < 24 && !differs; ++x)
                differs = !CloseTo(shown.pixel(x, y), kBackground.rgb());
        QVERIFY(differs);
    }
};

QTEST_MAIN(ButtonTest)
#include "button_test.moc"
