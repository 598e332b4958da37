#pragma once
// Developer traces ("StartThread\n", "ID_MAINを読み込み\n" ...): never shown
// to the pupil. The application may install a sink; without one they go
// nowhere.

#include <string_view>

namespace vok {

using TraceSink = void (*)(std::string_view text);
void SetTraceSink(TraceSink sink);
void Trace(std::string_view text);

} // namespace vok
