#pragma once
// The robot's USB identity. These are product constants, not settings: the
// udev rule in resources/udev carries the same two numbers.

#include <cstdint>

namespace vok {

inline constexpr std::uint16_t RobotVendorId = 0x1209;
inline constexpr std::uint16_t RobotProductId = 0xB0C1;

} // namespace vok
