#pragma once
// The date line of the report page and of the printout. Qt-free, for the
// command-line tool as well.

#include <string>

namespace vok::render {

// "%d年%02d月%02d日" of a year, month and day.
std::string FormatReportDate(int year, int month, int day);
// Today's local date as the date line shows it; a part that the local-time
// conversion cannot give is 0.
std::string TodayReportDate();

} // namespace vok::render
