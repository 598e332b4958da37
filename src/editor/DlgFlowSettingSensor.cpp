/*
 * Builds the sensor dialog on the base frame: a single list of sensors, preset to the current row
 * when that row is in range and otherwise left blank. Choice returns the selected row, or -1 for
 * none.
 */
#include "editor/DlgFlowSettingSensor.h"

#include <QComboBox>
#include <QPushButton>
#include <iterator>

#include "editor/EditorTexts.h"

namespace vok {

CDlgFlowSetting_Sensor::CDlgFlowSetting_Sensor(int currentItem, QWidget* parent)
    : CDlgFlowSettingBase(parent) {
    AddLabel(texts::kSensorLabel, 12, 25, 20, 8);
    sensor_ = AddList(1009, texts::kSensorItems, static_cast<int>(std::size(texts::kSensorItems)),
                      44, 23, 111);
    // Example: -1, or a row past the last item, selects nothing.
    sensor_->setCurrentIndex(currentItem >= 0 && currentItem < sensor_->count() ? currentItem : -1);
    setTabOrder(sensor_, OkButton());
    setTabOrder(OkButton(), CancelButton());
    sensor_->setFocus(Qt::OtherFocusReason);
}

int CDlgFlowSetting_Sensor::Choice() const {
    return sensor_->currentIndex();
}

} // namespace vok
