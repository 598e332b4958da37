#pragma once
// The field as the simulation window shows it: the floor, what stands on
// it, the robot's way so far and the robot itself, drawn to scale (body,
// wheels, the two bumper halves and the sensors' spots, a spot lit while its
// sensor detects). The field is drawn once into a picture at the widget's
// size and the way is added to it as it grows, so a frame only copies that
// picture and draws the robot.

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <optional>
#include <vector>

#include "sim/Field.h"
#include "sim/Pose.h"
#include "sim/RobotConfig.h"
#include "sim/Sensors.h"

namespace vok::simview {

// The robot at one moment, as the field view draws it.
struct RobotState {
    sim::Pose pose;
    sim::SensorReadings sensors; // a detecting sensor's spot is lit
    sim::RobotConfig config;     // what sits on ports 3 and 4: line spots underneath, infrared at the corners
};

class FieldView : public QWidget {
    Q_OBJECT

public:
    explicit FieldView(QWidget* parent = nullptr);

    // A new field: the way is cleared and the robot stands at its start.
    void SetField(const sim::Field& field);
    void SetRobot(const RobotState& robot);
    // The way so far: cleared, or grown by the poses of the ticks just run.
    void ClearPath();
    void ExtendPath(const std::vector<sim::Pose>& poses);

    const RobotState& Robot() const { return robot_; }
    QSize sizeHint() const override;

    // Where a point of the field (mm) shows in the widget: the field scaled
    // to fit, its aspect kept, centred.
    QPointF WidgetPoint(double xMm, double yMm) const;
    // Widget pixels per millimetre; 0 while there is no field or no size.
    double Scale() const;

    // The sensors' spots on the robot. The line and infrared ones show only
    // when their port has that kind of sensor plugged in.
    enum class Spot { LineRight, LineLeft, InfraredRight, InfraredLeft, Receiver, Light };
    // The spot's place in the robot's frame (x ahead of the axle, y to the
    // right, mm), or none when the robot has no such sensor.
    static std::optional<QPointF> SpotPlace(const RobotState& robot, Spot spot);
    static bool SpotDetects(const RobotState& robot, Spot spot);
    // The colours a lit spot and a bumper half are drawn in.
    static QColor LitSpotColour(Spot spot);
    static QColor BumperColour(bool pressed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RebuildBackground();
    QTransform FieldToWidget() const;
    void DrawRobotState(QPainter& painter) const;
    // The widget's pixels the robot may cover, spots included.
    QRect RobotBounds() const;

    sim::Field field_;
    QImage floor_;
    QPixmap background_; // the field and the way so far, at the widget's size
    bool backgroundValid_ = false;
    std::vector<sim::Pose> path_;
    RobotState robot_;
};

} // namespace vok::simview
