// The sensor plot: only the last 30 s of ticks kept, a strip high where its
// sensor detects and low elsewhere, newest at the right, and the wheel
// speeds above or below the zero line as they run forwards or back.

#include <QFontMetrics>
#include <QtTest>
#include <cmath>

#include "simview/SensorPlot.h"

using namespace vok;
using simview::PLOT_TICKS;
using simview::SENSOR_STRIPS;
using simview::SensorPlot;

namespace {

// Ticks numbered from `first`, each with the readings `detects(tick)` gives
// every sensor it names, and the wheels at `left`/`right` mm/s.
template <typename Detects>
std::vector<sim::TickRecord> Ticks(int first, int count, Detects detects, double left = 0, double right = 0) {
    std::vector<sim::TickRecord> ticks;
    for (int i = 0; i < count; ++i) {
        sim::TickRecord t;
        t.tick = first + i;
        t.sensors = detects(t.tick);
        t.wheels = {left, right};
        ticks.push_back(t);
    }
    return ticks;
}

sim::SensorReadings Nothing(int) {
    return {};
}

bool Near(const QColor& a, const QColor& b, int tolerance = 10) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QImage Grab(SensorPlot& plot) {
    return plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether the strip shows its colour at the middle of the kept tick `index`.
bool StripHighAt(const SensorPlot& plot, const QImage& image, int strip, std::size_t index) {
    const QRect r = plot.StripRect(strip);
    const double perTick = double(r.width()) / PLOT_TICKS;
    const int x = static_cast<int>(plot.TickX(index) - perTick / 2);
    return Near(image.pixelColor(x, r.center().y()), SensorPlot::StripColour(strip));
}

} // namespace

class SensorPlotTest : public QObject {
    Q_OBJECT

private slots:
    void keepsOnlyTheLastTicks_data() {
        QTest::addColumn<QList<int>>("chunks");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("oldest");
        QTest::newRow("fewer") << QList<int>{10, 20} << 30 << 0;
        QTest::newRow("exactly full") << QList<int>{PLOT_TICKS} << PLOT_TICKS << 0;
        QTest::newRow("one over") << QList<int>{PLOT_TICKS, 1} << PLOT_TICKS << 1;
        QTest::newRow("over, in pieces") << QList<int>{2500, 1000} << PLOT_TICKS << 500;
        QTest::newRow("over, at once") << QList<int>{PLOT_TICKS + 700} << PLOT_TICKS << 700;
        QTest::newRow("many small") << QList<int>{1000, 1000, 1000, 1000, 5} << PLOT_TICKS << 1005;
    }
    void keepsOnlyTheLastTicks() {
        QFETCH(QList<int>, chunks);
        QFETCH(int, kept);
        QFETCH(int, oldest);
        SensorPlot plot;
        int next = 0;
        for (int count : chunks) {
            plot.Append(Ticks(next, count, Nothing));
            next += count;
        }
        QCOMPARE(int(plot.Ticks().size()), kept);
        QCOMPARE(plot.Ticks().front().tick, oldest);
        QCOMPARE(plot.Ticks().back().tick, next - 1);
        // In order, none missing.
        for (std::size_t i = 1; i < plot.Ticks().size(); ++i)
            QCOMPARE(plot.Ticks()[i].tick, plot.Ticks()[i - 1].tick + 1);

        plot.Append({});
        QCOMPARE(int(plot.Ticks().size()), kept);
        plot.Clear();
        QVERIFY(plot.Ticks().empty());
    }

    // Each strip high exactly over the ticks its own sensor detects, the
    // newest ticks at the right.
    void stripHighWhileItsSensorDetects_data() {
        QTest::addColumn<int>("strip");
        for (int strip = 0; strip < SENSOR_STRIPS; ++strip)
            QTest::newRow(qPrintable(QStringLiteral("port %1").arg(strip + 1))) << strip;
    }
    void stripHighWhileItsSensorDetects() {
        QFETCH(int, strip);
        SensorPlot plot;
        plot.resize(600, 300);
        // 2000 ticks: the sensor detects from tick 1000 to 1499 only.
        plot.Append(Ticks(0, 2000, [strip](int tick) {
            sim::SensorReadings r;
            const bool on = tick >= 1000 && tick < 1500;
            bool* ports[] = {&r.touchRight, &r.touchLeft, &r.port3, &r.port4, &r.irReceiver, &r.light};
            *ports[strip] = on;
            return r;
        }));
        const QImage image = Grab(plot);
        for (std::size_t index : {std::size_t(5), std::size_t(990), std::size_t(1010), std::size_t(1250),
                                  std::size_t(1490), std::size_t(1510), std::size_t(1999)}) {
            const bool detecting = index >= 1000 && index < 1500;
            for (int other = 0; other < SENSOR_STRIPS; ++other)
                QVERIFY2(StripHighAt(plot, image, other, index) == (detecting && other == strip),
                         qPrintable(QStringLiteral("strip %1 at tick %2").arg(other).arg(index)));
        }
        // The newest tick ends at the right edge of the strips; the plot's
        // left 1000 ticks (before the run began) are empty.
        QCOMPARE(plot.TickX(plot.Ticks().size() - 1), double(plot.StripRect(strip).right() + 1));
        const QRect r = plot.StripRect(strip);
        QVERIFY(!Near(image.pixelColor(r.left() + 2, r.center().y()), SensorPlot::StripColour(strip)));
    }

    // A full window of ticks scrolls: the high part moves left as ticks come.
    void newTicksPushTheOldOnesLeft() {
        SensorPlot plot;
        plot.resize(600, 300);
        auto lightFrom = [](int from, int to) {
            return [from, to](int tick) {
                sim::SensorReadings r;
                r.light = tick >= from && tick < to;
                return r;
            };
        };
        plot.Append(Ticks(0, PLOT_TICKS, lightFrom(PLOT_TICKS - 100, PLOT_TICKS)));
        const int light = 5;
        const QRect r = plot.StripRect(light);
        const QPoint nearRight(r.right() - 2, r.center().y());
        QVERIFY(Near(Grab(plot).pixelColor(nearRight), SensorPlot::StripColour(light)));
        plot.Append(Ticks(PLOT_TICKS, 1000, Nothing));
        const QImage image = Grab(plot);
        QVERIFY(!Near(image.pixelColor(nearRight), SensorPlot::StripColour(light)));
        QVERIFY(StripHighAt(plot, image, light, PLOT_TICKS - 1000 - 50));
        QVERIFY(!StripHighAt(plot, image, light, PLOT_TICKS - 1000 + 50));
    }

    // However small the window makes it, each strip has room for its
    // sensor's name, and the speeds for their three numbers.
    void namesFitAtTheSmallestSize() {
        SensorPlot plot;
        plot.resize(plot.minimumSize());
        const int line = QFontMetrics(plot.font()).height();
        for (int strip = 0; strip + 1 < SENSOR_STRIPS; ++strip)
            QVERIFY(plot.StripRect(strip + 1).top() - plot.StripRect(strip).top() >= line);
        QVERIFY(plot.SpeedRect().height() >= 3 * line);
        QVERIFY(plot.SpeedRect().bottom() < plot.height());
    }

    // Forwards above the zero line, backwards below it, each wheel in its colour.
    void wheelSpeedsAboveOrBelowZero() {
        SensorPlot plot;
        plot.resize(600, 300);
        plot.Append(Ticks(0, 500, Nothing, 250, -375));
        QCOMPARE(plot.SpeedScale(), 375.0);
        const QImage image = Grab(plot);
        const QRect speeds = plot.SpeedRect();
        // Forwards above the middle, backwards below it, inside the chart.
        QVERIFY(plot.SpeedY(375, 375) > speeds.top());
        QVERIFY(plot.SpeedY(375, 375) < plot.SpeedY(0, 375));
        QCOMPARE(plot.SpeedY(0, 375), speeds.top() + speeds.height() / 2.0);
        QVERIFY(plot.SpeedY(-375, 375) < speeds.bottom());
        const int x = static_cast<int>(plot.TickX(250));
        auto lineNear = [&](double speed, bool right) {
            const int y = static_cast<int>(std::lround(plot.SpeedY(speed, plot.SpeedScale())));
            for (int dy = -2; dy <= 2; ++dy)
                if (Near(image.pixelColor(x, y + dy), SensorPlot::WheelColour(right), 30))
                    return true;
            return false;
        };
        QVERIFY(lineNear(250, false));
        QVERIFY(lineNear(-375, true));
        QVERIFY(!lineNear(-250, false));
        QVERIFY(!lineNear(375, true));
        // Where the run has no ticks yet, no line.
        const int before = static_cast<int>(plot.TickX(0)) - 20;
        for (int y = speeds.top() + 2; y < speeds.bottom() - 2; ++y) {
            QVERIFY(!Near(image.pixelColor(before, y), SensorPlot::WheelColour(false), 30));
            QVERIFY(!Near(image.pixelColor(before, y), SensorPlot::WheelColour(true), 30));
        }
    }

    // The speed scale grows with the fastest wheel kept, never below its least.
    void speedScaleFollowsTheFastestWheel_data() {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("scale");
        QTest::newRow("standing") << 0.0 << 0.0 << 250.0;
        QTest::newRow("slow") << 125.0 << 125.0 << 250.0;
        QTest::newRow("fast backwards") << -450.0 << 0.0 << 500.0;
        QTest::newRow("fastest") << 0.0 << 1125.0 << 1125.0;
    }
    void speedScaleFollowsTheFastestWheel() {
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(double, scale);
        SensorPlot plot;
        plot.Append(Ticks(0, 10, Nothing, left, right));
        QCOMPARE(plot.SpeedScale(), scale);
    }
};

QTEST_MAIN(SensorPlotTest)
#include "sensor_plot_test.moc"
