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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Implementation's to choose; these are a suggestion.
    void RebuildBackground();
    QTransform FieldToWidget() const;

    sim::Field field_;
    QImage floor_;
    QPixmap background_; // the field and the way so far, at the widget's size
    std::vector<sim::Pose> path_;
    RobotState robot_;
};

} // namespace vok::simview
