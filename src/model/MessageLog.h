#pragma once
// Where progress and results are written for the pupil (the message area).

#include <string>

namespace vok {

class IMessageLog {
public:
    virtual ~IMessageLog() = default;
    virtual void AddLine(const std::string& text) = 0;
};

} // namespace vok
