#pragma once
// What the settings dialogs compute: the pupil's raw choices turned into
// instruction bytes and names, and the current code shown as choices.

#include <cstdint>
#include <string>

#include "model/FlowTypes.h"
#include "model/SettingsDialogs.h"

namespace vok {

struct NameTables;

// Motor operation: motion item 0..8 and its motion value, speed item 0..2.
int MotionValueForItem(int item);                    // 0 for no item
int MotionItemForValue(int value);                   // -1 when the value has no item
int SpeedValueForItem(int item);                     // 2, 4, 6, or 0 for no item
int SpeedItemForValue(int value);                    // -1 when the value has no item
const char* MotorTypeNameForMotion(int motionValue); // "" for an unknown motion

// Time text to hundredths of a second, independent of the user's locale:
// the leading number of the text (0 when there is none), x100 rounded half
// up, clamped to 0..60000.
int ParseTimeText(const std::string& text);
std::string FormatTimeText(int hundredths); // "%d.%02d"

// Loop count: the text as a signed integer (0 when it is not one), clamped to 2..200.
int ParseLoopCount(const std::string& text);
int ClampLoopCount(int count);

// Sensor rows of the dialog: item 0..7 <-> type index 11..18.
int SensorItemForTypeIndex(int typeIndex); // -1 when none matches
int SensorTypeIndexForItem(int item);      // -1 for no item
// Sensor opcode (0x81..0x86) for a sensor type index 11..18, 0 for others.
std::uint8_t SensorOpcodeForTypeIndex(int typeIndex);

OperationChoice OperationChoiceFromCode(CodePair code);
CodePair ApplyOperationChoice(CodePair code, const OperationChoice& choice);
// Byte 4 and type index after the sensor dialog; with item -1 both stay.
void ApplySensorChoice(CodePair& code, int& typeIndex, int item);
std::string LoopCountTextFromCode(CodePair code);
CodePair ApplyLoopCount(CodePair code, const std::string& text);

// Brings names, indexes and the first function object in line with a new code.
void RefreshMoveNames(FLOW_SETTINGS& s, const NameTables& names);
void RefreshSensorNames(FLOW_SETTINGS& s, int chosenTypeIndex, const NameTables& names);
void RefreshLoopBeginNames(FLOW_SETTINGS& s, const NameTables& names);

} // namespace vok
