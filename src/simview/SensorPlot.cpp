#include "simview/SensorPlot.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "simview/SimViewTexts.h"

namespace vok::simview {

namespace {

const QColor kBackground(255, 255, 255);
const QColor kStripLow(232, 232, 232);
const QColor kGrid(200, 200, 200);
const QColor kText(40, 40, 40);

constexpr int kMargin = 4;
constexpr int kStripGap = 2;
// The speed scale never shows less than this either side of 0, and grows in
// these steps when a wheel runs faster.
constexpr double kSpeedScaleMin = 250.0;
constexpr double kSpeedStep = 125.0;

// The strips in port order, named as the window's readings are.
const char* StripName(int strip) {
    return texts::kSensorNames[std::clamp(strip, 0, 5)];
}

} // namespace

QColor SensorPlot::StripColour(int strip) {
    static const QColor colours[SENSOR_STRIPS] = {{220, 60, 20},  {240, 150, 0},  {0, 170, 60},
                                                  {0, 130, 170},  {200, 0, 160}, {210, 180, 0}};
    return colours[std::clamp(strip, 0, SENSOR_STRIPS - 1)];
}

QColor SensorPlot::WheelColour(bool right) {
    return right ? QColor(210, 30, 30) : QColor(30, 80, 220);
}

bool SensorPlot::StripReading(const sim::SensorReadings& sensors, int strip) {
    return sensors.Port(strip + 1);
}

SensorPlot::SensorPlot(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumWidth(240);
    MeasureLabels();
}

QSize SensorPlot::sizeHint() const {
    return {480, 260};
}

void SensorPlot::Clear() {
    ticks_.clear();
    update();
}

void SensorPlot::Append(const std::vector<sim::TickRecord>& ticks) {
    if (ticks.empty())
        return;
    const std::size_t keep = static_cast<std::size_t>(PLOT_TICKS);
    auto first = ticks.begin();
    if (ticks.size() > keep)
        first = ticks.end() - static_cast<std::ptrdiff_t>(keep);
    ticks_.insert(ticks_.end(), first, ticks.end());
    while (ticks_.size() > keep)
        ticks_.pop_front();
    update();
}

void SensorPlot::MeasureLabels() {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int strip = 0; strip < SENSOR_STRIPS; ++strip)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(StripName(strip))));
    widest = std::max(widest, metrics.horizontalAdvance(QStringLiteral("-0000")));
    labelWidth_ = widest + 2 * kMargin;
    lineHeight_ = metrics.height();
    // Room for a name per strip, the legend, the three speeds' numbers and
    // the time axis' words.
    setMinimumHeight(2 * kMargin + (SENSOR_STRIPS + 5) * lineHeight_ + 3 * kStripGap);
}

void SensorPlot::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        MeasureLabels();
}

QRect SensorPlot::PlotArea() const {
    const int bottom = lineHeight_ + kMargin; // the time axis' words
    return QRect(labelWidth_, kMargin, std::max(1, width() - labelWidth_ - kMargin),
                 std::max(1, height() - kMargin - bottom));
}

QRect SensorPlot::StripRect(int strip) const {
    const QRect area = PlotArea();
    // The strips share the upper half; the speeds have the lower one.
    // Each strip at least as tall as its name, so the name is never cut.
    const int stripsHeight = area.height() / 2;
    const int pitch = std::max(lineHeight_, stripsHeight / SENSOR_STRIPS);
    return QRect(area.left(), area.top() + strip * pitch, area.width(), std::max(1, pitch - kStripGap));
}

QRect SensorPlot::SpeedRect() const {
    const QRect area = PlotArea();
    const QRect lastStrip = StripRect(SENSOR_STRIPS - 1);
    const int top = lastStrip.bottom() + 1 + 2 * kStripGap + lineHeight_;
    return QRect(area.left(), top, area.width(), std::max(1, area.bottom() - top + 1));
}

double SensorPlot::TickX(std::size_t index) const {
    // The newest tick ends at the right edge; PLOT_TICKS ticks span the width.
    const QRect area = PlotArea();
    const double perTick = double(area.width()) / PLOT_TICKS;
    const double age = double(ticks_.size() - 1 - index); // 0 for the newest
    return area.left() + area.width() - age * perTick;
}

double SensorPlot::SpeedScale() const {
    double fastest = 0;
    for (const sim::TickRecord& t : ticks_)
        fastest = std::max({fastest, std::abs(t.wheels.left), std::abs(t.wheels.right)});
    return std::max(kSpeedScaleMin, std::ceil(fastest / kSpeedStep) * kSpeedStep);
}

double SensorPlot::SpeedY(double speed, double scale) const {
    const QRect speeds = SpeedRect();
    // A little room above the top speed and below the lowest, so their
    // bars are not cut by the frame.
    const double pixelsPerSpeed = (speeds.height() / 2.0 - 3) / scale;
    return speeds.top() + speeds.height() / 2.0 - speed * pixelsPerSpeed;
}

void SensorPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    const QFontMetrics metrics(font());
    const QRect area = PlotArea();
    const double perTick = double(area.width()) / PLOT_TICKS;

    // The strips: low grey, high in the sensor's colour wherever it detects.
    for (int strip = 0; strip < SENSOR_STRIPS; ++strip) {
        const QRect r = StripRect(strip);
        painter.fillRect(r, kStripLow);
        painter.setPen(kText);
        painter.drawText(QRect(kMargin, r.top(), area.left() - 2 * kMargin, r.height() + kStripGap),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(StripName(strip)));
        const QColor colour = StripColour(strip);
        std::size_t i = 0;
        while (i < ticks_.size()) {
            if (!StripReading(ticks_[i].sensors, strip)) {
                ++i;
                continue;
            }
            const std::size_t begin = i;
            while (i < ticks_.size() && StripReading(ticks_[i].sensors, strip))
                ++i;
            // A span of high ticks, never thinner than a pixel.
            const double left = TickX(begin) - perTick;
            const double right = TickX(i - 1);
            const int x0 = static_cast<int>(std::floor(left));
            const int x1 = std::max(x0 + 1, static_cast<int>(std::ceil(right)));
            painter.fillRect(QRect(x0, r.top(), x1 - x0, r.height()).intersected(r), colour);
        }
    }

    // The wheel speeds as step lines around a zero line, with their legend.
    const QRect speeds = SpeedRect();
    const double scale = SpeedScale();
    const double zeroY = SpeedY(0, scale);
    painter.setPen(kGrid);
    painter.drawRect(speeds.adjusted(0, 0, -1, -1));
    painter.drawLine(QPointF(speeds.left(), zeroY), QPointF(speeds.right(), zeroY));
    painter.setPen(kText);
    painter.drawText(QRect(kMargin, speeds.top(), area.left() - 2 * kMargin, metrics.height()),
                     Qt::AlignRight | Qt::AlignTop, QString::number(scale));
    painter.drawText(QRect(kMargin, static_cast<int>(zeroY) - metrics.height() / 2, area.left() - 2 * kMargin,
                           metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    painter.drawText(QRect(kMargin, speeds.bottom() - metrics.height(), area.left() - 2 * kMargin, metrics.height()),
                     Qt::AlignRight | Qt::AlignBottom, QString::number(-scale));
    // Drawn as bars two pixels thick, one for each stretch of a constant
    // speed and one for each change: a stroked line of thousands of points
    // costs far more.
    const double newestEnd = area.left() + area.width();
    const std::size_t count = ticks_.size();
    const auto pixelY = [&](double v) { return static_cast<int>(std::lround(SpeedY(v, scale))); };
    const auto pixelX = [&](std::size_t i) { // where tick i begins
        return static_cast<int>(std::lround(newestEnd - double(count - i) * perTick));
    };
    // The right wheel's line first and the left's thinner on top of it, so
    // both show where the wheels run alike.
    for (bool right : {true, false}) {
        const QColor colour = WheelColour(right);
        const int thickness = right ? 3 : 1;
        auto bar = [&](int x0, int y0, int x1, int y1) { // corners, any order, both included
            const QRect r(QPoint(std::min(x0, x1), std::min(y0, y1)), QPoint(std::max(x0, x1), std::max(y0, y1)));
            painter.fillRect(r.intersected(speeds), colour);
        };
        std::size_t i = 0;
        int lastY = 0;
        while (i < count) {
            const double v = right ? ticks_[i].wheels.right : ticks_[i].wheels.left;
            const std::size_t begin = i;
            while (i < count && (right ? ticks_[i].wheels.right : ticks_[i].wheels.left) == v)
                ++i;
            const int y = pixelY(v);
            const int x0 = pixelX(begin);
            const int x1 = i < count ? pixelX(i) : area.right() + 1;
            const int half = thickness / 2;
            if (begin > 0)
                bar(x0 - half, lastY, x0 - half + thickness - 1, y); // the change
            bar(x0, y - half, x1, y - half + thickness - 1);
            lastY = y;
        }
    }

    // The legend, above the speeds: which line is which wheel.
    const int legendY = StripRect(SENSOR_STRIPS - 1).bottom() + 1 + kStripGap;
    int x = speeds.left();
    for (bool right : {false, true}) {
        painter.setPen(QPen(WheelColour(right), 2));
        painter.drawLine(x, legendY + metrics.height() / 2, x + 16, legendY + metrics.height() / 2);
        x += 20;
        const QString name = QString::fromUtf8(right ? texts::kPlotWheelRight : texts::kPlotWheelLeft);
        painter.setPen(kText);
        painter.drawText(QPoint(x, legendY + metrics.ascent()), name);
        x += metrics.horizontalAdvance(name) + 12;
    }
    painter.drawText(QPoint(x, legendY + metrics.ascent()), QString::fromUtf8(texts::kPlotSpeedUnit));

    // The time axis: thirty seconds ago at the left, now at the right.
    const int axisY = area.bottom() + kMargin + metrics.ascent();
    painter.drawText(QPoint(area.left(), axisY), QString::fromUtf8(texts::kPlotLast30s));
    const QString now = QString::fromUtf8(texts::kPlotNow);
    painter.drawText(QPoint(area.right() - metrics.horizontalAdvance(now), axisY), now);
}

} // namespace vok::simview
