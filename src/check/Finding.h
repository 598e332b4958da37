#pragma once
// One thing the chart checks found: what kind of trouble, how bad, the
// symbol it is about (by id, address and label, so a window can select it
// and a list can name it) and what the robot will do, in words a pupil reads.

#include <string>

#include "model/FlowTypes.h"

namespace vok::check {

enum class Level {
    Warning, // the robot runs, but not as the pupil may think
    Error,   // the robot does nothing at all
};

// In the order a list shows them for one symbol.
enum class FindingKind {
    NoStart,            // no start: the robot does nothing
    LostSymbols,        // the program cannot hold every symbol, so it is not sent
    UnknownInstruction, // an instruction the robot does not know: it stops there
    OpenExit,           // an exit with no line that a run comes to: the robot stops there
    Unreachable,        // no way from the start comes here: it never runs
    LoopEndOutsideLoop, // a loop end come to with no loop open: it does nothing
    LoopWithoutLoopEnd, // a loop whose body never comes to a loop end: it never repeats
    ZeroTime,           // a motor operation of 0.00 seconds: the robot hardly moves
    IdleCycle,          // a way round with no motor operation and no sensor: waits for ever
    PortConflict,       // port 3 or 4 read both as a line and as an infrared sensor
    NoWayToEnd,         // no end to come to and no way round either: it can only stop on an open exit
};

struct Finding {
    FindingKind kind = FindingKind::NoStart;
    Level level = Level::Warning;
    ObjectId symbol = 0;  // 0 when the finding is about the chart as a whole
    int address = -1;     // the symbol's address, -1 when it has none
    std::string label;    // the symbol's label as the work area shows it
    int connector = -1;   // for an open exit: CONNECTOR_NEXT or CONNECTOR_BRANCH
    std::string text;     // what the robot will do
    friend bool operator==(const Finding&, const Finding&) = default;
};

// A stable name of each kind, for scripts: "no-start", "open-exit", ...
const char* FindingKindName(FindingKind kind);
// "error" or "warning".
const char* LevelName(Level level);

// The symbol as a list names it: "[5] 前進 1.50 秒"; the label alone for a
// symbol without an address; empty for the chart as a whole.
std::string SymbolTitle(const Finding& finding);

// The finding as one line of a list: "[5] 前進 1.50 秒: " and what the robot
// will do; the text alone for the chart as a whole.
std::string FindingLine(const Finding& finding);

} // namespace vok::check
