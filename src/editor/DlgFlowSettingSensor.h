#pragma once
// The settings of a sensor decision: which sensor it asks.

#include "editor/DlgFlowSettingBase.h"

namespace vok {

class CDlgFlowSetting_Sensor : public CDlgFlowSettingBase {
    Q_OBJECT

public:
    // Opens with the sensor's row selected (none for -1).
    CDlgFlowSetting_Sensor(int currentItem, QWidget* parent);

    // The selected row, -1 for none.
    int Choice() const;

    QComboBox* SensorList() const { return sensor_; }

private:
    QComboBox* sensor_ = nullptr;
};

} // namespace vok
