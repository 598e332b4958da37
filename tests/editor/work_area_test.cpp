// The work area's layout, scroll bars, wheel, sheet points, painting, whole
// view and page switching.

#include "EditorRig.h"

#include <QPainter>
#include <QScrollBar>

#include "editor/CommandIds.h"
#include "model/GridSheet.h"
#include "render/ChartView.h"
#include "widgets/GUIImageEx.h"

using namespace vok;
using namespace vok::editortest;

namespace {

// Colours are kept without their alpha byte, and At masks each pixel it reads the same way, so
// comparisons hold whatever alpha the screen image's format carries.
const QRgb kBackground = qRgb(222, 231, 231) & 0xFFFFFFu;
const QRgb kWhite = 0xFFFFFFu;
const QRgb kBlack = 0u;
const QRgb kGrid = qRgb(131, 202, 255) & 0xFFFFFFu;

QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}

} // namespace

// Each test builds its own EditorRig, so scroll positions, pages, selections and chart contents
// never carry over from one test to the next.
class WorkAreaTest : public QObject {
    Q_OBJECT

private slots:
    // The work area starts right of the 98-pixel palette and 24 pixels down, 1024 - 200 - 98 = 726
    // wide and 748 - 80 - 24 = 644 high. Inside it the top 24 pixels stay for the tabs. The
    // drawing area ends 16 pixels short of the right and bottom edges, leaving those strips to the
    // scroll bars, so it is 710 x 604. Both pages fill everything below the tab row and start
    // hidden.
    void panesTakeTheirPlacesInThePaneArea() {
        EditorRig rig;
        QCOMPARE(rig.workArea->geometry(), QRect(98, 24, 1024 - 200 - 98, 748 - 80 - 24));
        QCOMPARE(rig.palette->geometry(), QRect(0, 24, 98, 748 - 80 - 24));
        const int w = rig.workArea->width();
        const int h = rig.workArea->height();
        QCOMPARE(rig.workArea->DrawingArea(), (Rect{0, 24, w - 16, h - 16}));
        QCOMPARE(rig.workArea->VerticalBar()->geometry(), QRect(w - 16, 24, 16, h - 16 - 24));
        QCOMPARE(rig.workArea->HorizontalBar()->geometry(), QRect(0, h - 16, w - 16, 16));
        QCOMPARE(rig.report.page.geometry(), QRect(0, 24, w, h - 24));
        QCOMPARE(rig.settingsPage.geometry(), QRect(0, 24, w, h - 24));
        QVERIFY(!rig.report.page.isVisible());
        QVERIFY(!rig.settingsPage.isVisible());
    }

    // Cells are 24 pixels: 604 / 24 = 25.2 gives 25 whole rows per page and 710 / 24 = 29.6 gives
    // 29 whole columns. Each maximum is the sheet's rows or columns plus one (113 and 81) less
    // that page size, so the last position still shows one cell past the sheet.
    void scrollBarsRunToOneCellBeyondTheSheet() {
        EditorRig rig;
        // Drawing area 710 x 604: 29 columns and 25 rows per page.
        QScrollBar* v = rig.workArea->VerticalBar();
        QScrollBar* h = rig.workArea->HorizontalBar();
        QCOMPARE(v->maximum(), 113 - 25);
        QCOMPARE(v->pageStep(), 25);
        QCOMPARE(h->maximum(), 81 - 29);
        QCOMPARE(h->pageStep(), 29);
        QVERIFY(v->isEnabled() && h->isEnabled());

        // A page step moves one cell like a line step; the ends are the
        // first and the last position.
        v->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(rig.view.scrollY, 1);
        v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(rig.view.scrollY, 2);
        v->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(rig.view.scrollY, 1);
        h->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(rig.view.scrollX, 52);
        h->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // Already at 52, the extra page step is clamped to the maximum rather than running past
        // it.
        QCOMPARE(rig.view.scrollX, 52);
        h->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(rig.view.scrollX, 0);
        h->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(rig.view.scrollX, 0);
        // Dragging the thumb takes its position.
        v->setSliderPosition(40);
        QCOMPARE(rig.view.scrollY, 40);
    }

    void aTallerWindowScrollsBackSoNoEmptyRowsShow() {
        EditorRig rig;
        rig.workArea->VerticalBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        rig.workArea->HorizontalBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(rig.view.scrollY, 88);
        // 200 more pixels: 8 more rows and columns fit.
        rig.Layout(QSize(EditorRig::CLIENT_WIDTH + 192, EditorRig::PANE_HEIGHT + 192));
        // The drawing area grows to 902 x 796, which holds 37 columns and 33 rows, so the maxima
        // shrink to 81 - 37 = 44 and 113 - 33 = 80. The old vertical position 88 is beyond 80, so
        // it is pulled back, and the bar's own value follows.
        QCOMPARE(rig.view.scrollY, 113 - 33);
        QCOMPARE(rig.view.scrollX, 81 - 37);
        QCOMPARE(rig.workArea->VerticalBar()->value(), 113 - 33);
        // Room for the whole sheet: nothing to scroll, the bars are disabled.
        rig.Layout(QSize(2400, 3000));
        QCOMPARE(rig.view.scrollY, 0);
        QCOMPARE(rig.view.scrollX, 0);
        QVERIFY(!rig.workArea->VerticalBar()->isEnabled());
        QVERIFY(!rig.workArea->HorizontalBar()->isEnabled());
    }

    // Only the sign of the delta counts: a negative one scrolls one row down and any other, zero
    // included, one row up, with the position kept at 0 or above.
    void theWheelMovesOneRowPerNotchWhateverTheDelta() {
        EditorRig rig;
        rig.workArea->WheelTurned(-120);
        QCOMPARE(rig.view.scrollY, 1);
        rig.workArea->WheelTurned(-1200);
        QCOMPARE(rig.view.scrollY, 2);
        rig.workArea->WheelTurned(120);
        QCOMPARE(rig.view.scrollY, 1);
        rig.workArea->WheelTurned(0);
        QCOMPARE(rig.view.scrollY, 0);
        rig.workArea->WheelTurned(120);
        QCOMPARE(rig.view.scrollY, 0);
        // The work area and its bars leave the wheel to the main window.
        QWheelEvent wheel(QPointF(5, 100), QPointF(5, 100), QPoint(), QPoint(0, -360), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Sent straight to the bar, the event comes back unaccepted, which in Qt lets it travel up
        // to the parent widgets, and neither the bar's value nor scrollY changes.
        QApplication::sendEvent(rig.workArea->VerticalBar(), &wheel);
        QVERIFY(!wheel.isAccepted());
        QCOMPARE(rig.view.scrollY, 0);
        QCOMPARE(rig.workArea->VerticalBar()->value(), 0);
    }

    // client is a point in work-area coordinates with the bars set to column and row. raw takes
    // off the 24-pixel tab row and adds 24 pixels per scrolled cell. grid rounds raw down to a
    // multiple of 24, and nearest rounds to the closer multiple, with a remainder of 12 going up.
    // For the scrolled row: (13 + 48, 25 - 24 + 72) = (61, 73); 61 has remainder 13 and goes up to
    // 72, while 73 has remainder 1 and goes down to 72.
    void clientPointsBecomeSheetPoints_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QPoint>("client");
        QTest::addColumn<QPoint>("raw");
        QTest::addColumn<QPoint>("grid");
        QTest::addColumn<QPoint>("nearest");
        QTest::newRow("origin") << 0 << 0 << QPoint(0, 24) << QPoint(0, 0) << QPoint(0, 0)
                                << QPoint(0, 0);
        QTest::newRow("11 rounds down")
            << 0 << 0 << QPoint(59, 24 + 83) << QPoint(59, 83) << QPoint(48, 72) << QPoint(48, 72);
        QTest::newRow("12 rounds up")
            << 0 << 0 << QPoint(60, 24 + 84) << QPoint(60, 84) << QPoint(48, 72) << QPoint(72, 96);
        QTest::newRow("scrolled") << 2 << 3 << QPoint(13, 24 + 1) << QPoint(61, 73)
                                  << QPoint(48, 72) << QPoint(72, 72);
    }
    void clientPointsBecomeSheetPoints() {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QPoint, client);
        QFETCH(QPoint, raw);
        QFETCH(QPoint, grid);
        QFETCH(QPoint, nearest);
        EditorRig rig;
        rig.workArea->HorizontalBar()->setValue(column);
        rig.workArea->VerticalBar()->setValue(row);
        const SheetPoints s = rig.workArea->ToSheet(client);
        QCOMPARE(QPoint(s.raw.x, s.raw.y), raw);
        QCOMPARE(QPoint(s.grid.x, s.grid.y), grid);
        QCOMPARE(QPoint(s.nearest.x, s.nearest.y), nearest);
    }

    void theNormalViewShowsTheGridAndTheChartFromTheScrollPosition() {
        EditorRig rig;
        const ObjectId start = rig.context.PlaceSymbol(KIND_START, 48, 48); // selected
        QVERIFY(start != 0);
        rig.context.ClearSelection();
        QImage screen = rig.Screen();
        // The symbol's top edge, one pixel per unit, black when not selected.
        QCOMPARE(At(screen, 100, 24 + 48 + 1), kBlack);
        // The dotted grid line at x = 24 of the sheet: one pixel drawn, one left out.
        bool sawGrid = false;
        // The grid is dotted, so a single pixel may fall in a gap; four pixels in a row down the
        // line at sheet x = 24 must include at least one drawn pixel.
        for (int y = 24 + 30; y < 24 + 34; ++y)
            sawGrid = sawGrid || At(screen, 24, y) == kGrid;
        QVERIFY(sawGrid);
        // Sheet point (30, 30) lies between grid lines, so it shows the white paper.
        QCOMPARE(At(screen, 30, 24 + 30), kWhite);

        rig.context.Select(start, true, 48, 48);
        screen = rig.Screen();
        // Once selected, the same edge pixel turns pure blue.
        QCOMPARE(At(screen, 100, 24 + 48 + 1), qRgb(0, 0, 255) & 0xFFFFFFu);

        // Two columns and rows further the symbol moves up and left by 48.
        rig.workArea->HorizontalBar()->setValue(2);
        rig.workArea->VerticalBar()->setValue(2);
        screen = rig.Screen();
        QCOMPARE(At(screen, 100 - 48, 24 + 1), qRgb(0, 0, 255) & 0xFFFFFFu);
    }

    void beyondTheSheetsLastColumnAndRowTheBackgroundShows() {
        EditorRig rig;
        rig.workArea->HorizontalBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        rig.workArea->VerticalBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        const QImage screen = rig.Screen();
        const Rect area = rig.workArea->DrawingArea();
        // Column 52 on: the sheet ends at 1920 - 52 * 24 = 672 pixels in.
        QCOMPARE(At(screen, 672 + 5, 100), kBackground);
        // The background carries on to the right end of the drawing area. At x = 610, which is
        // still on the sheet at the top, the bottom row also shows background, because at this
        // position the sheet's last row ends above the area's bottom.
        QCOMPARE(At(screen, area.right - 1, 100), kBackground);
        QCOMPARE(At(screen, 610, area.bottom - 1), kBackground);
        QCOMPARE(At(screen, 610, 24 + 10), kWhite);
        // Outside the drawing area, the scroll bars' corner shows the background.
        QCOMPARE(At(screen, area.right + 4, area.bottom + 4), kBackground);
    }

    void theWholeViewShrinksTheChartToFitAndTakesNoInput() {
        EditorRig rig;
        const ObjectId start = rig.context.PlaceSymbol(KIND_START, 24, 24);
        const ObjectId end = rig.context.PlaceSymbol(KIND_END, 1800, 2600);
        QVERIFY(start && end);
        rig.workArea->ExecuteCommand(ID_VIEW_WHOLE);
        QCOMPARE(rig.view.wholeView, 1);
        QVERIFY(rig.chart().Selection().empty());
        QVERIFY(!rig.workArea->VerticalBar()->isVisible());
        QVERIFY(!rig.workArea->HorizontalBar()->isVisible());

        // The drawing area shows exactly what the whole view paints.
        const Rect area = rig.workArea->DrawingArea();
        // The reference is rendered by PaintWholeView alone into an image the drawing area's size.
        // The drawing area cut from the screen must match it pixel for pixel, so the work area
        // adds nothing of its own there.
        QImage expected(area.Width(), area.Height(), QImage::Format_RGB32);
        {
            QPainter painter(&expected);
            render::PaintWholeView(painter, expected.rect(), rig.chart());
        }
        const QImage screen = rig.Screen().copy(area.left, area.top, area.Width(), area.Height());
        QCOMPARE(screen.convertToFormat(QImage::Format_RGB32), expected);
        // Shrunk with its aspect kept: the end symbol's bottom edge lies
        // higher than the area's bottom, near (2649 / divisor).
        const double divisor =
            std::max(2649.0 / (area.Height() - 24), 1897.0 / (area.Width() - 24));
        bool inkNearBottom = false;
        for (int x = 0; x < area.Width(); ++x)
            for (int y = static_cast<int>(2600 / divisor); y < static_cast<int>(2649 / divisor);
                 ++y)
                inkNearBottom = inkNearBottom || At(expected, x, y) != kWhite;
        QVERIFY(inkNearBottom);

        // Presses select and move nothing; a right click opens no menu.
        const QPoint onStart(static_cast<int>(24 / divisor) + 10,
                             24 + static_cast<int>(24 / divisor) + 2);
        rig.Press(onStart);
        // A press that would select or begin a drag in the normal view leaves the mouse mode idle
        // here.
        QCOMPARE(rig.view.mouseMode, MouseMode::Idle);
        rig.Move(onStart + QPoint(30, 30));
        rig.Release(onStart + QPoint(30, 30));
        // After the attempted drag, the start symbol still has its original bounds.
        QCOMPARE(rig.BoundsOf(start), (Rect{24, 24, 120, 72}));
        QVERIFY(rig.chart().Selection().empty());
        // A menu would open inside the click and be closed by the watch.
        OnNextModal watch([](QWidget* w) { w->close(); });
        rig.Click(QPoint(400, 400), Qt::RightButton);
        QVERIFY(!watch.seen);

        rig.workArea->ExecuteCommand(ID_VIEW_NORMAL);
        QCOMPARE(rig.view.wholeView, 0);
        QVERIFY(rig.workArea->VerticalBar()->isVisible());
        QVERIFY(rig.workArea->HorizontalBar()->isVisible());
    }

    void aSmallChartShowsAtFullSizeInTheTopLeftCorner() {
        EditorRig rig;
        rig.context.PlaceSymbol(KIND_START, 48, 48);
        rig.workArea->ExecuteCommand(ID_VIEW_WHOLE);
        const QImage screen = rig.Screen();
        // The extent is smaller than the drawing area, so the chart is not enlarged: the edge
        // pixel sits where the normal view puts it.
        QCOMPARE(At(screen, 100, 24 + 48 + 1), kBlack);
        QCOMPARE(At(screen, 24, 24 + 30), kWhite); // no grid
    }

    void tabsSwitchPagesAndGreyTheMenus() {
        EditorRig rig;
        rig.context.PlaceSymbol(KIND_START, 48, 48);
        QVERIFY(!rig.chart().Selection().empty());

        // Tabs are 128 pixels wide along the top 24-pixel row: the flowchart tab starts at x = 0,
        // robot settings at 128 and the report at 256.
        rig.Click(QPoint(128 + 10, 12)); // the robot settings tab
        QCOMPARE(rig.view.selectedPage, Page::RobotSettings);
        QCOMPARE(rig.host.pages, std::vector<Page>{Page::RobotSettings});
        // Each switch is reported to the host once, with the menus disabled for any page but the
        // flowchart. Leaving the flowchart also clears the chart's selection.
        QCOMPARE(rig.host.menusEnabled, std::vector<bool>{false});
        QVERIFY(rig.chart().Selection().empty());
        QVERIFY(rig.settingsPage.isVisible());
        QVERIFY(!rig.report.page.isVisible());
        QVERIFY(!rig.workArea->VerticalBar()->isVisible());

        rig.Click(QPoint(256 + 10, 12)); // the report tab
        QCOMPARE(rig.view.selectedPage, Page::Report);
        // Opening the report refreshes its date once.
        QCOMPARE(rig.report.dateRefreshes, 1);
        QVERIFY(rig.report.page.isVisible());
        QVERIFY(!rig.settingsPage.isVisible());

        // The selected tab again changes nothing.
        rig.Click(QPoint(256 + 20, 12));
        QCOMPARE(rig.host.pages, (std::vector<Page>{Page::RobotSettings, Page::Report}));

        rig.Click(QPoint(10, 12));
        QCOMPARE(rig.view.selectedPage, Page::Flowchart);
        QCOMPARE(rig.host.pages,
                 (std::vector<Page>{Page::RobotSettings, Page::Report, Page::Flowchart}));
        QCOMPARE(rig.host.menusEnabled, (std::vector<bool>{false, false, true}));
        QVERIFY(!rig.report.page.isVisible());
        QVERIFY(rig.workArea->VerticalBar()->isVisible());

        // In the whole view the bars stay hidden on the way back.
        rig.workArea->ExecuteCommand(ID_VIEW_WHOLE);
        rig.Click(QPoint(128 + 10, 12));
        rig.Click(QPoint(10, 12));
        QVERIFY(!rig.workArea->VerticalBar()->isVisible());
        // Five page switches were made here, the repeated report click not counting, and the host
        // must have seen at least as many focus requests.
        QVERIFY(rig.host.focusRequests >= 5);
    }

    void theSelectedTabShowsItsUpperPicture() {
        EditorRig rig;
        rig.Click(QPoint(256 + 10, 12)); // report
        const QImage screen = rig.Screen().convertToFormat(QImage::Format_RGB32);
        for (int tab = 0; tab < 3; ++tab) {
            GUIImageEx picture;
            QVERIFY(picture.Load(163 + tab));
            QImage expected(128, 24, QImage::Format_RGB32);
            expected.fill(qRgb(222, 231, 231));
            QPainter painter(&expected);
            // The pictures are loaded by resource numbers 163 to 165, one per tab, and drawn over
            // the background colour. The report tab, which is selected, uses frame 0, and the
            // other two use frame 1.
            picture.Draw(painter, 0, 0, tab == 2 ? 0 : 1);
            painter.end();
            QCOMPARE(screen.copy(tab * 128, 0, 128, 24), expected);
        }
    }

    void chartInputWaitsForTheFlowchartPage() {
        EditorRig rig;
        const ObjectId start = rig.context.PlaceSymbol(KIND_START, 48, 48);
        rig.context.ClearSelection();
        rig.Click(QPoint(128 + 10, 12));
        // The settings page covers the sheet; a command for the chart does nothing.
        rig.workArea->ExecuteCommand(ID_EDIT_SELECT_ALL);
        QVERIFY(rig.chart().Selection().empty());
        rig.workArea->ExecuteCommand(ID_EDIT_DELETE);
        QVERIFY(rig.LiveIds() == std::vector<ObjectId>{start});
    }
};

// QTEST_MAIN supplies main; the moc include below is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(WorkAreaTest)
#include "work_area_test.moc"
