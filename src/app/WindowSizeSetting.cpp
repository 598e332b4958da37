/*
 * Reads the saved window size from a settings value and places the main window centred in the
 * available screen area. ReadNumber parses like "%d", saturating large values; WindowSizeFromValue
 * clamps both sides to the window limits; ReadWindowSizeFrom takes the first settings file that
 * opens. PlaceWindow fits the size into the available area, centres it and works out the client
 * size inside the frame.
 */
#include "app/WindowSizeSetting.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <climits>

#include "app/IniFile.h"

namespace vok {

namespace {
// Reads a decimal number as "%d" does: leading white space, a sign, digits
// (saturating instead of overflowing). False when there are no digits.
bool ReadNumber(const std::string& text, std::size_t& at, int& number) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    long long value = 0;
    const std::size_t first = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        // Saturates while reading: "99999999999" stops at INT_MAX, 2147483647, and with a minus
        // sign it gives -2147483647.
        value = std::min<long long>(value * 10 + (text[at] - '0'), INT_MAX);
        ++at;
    }
    if (at == first)
        return false;
    number = static_cast<int>(negative ? -value : value);
    return true;
}
} // namespace

// An empty value gives an unset setting. Any other value is set, even a value with no number in
// it; missing or unreadable parts stay 0 and are then raised to the minimums. "800" gives a width
// of 800 (within the limits) and a height of MIN_WINDOW_HEIGHT.
WindowSizeSetting WindowSizeFromValue(const std::string& value) {
    WindowSizeSetting setting;
    if (value.empty())
        return setting;
    setting.set = true;
    int width = 0;
    int height = 0;
    std::size_t at = 0;
    if (ReadNumber(value, at, width) && at < value.size() && value[at] == ',') {
        ++at;
        ReadNumber(value, at, height);
    }
    setting.width = std::clamp(width, MIN_WINDOW_WIDTH, MAX_WINDOW_SIDE);
    setting.height = std::clamp(height, MIN_WINDOW_HEIGHT, MAX_WINDOW_SIDE);
    return setting;
}

WindowSizeSetting ReadWindowSize(Utility::IIniFile& file) {
    return WindowSizeFromValue(file.GetString("System", "WindowSize"));
}

WindowSizeSetting ReadWindowSizeFrom(const QStringList& candidates) {
    // The first file that opens decides, even when it has no WindowSize key; that gives an unset
    // setting, and later candidates are not tried.
    for (const QString& path : candidates) {
        Utility::CAppIniFile file;
        if (file.Open(QFile::encodeName(path).toStdString(), true))
            return ReadWindowSize(file);
    }
    return {};
}

WindowPlacement PlaceWindow(QSize size, const QMargins& frame, const QRect& available) {
    // The result never goes below the minimum, even when the room is smaller, so the window can be
    // larger than the available area.
    const auto fit = [](int wanted, int minimum, int room) {
        return std::clamp(wanted, minimum, std::max(minimum, room));
    };
    const QSize whole(fit(size.width(), MIN_WINDOW_WIDTH, available.width()),
                      fit(size.height(), MIN_WINDOW_HEIGHT, available.height()));
    // Centred, with a non-negative offset. In a 1920 x 1040 area at (0, 0), a 1200 x 900 window
    // lands at (360, 70).
    const QPoint topLeft(available.x() + std::max(0, (available.width() - whole.width()) / 2),
                         available.y() + std::max(0, (available.height() - whole.height()) / 2));
    // The client size is the whole size minus the frame on each side, floored at 0.
    const QSize client(std::max(0, whole.width() - frame.left() - frame.right()),
                       std::max(0, whole.height() - frame.top() - frame.bottom()));
    return {QRect(topLeft, whole), client};
}

} // namespace vok
