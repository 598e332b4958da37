#pragma once
// Developer traces ("StartThread\n" ...): never shown to the pupil. The
// application may install a sink; without one they go nowhere.

#include <string_view>

namespace vok {

using TraceSink = void (*)(std::string_view text);
void SetRobotTraceSink(TraceSink sink);
void RobotTrace(std::string_view text);

} // namespace vok
