#pragma once
// Where a program image can go, read as the robot runs it: from the start
// terminal in slot 1 along the link bytes, a sensor either way, a loop end
// back to the first symbol of the loop that is open or on past it. Counts
// and sensor readings are left open, so every way that some count or some
// floor could take is followed.
//
// The loops are followed the way the robot keeps them, as a stack: a loop
// begin opens a loop, a loop end goes back to the first symbol of the loop
// opened last or, when its passes are over, closes it and goes on. What a
// loop's body does does not depend on the loops open around it, so each
// body is followed once, and each loop end that closes it leads on from
// every place the loop was opened (the bodies are the procedures and the
// loop ends their returns of a pushdown system). The robot's limit of
// open loops is not modelled.

#include <bitset>
#include <cstdint>
#include <vector>

#include "codegen/TNKProgramManager.h"
#include "instructions/InstructionSet.h"

namespace vok::check {

using SlotSet = std::bitset<isa::PROGRAM_SLOTS>;

// The exits of an instruction: the one of a start, a motor operation or a
// loop, and a sensor's "yes" (its next connector) and "no" (its branch).
enum class FlowExit { Next, Yes, No };

struct OpenExit {
    int slot = 0;
    FlowExit exit = FlowExit::Next;
    friend bool operator==(const OpenExit&, const OpenExit&) = default;
};

struct ProgramFlow {
    bool hasStart = false;        // slot 1 holds a start terminal
    SlotSet reached;              // instructions that some run comes to
    bool endReached = false;      // some run comes to an end terminal
    std::vector<OpenExit> openExits; // exits taken that lead to no instruction, by slot
    SlotSet loopEndsOutsideLoops; // loop ends come to with no loop open
    SlotSet loopsWithoutLoopEnd;  // loop begins come to whose body never comes to a loop end
    SlotSet unknownReached;       // instructions the robot does not know, come to
    // Ways round that pass no motor operation and no sensor: the run goes
    // round for ever without moving. The slots of each, lowest first.
    std::vector<std::vector<int>> idleCycles;
    bool endless = false;         // some run can go on for ever
};

ProgramFlow FollowProgram(const ProgramImage& image);

} // namespace vok::check
