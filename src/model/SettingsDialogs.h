#pragma once
// The settings dialogs of the symbols only show values and hand back the
// pupil's raw choices; the core turns those into code bytes and names
// (see SymbolSettings.h). The editor context reads what a dialog opens with
// from the chart, runs the dialog without holding the chart's lock, and then
// has the chart apply the answer.

#include <optional>
#include <string>

#include "model/FlowTypes.h"

namespace vok {

struct OperationChoice {
    int motionItem = -1; // 0..8, -1 when nothing is selected
    int speedItem = -1;  // 0..2, -1 when nothing is selected
    std::string timeText;
    friend bool operator==(const OperationChoice&, const OperationChoice&) = default;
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

// Which dialog edits a flow object's settings.
enum class SettingsDialogKind {
    None,       // lines: no dialog at all
    NoSettings, // start, end, loop end and placeholder symbols
    Operation,  // motor operations
    Sensor,     // sensor decisions
    LoopBegin,  // loop begins
};

// What a dialog opens with: the symbol's current values.
struct SettingsEditRequest {
    ObjectId id = 0;
    SettingsDialogKind dialog = SettingsDialogKind::None;
    OperationChoice operation; // Operation
    int sensorItem = -1;       // Sensor
    std::string loopCount;     // LoopBegin
};

// The pupil's raw choices after OK, in the fields of the dialog that ran.
struct SettingsEditAnswer {
    OperationChoice operation;
    int sensorItem = -1;
    std::string loopCount;
};

} // namespace vok
