#pragma once
// The settings dialogs of the symbols only show values and hand back the
// pupil's raw choices; the core turns those into code bytes and names
// (see SymbolSettings.h).

#include <optional>
#include <string>

namespace vok {

struct OperationChoice {
    int motionItem = -1; // 0..8, -1 when nothing is selected
    int speedItem = -1;  // 0..2, -1 when nothing is selected
    std::string timeText;
};

class ISettingsDialogs {
public:
    virtual ~ISettingsDialogs() = default;
    // Each returns nothing when the pupil cancels.
    virtual std::optional<OperationChoice> EditOperation(const OperationChoice& current) = 0;
    // The selected row (0..7) or -1 when OK was pressed with nothing selected.
    virtual std::optional<int> EditSensor(int currentItem) = 0;
    virtual std::optional<std::string> EditLoopBegin(const std::string& currentCount) = 0;
    // "設定事項はありません"; whatever the pupil presses changes nothing.
    virtual void ShowNoSettings() = 0;
};

} // namespace vok
