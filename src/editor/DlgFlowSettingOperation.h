#pragma once
// The settings of a motor operation: motion, speed and operation time.

#include "editor/DlgFlowSettingBase.h"
#include "model/SettingsDialogs.h"

namespace vok {

class CDlgFlowSetting_Operation : public CDlgFlowSettingBase {
    Q_OBJECT

public:
    // Opens with the current motion and speed selected (none when the value
    // has no item) and the time in the edit box, which has the focus.
    CDlgFlowSetting_Operation(const OperationChoice& current, QWidget* parent);

    // What the pupil chose: the selected items (-1 for none) and the typed time.
    OperationChoice Choice() const;

    QComboBox* MotionList() const { return motion_; }
    QComboBox* SpeedList() const { return speed_; }
    QLineEdit* TimeEdit() const { return time_; }

private:
    QComboBox* motion_ = nullptr;
    QComboBox* speed_ = nullptr;
    QLineEdit* time_ = nullptr;
};

} // namespace vok
