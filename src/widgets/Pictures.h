#pragma once
// The program's pictures are compiled into this library under their
// resource ids (":/png/145", ":/bmp/266", ":/cursor/136", ":/icon/267").

#include <QImage>

namespace vok {

// Makes the compiled-in pictures reachable; every loader here calls it, so
// only code that opens ":/" paths itself needs to.
void EnsurePictures();

// The picture of a PNG resource id as a 32-bit image with its alpha
// channel; a null image when the resource is missing, empty or does not
// decode.
QImage LoadPngResource(int resourceId);

} // namespace vok
