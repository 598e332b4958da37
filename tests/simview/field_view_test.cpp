// The field view as the pupil sees it: the robot where its pose puts it and
// turned the way it faces, its bumper halves and sensor spots, the way it
// went, and the field fitted to the widget with its aspect kept.

#include <QScreen>
#include <QtTest>
#include <cmath>

#include "simview/FieldView.h"

using namespace vok;
using simview::FieldView;
using simview::RobotState;

namespace {

constexpr double kPi = 3.14159265358979323846;
const QColor kMargin(150, 150, 150);

// A plain white floor of 400 x 300 mm with no walls; its start in the bottom
// left corner, out of the way of the places the tests look at.
sim::Field PlainField() {
    sim::Field field;
    field.name = "plain";
    field.width = 400;
    field.height = 300;
    field.walledEdges = true;
    field.start = {60, 240, 0};
    return field;
}

// Where a point `ahead` mm in front of a pose and `right` mm to its right
// lies in the widget: worked out here from the heading, clockwise from up.
QPoint OnRobot(const FieldView& view, const sim::Pose& pose, double ahead, double right) {
    const double h = pose.heading * kPi / 180;
    const double x = pose.x + ahead * std::sin(h) + right * std::cos(h);
    const double y = pose.y - ahead * std::cos(h) + right * std::sin(h);
    return view.WidgetPoint(x, y).toPoint();
}

QColor PixelAt(const QImage& image, QPoint p) {
    return image.pixelColor(p);
}

bool Near(const QColor& a, const QColor& b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The way's blue: far more blue than red or green.
bool IsWayBlue(const QColor& c) {
    return c.blue() > 150 && c.blue() - c.red() > 80 && c.blue() - c.green() > 50;
}

QImage Grab(FieldView& view) {
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the shown window holds on the screen now: only the parts the view
// asked to repaint have changed since the last time.
QImage OnScreen(FieldView& view) {
    return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class FieldViewTest : public QObject {
    Q_OBJECT

private slots:
    void robotStandsAndFacesAsItsPoseSays_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("heading");
        QTest::newRow("up") << 250.0 << 120.0 << 0.0;
        QTest::newRow("right") << 250.0 << 120.0 << 90.0;
        QTest::newRow("down") << 250.0 << 120.0 << 180.0;
        QTest::newRow("left") << 250.0 << 120.0 << 270.0;
        QTest::newRow("slanted, elsewhere") << 300.0 << 200.0 << 35.0;
    }
    void robotStandsAndFacesAsItsPoseSays() {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, heading);
        FieldView view;
        view.resize(400, 300);
        view.SetField(PlainField());
        RobotState robot;
        robot.pose = {x, y, heading};
        view.SetRobot(robot);
        QCOMPARE(view.Robot().pose, robot.pose);
        const QImage image = Grab(view);
        const QColor bumper = FieldView::BumperColour(false);
        // Both bumper halves in front of the centre, none behind it.
        for (double side : {-25.0, 25.0}) {
            QVERIFY2(Near(PixelAt(image, OnRobot(view, robot.pose, 56, side)), bumper),
                     qPrintable(QStringLiteral("no bumper ahead at side %1").arg(side)));
            QVERIFY(!Near(PixelAt(image, OnRobot(view, robot.pose, -46, side)), bumper, 40));
        }
        // The wheels on the axle at either side, dark.
        for (double side : {-40.0, 40.0})
            QVERIFY(PixelAt(image, OnRobot(view, robot.pose, 0, side)).lightness() < 80);
        // Beyond the body's front the floor again.
        QVERIFY(Near(PixelAt(image, OnRobot(view, robot.pose, 70, 0)), Qt::white, 2));
    }

    void pressedBumperHalfIsDrawnPressed_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("left");
        QTest::newRow("none") << false << false;
        QTest::newRow("right") << true << false;
        QTest::newRow("left") << false << true;
        QTest::newRow("both") << true << true;
    }
    void pressedBumperHalfIsDrawnPressed() {
        QFETCH(bool, right);
        QFETCH(bool, left);
        FieldView view;
        view.resize(400, 300);
        view.SetField(PlainField());
        RobotState robot;
        robot.pose = {200, 130, 90};
        robot.sensors.touchRight = right;
        robot.sensors.touchLeft = left;
        view.SetRobot(robot);
        const QImage image = Grab(view);
        QVERIFY(Near(PixelAt(image, OnRobot(view, robot.pose, 54, 25)), FieldView::BumperColour(right)));
        QVERIFY(Near(PixelAt(image, OnRobot(view, robot.pose, 54, -25)), FieldView::BumperColour(left)));
        // A pressed half looks unlike one not pressed.
        QCOMPARE(Near(PixelAt(image, OnRobot(view, robot.pose, 54, 25)),
                      PixelAt(image, OnRobot(view, robot.pose, 54, -25)), 40),
                 right == left);
    }

    // Which spot shows on which set-up, and that it is lit exactly while
    // its sensor detects.
    void spotLitWhileItsSensorDetects_data() {
        QTest::addColumn<int>("spot");
        QTest::addColumn<int>("port3");
        QTest::addColumn<int>("port4");
        QTest::addColumn<bool>("shown");
        using S = FieldView::Spot;
        using P = isa::PortSensor;
        QTest::newRow("line right") << int(S::LineRight) << int(P::Line) << int(P::Line) << true;
        QTest::newRow("line left") << int(S::LineLeft) << int(P::Line) << int(P::Line) << true;
        QTest::newRow("infrared right") << int(S::InfraredRight) << int(P::Infrared) << int(P::Line) << true;
        QTest::newRow("infrared left") << int(S::InfraredLeft) << int(P::Line) << int(P::Infrared) << true;
        QTest::newRow("no infrared on a line port") << int(S::InfraredRight) << int(P::Line) << int(P::Line)
                                                    << false;
        QTest::newRow("nothing plugged into port 4") << int(S::LineLeft) << int(P::Line) << int(P::None) << false;
        QTest::newRow("receiver") << int(S::Receiver) << int(P::None) << int(P::None) << true;
        QTest::newRow("light") << int(S::Light) << int(P::None) << int(P::None) << true;
    }
    void spotLitWhileItsSensorDetects() {
        QFETCH(int, spot);
        QFETCH(int, port3);
        QFETCH(int, port4);
        QFETCH(bool, shown);
        const auto which = FieldView::Spot(spot);
        RobotState robot;
        robot.pose = {220, 130, 60};
        robot.config.port3 = isa::PortSensor(port3);
        robot.config.port4 = isa::PortSensor(port4);
        QCOMPARE(FieldView::SpotPlace(robot, which).has_value(), shown);
        // Where the spot sits on the robot, from the robot's figures.
        QPointF place;
        switch (which) {
        case FieldView::Spot::LineRight: place = {45, 12}; break;
        case FieldView::Spot::LineLeft: place = {45, -12}; break;
        case FieldView::Spot::InfraredRight: place = {60, 35}; break;
        case FieldView::Spot::InfraredLeft: place = {60, -35}; break;
        case FieldView::Spot::Receiver: place = {40, 0}; break;
        case FieldView::Spot::Light: place = {20, 0}; break;
        }
        const QColor lit = FieldView::LitSpotColour(which);
        for (bool detects : {false, true}) {
            robot.sensors = {};
            robot.sensors.port3 = robot.sensors.port4 = robot.sensors.irReceiver = robot.sensors.light = detects;
            FieldView view;
            view.resize(400, 300);
            view.SetField(PlainField());
            view.SetRobot(robot);
            const QColor seen = PixelAt(Grab(view), OnRobot(view, robot.pose, place.x(), place.y()));
            QVERIFY2(Near(seen, lit) == (detects && shown),
                     qPrintable(QStringLiteral("detects %1: seen %2").arg(detects).arg(seen.name())));
        }
    }

    void wayDrawnAsItGrowsAndGoneWhenCleared() {
        FieldView view;
        view.resize(400, 300);
        view.SetField(PlainField());
        RobotState robot;
        robot.pose = {350, 60, 0}; // away from the way
        view.SetRobot(robot);
        const QPoint first = view.WidgetPoint(150, 150).toPoint();
        const QPoint second = view.WidgetPoint(250, 200).toPoint();
        QVERIFY(!IsWayBlue(PixelAt(Grab(view), first)));

        // In two pieces, the second starting where the first ended.
        view.ExtendPath({{100, 150, 90}, {150, 150, 90}, {200, 150, 90}});
        QImage image = Grab(view);
        QVERIFY(IsWayBlue(PixelAt(image, first)));
        QVERIFY(!IsWayBlue(PixelAt(image, second)));
        view.ExtendPath({{250, 150, 180}, {250, 250, 180}});
        image = Grab(view);
        QVERIFY(IsWayBlue(PixelAt(image, first)));
        QVERIFY(IsWayBlue(PixelAt(image, second)));
        QVERIFY(IsWayBlue(PixelAt(image, view.WidgetPoint(225, 150).toPoint()))); // the join

        // A new size draws the whole way again.
        view.resize(800, 600);
        image = Grab(view);
        QVERIFY(IsWayBlue(PixelAt(image, view.WidgetPoint(150, 150).toPoint())));
        QVERIFY(IsWayBlue(PixelAt(image, view.WidgetPoint(250, 200).toPoint())));

        view.ClearPath();
        image = Grab(view);
        QVERIFY(!IsWayBlue(PixelAt(image, view.WidgetPoint(150, 150).toPoint())));
        QVERIFY(!IsWayBlue(PixelAt(image, view.WidgetPoint(250, 200).toPoint())));
    }

    void newFieldClearsTheWayAndPutsTheRobotAtItsStart() {
        FieldView view;
        view.resize(400, 300);
        view.SetField(PlainField());
        view.ExtendPath({{100, 100, 90}, {300, 100, 90}});
        QVERIFY(IsWayBlue(PixelAt(Grab(view), view.WidgetPoint(200, 100).toPoint())));
        sim::Field other = PlainField();
        other.start = {300, 200, 270};
        view.SetField(other);
        QCOMPARE(view.Robot().pose, other.start);
        const QImage image = Grab(view);
        QVERIFY(!IsWayBlue(PixelAt(image, view.WidgetPoint(200, 100).toPoint())));
        QVERIFY(Near(PixelAt(image, OnRobot(view, other.start, 56, 25)), FieldView::BumperColour(false)));
    }

    // On the screen, a robot that jumps leaves no trace behind and a new
    // piece of way shows, though each change repaints only what it touched.
    void shownViewRepaintsWhatChanged() {
        FieldView view;
        view.resize(400, 300);
        view.SetField(PlainField());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        RobotState robot;
        robot.pose = {90, 90, 90};
        view.SetRobot(robot);
        const QColor bumper = FieldView::BumperColour(false);
        const QPoint before = OnRobot(view, robot.pose, 56, 25);
        QTRY_VERIFY(Near(PixelAt(OnScreen(view), before), bumper));

        robot.pose = {310, 210, 90};
        view.SetRobot(robot);
        const QPoint after = OnRobot(view, robot.pose, 56, 25);
        QTRY_VERIFY(Near(PixelAt(OnScreen(view), after), bumper));
        QVERIFY(!Near(PixelAt(OnScreen(view), before), bumper, 40));

        // Away from the robot, which stays where it is.
        view.ExtendPath({{40, 270, 90}, {200, 270, 90}});
        QTRY_VERIFY(IsWayBlue(PixelAt(OnScreen(view), view.WidgetPoint(120, 270).toPoint())));
    }

    // The way given before the widget has a size is there once it has one.
    void wayGivenBeforeTheFirstPaintIsDrawn() {
        FieldView view;
        view.SetField(PlainField());
        view.ExtendPath({{100, 100, 90}, {300, 100, 90}});
        view.resize(400, 300);
        QVERIFY(IsWayBlue(PixelAt(Grab(view), view.WidgetPoint(200, 100).toPoint())));
    }

    void fieldFitsWithItsAspectKept_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("as the field") << QSize(400, 300) << 1.0 << QPoint(0, 0);
        QTest::newRow("wide") << QSize(800, 300) << 1.0 << QPoint(200, 0);
        QTest::newRow("tall") << QSize(400, 700) << 1.0 << QPoint(0, 200);
        QTest::newRow("larger, wide") << QSize(1000, 600) << 2.0 << QPoint(100, 0);
    }
    void fieldFitsWithItsAspectKept() {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        QFETCH(QPoint, topLeft);
        FieldView view;
        view.resize(size);
        sim::Field field = PlainField();
        field.walledEdges = false; // the margins are the view's own
        view.SetField(field);
        QCOMPARE(view.Scale(), scale);
        QCOMPARE(view.WidgetPoint(0, 0), QPointF(topLeft));
        QCOMPARE(view.WidgetPoint(400, 300), QPointF(topLeft) + QPointF(400 * scale, 300 * scale));
        const QImage image = Grab(view);
        // Inside the field's corners the floor; outside them the margin.
        const QPoint inside = topLeft + QPoint(5, 5);
        const QPoint farCorner = view.WidgetPoint(400, 300).toPoint() - QPoint(5, 5);
        QVERIFY(Near(PixelAt(image, inside), Qt::white, 2));
        QVERIFY(Near(PixelAt(image, farCorner), Qt::white, 2));
        if (topLeft.x() > 0) {
            QVERIFY(Near(PixelAt(image, {topLeft.x() - 5, size.height() / 2}), kMargin, 2));
            QVERIFY(Near(PixelAt(image, {size.width() - topLeft.x() + 5, size.height() / 2}), kMargin, 2));
        }
        if (topLeft.y() > 0) {
            QVERIFY(Near(PixelAt(image, {size.width() / 2, topLeft.y() - 5}), kMargin, 2));
            QVERIFY(Near(PixelAt(image, {size.width() / 2, size.height() - topLeft.y() + 5}), kMargin, 2));
        }
    }

    // Before a field is set (or a field of no size), only the margin.
    void noFieldDrawsOnlyTheMargin() {
        FieldView view;
        view.resize(200, 100);
        RobotState robot;
        robot.pose = {10, 10, 0};
        robot.sensors.light = true;
        view.SetRobot(robot);
        view.ExtendPath({{0, 0, 0}, {50, 50, 0}});
        QCOMPARE(view.Scale(), 0.0);
        auto onlyMargin = [](const QImage& image) {
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (!Near(image.pixelColor(x, y), kMargin, 0))
                        return false;
            return true;
        };
        QVERIFY(onlyMargin(Grab(view)));
        // More way once the picture is made.
        view.ExtendPath({{50, 50, 0}, {80, 10, 0}});
        QVERIFY(onlyMargin(Grab(view)));
    }
};

QTEST_MAIN(FieldViewTest)
#include "field_view_test.moc"
