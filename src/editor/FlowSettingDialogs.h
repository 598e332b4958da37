#pragma once
// The settings dialogs of the symbols on Qt: each runs modally over the main
// window and hands back the pupil's raw choices; the core turns them into
// code bytes and names. The editor context runs them with the chart's lock
// free.

#include "model/SettingsDialogs.h"

namespace vok {

class IEditorHost;

class CFlowSettingDialogs final : public ISettingsDialogs {
public:
    explicit CFlowSettingDialogs(IEditorHost& host) : host_(host) {}

    std::optional<OperationChoice> EditOperation(const OperationChoice& current) override;
    std::optional<int> EditSensor(int currentItem) override;
    std::optional<std::string> EditLoopBegin(const std::string& currentCount) override;
    void ShowNoSettings() override;

private:
    IEditorHost& host_;
};

} // namespace vok
