#pragma once
// Program images and fields for the simulator's tests, written the way the
// robot sees them: instructions placed by address (slot = address + 1) and
// linked by address.

#include <cstdint>
#include <string>
#include <vector>

#include <png.h>

#include <gtest/gtest.h>

#include "instructions/InstructionSet.h"
#include "sim/FieldFile.h"
#include "sim/Simulator.h"
#include "support/ProgramImageBuilder.h"

namespace vok::sim::test {

using Program = vok::testing::ProgramImageBuilder;

inline int SlotOf(int address) {
    return isa::SlotOfAddress(address);
}

// A field from its file's text, failing the test when it does not read.
inline Field FieldFromText(const std::string& text) {
    const FieldRead read = ReadFieldText(text, nullptr);
    EXPECT_TRUE(read.ok) << read.problem;
    return read.field;
}

// A field without edges and nothing on it; the robot at (1000, 1000)
// facing up.
inline Field OpenField() {
    return FieldFromText(R"(<field width="2000" height="2000" edges="open"><start x="1000" y="1000"/></field>)");
}

// A PNG file of the pixels (rows top down, in the libpng simplified format
// given, e.g. PNG_FORMAT_GRAY).
inline std::string Png(int width, int height, std::uint32_t format, const std::vector<std::uint8_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t bytes = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &bytes, 0, pixels.data(), 0, nullptr));
    std::string png(bytes, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &bytes, 0, pixels.data(), 0, nullptr));
    png.resize(bytes);
    return png;
}

} // namespace vok::sim::test
