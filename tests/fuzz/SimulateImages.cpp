/*
 * Runs a program image in the simulator on one built-in field and aborts with a message when the
 * run breaks a property. Fields loads every built-in field once, on first use, and keeps them for
 * the whole process, aborting if any fails to read. SimulateImage copies the image into the
 * simulator's program type, sets the two port sensors and runs with a fixed tick limit.
 * SimulateRawBytes turns arbitrary input into an image and hands it on with fixed sensors.
 */
#include "SimulateImages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sim/FieldFile.h"
#include "sim/Simulator.h"

namespace vok::fuzz {

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "simulator property broken: %s\n", what);
        std::abort();
    }
}

const std::vector<sim::Field>& Fields() {
    static const std::vector<sim::Field> fields = [] {
        std::vector<sim::Field> all;
        for (const std::string& name : sim::BuiltinFieldNames()) {
            sim::FieldRead read = sim::LoadField(name);
            Check(read.ok, "a built-in field does not read");
            all.push_back(std::move(read.field));
        }
        return all;
    }();
    return fields;
}

} // namespace

void SimulateImage(const std::uint8_t (&image)[isa::PROGRAM_IMAGE_SIZE], isa::PortSensor port3,
                   isa::PortSensor port4, std::size_t pick) {
    sim::ProgramImage program;
    std::copy(std::begin(image), std::end(image), program.begin());
    sim::RobotConfig config;
    config.port3 = port3;
    config.port4 = port4;
    // 60 * 100 = 6000 ticks is the run's limit, and the tick checks below measure against it.
    constexpr int kMinute = 60 * 100;
    {
        const sim::Field& field = Fields()[pick % Fields().size()];
        const sim::RunResult run = sim::Simulate(program, config, field, kMinute);
        Check(run.reason != sim::StopReason::Running, "a run did not end");
        Check(run.ticks >= 1 && run.ticks <= kMinute, "a run took no tick or more than a minute");
        Check(run.trace.size() == static_cast<std::size_t>(run.ticks), "the trace misses ticks");
        // The trace has one row per tick and at least one tick, both checked just above, so back()
        // is valid. A run stopped by the time limit is excused from the slot check.
        Check(run.reason == sim::StopReason::TimeLimit || run.trace.back().slot == run.slot,
              "a stop names another slot than its last tick's");
        if (field.walledEdges) {
            const sim::Pose& p = run.finalPose;
            // The bounds are strict, so a robot lying exactly on an edge counts as having left.
            Check(p.x > 0 && p.y > 0 && p.x < field.width && p.y < field.height, "the robot left a walled field");
        }
        Check(run.finalPose.heading >= 0 && run.finalPose.heading < 360, "a heading out of [0, 360)");
    }
}

void SimulateRawBytes(const std::uint8_t* data, std::size_t size) {
    std::uint8_t image[isa::PROGRAM_IMAGE_SIZE];
    std::fill(std::begin(image), std::end(image), 0xFF);
    // Bytes past the image size are dropped and a short input leaves the rest as 0xFF; the input
    // size then picks the field.
    std::copy(data, data + std::min(size, sizeof image), image);
    SimulateImage(image, isa::PortSensor::Infrared, isa::PortSensor::Line, size);
}

} // namespace vok::fuzz
