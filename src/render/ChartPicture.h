#pragma once
// Pictures of a chart as PNG or SVG bytes, for callers that stay free of Qt
// (the command-line tool). Painting needs a Qt GUI application: hold a
// PictureSession while rendering.

#include <memory>
#include <string>

namespace vok {

class CFlowObjectManager;

enum class PictureView {
    Sheet, // the whole sheet as the work area shows it: grid, chart, connector marks
    Whole, // the chart as whole view and printing show it, cropped to its extent
};

enum class PictureFormat { Png, Svg };

// The format a file name asks for by its extension (.png or .svg, any case);
// false for any other name.
bool PictureFormatFor(const std::string& path, PictureFormat& format);

// Starts a Qt GUI application on the offscreen platform when the process has
// none, and ends it again; no display is needed.
class PictureSession {
public:
    PictureSession();
    ~PictureSession();
    PictureSession(const PictureSession&) = delete;
    PictureSession& operator=(const PictureSession&) = delete;

private:
    struct Application;
    std::unique_ptr<Application> application_;
};

// One image pixel per sheet unit. Empty when the picture could not be made.
std::string RenderChartPicture(const CFlowObjectManager& chart, PictureView view,
                               PictureFormat format);

} // namespace vok
