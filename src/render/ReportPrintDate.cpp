/*
 * Builds the report's date line from a year, month and day, or from today's local date.
 */
#include "render/ReportPrintDate.h"

#include <cstdio>
#include <ctime>

namespace vok::render {

std::string FormatReportDate(int year, int month, int day) {
    char text[64];
    std::snprintf(text, sizeof text, "%d年%02d月%02d日", year, month, day);
    return text;
}

std::string TodayReportDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // A failed clock read or local-time conversion gives all three parts as 0.
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local))
        return FormatReportDate(0, 0, 0);
    return FormatReportDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

} // namespace vok::render
