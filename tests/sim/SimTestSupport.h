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

namespace vok::sim::test {

class Program {
public:
    Program() {
        image_.fill(0xFF);
        image_[0] = image_[1] = image_[2] = image_[3] = 0;
    }

    Program& Put(int address, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
        const std::size_t at = static_cast<std::size_t>(isa::SlotOfAddress(address)) * 4;
        image_[at] = b0;
        image_[at + 1] = b1;
        image_[at + 2] = b2;
        image_[at + 3] = b3;
        return *this;
    }
    Program& Start(std::uint8_t next) { return Put(0, isa::OPCODE_START, 0x00, next, next); }
    Program& End() { return Put(1, isa::OPCODE_END, 0x00, 0x01, 0x01); }
    Program& Motor(int address, int speed, isa::MotorOperation op, int hundredths, std::uint8_t next) {
        return Put(address, isa::MotorOpcode(speed, op), next, static_cast<std::uint8_t>(hundredths >> 8),
                   static_cast<std::uint8_t>(hundredths & 0xFF));
    }
    Program& Sensor(int address, int port, std::uint8_t yes, std::uint8_t no) {
        return Put(address, static_cast<std::uint8_t>(isa::OPCODE_SENSOR_BASE + port), 0x00, yes, no);
    }
    Program& LoopBegin(int address, std::uint8_t next, std::uint8_t count) {
        return Put(address, isa::OPCODE_LOOP_BEGIN, next, 0x00, count);
    }
    Program& LoopEnd(int address, std::uint8_t next) { return Put(address, isa::OPCODE_LOOP_END, next, 0x00, 0x00); }

    const ProgramImage& Image() const { return image_; }

private:
    ProgramImage image_{};
};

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
