/*
 * Turns findings into the stable names and the one-line texts that scripts and lists show.
 */
#include "check/Finding.h"

namespace vok::check {

// A value outside the listed kinds gives an empty name.
const char* FindingKindName(FindingKind kind) {
    switch (kind) {
    case FindingKind::NoStart:
        return "no-start";
    case FindingKind::LostSymbols:
        return "lost-symbols";
    case FindingKind::UnknownInstruction:
        return "unknown-instruction";
    case FindingKind::OpenExit:
        return "open-exit";
    case FindingKind::Unreachable:
        return "unreachable";
    case FindingKind::LoopEndOutsideLoop:
        return "loop-end-outside-loop";
    case FindingKind::LoopWithoutLoopEnd:
        return "loop-without-loop-end";
    case FindingKind::ZeroTime:
        return "zero-time";
    case FindingKind::IdleCycle:
        return "idle-cycle";
    case FindingKind::PortConflict:
        return "port-conflict";
    case FindingKind::NoWayToEnd:
        return "no-way-to-end";
    }
    return "";
}

const char* LevelName(Level level) {
    return level == Level::Error ? "error" : "warning";
}

// A symbol id of 0 means the chart as a whole and gives an empty title. A negative address gives
// the label alone, and otherwise the address comes first in brackets, so address 5 gives "[5] "
// followed by the label.
std::string SymbolTitle(const Finding& finding) {
    if (finding.symbol == 0)
        return {};
    if (finding.address < 0)
        return finding.label;
    return "[" + std::to_string(finding.address) + "] " + finding.label;
}

std::string FindingLine(const Finding& finding) {
    const std::string symbol = SymbolTitle(finding);
    // An empty title leaves the text alone, without a separator.
    return symbol.empty() ? finding.text : symbol + ": " + finding.text;
}

} // namespace vok::check
