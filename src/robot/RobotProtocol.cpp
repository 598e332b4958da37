/*
 * Builds the messages sent to the robot and reads back its initial information. Each message
 * starts as all 0xFF and gets a four-byte header: the message code, a 16-bit address with its low
 * byte first, and a length or area byte. Trim positions and settings items map to robot bytes
 * through lookups. The raw supply voltage becomes the information area's lines.
 */
#include "robot/RobotProtocol.h"

#include <algorithm>

#include "robot/RobotTexts.h"

namespace vok {

namespace {

struct TrimEntry {
    int position;
    std::uint8_t first;
    std::uint8_t second;
};

// Negative trims are two's complement bytes.
constexpr std::array<TrimEntry, 13> kTrimTable{{
    {-6, 6, 0xF9},
    {-5, 6, 0xFB},
    {-4, 6, 0xFD},
    {-3, 6, 0},
    {-2, 4, 0},
    {-1, 2, 0},
    {0, 0, 0},
    {1, 0, 2},
    {2, 0, 4},
    {3, 0, 6},
    {4, 0xFD, 6},
    {5, 0xFB, 6},
    {6, 0xF9, 6},
}};

// Bytes past the header and payload stay 0xFF.
RobotMessage FilledMessage() {
    RobotMessage m;
    m.fill(0xFF);
    return m;
}

} // namespace

// Address 0x1E0 gives m[1] = 0xE0 and m[2] = 0x01. The 32 payload bytes are copied in from byte 4
// on, so payload must hold at least that many.
RobotMessage MakeDataBlock(int address, const std::uint8_t* payload) {
    RobotMessage m = FilledMessage();
    m[0] = MSG_DATA_BLOCK;
    m[1] = static_cast<std::uint8_t>(address & 0xFF);
    m[2] = static_cast<std::uint8_t>((address >> 8) & 0xFF);
    m[3] = BLOCK_PAYLOAD;
    std::copy(payload, payload + BLOCK_PAYLOAD, m.begin() + 4);
    return m;
}

// Byte 3 holds the area here, where a data block holds its length; both address bytes are zero.
RobotMessage MakeEndOfTransfer(std::uint8_t area) {
    RobotMessage m = FilledMessage();
    m[0] = MSG_END_OF_TRANSFER;
    m[1] = 0;
    m[2] = 0;
    m[3] = area;
    return m;
}

RobotMessage MakeBlock(const ProgramImage& program, int block) {
    // An out-of-range block is clamped, not rejected: block 3 gives address 96, and block 20 sends
    // block 15 at address 480.
    int address = BLOCK_PAYLOAD * std::clamp(block, 0, PROGRAM_BLOCKS - 1);
    return MakeDataBlock(address, program.data() + address);
}

ProgramImage EmptyProgramImage() {
    ProgramImage image;
    image.fill(0xFF);
    std::fill(image.begin(), image.begin() + 4, 0);
    return image;
}

// The table is searched in order. A position without an entry, such as 7, gets the same bytes as
// position 0.
std::pair<std::uint8_t, std::uint8_t> TrimBytesFromPosition(int position) {
    for (const auto& e : kTrimTable)
        if (e.position == position)
            return {e.first, e.second};
    return {0, 0};
}

int PositionFromTrimBytes(std::uint8_t first, std::uint8_t second) {
    for (const auto& e : kTrimTable)
        if (e.first == first && e.second == second)
            return e.position;
    return 0;
}

std::uint8_t BatteryTypeFromItem(int item) {
    return item == 1 ? 2 : 1;
}
int BatteryItemFromType(std::uint8_t type) {
    return type == 2 ? 1 : 0;
}
std::uint8_t MotorTypeFromItem(int item) {
    return item == 1 || item == 2 ? static_cast<std::uint8_t>(item) : 0;
}
int MotorItemFromType(std::uint8_t type) {
    return type == 1 || type == 2 ? type : 0;
}

RobotMessage MakeUserSettingsBlock(int position, std::uint8_t batteryType, std::uint8_t motorType) {
    auto [first, second] = TrimBytesFromPosition(position);
    std::array<std::uint8_t, BLOCK_PAYLOAD> payload;
    payload.fill(0xFF);
    // Each value travels with its one's complement so the robot can check it.
    const std::uint8_t values[6] = {0, 0, first, second, batteryType, motorType};
    // Six values become twelve bytes, each followed by its complement: battery type 2 lands as
    // 0x02, 0xFD in bytes 8 and 9.
    for (int i = 0; i < 6; ++i) {
        payload[2 * i] = values[i];
        payload[2 * i + 1] = static_cast<std::uint8_t>(~values[i]);
    }
    return MakeDataBlock(0, payload.data());
}

RobotInformation ReadRobotInformation(const RobotReport& r) {
    return RobotInformation{r[INFO_TRIM1], r[INFO_TRIM2], r[INFO_BATTERY], r[INFO_MOTOR],
                            r[INFO_VOLTAGE]};
}

VoltageJudgement JudgeSupplyVoltage(int batteryType, int raw) {
    VoltageJudgement j;
    j.voltageLine = texts::kVoltageUnknown;
    int warningTop, adviceBelow;
    const char* advice;
    if (batteryType == 1) {
        warningTop = 137;
        adviceBelow = 125;
        advice = texts::kReplaceBatteries;
    } else if (batteryType == 2) {
        warningTop = 132;
        adviceBelow = 110;
        advice = texts::kChargeBatteries;
    } else {
        return j;
    }
    if (raw >= 70 && raw < 190) {
        // Truncated, not rounded, to one decimal; written by hand so that no
        // locale can turn the point into a comma.
        int tenths = raw * 10 / 51;
        j.voltageLine = texts::kVoltagePrefix + std::to_string(tenths / 10) + "." +
                        std::to_string(tenths % 10) + texts::kVoltageSuffix;
        j.red = raw <= warningTop;
    }
    if (raw < adviceBelow)
        j.adviceLine = advice;
    return j;
}

InformationDisplay ComposeInformation(bool connected, int batteryType, int raw) {
    InformationDisplay d;
    d.connected = connected;
    d.title = connected ? texts::kRobotConnected : texts::kRobotNotConnected;
    if (connected)
        d.voltage = JudgeSupplyVoltage(batteryType, raw);
    return d;
}

} // namespace vok
