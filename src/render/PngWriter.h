#pragma once
// PNG files of the chart's pictures, written for speed without losing a
// pixel. A picture of at most 256 colours (a chart without the grid is
// black, white and the greys of its smoothed text) is written with a
// palette: a byte a pixel, or fewer bits when there are few colours, to
// compress instead of three, read back as exactly the same colours. One of
// more colours (the sheet, where text is smoothed over the grid's blue too)
// is written as RGB. Either way the rows go to the compressor one by one
// from the image itself, so no second copy of a large picture is made.

#include <QImage>
#include <string>

namespace vok::render {

// The PNG file's bytes; empty when the image is null or could not be
// written. The image's alpha, if any, is left out.
std::string EncodePng(const QImage& image);

} // namespace vok::render
