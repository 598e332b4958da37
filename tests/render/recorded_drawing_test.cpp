// A recorded drawing plays back every call it was given, and two drawings
// are equal only when every call and every argument is.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "render/RecordedDrawing.h"

using namespace vok;
using vok::render::RecordedDrawing;

namespace {

// A little of everything a symbol and a line draw, the symbol's label
// saying `word`.
void SampleSaying(ICanvas& c, const char* word) {
    // Save and Restore bracket the whole sample, so the pen and brush it sets are undone before
    // any call a test appends after it.
    c.Save();
    c.SetPen({3, colors::Black, PenStyle::Solid});
    c.SetBrush({false, colors::Black});
    c.MoveTo({10, 20});
    c.LineTo({10, 80});
    // The arc's last point is (20, 0); the "another arc end" case changes only that point to (20,
    // 1).
    c.ArcTo({0, 0, 40, 40}, {40, 20}, {20, 0});
    c.SetPen({1, colors::Black, PenStyle::Solid});
    c.SetBrush({true, colors::Black});
    c.Polygon({{5, 5}, {9, 1}, {13, 5}});
    c.Rectangle({2, 3, 30, 40});
    // The label box ends at row 70, yet the ChangedAreas test expects another word here to show in
    // rows 85 to 95, so a text's changed area reaches past its box.
    c.DrawText({0, 50, 96, 70}, word, FontKind::Label, HAlign::Center, VAlign::Center,
               colors::Black);
    c.Restore();
}

// Every test uses this same drawing as its base; a case that must differ either appends to it or
// draws one call on its own.
void Sample(ICanvas& c) {
    SampleSaying(c, "前進");
}

} // namespace

// A replay into a fresh recording must compare equal to the source. An empty recording must differ
// from a filled one, and Clear must make the filled one equal the empty one again.
TEST(RecordedDrawing, PlaysBackEveryCallInOrder) {
    RecordedDrawing recorded;
    Sample(recorded);
    RecordedDrawing played;
    recorded.Replay(played);
    EXPECT_TRUE(played == recorded);
    RecordedDrawing empty;
    EXPECT_FALSE(empty == recorded);
    recorded.Clear();
    EXPECT_TRUE(empty == recorded);
}

// Each case changes one thing against Sample: one call appended after it, or one call alone with a
// single argument moved by one step.
TEST(RecordedDrawing, DiffersWhenAnyCallOrArgumentDoes) {
    RecordedDrawing base;
    Sample(base);
    const struct {
        const char* name;
        std::function<void(ICanvas&)> draw;
    } cases[] = {
        {"another text", [](ICanvas& c) {
             Sample(c);
             // The same text box and style as Sample's label with a different string, appended
             // after the full sample.
             c.DrawText({0, 50, 96, 70}, "後退", FontKind::Label, HAlign::Center,
                        VAlign::Center, colors::Black);
         }},
        {"a longer drawing", [](ICanvas& c) {
             Sample(c);
             // One extra MoveTo after the sample; a longer recording must not compare equal.
             c.MoveTo({1, 1});
         }},
        {"a polygon corner moved", [](ICanvas& c) {
             // The last corner moves from (13, 5) to (13, 6); the other corners keep Sample's
             // values.
             c.Polygon({{5, 5}, {9, 1}, {13, 6}});
         }},
        {"a blue pen", [](ICanvas& c) { c.SetPen({3, colors::Blue, PenStyle::Solid}); }},
        {"another arc end", [](ICanvas& c) { c.ArcTo({0, 0, 40, 40}, {40, 20}, {20, 1}); }},
        {"a smaller font", [](ICanvas& c) {
             c.DrawText({0, 50, 96, 70}, "前進", FontKind::Small, HAlign::Center,
                        VAlign::Center, colors::Black);
         }},
    };
    // The case name is streamed into the failure message, so a failing case can be told apart from
    // the others.
    for (const auto& c : cases) {
        RecordedDrawing other;
        c.draw(other);
        EXPECT_FALSE(other == base) << c.name;
    }
    // The same calls with one of them changed: the texts are told apart by
    // what they say, not only by how many there are.
    RecordedDrawing a, b;
    // Two one-call recordings that differ only in the string. Equality must compare the
    // characters, not only the call count and the boxes.
    a.DrawText({0, 0, 9, 9}, "あ", FontKind::Label, HAlign::Left, VAlign::Top, colors::Black);
    b.DrawText({0, 0, 9, 9}, "い", FontKind::Label, HAlign::Left, VAlign::Top, colors::Black);
    EXPECT_FALSE(a == b);
    // Both recordings are cleared so that the polygon pair below is compared on its own.
    a.Clear();
    b.Clear();
    a.Polygon({{0, 0}, {1, 1}, {2, 0}});
    // Only the middle corner's y differs, 1 against 2.
    b.Polygon({{0, 0}, {1, 2}, {2, 0}});
    EXPECT_FALSE(a == b);
}

namespace {

// Whether no area where a and b may differ reaches into rows top to bottom.
bool SameRows(const RecordedDrawing& a, const RecordedDrawing& b, int top, int bottom) {
    // The band's rows top to bottom are inclusive, while r.bottom counts as exclusive. An area
    // with bottom 100 misses rows 100 to 110, but one with bottom 101 touches them.
    for (const Rect& r : a.ChangedAreas(b))
        if (r.top <= bottom && r.bottom > top)
            return false;
    // No area at all, as for identical drawings, means the rows match.
    return true;
}

// A level line at row 300, with whatever pen is set.
void LevelLineInRows290To310(ICanvas& c) {
    // Row 300 is the middle of the 290 to 310 band that the pen cases look at.
    c.MoveTo({0, 300});
    c.LineTo({90, 300});
}

} // namespace

// Two drawings compared over some rows: only the calls that may touch them
// count, each with the pen, brush and starting point it draws with.
TEST(RecordedDrawing, ChangedAreasHoldWhatMayDrawDifferently) {
    using Draw = std::function<void(ICanvas&)>;
    const Pen black{3, colors::Black, PenStyle::Solid};
    const Pen red{3, colors::Red, PenStyle::Solid};
    // Builds a draw that sets the given pen and then draws the level line, so that two cases
    // differ in the pen alone.
    auto levelLineWith = [](Pen pen) -> Draw {
        return [pen](ICanvas& c) {
            c.SetPen(pen);
            LevelLineInRows290To310(c);
        };
    };
    // Each case holds two drawings, an inclusive row band, and whether SameRows must find them
    // equal there. The loop below checks both argument orders.
    const struct {
        const char* name;
        Draw a;
        Draw b;
        int top;
        int bottom;
        bool same;
    } cases[] = {
        {"a line far below added", Sample,
         [](ICanvas& c) {
             Sample(c);
             // The added line covers rows 500 to 600, well below rows 0 to 100, so it must not
             // count there.
             c.MoveTo({10, 500});
             c.LineTo({10, 600});
         },
         0, 100, true},
        {"a line added in the rows", Sample,
         [](ICanvas& c) {
             Sample(c);
             // The same addition looked at in rows 590 to 700, which the line's lower end reaches.
             c.MoveTo({10, 500});
             c.LineTo({10, 600});
         },
         590, 700, false},
        {"the row under a wide line added", Sample,
         [&](ICanvas& c) {
             Sample(c);
             c.SetPen(black);
             c.MoveTo({10, 500});
             // A level line at row 500 drawn with the 3-wide pen. Row 501 is below the line's own
             // row, so the changed area must widen by the pen and not stop at row 500.
             c.LineTo({200, 500});
         },
         501, 501, false},
        {"another pen for a line in the rows", levelLineWith(black), levelLineWith(red), 290, 310,
         false},
        {"another pen set and not used there",
         [&](ICanvas& c) {
             c.SetPen(black);
             LevelLineInRows290To310(c);
         },
         [&](ICanvas& c) {
             c.SetPen(red);
             // The red pen is replaced before anything is drawn, so both lines draw black and the
             // rows must match.
             c.SetPen(black);
             LevelLineInRows290To310(c);
         },
         290, 310, true},
        {"a pen restored before the line",
         [&](ICanvas& c) {
             c.SetPen(red);
             c.Save();
             c.SetPen(black);
             // Restore brings back red before the line here, while the other drawing's line uses
             // black, so the lines' pens differ.
             c.Restore();
             LevelLineInRows290To310(c);
         },
         [&](ICanvas& c) {
             c.SetPen(red);
             c.Save();
             c.SetPen(black);
             LevelLineInRows290To310(c);
         },
         290, 310, false},
        {"another brush for a polygon in the rows",
         [](ICanvas& c) {
             c.SetBrush({true, colors::Black});
             // The triangle's apex is at row 180 and its base at row 200, so band 150 to 190
             // covers only its upper part. Filled against unfilled must still count there.
             c.Polygon({{0, 200}, {20, 180}, {40, 200}});
         },
         [](ICanvas& c) {
             c.SetBrush({false, colors::Black});
             c.Polygon({{0, 200}, {20, 180}, {40, 200}});
         },
         150, 190, false},
        {"a line whose start far above moved",
         [](ICanvas& c) {
             c.MoveTo({10, 10});
             c.LineTo({10, 500});
         },
         [](ICanvas& c) {
             // Both lines end at (10, 500) but start at x 10 and x 20 in row 10. They slant
             // differently all the way down, so rows 400 to 410 differ though the changed point is
             // far above.
             c.MoveTo({20, 10});
             c.LineTo({10, 500});
         },
         400, 410, false},
        {"a line starting where a changed arc ends",
         [](ICanvas& c) {
             c.MoveTo({40, 20});
             c.ArcTo({0, 0, 40, 40}, {40, 20}, {20, 0});
             c.LineTo({20, 300});
         },
         [](ICanvas& c) {
             c.MoveTo({40, 20});
             // The arcs differ only in their last point, (20, 0) against (0, 20). The next line
             // starts there, so its course through rows 250 to 260 differs too.
             c.ArcTo({0, 0, 40, 40}, {40, 20}, {0, 20});
             c.LineTo({20, 300});
         },
         250, 260, false},
        {"the same arc, and a line from its end", Sample, Sample, 0, 2000, true},
        {"text with another word", Sample, [](ICanvas& c) { SampleSaying(c, "後退"); }, 85, 95,
         false},
        {"text far above", Sample,
         [](ICanvas& c) {
             Sample(c);
             // Extra text in the label box at rows 50 to 70 must not count in rows 200 to 300.
             c.DrawText({0, 50, 96, 70}, "後退", FontKind::Label, HAlign::Center,
                        VAlign::Center, colors::Black);
         },
         200, 300, true},
    };
    for (const auto& c : cases) {
        RecordedDrawing a, b;
        c.a(a);
        c.b(b);
        EXPECT_EQ(SameRows(a, b, c.top, c.bottom), c.same) << c.name;
        // The answer must not depend on which drawing ChangedAreas is called on.
        EXPECT_EQ(SameRows(b, a, c.top, c.bottom), c.same) << c.name << ", the other way";
    }
}

// A long line moved sideways changes only the columns it leaves and takes,
// however many rows it crosses; a call taken away changes what it drew.
TEST(RecordedDrawing, ChangedAreasAreOnlyWhereTheChangedCallsDraw) {
    // The base drawing gets a vertical line at column x from row 100 to row 2000, then a label far
    // right at columns 500 to 596.
    const auto chart = [](int x) {
        return [x](ICanvas& c) {
            Sample(c);
            c.SetPen({3, colors::Black, PenStyle::Solid});
            c.MoveTo({x, 100});
            c.LineTo({x, 2000});
            c.DrawText({500, 900, 596, 920}, "前進", FontKind::Label, HAlign::Center,
                       VAlign::Center, colors::Black);
        };
    };
    RecordedDrawing was, now;
    chart(300)(was);
    chart(324)(now);
    // The line moves 24 columns. Every area must stay within its old and new columns and its rows,
    // with 8 pixels of slack, so neither the label nor Sample's area may be included.
    const std::vector<Rect> moved = now.ChangedAreas(was);
    ASSERT_FALSE(moved.empty());
    for (const Rect& r : moved) {
        EXPECT_GE(r.left, 300 - 8);
        EXPECT_LE(r.right, 324 + 8);
        EXPECT_GE(r.top, 100 - 8);
        EXPECT_LE(r.bottom, 2000 + 8);
    }
    // A recording compared with itself yields no areas.
    EXPECT_TRUE(now.ChangedAreas(now).empty());

    // The same calls with one drawn last instead of first, as a symbol is
    // when it is selected: only where that one draws.
    const auto lines = [](ICanvas& c) {
        c.SetPen({3, colors::Black, PenStyle::Solid});
        for (int i = 0; i < 40; ++i) {
            c.MoveTo({40 * i, 100});
            c.LineTo({40 * i, 2000});
        }
    };
    const auto box = [](ICanvas& c) {
        c.Save();
        c.SetPen({1, colors::Blue, PenStyle::Solid});
        c.Rectangle({700, 600, 796, 648});
        c.Restore();
    };
    RecordedDrawing boxFirst, boxLast;
    // The box drawn first in one recording and last in the other. The lines at columns 720 and 760
    // cross it, so only the box's place, with 8 slack, may change.
    box(boxFirst);
    lines(boxFirst);
    lines(boxLast);
    box(boxLast);
    const std::vector<Rect> reordered = boxLast.ChangedAreas(boxFirst);
    ASSERT_FALSE(reordered.empty());
    for (const Rect& r : reordered) {
        EXPECT_GE(r.left, 700 - 8) << "only the rectangle's place";
        EXPECT_LE(r.right, 796 + 8);
        EXPECT_GE(r.top, 600 - 8);
        EXPECT_LE(r.bottom, 648 + 8);
    }

    // The same calls as chart(300) up to, but not including, the final text. Only the text's
    // place, with 40 slack, may change, so nothing may reach back to column 300.
    RecordedDrawing shorter;
    Sample(shorter);
    shorter.SetPen({3, colors::Black, PenStyle::Solid});
    shorter.MoveTo({300, 100});
    shorter.LineTo({300, 2000});
    const std::vector<Rect> taken = shorter.ChangedAreas(was);
    ASSERT_FALSE(taken.empty());
    for (const Rect& r : taken) {
        EXPECT_GE(r.left, 500 - 40) << "only the text's place";
        EXPECT_GE(r.top, 900 - 40);
        EXPECT_LE(r.bottom, 920 + 40);
    }
}
