/*
 * Writes ticks as CSV rows in the column order of kTraceHeader. Every number is formatted with
 * std::to_chars or integer arithmetic, so the text does not depend on the locale.
 */
#include "sim/Trace.h"

#include <charconv>

#include "sim/RobotModel.h"

namespace vok::sim {

std::string FixedDecimals(double value, int decimals) {
    char buffer[64];
    // -0.00 is shown as 0.00.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return "0";
    std::string text(buffer, end);
    // Text made only of '-', '0' and '.' is a rounded zero. For example, -0.004 with 2 decimals
    // gives "-0.00", which loses its sign here.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string TraceCsv(const std::vector<TickRecord>& trace) {
    std::string csv = kTraceHeader;
    csv += '\n';
    // 72 bytes per row is only a size guess for the reservation.
    csv.reserve(csv.size() + trace.size() * 72);
    auto bit = [&csv](bool b) {
        csv += ',';
        csv += b ? '1' : '0';
    };
    for (const TickRecord& t : trace) {
        // Whole hundredths: the tick's start, exact.
        const int hundredths = t.tick * model::TICK_MS / 10;
        csv += std::to_string(hundredths / 100);
        csv += '.';
        csv += static_cast<char>('0' + hundredths % 100 / 10);
        csv += static_cast<char>('0' + hundredths % 10);
        csv += ',';
        csv += std::to_string(t.slot);
        csv += ',';
        csv += FixedDecimals(t.pose.x, 2);
        csv += ',';
        csv += FixedDecimals(t.pose.y, 2);
        csv += ',';
        // A heading a hair below a full turn is shown as 0, not 360.
        const std::string heading = FixedDecimals(t.pose.heading, 2);
        // A heading such as 359.996 rounds to "360.00".
        csv += heading == "360.00" ? "0.00" : heading;
        csv += ',';
        csv += FixedDecimals(t.wheels.left, 1);
        csv += ',';
        csv += FixedDecimals(t.wheels.right, 1);
        bit(t.sensors.touchRight);
        bit(t.sensors.touchLeft);
        bit(t.sensors.port3);
        bit(t.sensors.port4);
        bit(t.sensors.irReceiver);
        bit(t.sensors.light);
        csv += '\n';
    }
    return csv;
}

} // namespace vok::sim
