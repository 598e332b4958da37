#pragma once
// The last 30 seconds of a run as the simulation window plots them: each of
// the six sensors' readings as a strip that is high while it detects, and
// both wheels' speeds as lines, time running to the right.

#include <QWidget>
#include <deque>

#include "sim/Simulator.h"

namespace vok::simview {

// How much of a run the plot keeps: 30 s of 10 ms ticks.
inline constexpr int PLOT_TICKS = 3000;
// タッチ右, タッチ左, ポート3, ポート4, 赤外線受光, 光: ports 1 ... 6, top to bottom.
inline constexpr int SENSOR_STRIPS = 6;

class SensorPlot : public QWidget {
    Q_OBJECT

public:
    explicit SensorPlot(QWidget* parent = nullptr);

    void Clear();
    // The ticks just run, oldest first; only the last PLOT_TICKS are kept.
    void Append(const std::vector<sim::TickRecord>& ticks);
    const std::deque<sim::TickRecord>& Ticks() const { return ticks_; }
    QSize sizeHint() const override;

    // Where things are drawn at the widget's present size: a sensor's strip
    // (0 ... 5, port 1 ... 6), the wheel speeds' chart, and the x at which
    // the kept tick `index` (0 the oldest) ends.
    QRect StripRect(int strip) const;
    QRect SpeedRect() const;
    double TickX(std::size_t index) const;
    // The speed, in mm/s, at the top of the speeds' chart (its bottom is the
    // same backwards).
    double SpeedScale() const;
    // The y of a speed in the speeds' chart at the given scale.
    double SpeedY(double speed, double scale) const;
    static bool StripReading(const sim::SensorReadings& sensors, int strip);
    static QColor StripColour(int strip);
    static QColor WheelColour(bool right);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void MeasureLabels();
    QRect PlotArea() const;

    std::deque<sim::TickRecord> ticks_;
    int labelWidth_ = 0; // the names' column at the left, in the widget's font
    int lineHeight_ = 0;
};

} // namespace vok::simview
