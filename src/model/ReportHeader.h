#pragma once
// The seven texts of the report page, carried between the report page and the
// chart file. UTF-8.

#include <string>

namespace vok {

struct REPORT_HEADER {
    std::string school;
    std::string grade;
    std::string klass; // "class" in the file
    std::string number;
    std::string name;
    std::string title;
    std::string comment;
    friend bool operator==(const REPORT_HEADER&, const REPORT_HEADER&) = default;
};

} // namespace vok
