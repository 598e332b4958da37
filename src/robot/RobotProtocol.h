#pragma once
// The messages the editor sends to the robot and the initial information it
// reads back: data blocks, end-of-transfer messages, the user-settings block,
// the straight-running trim table and the supply-voltage judgement.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "codegen/TNKProgramManager.h"
#include "robot/RobotWindowPort.h"
#include "robot/UsbInterface.h"

namespace vok {

inline constexpr std::uint8_t MSG_DATA_BLOCK = 0x01;
inline constexpr std::uint8_t MSG_END_OF_TRANSFER = 0x08;
inline constexpr std::uint8_t BLOCK_PAYLOAD = 0x20;
inline constexpr int PROGRAM_BLOCKS = 16;
inline constexpr std::uint8_t AREA_PROGRAM = 0x00;
inline constexpr std::uint8_t AREA_SETTINGS = 0x01;

// Positions of the initial information in the 65-byte input report.
inline constexpr int INFO_TRIM1 = 33;
inline constexpr int INFO_TRIM2 = 34;
inline constexpr int INFO_BATTERY = 35;
inline constexpr int INFO_VOLTAGE = 36;
inline constexpr int INFO_MOTOR = 37;

inline constexpr int TRIM_MIN = -6;
inline constexpr int TRIM_MAX = 6;

// A data block of 32 payload bytes for the given target byte address.
RobotMessage MakeDataBlock(int address, const std::uint8_t* payload);
RobotMessage MakeEndOfTransfer(std::uint8_t area);
// Block i (0..15) of a 512-byte program.
RobotMessage MakeBlock(const ProgramImage& program, int block);
// What an empty chart compiles to: bytes 0..3 zero, the rest 0xFF.
ProgramImage EmptyProgramImage();

// Trim bytes of a straight-running position; (0, 0) outside -6..6.
std::pair<std::uint8_t, std::uint8_t> TrimBytesFromPosition(int position);
// The position whose trim bytes these are; 0 for a pair not in the table.
int PositionFromTrimBytes(std::uint8_t first, std::uint8_t second);

// The settings page's items as robot values and back.
std::uint8_t BatteryTypeFromItem(int item); // item 1 -> 2, else 1
int BatteryItemFromType(std::uint8_t type); // 2 -> 1, else 0
std::uint8_t MotorTypeFromItem(int item);   // 1 -> 1, 2 -> 2, else 0
int MotorItemFromType(std::uint8_t type);   // 1 -> 1, 2 -> 2, else 0

RobotMessage MakeUserSettingsBlock(int position, std::uint8_t batteryType, std::uint8_t motorType);

// The robot's values in its initial information, as the worker posts them.
RobotInformation ReadRobotInformation(const RobotReport& report);

// How the information area shows the supply voltage.
struct VoltageJudgement {
    std::string voltageLine; // " 電源電圧：2.4 v\n\n" or texts::kVoltageUnknown
    bool red = false;        // drawn in RGB(255, 0, 0)
    std::string adviceLine;  // empty when there is none
    friend bool operator==(const VoltageJudgement&, const VoltageJudgement&) = default;
};
VoltageJudgement JudgeSupplyVoltage(int batteryType, int raw);

// Everything the information area draws.
struct InformationDisplay {
    bool connected = false;
    std::string title;        // texts::kRobotConnected or kRobotNotConnected
    VoltageJudgement voltage; // meaningful only while connected
    friend bool operator==(const InformationDisplay&, const InformationDisplay&) = default;
};
InformationDisplay ComposeInformation(bool connected, int batteryType, int raw);

} // namespace vok
