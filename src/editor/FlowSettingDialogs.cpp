/*
 * Each method builds its dialog on the host's dialog parent, runs it modally and returns the
 * dialog's choice only when it is accepted. Cancelling or closing gives nullopt, so the caller
 * keeps the current setting.
 */
#include "editor/FlowSettingDialogs.h"

#include "editor/DlgFlowSettingLoopBegin.h"
#include "editor/DlgFlowSettingNone.h"
#include "editor/DlgFlowSettingOperation.h"
#include "editor/DlgFlowSettingSensor.h"
#include "editor/EditorHost.h"

namespace vok {

std::optional<OperationChoice> CFlowSettingDialogs::EditOperation(const OperationChoice& current) {
    CDlgFlowSetting_Operation dialog(current, host_.DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

std::optional<int> CFlowSettingDialogs::EditSensor(int currentItem) {
    CDlgFlowSetting_Sensor dialog(currentItem, host_.DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

std::optional<std::string> CFlowSettingDialogs::EditLoopBegin(const std::string& currentCount) {
    CDlgFlowSetting_LoopBegin dialog(currentCount, host_.DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

// This dialog only informs: its result is not read, and nothing changes however it is closed.
void CFlowSettingDialogs::ShowNoSettings() {
    CDlgFlowSetting_None dialog(host_.DialogParent());
    dialog.exec();
}

} // namespace vok
