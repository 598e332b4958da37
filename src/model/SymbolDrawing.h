#pragma once
// How every symbol looks: outline, pens, fonts, text places and the label
// texts its code shows. Drawn over the canvas seam, so the work area, the
// whole view, printing and the command-line pictures all agree.

#include <cstdint>
#include <string>

#include "model/Canvas.h"
#include "model/FlowTypes.h"
#include "model/SymbolPainter.h"

namespace vok {

// Shared pens of the symbols.
constexpr Pen kOutlinePen{2, colors::Black, PenStyle::Solid};
constexpr Pen kSelectedPen{2, colors::Blue, PenStyle::Solid};

// Label texts. Values missing from a table show "??" (speed: nothing).
std::string MotionText(int motion);
std::string SpeedText(int speed);
// Hundredths of a second as "S.hh 秒　" (FormatTimeText and the unit).
std::string TimeText(int hundredths);
std::string SensorText(int typeIndex);
std::string LoopCountText(int count);

// What a motor operation's code holds: the motion in the low four bits of
// record byte 4, the speed in its bits 4 to 6, the time in bytes 6 (high) and 7.
struct MotionFields {
    int motion = 0;
    int speed = 0;
    int time = 0;
};
MotionFields MotionFieldsOf(CodePair code);
// Record byte 7 of a loop begin.
int LoopCountOf(CodePair code);

// A symbol's label on one line, as the work area shows it: "開始", "前進 1.50 秒",
// "ﾀｯﾁ右", "くり返し 3 回", "もどる"; "??" where the symbol shows "??".
std::string SymbolLabel(const IFLOWOBJECT& symbol);

class SymbolDrawing final : public ISymbolPainter {
public:
    void PaintSymbol(ICanvas& canvas, const IFLOWOBJECT& symbol, bool highlighted) override;
};

} // namespace vok
