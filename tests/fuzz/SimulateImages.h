#pragma once
// Runs a program image in the simulator for a simulated minute on one of
// the built-in fields and checks what any run must keep to: it ends, its
// trace has a row for every tick, and the robot never leaves a walled field.

#include <cstddef>
#include <cstdint>

#include "instructions/InstructionSet.h"

namespace vok::fuzz {

// `pick` chooses the field (any number: it is taken modulo their count), so
// that inputs spread over all of them at the cost of one run each.
void SimulateImage(const std::uint8_t (&image)[isa::PROGRAM_IMAGE_SIZE], isa::PortSensor port3,
                   isa::PortSensor port4, std::size_t pick);

// The input's first 512 bytes as an image, the rest 0xFF.
void SimulateRawBytes(const std::uint8_t* data, std::size_t size);

} // namespace vok::fuzz
