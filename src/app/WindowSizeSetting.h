#pragma once
// The fixed window size of the settings file: section "System", key
// "WindowSize", "width,height" in pixels. A set size is never below
// 1024 x 768 and the window cannot be resized; without it the window opens
// at 1024 x 768 and may grow. Either size is the whole window, its frame
// included, and no larger than the screen.

#include <QMargins>
#include <QRect>
#include <QStringList>
#include <string>

namespace vok {

namespace Utility {
class IIniFile;
}

inline constexpr int MIN_WINDOW_WIDTH = 1024;
inline constexpr int MIN_WINDOW_HEIGHT = 768;
// The largest side the setting keeps; the window itself is also kept within
// the screen (PlaceWindow).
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

// Where the main window goes on a screen.
struct WindowPlacement {
    QRect frame;  // the whole window, its frame included, on the screen
    QSize client; // the window inside its frame
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};
// The main window of the given size, frame included, as the window system
// reports its frame (none before it does): no larger than the screen's
// available area (a size above 1024 x 768 is cut down to it, never below)
// and centred on it, without going above or left of it.
WindowPlacement PlaceWindow(QSize size, const QMargins& frame, const QRect& available);

} // namespace vok
