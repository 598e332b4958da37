#pragma once
// What the simulation window asks of the editor beside it. The window knows
// nothing of charts: it runs a program image and says which slot runs; the
// editor builds the image from the chart and finds the symbol of a slot.

#include <string>
#include <vector>

#include "instructions/InstructionSet.h"
#include "sim/RobotConfig.h"
#include "sim/Simulator.h"

namespace vok::simview {

// The chart's program as a run starts from the beginning.
struct SimulationProgram {
    sim::ProgramImage image{};
    // What the chart's symbols say sits on ports 3 and 4; None when no
    // symbol reads the port (the window's own choice holds then).
    isa::PortSensor port3 = isa::PortSensor::None;
    isa::PortSensor port4 = isa::PortSensor::None;
    // The slots of the symbols marked to stop at.
    std::vector<int> breakpointSlots;
    // Why the chart cannot run (shown in the window, no run starts); empty
    // when it can.
    std::string problem;
};

class ISimulationHost {
public:
    virtual ~ISimulationHost() = default;
    // Builds the program of the chart being edited, once, as a run starts
    // from the beginning (never during a paint).
    virtual SimulationProgram BuildProgram() = 0;
    // The robot as the robot settings page sets it up, for a window that
    // opens.
    virtual sim::RobotConfig RobotSettings() = 0;
    // The instruction in this slot runs now; 0 when none does any more (the
    // run went back to the start or the window closed).
    virtual void ShowRunningSlot(int slot) = 0;
    // The run ended; `text` says why in the window's words, `slot` is the
    // slot the ending names (Simulator::StopSlot), 0 for none.
    virtual void RunEnded(const std::string& text, int slot) = 0;
};

} // namespace vok::simview
