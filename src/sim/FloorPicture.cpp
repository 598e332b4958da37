/*
 * Turns a PNG's bytes into the floor's grey levels, and looks up the grey under a point on the
 * field. DecodeFloorPicture refuses a picture that libpng cannot read or that is over the side or
 * pixel limits, then lays the rest onto white. GreyAt maps millimetres to a pixel through
 * mmPerPixel and answers white off the picture.
 */
#include <cmath>
#include <cstdio>
#include <utility>

#include <png.h>

#include "sim/Field.h"
#include "sim/FieldFile.h"
#include "sim/SimTexts.h"

namespace vok::sim {

int FloorPicture::GreyAt(double xMm, double yMm) const {
    if (Empty())
        return 255;
    // floor rather than truncation: a point just left of the picture, such as x = -0.5 mm with 1
    // mm per pixel, lands on column -1 and reads white instead of column 0.
    const double col = std::floor(xMm / mmPerPixel);
    const double row = std::floor(yMm / mmPerPixel);
    // The test is written as a negated "inside", so a NaN coordinate also falls outside and reads
    // white.
    if (!(col >= 0 && row >= 0 && col < width && row < height))
        return 255;
    return grey[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col)];
}

bool DecodeFloorPicture(std::string png, FloorPicture& floor, std::string& problem) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        problem = texts::kPictureNotPng;
        png_image_free(&image);
        return false;
    }
    // The limits are checked before any pixel is decoded, so a huge header never allocates. The
    // product is taken in long long, so 20000 × 20000 cannot overflow.
    if (image.width > static_cast<png_uint_32>(MAX_PICTURE_SIDE) ||
        image.height > static_cast<png_uint_32>(MAX_PICTURE_SIDE) ||
        static_cast<long long>(image.width) * image.height > MAX_PICTURE_PIXELS) {
        char text[160];
        std::snprintf(text, sizeof text, texts::kPictureTooLarge, MAX_PICTURE_SIDE, MAX_PICTURE_SIDE);
        problem = text;
        png_image_free(&image);
        return false;
    }
    // Grey with its transparency, laid onto a white floor below.
    image.format = PNG_FORMAT_GA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        problem = texts::kPictureNotPng;
        png_image_free(&image);
        return false;
    }
    floor.width = static_cast<int>(image.width);
    floor.height = static_cast<int>(image.height);
    floor.grey.resize(static_cast<std::size_t>(floor.width) * static_cast<std::size_t>(floor.height));
    for (std::size_t i = 0; i < floor.grey.size(); ++i) {
        const unsigned g = pixels[2 * i];
        const unsigned a = pixels[2 * i + 1];
        // Each pixel is laid onto white by its alpha, rounded to nearest: g = 0 and a = 128 give
        // (0 + 255·127 + 127) / 255 = 127.
        floor.grey[i] = static_cast<std::uint8_t>((g * a + 255u * (255u - a) + 127u) / 255u);
    }
    // The bytes are moved in only after decoding, which no longer reads them.
    floor.file = std::move(png);
    png_image_free(&image);
    return true;
}

} // namespace vok::sim
