#pragma once
// The fixed window size of the settings file: section "System", key
// "WindowSize", "width,height" in pixels. A set size is never below
// 1024 x 768 and the window cannot be resized; without it the window opens
// at 1024 x 768 and may grow.

#include <QStringList>
#include <string>

namespace vok {

namespace Utility {
class IIniFile;
}

inline constexpr int MIN_WINDOW_WIDTH = 1024;
inline constexpr int MIN_WINDOW_HEIGHT = 768;
// A size beyond any screen would only make the window's image too large to
// allocate.
inline constexpr int MAX_WINDOW_SIDE = 8192;

struct WindowSizeSetting {
    bool set = false;
    int width = MIN_WINDOW_WIDTH;
    int height = MIN_WINDOW_HEIGHT;
    friend bool operator==(const WindowSizeSetting&, const WindowSizeSetting&) = default;
};

// The setting for a value of the key; an empty value is no setting, a value
// that does not read as numbers counts as 0,0.
WindowSizeSetting WindowSizeFromValue(const std::string& value);
// The setting of an opened settings file.
WindowSizeSetting ReadWindowSize(Utility::IIniFile& file);
// The setting of the first of these settings files that exists (none: not
// set).
WindowSizeSetting ReadWindowSizeFrom(const QStringList& candidates);

} // namespace vok
