/*
 * Builds a robot program image in memory: every byte starts as 0xFF, the first four-byte slot is
 * zeroed, and each helper writes one four-byte instruction into the slot isa::SlotOfAddress gives
 * for its address. Helpers return the builder, so a test chains them and reads the finished bytes
 * with Image.
 */
#pragma once
// Program images written in a test the way the robot reads them:
// instructions placed by address (slot = address + 1) and linked by address,
// the first slot zero and every slot not written empty (0xFF).

#include <array>
#include <cstddef>
#include <cstdint>

#include "instructions/InstructionSet.h"

namespace vok::testing {

class ProgramImageBuilder {
public:
    using Bytes = std::array<std::uint8_t, isa::PROGRAM_IMAGE_SIZE>;

    ProgramImageBuilder() {
        image_.fill(0xFF);
        image_[0] = image_[1] = image_[2] = image_[3] = 0;
    }

    ProgramImageBuilder& Put(int address, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                             std::uint8_t b3) {
        // Slot n covers bytes 4n to 4n+3; operator[] does no bounds check, so the address must map
        // to a slot inside PROGRAM_IMAGE_SIZE.
        const std::size_t at = static_cast<std::size_t>(isa::SlotOfAddress(address)) * 4;
        image_[at] = b0;
        image_[at + 1] = b1;
        image_[at + 2] = b2;
        image_[at + 3] = b3;
        return *this;
    }
    ProgramImageBuilder& Start(std::uint8_t next) {
        // Start sits at address 0 and both of its link bytes hold next.
        return Put(0, isa::OPCODE_START, 0x00, next, next);
    }
    // End sits at address 1, with both link bytes holding 1.
    ProgramImageBuilder& End() { return Put(1, isa::OPCODE_END, 0x00, 0x01, 0x01); }
    ProgramImageBuilder& Motor(int address, int speed, isa::MotorOperation op, int hundredths,
                               std::uint8_t next) {
        // Byte 1 is the link; bytes 2 and 3 hold the time high byte first, so 300 hundredths
        // become 0x01, 0x2C.
        return Put(address, isa::MotorOpcode(speed, op), next,
                   static_cast<std::uint8_t>(hundredths >> 8),
                   static_cast<std::uint8_t>(hundredths & 0xFF));
    }
    ProgramImageBuilder& Sensor(int address, int port, std::uint8_t yes, std::uint8_t no) {
        // The opcode is the sensor base plus the port; bytes 2 and 3 are the yes and no targets.
        return Put(address, static_cast<std::uint8_t>(isa::OPCODE_SENSOR_BASE + port), 0x00, yes,
                   no);
    }
    ProgramImageBuilder& LoopBegin(int address, std::uint8_t next, std::uint8_t count) {
        // The count goes in byte 3 and the link in byte 1, as in Motor.
        return Put(address, isa::OPCODE_LOOP_BEGIN, next, 0x00, count);
    }
    ProgramImageBuilder& LoopEnd(int address, std::uint8_t next) {
        return Put(address, isa::OPCODE_LOOP_END, next, 0x00, 0x00);
    }

    const Bytes& Image() const { return image_; }

private:
    Bytes image_{};
};

} // namespace vok::testing
