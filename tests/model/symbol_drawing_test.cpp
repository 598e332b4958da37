/*
 * Checks how SymbolDrawing paints each symbol kind on a recording canvas. It covers outline shapes
 * and their coordinates, label texts taken from the settings' codeB and typeIndex, placeholder
 * question marks, highlight colours and balanced Save and Restore calls. Each case builds one
 * symbol at (L,T) with MakeSymbol and its own id pool and paints it alone. A chart test then
 * confirms that the chart paints its symbols with no painter set up, and the last test checks
 * DrawGridSheet's white sheet, dotted grid and frame.
 */
#include <gtest/gtest.h>

#include "model/FlowObjects.h"
#include "model/GridSheet.h"
#include "model/SymbolDrawing.h"
#include "model/UidGenerator.h"
#include "support/Engine.h"
#include "support/RecordingCanvas.h"

using namespace vok;
using vok::testing::CanvasCall;
using vok::testing::Engine;
using vok::testing::RecordingCanvas;
using Op = vok::testing::CanvasCall::Op;

namespace {

// Symbols are placed at (48,96), so expected coordinates are written as offsets from the symbol's
// corner.
constexpr int L = 48;
constexpr int T = 96;

// A symbol of the kind at (L, T) with the given settings, drawn by itself.
struct Drawn {
    RecordingCanvas canvas;
    std::vector<CanvasCall> texts;

    // Builds the symbol with a fresh pool's first id, paints it once, and keeps the Text calls in
    // drawing order.
    Drawn(int kind, FLOW_SETTINGS settings, bool highlighted = false) {
        UidGenerator pool;
        auto symbol = MakeSymbol(pool, pool.NewId(), kind, settings, L, T);
        SymbolDrawing painter;
        painter.PaintSymbol(canvas, *symbol, highlighted);
        texts = canvas.Of(Op::Text);
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& t : texts)
            out.push_back(t.text);
        return out;
    }
};

// Only codeA, codeB and typeIndex are set, with codeA always 1.
FLOW_SETTINGS WithCode(std::uint32_t codeB, int typeIndex = -1) {
    FLOW_SETTINGS s;
    s.codeA = 1;
    s.codeB = codeB;
    s.typeIndex = typeIndex;
    return s;
}

FLOW_SETTINGS Placeholder() {
    FLOW_SETTINGS s = WithCode(0xF401FF41u, 11);
    s.placeholder = 1;
    return s;
}

// codeB of a motor operation: byte 4 = speed << 4 | motion, bytes 6 and 7 the time.
std::uint32_t MotorCode(int motion, int speed, int time) {
    // Motion is masked to four bits and speed to three. The time's high byte goes to bits 16 to 23
    // and its low byte to bits 24 to 31. For example, MotorCode(1,4,500) gives 0x41 | 0xFF00 |
    // 0x01 << 16 | 0xF4 << 24 = 0xF401FF41, the code the other tests pass.
    return static_cast<std::uint32_t>((motion & 0x0F) | ((speed & 0x07) << 4)) | 0xFF00u |
           static_cast<std::uint32_t>((time >> 8) & 0xFF) << 16 |
           static_cast<std::uint32_t>(time & 0xFF) << 24;
}

} // namespace

TEST(SymbolDrawing, ProcessLabelsFollowTheCode) {
    struct Case {
        int motion, speed, time;
        const char* motionText;
        const char* speedText;
        const char* timeText;
    };
    const Case cases[] = {
        {1, 4, 500, "前進", "　中速", "5.00 秒　"},
        {2, 2, 150, "後進", "　低速", "1.50 秒　"},
        {3, 6, 1, "右旋回", "　高速", "0.01 秒　"},
        {4, 4, 0, "左旋回", "　中速", "0.00 秒　"},
        {5, 4, 65535, "右ﾂｲｽﾄ", "　中速", "655.35 秒　"},
        {6, 4, 100, "左ﾂｲｽﾄ", "　中速", "1.00 秒　"},
        {7, 4, 100, "停止", "　中速", "1.00 秒　"},
        {11, 4, 100, "後右旋回", "　中速", "1.00 秒　"},
        {12, 4, 100, "後左旋回", "　中速", "1.00 秒　"},
        {0, 0, 100, "??", "", "1.00 秒　"},
        {8, 1, 100, "??", "", "1.00 秒　"},
        {15, 7, 100, "??", "", "1.00 秒　"},
        {9, 3, 100, "??", "", "1.00 秒　"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        Drawn d(KIND_FWD, WithCode(MotorCode(c.motion, c.speed, c.time)));
        // The speed text is drawn even when empty: the canvas sees three texts.
        ASSERT_EQ(d.texts.size(), 3u);
        EXPECT_EQ(d.texts[0].text, c.motionText);
        EXPECT_EQ(d.texts[1].text, c.speedText);
        EXPECT_EQ(d.texts[2].text, c.timeText);
    }
    // The kind does not decide the label, the code does.
    Drawn stop(KIND_STOP, WithCode(MotorCode(3, 2, 50)));
    EXPECT_EQ(stop.Texts(), (std::vector<std::string>{"右旋回", "　低速", "0.50 秒　"}));
    // Bit 7 of byte 4 is neither motion nor speed.
    Drawn high(KIND_FWD, WithCode(MotorCode(1, 2, 50) | 0x80u));
    EXPECT_EQ(high.Texts(), (std::vector<std::string>{"前進", "　低速", "0.50 秒　"}));
}

TEST(SymbolDrawing, ProcessOutlineAndTextPlaces) {
    Drawn d(KIND_FWD, WithCode(0xF401FF41u));
    const auto rects = d.canvas.Of(Op::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    // The outline sits one unit in from the symbol's corner and spans 96 by 48: (49,97) to
    // (145,145).
    EXPECT_EQ(rects[0].rect, (Rect{L + 1, T + 1, L + 97, T + 49}));
    EXPECT_FALSE(rects[0].brush.solid) << "hollow, the grid shows through";
    EXPECT_EQ(rects[0].pen, (Pen{2, colors::Black, PenStyle::Solid}));

    // The upper half holds the motion label, centred. The lower half holds the speed at the left
    // and the time at the right, both in the same rect with the small font.
    ASSERT_EQ(d.texts.size(), 3u);
    EXPECT_EQ(d.texts[0].rect, (Rect{L + 1, T + 1, L + 97, T + 25}));
    EXPECT_EQ(d.texts[0].font, FontKind::Label);
    EXPECT_EQ(d.texts[0].halign, HAlign::Center);
    EXPECT_EQ(d.texts[0].valign, VAlign::Center);
    EXPECT_EQ(d.texts[1].rect, (Rect{L + 1, T + 25, L + 97, T + 49}));
    EXPECT_EQ(d.texts[1].font, FontKind::Small);
    EXPECT_EQ(d.texts[1].halign, HAlign::Left);
    EXPECT_EQ(d.texts[1].valign, VAlign::Center);
    EXPECT_EQ(d.texts[2].rect, d.texts[1].rect);
    EXPECT_EQ(d.texts[2].font, FontKind::Small);
    EXPECT_EQ(d.texts[2].halign, HAlign::Right);
    EXPECT_EQ(d.texts[2].valign, VAlign::Center);
}

TEST(SymbolDrawing, TerminalIsAStadiumOfTwoArcs) {
    for (int kind : {KIND_START, KIND_END}) {
        Drawn d(kind, WithCode(0));
        std::vector<CanvasCall> path;
        for (const auto& c : d.canvas.calls)
            if (c.op == Op::MoveTo || c.op == Op::LineTo || c.op == Op::ArcTo)
                path.push_back(c);
        // The path makes no LineTo. It moves to (L+73,T+1), arcs round the left 48-wide box from
        // (L+24,T) to (L+24,T+48), moves to that bottom point, then arcs round the right box from
        // (L+72,T+49) to (L+72,T+1).
        ASSERT_EQ(path.size(), 4u);
        EXPECT_EQ(path[0].op, Op::MoveTo);
        EXPECT_EQ(path[0].points[0], (Point{L + 73, T + 1}));
        EXPECT_EQ(path[1].op, Op::ArcTo);
        EXPECT_EQ(path[1].rect, (Rect{L, T + 1, L + 48, T + 48}));
        EXPECT_EQ(path[1].points, (std::vector<Point>{{L + 24, T}, {L + 24, T + 48}}));
        EXPECT_EQ(path[2].op, Op::MoveTo);
        EXPECT_EQ(path[2].points[0], (Point{L + 24, T + 48}));
        EXPECT_EQ(path[3].op, Op::ArcTo);
        EXPECT_EQ(path[3].rect, (Rect{L + 49, T + 1, L + 97, T + 48}));
        EXPECT_EQ(path[3].points, (std::vector<Point>{{L + 72, T + 49}, {L + 72, T + 1}}));
        EXPECT_EQ(path[3].pen, (Pen{2, colors::Black, PenStyle::Solid}));

        ASSERT_EQ(d.texts.size(), 1u);
        // The one label fills the whole 96 by 48 box, centred.
        EXPECT_EQ(d.texts[0].text, kind == KIND_START ? "開始" : "終了");
        EXPECT_EQ(d.texts[0].rect, (Rect{L, T, L + 96, T + 48}));
        EXPECT_EQ(d.texts[0].font, FontKind::Label);
        EXPECT_EQ(d.texts[0].halign, HAlign::Center);
        EXPECT_EQ(d.texts[0].valign, VAlign::Center);
    }
}

TEST(SymbolDrawing, DecisionDiamondWithSensorAndYesNo) {
    Drawn d(KIND_SENSOR, WithCode(0xFFFF0081u, 11));
    const auto polygons = d.canvas.Of(Op::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    // The diamond's corners are the midpoints of the box's sides, starting at the left.
    EXPECT_EQ(polygons[0].points,
              (std::vector<Point>{{L, T + 24}, {L + 48, T}, {L + 96, T + 24}, {L + 48, T + 48}}));
    EXPECT_FALSE(polygons[0].brush.solid);

    ASSERT_EQ(d.texts.size(), 3u);
    EXPECT_EQ(d.texts[0].text, "ﾀｯﾁ右");
    EXPECT_EQ(d.texts[0].rect, (Rect{L, T, L + 96, T + 48}));
    EXPECT_EQ(d.texts[0].font, FontKind::Label);
    EXPECT_EQ(d.texts[1].text, "いいえ");
    // The upper-right label spans x from L+66 (the right edge less 32, plus 2) to L+97. The
    // lower-left label spans L+13 to L+45 and is aligned to the bottom.
    EXPECT_EQ(d.texts[1].rect, (Rect{L + 96 - 32 + 2, T + 1, L + 97, T + 24}));
    EXPECT_EQ(d.texts[1].font, FontKind::Small);
    EXPECT_EQ(d.texts[1].halign, HAlign::Right);
    EXPECT_EQ(d.texts[1].valign, VAlign::Top);
    EXPECT_EQ(d.texts[2].text, "はい");
    EXPECT_EQ(d.texts[2].rect, (Rect{L + 13, T + 26, L + 45, T + 49}));
    EXPECT_EQ(d.texts[2].font, FontKind::Small);
    EXPECT_EQ(d.texts[2].halign, HAlign::Left);
    EXPECT_EQ(d.texts[2].valign, VAlign::Bottom);
}

TEST(SymbolDrawing, SensorTextFollowsTheTypeIndex) {
    const std::pair<int, const char*> cases[] = {
        {11, "ﾀｯﾁ右"}, {12, "ﾀｯﾁ左"}, {13, "赤外線右"}, {14, "赤外線左"},
        {15, "ﾗｲﾝ右"}, {16, "ﾗｲﾝ左"}, {17, "赤外線受"}, {18, "光"},
        {10, "??"},    {19, "??"},    {-1, "??"},       {0, "??"},
    };
    for (const auto& [typeIndex, text] : cases) {
        SCOPED_TRACE(typeIndex);
        Drawn d(KIND_SENSOR, WithCode(0xFFFF0081u, typeIndex));
        EXPECT_EQ(d.Texts(), (std::vector<std::string>{text, "いいえ", "はい"}));
    }
}

TEST(SymbolDrawing, LoopBeginHexagonWithCount) {
    for (int count : {0, 2, 255}) {
        // The repeat count is the top byte of codeB, shown as the number followed by " 回". The
        // values 0 and 255 are the two ends of that byte.
        Drawn d(KIND_LOOPBEGIN, WithCode(0x0000FFD1u | static_cast<std::uint32_t>(count) << 24));
        const auto polygons = d.canvas.Of(Op::Polygon);
        ASSERT_EQ(polygons.size(), 1u);
        // The top corners are cut: the top edge runs from L+13 to L+84, and the sides drop
        // straight from y T+24 to the bottom.
        EXPECT_EQ(polygons[0].points, (std::vector<Point>{{L + 13, T + 1},
                                                          {L + 1, T + 24},
                                                          {L + 1, T + 48},
                                                          {L + 96, T + 48},
                                                          {L + 96, T + 24},
                                                          {L + 84, T + 1}}));
        ASSERT_EQ(d.texts.size(), 2u);
        EXPECT_EQ(d.texts[0].text, "くり返し");
        EXPECT_EQ(d.texts[0].rect, (Rect{L, T, L + 96, T + 24}));
        EXPECT_EQ(d.texts[1].text, std::to_string(count) + " 回");
        EXPECT_EQ(d.texts[1].rect, (Rect{L, T + 24, L + 96, T + 48}));
        EXPECT_EQ(d.texts[1].font, FontKind::Label);
    }
}

TEST(SymbolDrawing, LoopEndHexagonWithReturn) {
    Drawn d(KIND_LOOPEND, WithCode(0x0000FFD2u));
    const auto polygons = d.canvas.Of(Op::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    // This outline mirrors the loop begin, with the bottom corners cut instead, from L+13 to L+84
    // along y T+48.
    EXPECT_EQ(polygons[0].points, (std::vector<Point>{{L + 1, T + 1},
                                                      {L + 1, T + 24},
                                                      {L + 13, T + 48},
                                                      {L + 84, T + 48},
                                                      {L + 96, T + 24},
                                                      {L + 96, T + 1}}));
    EXPECT_EQ(d.Texts(), (std::vector<std::string>{"もどる"}));
    EXPECT_EQ(d.texts[0].rect, (Rect{L, T, L + 96, T + 48}));
}

TEST(SymbolDrawing, PlaceholdersShowQuestionMarks) {
    Drawn terminal(KIND_END, Placeholder());
    EXPECT_EQ(terminal.Texts(), (std::vector<std::string>{"??"}));
    EXPECT_EQ(terminal.canvas.Of(Op::ArcTo).size(), 2u);

    Drawn process(KIND_FWD, Placeholder());
    EXPECT_EQ(process.Texts(), (std::vector<std::string>{"??"}));
    EXPECT_EQ(process.texts[0].rect, (Rect{L + 1, T + 1, L + 97, T + 49})) << "the whole text area";
    EXPECT_EQ(process.texts[0].font, FontKind::Label);
    EXPECT_EQ(process.canvas.Of(Op::Rectangle).size(), 1u);

    Drawn decision(KIND_SENSOR, Placeholder());
    EXPECT_EQ(decision.Texts(), (std::vector<std::string>{"??", "いいえ", "はい"}));

    Drawn loopBegin(KIND_LOOPBEGIN, Placeholder());
    EXPECT_EQ(loopBegin.Texts(), (std::vector<std::string>{"??"}));
    EXPECT_EQ(loopBegin.texts[0].rect, (Rect{L, T, L + 96, T + 48}));

    // A loop end without its settings shows the loop begin's outline.
    Drawn loopEnd(KIND_LOOPEND, Placeholder());
    EXPECT_EQ(loopEnd.Texts(), (std::vector<std::string>{"??"}));
    ASSERT_EQ(loopEnd.canvas.Of(Op::Polygon).size(), 1u);
    EXPECT_EQ(loopEnd.canvas.Of(Op::Polygon)[0].points, loopBegin.canvas.Of(Op::Polygon)[0].points);
}

TEST(SymbolDrawing, HighlightedSymbolsAreBlueAndTheCanvasIsRestored) {
    // Walks every kind from KIND_START to KIND_LOOPEND as consecutive numbers, painting each plain
    // and highlighted.
    for (int kind = KIND_START; kind <= KIND_LOOPEND; ++kind) {
        SCOPED_TRACE(kind);
        for (bool highlighted : {false, true}) {
            const Color expected = highlighted ? colors::Blue : colors::Black;
            Drawn d(kind, WithCode(0xF401FF41u, 11), highlighted);
            ASSERT_FALSE(d.texts.empty());
            for (const auto& t : d.texts)
                EXPECT_EQ(t.textColor, expected) << t.text;
            int outlines = 0;
            for (const auto& c : d.canvas.calls) {
                // Every outline call, whether polygon, rectangle or arc, uses a width-2 solid pen
                // in the text colour with a hollow brush.
                if (c.op == Op::Polygon || c.op == Op::Rectangle || c.op == Op::ArcTo) {
                    EXPECT_EQ(c.pen, (Pen{2, expected, PenStyle::Solid}));
                    EXPECT_FALSE(c.brush.solid);
                    ++outlines;
                }
            }
            EXPECT_GT(outlines, 0);
            ASSERT_GE(d.canvas.calls.size(), 2u);
            // Painting opens with Save and closes with Restore, and the two counts match.
            EXPECT_EQ(d.canvas.calls.front().op, Op::Save);
            EXPECT_EQ(d.canvas.calls.back().op, Op::Restore);
            EXPECT_EQ(d.canvas.Of(Op::Save).size(), d.canvas.Of(Op::Restore).size());
        }
    }
}

TEST(SymbolDrawing, ChartsDrawTheirSymbolsWithoutAnInstalledPainter) {
    Engine e;
    const ObjectId start = e.chart.CreateSymbol(KIND_START, 0, 0);
    const ObjectId fwd = e.chart.CreateSymbol(KIND_FWD, 0, 96);
    e.Link(start, CONNECTOR_NEXT, fwd);
    e.chart.Select(fwd, true, 0, 96);
    RecordingCanvas canvas;
    // No painter is set up before Draw. The operation still shows the same three labels as
    // MotorCode(1,4,500), and the line between the two symbols adds no text.
    e.chart.Draw(canvas, true, false, false);
    std::vector<std::pair<std::string, Color>> texts;
    for (const auto& t : canvas.Of(Op::Text))
        texts.emplace_back(t.text, t.textColor);
    // The unselected start first, the selected operation last and in blue.
    EXPECT_EQ(texts, (std::vector<std::pair<std::string, Color>>{{"開始", colors::Black},
                                                                 {"前進", colors::Blue},
                                                                 {"　中速", colors::Blue},
                                                                 {"5.00 秒　", colors::Blue}}));
}

TEST(GridSheet, WhiteSheetDottedGridAndFrame) {
    RecordingCanvas canvas;
    DrawGridSheet(canvas);
    const auto rects = canvas.Of(Op::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    // The white fill covers (0,0) to (1921,2689) with no pen, one unit past the 1920 by 2688 sheet
    // each way.
    EXPECT_EQ(rects[0].rect, (Rect{0, 0, 1921, 2689}));
    EXPECT_EQ(rects[0].brush, (Brush{true, colors::White}));
    EXPECT_EQ(rects[0].pen.style, PenStyle::None);

    std::vector<Point> grid;
    const auto lines = canvas.Polylines();
    for (const auto& c : canvas.calls) {
        if (c.op != Op::LineTo)
            continue;
        // Width-1 alternate-dash pens mark the grid lines. Every other LineTo must use the width-2
        // solid frame pen.
        if (c.pen == Pen{1, colors::GridLine, PenStyle::AlternateDash})
            grid.push_back(c.points[0]);
        else
            EXPECT_EQ(c.pen, (Pen{2, colors::GridLine, PenStyle::Solid}));
    }
    // There are 80 vertical lines every 24 units across the 1920 width, 112 horizontal lines down
    // the 2688 height, and one frame polyline. Each grid line is a single LineTo, which gives 192
    // dotted calls.
    ASSERT_EQ(lines.size(), 80u + 112u + 1u);
    for (int i = 0; i < 80; ++i)
        EXPECT_EQ(lines[i], (std::vector<Point>{{i * 24, 0}, {i * 24, 2688}}));
    for (int j = 0; j < 112; ++j)
        EXPECT_EQ(lines[80 + j], (std::vector<Point>{{0, j * 24}, {1920, j * 24}}));
    EXPECT_EQ(grid.size(), 192u);
    // The frame starts one unit inside the top and left edges at (1,1), runs round the sheet and
    // closes back at (1,1).
    EXPECT_EQ(lines.back(),
              (std::vector<Point>{{1, 1}, {1, 2688}, {1920, 2688}, {1920, 1}, {1, 1}}));
    // Like the symbols, the grid drawing is wrapped in one Save and one Restore.
    EXPECT_EQ(canvas.calls.front().op, Op::Save);
    EXPECT_EQ(canvas.calls.back().op, Op::Restore);
}
