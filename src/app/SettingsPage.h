#pragma once
// The robot settings page, page 1 of the work area: how the robot corrects
// its straight running (a trackbar from -6 to +6), which batteries it has
// and which motor type it uses. It shows the robot's own values once they
// have been read and sends the page's values as the robot's user settings.
// Without a robot only the picture and the hint show.
//
// The transfer worker never reads these widgets: every change of the three
// values is mirrored into RobotPageValues, which the worker reads.

#include <QWidget>
#include <cstdint>
#include <functional>

#include "robot/RobotPageValues.h"
#include "robot/UsbInterface.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QSlider;

namespace vok {

class CDlgSetting : public QWidget {
    Q_OBJECT

public:
    CDlgSetting(RobotPageValues& values, QWidget* parent = nullptr);
    ~CDlgSetting() override;

    // The battery and motor lists, the trackbar with its scale, its middle
    // mark and its three labels, and the lists' labels.
    void ShowRobotControls();
    // Hides the same controls and resets them: battery item 0, motor item 0,
    // trackbar position 0.
    void HideRobotControls();
    // The robot's initial information: the trackbar position whose trim
    // bytes these are (0 for a pair not in the table), rechargeable cells for
    // battery type 2 and dry cells for anything else, motor B for type 1,
    // C for 2 and A for anything else; then the two lists and the trackbar
    // show.
    void ApplyRobotValues(std::uint8_t firstTrim, std::uint8_t secondTrim, std::uint8_t batteryType,
                          std::uint8_t motorType);
    // The same values already turned into the page's items (as the presence
    // logic hands them on); items out of range count as 0.
    void ShowRobotValues(int trimPosition, int batteryItem, int motorItem);
    // The 64-byte user-settings block of the page's current values.
    RobotMessage BuildUserSettings() const;

    int TrimPosition() const;
    int BatteryItem() const;
    int MotorItem() const;
    // Whether the robot's controls are shown (not hidden) on the page.
    bool RobotControlsShown() const;

    // Every key pressed on the page or on one of its controls goes to the
    // main window's key routing (F8 sends the page's values) and goes no
    // further: the controls do not act on keys themselves, and Enter and
    // Escape do nothing.
    using KeyRouter = std::function<void(const QKeyEvent&)>;
    void SetKeyRouter(KeyRouter router) { router_ = std::move(router); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetRobotControlsVisible(bool visible);
    void SetItems(int trimPosition, int batteryItem, int motorItem);
    void ShowValueControls();

    RobotPageValues& values_;
    KeyRouter router_;
    QLabel* picture_ = nullptr;
    QSlider* trackbar_ = nullptr;
    QComboBox* battery_ = nullptr;
    QComboBox* motor_ = nullptr;
    QLabel* hint_ = nullptr;
    std::vector<QWidget*> robotControls_; // what shows only with a robot
};

} // namespace vok
