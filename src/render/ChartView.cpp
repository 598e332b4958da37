#include "render/ChartView.h"

#include <QImage>
#include <algorithm>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include "model/Canvas.h"
#include "model/FlowObjectManager.h"
#include "model/GridSheet.h"
#include "render/AreaShrink.h"
#include "render/GridSheetImage.h"
#include "render/QtCanvas.h"
#include "render/RecordedDrawing.h"

namespace vok::render {

namespace {

// The work area's images are as large as the sheet's picture; nothing is
// drawn beyond them.
const QRect kSheetImageRect(0, 0, SHEET_IMAGE_WIDTH, SHEET_IMAGE_HEIGHT);

// The whole view's canvas: w x h pixels of one image as large as the sheet's
// picture, made once per thread and kept, as the work area keeps its images;
// a fresh image of that size for every paint costs the system thousands of
// new pages each time.
QImage WholeViewCanvas(int w, int h) {
    thread_local QImage canvas(SHEET_IMAGE_WIDTH, SHEET_IMAGE_HEIGHT, QImage::Format_RGB32);
    return QImage(canvas.bits(), w, h, canvas.bytesPerLine(), canvas.format());
}

// The shrunk picture of the whole view, kept the same way; it is never
// larger than the canvas.
QImage ShrunkWholeView(int w, int h) {
    thread_local QImage shrunk(SHEET_IMAGE_WIDTH, SHEET_IMAGE_HEIGHT, QImage::Format_RGB32);
    return QImage(shrunk.bits(), w, h, shrunk.bytesPerLine(), shrunk.format());
}

// The normal view's image, kept like the whole view's canvas. Its rows are
// an odd number of cache lines apart: with rows a power of two bytes long (a
// view 1024 pixels wide) every pixel of a vertical line lands in the same
// few cache sets, and drawing the lines takes three times as long.
QImage ViewImage(QSize size) {
    thread_local QImage store;
    qsizetype lines = (static_cast<qsizetype>(size.width()) * 4 + 63) / 64;
    if (lines % 2 == 0)
        ++lines;
    const qsizetype bytesPerLine = lines * 64;
    if (store.bytesPerLine() != bytesPerLine || store.height() < size.height())
        store = QImage(static_cast<int>(bytesPerLine / 4), size.height(), QImage::Format_RGB32);
    return QImage(store.bits(), size.width(), size.height(), bytesPerLine, QImage::Format_RGB32);
}

// A picture kept in one of the images above and the drawing it was made
// from: a drawing equal to it, made at the same size, would leave the same
// pixels, so the kept picture stands for it. A change to the chart that
// leaves its drawing as it was (a rubber band or a selection the view does
// not show) then costs only the drawing's calls, not their pixels.
template <typename Key> struct KeptPicture {
    RecordedDrawing drawing;
    Key key{};
    bool valid = false;

    bool Shows(const RecordedDrawing& d, const Key& k) const {
        return valid && key == k && drawing == d;
    }
    // d was just played into the image for k; d is left empty.
    void Keep(RecordedDrawing& d, const Key& k) {
        std::swap(drawing, d);
        d.Clear();
        key = k;
        valid = true;
    }
};

struct NormalViewKey {
    QSize size;
    NormalViewState state;
    friend bool operator==(const NormalViewKey&, const NormalViewKey&) = default;
};

struct WholeViewKey {
    QSize source;
    QSize shrunk;
    friend bool operator==(const WholeViewKey&, const WholeViewKey&) = default;
};

// The part of the normal view in area that `part` covers, drawn: the rest
// of the painter's device is left as it is.
void DrawNormalView(QPainter& painter, const QRect& area, const QRect& part,
                    const RecordedDrawing& drawing, const NormalViewState& state) {
    painter.save();
    painter.setClipRect(area.intersected(part), Qt::IntersectClip);
    painter.fillRect(area.intersected(part), ToQColor(colors::Background));

    const QPoint origin(state.firstColumn * GRID_CELL, state.firstRow * GRID_CELL);
    const QPoint offset = area.topLeft() - origin;
    const QRect visible = QRect(origin, area.size())
                              .intersected(part.translated(-offset))
                              .intersected(kSheetImageRect);
    if (!visible.isEmpty()) {
        painter.drawImage(visible.topLeft() + offset, GridSheetImage(), visible);
        painter.translate(offset);
        painter.setClipRect(visible, Qt::IntersectClip);
        QtCanvas canvas(painter);
        drawing.Replay(canvas);
    }
    painter.restore();
}

// The columns of rows top to bottom (both included) that some of areas
// cover, from the first up to the second; none when they are equal.
ColumnSpan ColumnsCovered(const std::vector<Rect>& areas, int top, int bottom) {
    ColumnSpan span{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (const Rect& a : areas)
        if (a.top <= bottom && a.bottom > top) {
            span.left = std::min(span.left, a.left);
            span.right = std::max(span.right, a.right);
        }
    return span.left < span.right ? span : ColumnSpan{};
}

// The normal view is compared with its kept picture in strips of this many
// rows; a run of changed strips is drawn again over the columns where any
// of them changed. A symbol moved repaints little more than its old and new
// place and the ends of its lines.
constexpr int kNormalViewStripRows = GRID_CELL;

// Into view, which holds the normal view of `was` for the same state: where
// `now` may draw something else, drawn again.
void RedrawChangedParts(QImage& view, const RecordedDrawing& was, const RecordedDrawing& now,
                        const NormalViewState& state) {
    const std::vector<Rect> areas = now.ChangedAreas(was);
    if (areas.empty())
        return;
    QPainter painter(&view);
    const QPoint origin(state.firstColumn * GRID_CELL, state.firstRow * GRID_CELL);
    QRect run; // the changed strips met so far, in the view
    for (int top = 0; top < view.height(); top += kNormalViewStripRows) {
        const int bottom = std::min(view.height(), top + kNormalViewStripRows) - 1;
        const ColumnSpan span = ColumnsCovered(areas, origin.y() + top, origin.y() + bottom);
        const QRect changed = span.left < span.right
                                  ? QRect(QPoint(span.left - origin.x(), top),
                                          QPoint(span.right - 1 - origin.x(), bottom))
                                        .intersected(view.rect())
                                  : QRect();
        if (!changed.isEmpty()) {
            run = run.united(changed);
            continue;
        }
        if (!run.isEmpty())
            DrawNormalView(painter, view.rect(), run, now, state);
        run = QRect();
    }
    if (!run.isEmpty())
        DrawNormalView(painter, view.rect(), run, now, state);
}

// The whole view's shrinking of a chart drawing of w x h into the room
// given: never enlarged, aspect kept.
double ShrinkDivisor(int w, int h, int roomX, int roomY) {
    return std::max({1.0, static_cast<double>(h) / roomY, static_cast<double>(w) / roomX});
}

// The drawing's pixels from topLeft on, on white, into all of part.
void PlayOnWhite(QImage& part, QPoint topLeft, const RecordedDrawing& drawing) {
    part.fill(Qt::white);
    QPainter partPainter(&part);
    partPainter.translate(-topLeft);
    QtCanvas canvas(partPainter);
    drawing.Replay(canvas);
}

// The shrink of drawing, w x h, into all of shrunk, a band at a time.
bool ShrinkDrawing(QSize size, QImage& shrunk, const RecordedDrawing& drawing) {
    return ShrinkGreyInBands(size, shrunk, [&drawing](QImage& band, int top) {
        PlayOnWhite(band, QPoint(0, top), drawing);
    });
}

// Shrunk holds the shrink of `was`; where `now` may draw something else, it
// is drawn and shrunk again.
bool ReshrinkChangedParts(QSize size, QImage& shrunk, const RecordedDrawing& was,
                          const RecordedDrawing& now) {
    const std::vector<Rect> areas = now.ChangedAreas(was);
    return ReshrinkGreyInBands(
        size, shrunk,
        [&areas](int top, int rows) { return ColumnsCovered(areas, top, top + rows - 1); },
        [&now](QImage& part, QPoint topLeft) { PlayOnWhite(part, topLeft, now); });
}

} // namespace

void PaintSheet(QPainter& painter, const CFlowObjectManager& chart) {
    // As DrawNormalView at scroll position 0 over the whole sheet, whose
    // background the grid sheet covers.
    painter.save();
    painter.setClipRect(kSheetImageRect, Qt::IntersectClip);
    QtCanvas canvas(painter);
    DrawGridSheet(canvas);
    chart.Draw(canvas, true, false, false);
    painter.restore();
}

void PaintNormalView(QPainter& painter, const QRect& area, const CFlowObjectManager& chart,
                     const NormalViewState& state) {
    if (area.isEmpty())
        return;
    // Drawn off-screen and copied in one transfer, as every pane paints.
    thread_local RecordedDrawing drawing;
    thread_local KeptPicture<NormalViewKey> kept;
    drawing.Clear();
    chart.Draw(drawing, true, state.lineMode, state.bandMode);
    QImage view = ViewImage(area.size());
    const NormalViewKey key{area.size(), state};
    if (!kept.Shows(drawing, key)) {
        const bool sameView = kept.valid && kept.key == key;
        kept.valid = false;
        if (sameView) {
            RedrawChangedParts(view, kept.drawing, drawing, state);
        } else {
            QPainter viewPainter(&view);
            DrawNormalView(viewPainter, view.rect(), view.rect(), drawing, state);
        }
        kept.Keep(drawing, key);
    }
    painter.drawImage(area.topLeft(), view);
}

double WholeViewDivisor(const QRect& area, const CFlowObjectManager& chart) {
    const int roomX = area.width() - GRID_CELL;
    const int roomY = area.height() - GRID_CELL;
    if (roomX <= 0 || roomY <= 0)
        return 0;
    const Rect extent = chart.GetExtent();
    return ShrinkDivisor(std::min(extent.right + 1, SHEET_IMAGE_WIDTH),
                         std::min(extent.bottom + 1, SHEET_IMAGE_HEIGHT), roomX, roomY);
}

void PaintWholeView(QPainter& painter, const QRect& area, const CFlowObjectManager& chart) {
    if (area.isEmpty())
        return;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.fillRect(area, Qt::white);
    const int roomX = area.width() - GRID_CELL;
    const int roomY = area.height() - GRID_CELL;
    // An area no larger than the margin has no room for the chart at all.
    if (roomX > 0 && roomY > 0) {
        // The extent, the drawing and whether it has colour belong together.
        std::lock_guard lock(chart.Lock());
        const Rect extent = chart.GetExtent();
        const int w = std::min(extent.right + 1, SHEET_IMAGE_WIDTH);
        const int h = std::min(extent.bottom + 1, SHEET_IMAGE_HEIGHT);
        const double divisor = ShrinkDivisor(w, h, roomX, roomY);

        const int scaledW = static_cast<int>(w / divisor);
        const int scaledH = static_cast<int>(h / divisor);
        if (divisor != 1.0 && (scaledW <= 0 || scaledH <= 0)) {
            // Shrunk to nothing: the area stays white.
        } else if (divisor != 1.0 && !chart.IsDrawingLine()) {
            // Nothing is highlighted and no connector is marked here, so the
            // drawing is black and grey on white, and averaging one channel
            // shrinks it. The drawing is made and shrunk a band of rows at a
            // time, never all at once: a band stays in the processor's
            // cache, where the whole picture (some 20 MB) would not.
            // The chart works its drawing out once; every band plays it.
            thread_local RecordedDrawing drawing;
            thread_local KeptPicture<WholeViewKey> kept;
            drawing.Clear();
            chart.Draw(drawing, false, false, false);
            QImage shrunk = ShrunkWholeView(scaledW, scaledH);
            const WholeViewKey key{QSize(w, h), shrunk.size()};
            if (!kept.Shows(drawing, key)) {
                // The kept picture, made at this size, is the shrink of the
                // kept drawing: only where the new one differs is made again.
                const bool sameSize = kept.valid && kept.key == key;
                kept.valid = false;
                const bool shrank =
                    sameSize ? ReshrinkChangedParts(QSize(w, h), shrunk, kept.drawing, drawing)
                             : ShrinkDrawing(QSize(w, h), shrunk, drawing);
                if (shrank)
                    kept.Keep(drawing, key);
            }
            painter.drawImage(area.topLeft(), shrunk);
        } else {
            // Only what the chart's extent covers is filled and drawn.
            QImage canvasImage = WholeViewCanvas(w, h);
            canvasImage.fill(Qt::white);
            {
                QPainter chartPainter(&canvasImage);
                QtCanvas canvas(chartPainter);
                chart.Draw(canvas, false, false, false);
            }
            if (divisor == 1.0) {
                painter.drawImage(area.topLeft(), canvasImage);
            } else {
                // A line being drawn brings its blue along: Qt's smooth
                // scaling shrinks every channel.
                painter.drawImage(area.topLeft(),
                                  canvasImage.scaled(scaledW, scaledH, Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation));
            }
        }
    }
    painter.restore();
}

QRect WholePictureRect(const CFlowObjectManager& chart) {
    const Rect extent = chart.GetExtent();
    return QRect(QPoint(extent.left - GRID_CELL, extent.top - GRID_CELL),
                 QPoint(extent.right + GRID_CELL - 1, extent.bottom + GRID_CELL - 1));
}

void PaintPlainChart(QPainter& painter, const CFlowObjectManager& chart, QPoint origin) {
    painter.save();
    painter.translate(-origin);
    // The whole view's canvas is the size of the sheet's picture.
    painter.setClipRect(kSheetImageRect, Qt::IntersectClip);
    QtCanvas canvas(painter);
    chart.Draw(canvas, false, false, false);
    painter.restore();
}

} // namespace vok::render
