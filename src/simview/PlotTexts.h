/*
 * Constant texts for the sensor plot: the six strips' names for the touch, port and sensor
 * readings, the two wheels' names, the speed unit, and the two ends of the time axis, all as UTF-8
 * literals.
 */
#pragma once
// The sensor plot's texts.

namespace vok::simview::texts {

inline constexpr const char* kPlotTouchRight = "タッチ右";
inline constexpr const char* kPlotTouchLeft = "タッチ左";
inline constexpr const char* kPlotPort3 = "ポート3";
inline constexpr const char* kPlotPort4 = "ポート4";
inline constexpr const char* kPlotReceiver = "赤外線受信";
inline constexpr const char* kPlotLight = "光";
inline constexpr const char* kPlotWheelLeft = "左";
inline constexpr const char* kPlotWheelRight = "右";
inline constexpr const char* kPlotSpeedUnit = "mm/s";
inline constexpr const char* kPlotLast30s = "30秒前";
inline constexpr const char* kPlotNow = "いま";

} // namespace vok::simview::texts
