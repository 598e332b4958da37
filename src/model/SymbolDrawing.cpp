#include "model/SymbolDrawing.h"

#include <cstdio>

#include "instructions/InstructionSet.h"
#include "model/FlowObjects.h"
#include "model/SymbolSettings.h"

namespace vok {

namespace {

constexpr const char* kUnknown = "??";
constexpr const char* kStartText = "開始";
constexpr const char* kEndText = "終了";
constexpr const char* kLoopBeginText = "くり返し";
constexpr const char* kLoopEndText = "もどる";

// Draws one symbol with the pens, brush and text colour of its state and
// leaves the canvas as it found it.
class SymbolScope {
public:
    // The text colour follows the highlight just as the pen does: blue when highlighted, black
    // otherwise.
    SymbolScope(ICanvas& canvas, bool highlighted)
        : canvas_(canvas), text_(highlighted ? colors::Blue : colors::Black) {
        // Saving before any pen or brush change lets the destructor undo both, even when a drawing
        // function returns early for a placeholder.
        canvas_.Save();
        canvas_.SetPen(highlighted ? kSelectedPen : kOutlinePen);
        // Hollow, so the grid shows through the symbol.
        canvas_.SetBrush({false, colors::Black});
    }
    ~SymbolScope() { canvas_.Restore(); }
    SymbolScope(const SymbolScope&) = delete;
    SymbolScope& operator=(const SymbolScope&) = delete;

    ICanvas& Canvas() { return canvas_; }
    void Text(const Rect& r, const std::string& text, FontKind font, HAlign h = HAlign::Center,
              VAlign v = VAlign::Center) {
        canvas_.DrawText(r, text, font, h, v, text_);
    }

private:
    ICanvas& canvas_;
    Color text_;
};

void DrawTerminal(SymbolScope& s, const IFLOWOBJECT& symbol) {
    const Rect& b = symbol.Bounds();
    // Only the left and top of the bounds place the outline, at fixed offsets from them. The full
    // bounds serve as the text area.
    const int L = b.left;
    const int T = b.top;
    ICanvas& c = s.Canvas();
    // Top edge, then the left half-circle downwards.
    c.MoveTo({L + 73, T + 1});
    c.ArcTo({L, T + 1, L + 48, T + 48}, {L + 24, T}, {L + 24, T + 48});
    // Bottom edge, then the right half-circle upwards.
    c.MoveTo({L + 24, T + 48});
    c.ArcTo({L + 49, T + 1, L + 97, T + 48}, {L + 72, T + 49}, {L + 72, T + 1});
    // A placeholder wins over the kind. Every non-start terminal reads as the end, since only
    // start and end reach here.
    const char* label = symbol.Settings().placeholder ? kUnknown
                        : symbol.Kind() == KIND_START ? kStartText
                                                      : kEndText;
    s.Text(b, label, FontKind::Label);
}

void DrawProcess(SymbolScope& s, const IFLOWOBJECT& symbol) {
    const Rect& b = symbol.Bounds();
    // Rectangle and text area sit one pixel right and down of the bounds.
    const Rect area = b.Offset(1, 1);
    s.Canvas().Rectangle(area);
    if (symbol.Settings().placeholder) {
        s.Text(area, kUnknown, FontKind::Label);
        return;
    }
    // The upper half ends half the height, rounded down, above the bottom: top 0 and bottom 41
    // give an upper bottom of 21. The lower area is the upper one moved down by its own height.
    const Rect upper{area.left, area.top, area.right, area.bottom - (area.bottom - area.top) / 2};
    const Rect lower = upper.Offset(0, upper.Height());
    const MotionFields f = MotionFieldsOf(symbol.Code());
    s.Text(upper, MotionText(f.motion), FontKind::Label);
    // Speed and time share the lower area, one aligned left and the other right.
    s.Text(lower, SpeedText(f.speed), FontKind::Small, HAlign::Left);
    s.Text(lower, TimeText(f.time), FontKind::Small, HAlign::Right);
}

void DrawDecision(SymbolScope& s, const IFLOWOBJECT& symbol) {
    const Rect& b = symbol.Bounds();
    const int L = b.left, T = b.top, R = b.right, B = b.bottom;
    // Midpoints of the bounds give the four diamond corners, and the diamond touches each edge
    // once.
    const int midX = L + (R - L) / 2;
    const int midY = T + (B - T) / 2;
    s.Canvas().Polygon({{L, midY}, {midX, T}, {R, midY}, {midX, B}});
    const std::string sensor =
        symbol.Settings().placeholder ? kUnknown : SensorText(symbol.Settings().typeIndex);
    s.Text(b, sensor, FontKind::Label);
    // The two branch words sit in opposite thirds: one in the upper right, aligned to the top, and
    // the other in the lower left, aligned to the bottom.
    s.Text({R - (R - L) / 3 + 2, T + 1, R + 1, B - (B - T) / 2}, "いいえ", FontKind::Small,
           HAlign::Right, VAlign::Top);
    s.Text({L + 13, B - (B - T) / 2 + 2, L + 13 + (R - L) / 3, B + 1}, "はい", FontKind::Small,
           HAlign::Left, VAlign::Bottom);
}

// The hexagon with its upper corners cut, the loop begin's outline.
void LoopBeginOutline(ICanvas& canvas, const Rect& b) {
    const int L = b.left, T = b.top, R = b.right, B = b.bottom;
    // The cut corners are one eighth of the width wide: a width of 96 gives 12 pixels.
    const int c = (R - L) / 8;
    const int midY = T + (B - T) / 2;
    canvas.Polygon(
        {{L + c + 1, T + 1}, {L + 1, midY}, {L + 1, B}, {R, B}, {R, midY}, {R - c, T + 1}});
}

void DrawLoopBegin(SymbolScope& s, const IFLOWOBJECT& symbol) {
    const Rect& b = symbol.Bounds();
    LoopBeginOutline(s.Canvas(), b);
    if (symbol.Settings().placeholder) {
        s.Text(b, kUnknown, FontKind::Label);
        return;
    }
    const Rect upper{b.left, b.top, b.right, b.bottom - (b.bottom - b.top) / 2};
    s.Text(upper, kLoopBeginText, FontKind::Label);
    s.Text(upper.Offset(0, upper.Height()), LoopCountText(LoopCountOf(symbol.Code())),
           FontKind::Label);
}

void DrawLoopEnd(SymbolScope& s, const IFLOWOBJECT& symbol) {
    const Rect& b = symbol.Bounds();
    if (symbol.Settings().placeholder) {
        // A loop end without its settings shows the loop begin's outline.
        LoopBeginOutline(s.Canvas(), b);
        s.Text(b, kUnknown, FontKind::Label);
        return;
    }
    const int L = b.left, T = b.top, R = b.right, B = b.bottom;
    const int c = (R - L) / 8;
    const int midY = T + (B - T) / 2;
    // The same hexagon as the loop begin, with the cut corners moved to the bottom.
    s.Canvas().Polygon(
        {{L + 1, T + 1}, {L + 1, midY}, {L + c + 1, B}, {R - c, B}, {R, midY}, {R, T + 1}});
    s.Text(b, kLoopEndText, FontKind::Label);
}

} // namespace

std::string MotionText(int motion) {
    switch (motion) {
    case isa::MOTOR_FWD:
        return "前進";
    case isa::MOTOR_BACK:
        return "後進";
    case isa::MOTOR_RTURN:
        return "右旋回";
    case isa::MOTOR_LTURN:
        return "左旋回";
    case isa::MOTOR_RTWIST:
        return "右ﾂｲｽﾄ";
    case isa::MOTOR_LTWIST:
        return "左ﾂｲｽﾄ";
    case isa::MOTOR_STOP:
        return "停止";
    case isa::MOTOR_BRTURN:
        return "後右旋回";
    case isa::MOTOR_BLTURN:
        return "後左旋回";
    default:
        return kUnknown;
    }
}

std::string SpeedText(int speed) {
    switch (speed) {
    case isa::SPEED_SLOW:
        return "　低速";
    case isa::SPEED_MEDIUM:
        return "　中速";
    case isa::SPEED_FAST:
        return "　高速";
    default:
        // An unknown speed shows nothing at all, unlike the other tables.
        return {};
    }
}

std::string TimeText(int hundredths) {
    // The number as the operation dialog shows it.
    return FormatTimeText(hundredths) + " 秒　";
}

std::string SensorText(int typeIndex) {
    switch (typeIndex) {
    case 11:
        return "ﾀｯﾁ右";
    case 12:
        return "ﾀｯﾁ左";
    case 13:
        return "赤外線右";
    case 14:
        return "赤外線左";
    case 15:
        return "ﾗｲﾝ右";
    case 16:
        return "ﾗｲﾝ左";
    case 17:
        return "赤外線受";
    case 18:
        return "光";
    default:
        return kUnknown;
    }
}

std::string LoopCountText(int count) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d 回", count);
    return buffer;
}

MotionFields MotionFieldsOf(CodePair code) {
    // The time is high byte times 256 plus the low byte. Bytes 1 and 44 give 300, which shows as
    // 3.00.
    const std::uint8_t opcode = code.InstructionByte(isa::OPCODE_BYTE);
    return {isa::MotorOperationOf(opcode), isa::MotorSpeedOf(opcode),
            (code.InstructionByte(isa::MOTOR_TIME_HIGH_BYTE) << 8) |
                code.InstructionByte(isa::MOTOR_TIME_LOW_BYTE)};
}

int LoopCountOf(CodePair code) {
    // The raw byte, unclamped. The dialog text, by contrast, goes through ClampLoopCount.
    return code.InstructionByte(isa::LOOP_COUNT_BYTE);
}

namespace {

// The time text without the ideographic space that keeps it off the symbol's edge.
std::string TrimmedTimeText(int hundredths) {
    return FormatTimeText(hundredths) + " 秒";
}

} // namespace

std::string SymbolLabel(const IFLOWOBJECT& symbol) {
    const int kind = symbol.Kind();
    if (!IsSymbolKind(kind) || symbol.Settings().placeholder)
        return kUnknown;
    switch (kind) {
    case KIND_START:
        return kStartText;
    case KIND_END:
        return kEndText;
    case KIND_SENSOR:
        return SensorText(symbol.Settings().typeIndex);
    case KIND_LOOPBEGIN:
        return std::string(kLoopBeginText) + " " + LoopCountText(LoopCountOf(symbol.Code()));
    case KIND_LOOPEND:
        return kLoopEndText;
    // Every other symbol kind counts as a motor operation, as in PaintSymbol's default.
    default: {
        const MotionFields f = MotionFieldsOf(symbol.Code());
        return MotionText(f.motion) + " " + TrimmedTimeText(f.time);
    }
    }
}

void SymbolDrawing::PaintSymbol(ICanvas& canvas, const IFLOWOBJECT& symbol, bool highlighted) {
    const int kind = symbol.Kind();
    if (!IsSymbolKind(kind))
        return;
    SymbolScope scope(canvas, highlighted);
    switch (kind) {
    case KIND_START:
    case KIND_END:
        DrawTerminal(scope, symbol);
        break;
    case KIND_SENSOR:
        DrawDecision(scope, symbol);
        break;
    case KIND_LOOPBEGIN:
        DrawLoopBegin(scope, symbol);
        break;
    case KIND_LOOPEND:
        DrawLoopEnd(scope, symbol);
        break;
    default:
        DrawProcess(scope, symbol);
        break;
    }
}

ISymbolPainter& DefaultSymbolPainter() {
    // Stateless, so one instance serves every chart and thread.
    static SymbolDrawing painter;
    return painter;
}

} // namespace vok
