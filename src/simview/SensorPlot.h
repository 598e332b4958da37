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

class SensorPlot : public QWidget {
    Q_OBJECT

public:
    explicit SensorPlot(QWidget* parent = nullptr);

    void Clear();
    // The ticks just run, oldest first; only the last PLOT_TICKS are kept.
    void Append(const std::vector<sim::TickRecord>& ticks);
    const std::deque<sim::TickRecord>& Ticks() const { return ticks_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::deque<sim::TickRecord> ticks_;
};

} // namespace vok::simview
