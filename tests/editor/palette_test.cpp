// The palette: dropping a symbol on the sheet, the chart's limits, the drag
// cursor, the ways a drag ends without a symbol, scrolling and the outline
// of the dragged item.

#include "EditorRig.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>

#include "editor/CommandIds.h"
#include "editor/DragCursor.h"
#include "editor/EditorTexts.h"
#include "model/ChartTexts.h"
#include "widgets/GUIImage.h"

using namespace vok;
using namespace vok::editortest;

namespace {

// Places n symbols of a kind in a row of blocks, as the pupil would.
void Fill(EditorRig& rig, int kind, int n) {
    // Lays the symbols out 16 to a row, 120 pixels apart, with rows 72 pixels apart starting at y
    // 600. For example, i = 17 goes to (120, 672). A failed placement makes QVERIFY return from
    // Fill, and the test is marked failed.
    for (int i = 0; i < n; ++i)
        QVERIFY(rig.context.PlaceSymbol(kind, (i % 16) * 120, (i / 16) * 72 + 600) != 0);
    // Leaves nothing selected, so the selection state of later steps depends only on the test
    // itself.
    rig.context.ClearSelection();
}

// A click on a palette item and, within the double-click interval, a press
// on it again, as a quick hand makes them: the window system reports the
// second press as a double click. The button stays held.
void ClickAndPressAgainQuickly(EditorRig& rig, int item) {
    QWindow* window = rig.window.windowHandle();
    const QPoint local = rig.palette->mapTo(&rig.window, rig.PaletteItem(item));
    const QPointF global = window->mapToGlobal(QPointF(local));
    int& time = QTest::lastMouseTimestamp;
    // Moving the shared timestamp on by a second keeps these presses from pairing with any earlier
    // QTest click.
    time += 1000;
    // Sends the events straight to the window with chosen timestamps: a press, a release 60 ms
    // later, and a second press at 120 ms. This lets the window system report the second press as
    // a double click.
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, {}, time);
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, {}, time + 60);
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, {}, time + 120);
    // Leaves the timestamp at the last press so that later QTest events keep counting from it.
    time += 120;
    // Tells QTest that the left button is still down, so the following move and release are sent
    // as part of a drag.
    QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, true);
    QCoreApplication::processEvents();
}

bool Overridden(Qt::CursorShape shape) {
    // Gives false when no override cursor is set, as well as when the shape differs.
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == shape;
}

} // namespace

class PaletteTest : public QObject {
    Q_OBJECT

private slots:
    void aDropLandsOnTheGridPointUpAndLeftOfIt() {
        EditorRig rig;
        const std::string before = rig.context.Title();
        // The release at (100, 130) snaps down and left to the grid point (96, 120): 100 / 24 = 4
        // gives 96, and 130 / 24 = 5 gives 120. A forward symbol there is 96 wide and 48 high.
        rig.DragFromPalette(2, rig.Client(100, 130)); // 前進
        const std::vector<ObjectId> ids = rig.LiveIds();
        QCOMPARE(ids.size(), std::size_t(1));
        const auto symbol = rig.chart().FindObject(ids[0]);
        QCOMPARE(symbol->Kind(), int(KIND_FWD));
        QCOMPARE(symbol->Bounds(), (Rect{96, 120, 192, 168}));
        QCOMPARE(rig.context.History().Count(), std::size_t(1));
        // A drop marks the document as changed, and exactly one undo step is recorded.
        QCOMPARE(rig.context.Title(), before + "*");
        QVERIFY(rig.heard.chart > 0);
        QCOMPARE(rig.view.paletteDragging, 0);
        QCOMPARE(rig.view.paletteCurrentItem, -1);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void aDropOnAScrolledSheetLandsWhereItWasReleased() {
        EditorRig rig;
        // The sheet is scrolled by 3 cells across and 10 cells down. The release maps to (72 + 50,
        // 240 + 50) = (122, 290), which snaps to (120, 288).
        rig.workArea->HorizontalBar()->setValue(3);
        rig.workArea->VerticalBar()->setValue(10);
        rig.DragFromPalette(13, QPoint(50, 24 + 50)); // もどる
        const auto symbol = rig.chart().FindObject(rig.LiveIds().at(0));
        QCOMPARE(symbol->Kind(), int(KIND_LOOPEND));
        QCOMPARE(symbol->Bounds().left, (3 * 24 + 50) / 24 * 24);
        QCOMPARE(symbol->Bounds().top, (10 * 24 + 50) / 24 * 24);
    }

    void theChartsLimitsRefuseTheDragWithTheirMessage_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("message");
        // Each row fills the chart with count symbols of kind, then drags palette item. An empty
        // message means the drag must succeed; a non-empty one must be the only message shown.
        QTest::newRow("100 symbols")
            << int(KIND_FWD) << 100 << 3 << QString::fromUtf8("使用可能な図記号は100個です");
        QTest::newRow("100 symbols, end")
            << int(KIND_FWD) << 100 << 1 << QString::fromUtf8("使用可能な図記号は100個です");
        QTest::newRow("99 symbols") << int(KIND_FWD) << 99 << 3 << QString();
        QTest::newRow("second start")
            << int(KIND_START) << 1 << 0 << QString::fromUtf8(texts::kStartLimit);
        // The start and end limits are counted separately, so one start does not block an end.
        QTest::newRow("end beside a start") << int(KIND_START) << 1 << 1 << QString();
        QTest::newRow("second end")
            << int(KIND_END) << 1 << 1 << QString::fromUtf8(texts::kEndLimit);
        QTest::newRow("10 loop begins")
            << int(KIND_LOOPBEGIN) << 10 << 12
            << QString::fromUtf8("くり返しはフローチャートに10個以内です");
        QTest::newRow("9 loop begins") << int(KIND_LOOPBEGIN) << 9 << 12 << QString();
        QTest::newRow("10 loop ends") << int(KIND_LOOPEND) << 10 << 13
                                      << QString::fromUtf8("もどるはフローチャートに10個以内です");
        QTest::newRow("9 loop ends") << int(KIND_LOOPEND) << 9 << 13 << QString();
        // Loop ends are counted apart from loop begins, so ten begins still allow an end.
        QTest::newRow("loop end beside 10 begins") << int(KIND_LOOPBEGIN) << 10 << 13 << QString();
    }
    void theChartsLimitsRefuseTheDragWithTheirMessage() {
        QFETCH(int, kind);
        QFETCH(int, count);
        QFETCH(int, item);
        QFETCH(QString, message);
        EditorRig rig;
        Fill(rig, kind, count);
        // The count is taken after Fill, so the comparisons below measure only what the drag
        // added.
        const std::size_t live = rig.LiveIds().size();
        rig.DragFromPalette(item, rig.Client(480, 48));
        if (message.isEmpty()) {
            QVERIFY(rig.prompts.messages.empty());
            QCOMPARE(rig.LiveIds().size(), live + 1);
        } else {
            QCOMPARE(rig.prompts.MessageTexts(), std::vector<std::string>{message.toStdString()});
            QCOMPARE(rig.LiveIds().size(), live);
            // A refused drag also clears the palette's current item.
            QCOMPARE(rig.view.paletteCurrentItem, -1);
        }
        // No prompt may have been raised while the rig counted the editor as locked.
        QCOMPARE(rig.prompts.callsUnderLock, 0);
        QCOMPARE(rig.view.paletteDragging, 0);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    // However quickly the press follows an earlier click, it begins a drag.
    void aPressRightAfterAClickStillDrags() {
        EditorRig rig;
        int doubleClicks = 0;
        // Counts the double clicks the palette receives, to confirm that the helper did produce
        // one.
        struct DoubleClickCounter : QObject {
            int* count;
            explicit DoubleClickCounter(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* event) override {
                *count += event->type() == QEvent::MouseButtonDblClick ? 1 : 0;
                return false;
            }
        } counter(&doubleClicks);
        rig.palette->installEventFilter(&counter);
        ClickAndPressAgainQuickly(rig, 2); // 前進
        QCOMPARE(doubleClicks, 1);
        // The second press, although reported as a double click, still starts a drag of item 2.
        QCOMPARE(rig.view.paletteDragging, 1);
        QCOMPARE(rig.view.paletteCurrentItem, 2);
        QTest::mouseMove(rig.workArea, rig.Client(100, 130));
        QTest::mouseRelease(rig.workArea, Qt::LeftButton, {}, rig.Client(100, 130));
        rig.palette->removeEventFilter(&counter);
        const std::vector<ObjectId> ids = rig.LiveIds();
        QCOMPARE(ids.size(), std::size_t(1));
        QCOMPARE(rig.chart().FindObject(ids[0])->Kind(), int(KIND_FWD));
        QCOMPARE(rig.BoundsOf(ids[0]), (Rect{96, 120, 192, 168}));
        QVERIFY(rig.prompts.messages.empty());
        QCOMPARE(rig.view.paletteDragging, 0);
    }

    void aDropPastTheSymbolLimitAddsNothingAndSaysSo() {
        EditorRig rig;
        Fill(rig, KIND_FWD, 99);
        // The press is allowed because the chart holds 99 symbols.
        QTest::mousePress(rig.palette, Qt::LeftButton, {}, rig.PaletteItem(2));
        QCOMPARE(rig.view.paletteDragging, 1);
        // Another symbol arrives while the pupil still drags.
        rig.context.PlaceSymbol(KIND_STOP, 1800, 2600);
        QTest::mouseMove(rig.workArea, rig.Client(480, 48));
        QTest::mouseRelease(rig.workArea, Qt::LeftButton, {}, rig.Client(480, 48));
        // The drop adds nothing, and the refusal goes to the log rather than to a message box.
        QCOMPARE(rig.LiveIds().size(), std::size_t(100));
        QCOMPARE(rig.LastLogLine(), std::string(texts::kSymbolLimitExceeded));
        QCOMPARE(rig.view.paletteDragging, 0);
    }

    void aPressOnThePaletteEndsTheSelectionEvenWhenItMisses() {
        EditorRig rig;
        rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        QVERIFY(!rig.chart().Selection().empty());
        // Below the fourteenth picture.
        QTest::mouseClick(rig.palette, Qt::LeftButton, {}, QPoint(40, 14 * 36 + 40));
        QVERIFY(rig.chart().Selection().empty());
        QCOMPARE(rig.view.paletteDragging, 0);
    }

    void releasesAwayFromTheDrawingAreaEndTheDragWithoutASymbol_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("palette") << "palette";
        QTest::newRow("palette scroll bar") << "palette bar";
        QTest::newRow("vertical scroll bar") << "vertical bar";
        QTest::newRow("horizontal scroll bar") << "horizontal bar";
        QTest::newRow("tab strip") << "tabs";
        QTest::newRow("whole view") << "whole view";
    }
    void releasesAwayFromTheDrawingAreaEndTheDragWithoutASymbol() {
        QFETCH(QString, where);
        EditorRig rig;
        QWidget* target = rig.workArea;
        QPoint point = rig.Client(480, 240);
        // Each row picks a release point away from the drawing area. The whole-view row keeps the
        // default point inside the work area, but switches the view first.
        if (where == "palette") {
            target = rig.palette;
            point = rig.PaletteItem(5);
        } else if (where == "palette bar") {
            target = rig.palette;
            point = QPoint(rig.palette->width() - 8, 100);
        } else if (where == "vertical bar") {
            point = rig.workArea->VerticalBar()->geometry().center();
        } else if (where == "horizontal bar") {
            point = rig.workArea->HorizontalBar()->geometry().center();
        } else if (where == "tabs") {
            point = QPoint(500, 10);
        } else {
            rig.workArea->ExecuteCommand(ID_VIEW_WHOLE);
        }
        QTest::mousePress(rig.palette, Qt::LeftButton, {}, rig.PaletteItem(2));
        QCOMPARE(rig.view.paletteDragging, 1);
        QTest::mouseMove(target, point);
        // Nowhere here takes the symbol: the no-entry cursor shows, but over
        // the palette's pictures the drag cursor stays.
        QVERIFY(Overridden(where == "palette" ? Qt::BitmapCursor : Qt::ForbiddenCursor));
        QTest::mouseRelease(target, Qt::LeftButton, {}, point);
        QVERIFY(rig.LiveIds().empty());
        QCOMPARE(rig.view.paletteDragging, 0);
        QCOMPARE(rig.view.paletteCurrentItem, -1);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QVERIFY(rig.prompts.messages.empty());
    }

    void theDragCursorShowsOverThePaletteAndTheDrawingArea() {
        EditorRig rig;
        QTest::mousePress(rig.palette, Qt::LeftButton, {}, rig.PaletteItem(0));
        QVERIFY(QGuiApplication::overrideCursor() != nullptr);
        // The drag cursor is a bitmap cursor whose hot spot is 1 pixel in from its corner.
        const QCursor drag = DragCursor();
        QCOMPARE(drag.shape(), Qt::BitmapCursor);
        QCOMPARE(drag.hotSpot(), QPoint(1, 1));
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
        QTest::mouseMove(rig.workArea, rig.Client(300, 300));
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
        // Over the tab strip the cursor changes to no-entry. Back over the sheet the drag cursor
        // returns, and the drop still succeeds.
        QTest::mouseMove(rig.workArea, QPoint(500, 10)); // tab strip
        QVERIFY(Overridden(Qt::ForbiddenCursor));
        QTest::mouseMove(rig.workArea, rig.Client(300, 300));
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
        QTest::mouseRelease(rig.workArea, Qt::LeftButton, {}, rig.Client(300, 300));
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QCOMPARE(rig.LiveIds().size(), std::size_t(1));
    }

    void theDragKeepsThePointerOverThePaletteAndTheWorkArea() {
        EditorRig rig;
        QTest::mousePress(rig.palette, Qt::LeftButton, {}, rig.PaletteItem(2));
        // Far below the window: the pointer is put back inside the area.
        QTest::mouseMove(rig.workArea, QPoint(200, rig.workArea->height() + 60));
        const Rect clip = rig.view.dragClipRect;
        const QPoint cursor = QCursor::pos();
        QVERIFY(cursor.y() <= clip.bottom - 1);
        QVERIFY(cursor.y() >= clip.bottom - 3);
        QTest::mouseRelease(rig.workArea, Qt::LeftButton, {},
                            QPoint(200, rig.workArea->height() + 60));
        QCOMPARE(rig.view.paletteDragging, 0);
    }

    void theDraggedItemIsOutlinedInRed() {
        EditorRig rig;
        auto redAround = [&](int item) {
            // Counts pure red pixels in the item's rectangle grown by one pixel. Alpha is masked
            // off, so only the colour is compared.
            const QImage shot = rig.palette->grab().toImage();
            const QRect r = rig.palette->Manager()
                                .ItemRect(item)
                                .adjusted(-1, -1, 1, 1)
                                .intersected(shot.rect());
            int red = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if ((shot.pixel(x, y) & 0xFFFFFFu) == (qRgb(255, 0, 0) & 0xFFFFFFu))
                        ++red;
            return red;
        };
        QCOMPARE(redAround(4), 0);
        QTest::mousePress(rig.palette, Qt::LeftButton, {}, rig.PaletteItem(4));
        // Two pixels wide all around the 80 x 36 rectangle.
        QVERIFY(redAround(4) > 2 * (80 + 36));
        QCOMPARE(redAround(0), 0);
        // Releasing on the palette ends the drag, and the outline is gone.
        QTest::mouseRelease(rig.palette, Qt::LeftButton, {}, rig.PaletteItem(4));
        QCOMPARE(redAround(4), 0);
    }

    void thePaletteShowsItsPicturesInOrder() {
        EditorRig rig;
        // Each of the 14 items is drawn 80 × 36 at y = i × 36, over a fill of (222, 231, 231), in
        // the order of the picture list.
        const QImage shot = rig.palette->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int pictures[] = {145, 238, 255, 256, 263, 262, 261,
                                260, 265, 264, 257, 254, 157, 158};
        for (int i = 0; i < 14; ++i) {
            GUIImage picture;
            QVERIFY(picture.Load(pictures[i]));
            QImage expected(80, 36, QImage::Format_RGB32);
            expected.fill(qRgb(222, 231, 231));
            QPainter painter(&expected);
            picture.Draw(painter, 0, 0);
            painter.end();
            QCOMPARE(shot.copy(0, i * 36, 80, 36), expected);
        }
    }

    void aShortPaletteScrollsOneItemAtATime() {
        EditorRig rig;
        // 180 pixels high: five items show, positions 0 to 10.
        rig.palette->setGeometry(0, 24, 98, 180);
        QScrollBar* bar = rig.palette->ScrollBar();
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 10);
        QCOMPARE(bar->pageStep(), 5);
        QVERIFY(bar->isEnabled());
        // A page step moves the palette by one item, not by the bar's page step of 5.
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(rig.palette->Manager().ScrollPosition(), 1);
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(rig.palette->Manager().ScrollPosition(), 10);
        // The top picture is now item 10 (停止): dragging it places a stop.
        rig.DragFromPalette(10, rig.Client(48, 48));
        QCOMPARE(rig.chart().FindObject(rig.LiveIds().at(0))->Kind(), int(KIND_STOP));
        // At position 10, a hit near the top of the palette returns item 10.
        QCOMPARE(rig.palette->Manager().HitTest(40, 10), 10);
        // A palette tall enough for every item has nothing to scroll.
        rig.palette->setGeometry(0, 24, 98, 15 * 36);
        // With every item fitting, the bar is disabled and the position returns to 0.
        QVERIFY(!bar->isEnabled());
        QCOMPARE(rig.palette->Manager().ScrollPosition(), 0);
    }

    void aPictureThatDoesNotLoadLeavesThePaletteEmpty() {
        testing::ScriptedPrompts prompts;
        CFlowIconManager manager({145, 9999});
        // One picture that fails to load empties the whole palette and shows one message.
        QVERIFY(!manager.Load(prompts));
        QCOMPARE(prompts.MessageTexts(), std::vector<std::string>{texts::kPaletteLoadFailed});
        QCOMPARE(manager.ItemCount(), 0);
        QCOMPARE(manager.HitTest(40, 10), -1);
        CFlowIconManager complete;
        QVERIFY(complete.Load(prompts));
        QCOMPARE(complete.ItemCount(), 14);
        // y 503 is the last row of item 13. x 80 is just past the 80-pixel width, and y 504 is
        // past the last item, so both miss.
        QCOMPARE(complete.HitTest(40, 36 * 13 + 35), 13);
        QCOMPARE(complete.HitTest(80, 10), -1);
        QCOMPARE(complete.HitTest(40, 36 * 14), -1);
        // Each item places the kind of its position; an empty palette none.
        QCOMPARE(complete.ItemKind(0), int(KIND_START));
        QCOMPARE(complete.ItemKind(11), int(KIND_SENSOR));
        QCOMPARE(complete.ItemKind(13), int(KIND_LOOPEND));
        // A position past the last item, or any position on an empty palette, gives -1.
        QCOMPARE(complete.ItemKind(14), -1);
        QCOMPARE(manager.ItemKind(0), -1);
    }
};

// Creates the application and runs each private slot. Rows from a _data slot are fed to the test
// slot of the same name.
QTEST_MAIN(PaletteTest)
#include "palette_test.moc"
