// A recorded drawing plays back every call it was given, and two drawings
// are equal only when every call and every argument is.

#include <gtest/gtest.h>

#include <functional>

#include "render/RecordedDrawing.h"

using namespace vok;
using vok::render::RecordedDrawing;

namespace {

// A little of everything a symbol and a line draw.
void Sample(ICanvas& c) {
    c.Save();
    c.SetPen({3, colors::Black, PenStyle::Solid});
    c.SetBrush({false, colors::Black});
    c.MoveTo({10, 20});
    c.LineTo({10, 80});
    c.ArcTo({0, 0, 40, 40}, {40, 20}, {20, 0});
    c.SetPen({1, colors::Black, PenStyle::Solid});
    c.SetBrush({true, colors::Black});
    c.Polygon({{5, 5}, {9, 1}, {13, 5}});
    c.Rectangle({2, 3, 30, 40});
    c.DrawText({0, 50, 96, 70}, "前進", FontKind::Label, HAlign::Center, VAlign::Center,
               colors::Black);
    c.Restore();
}

} // namespace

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

TEST(RecordedDrawing, DiffersWhenAnyCallOrArgumentDoes) {
    RecordedDrawing base;
    Sample(base);
    const struct {
        const char* name;
        std::function<void(ICanvas&)> draw;
    } cases[] = {
        {"another text", [](ICanvas& c) {
             Sample(c);
             c.DrawText({0, 50, 96, 70}, "後退", FontKind::Label, HAlign::Center,
                        VAlign::Center, colors::Black);
         }},
        {"a longer drawing", [](ICanvas& c) {
             Sample(c);
             c.MoveTo({1, 1});
         }},
        {"a polygon corner moved", [](ICanvas& c) {
             c.Polygon({{5, 5}, {9, 1}, {13, 6}});
         }},
        {"a blue pen", [](ICanvas& c) { c.SetPen({3, colors::Blue, PenStyle::Solid}); }},
        {"another arc end", [](ICanvas& c) { c.ArcTo({0, 0, 40, 40}, {40, 20}, {20, 1}); }},
        {"a smaller font", [](ICanvas& c) {
             c.DrawText({0, 50, 96, 70}, "前進", FontKind::Small, HAlign::Center,
                        VAlign::Center, colors::Black);
         }},
    };
    for (const auto& c : cases) {
        RecordedDrawing other;
        c.draw(other);
        EXPECT_FALSE(other == base) << c.name;
    }
    // The same calls with one of them changed: the texts are told apart by
    // what they say, not only by how many there are.
    RecordedDrawing a, b;
    a.DrawText({0, 0, 9, 9}, "あ", FontKind::Label, HAlign::Left, VAlign::Top, colors::Black);
    b.DrawText({0, 0, 9, 9}, "い", FontKind::Label, HAlign::Left, VAlign::Top, colors::Black);
    EXPECT_FALSE(a == b);
    a.Clear();
    b.Clear();
    a.Polygon({{0, 0}, {1, 1}, {2, 0}});
    b.Polygon({{0, 0}, {1, 2}, {2, 0}});
    EXPECT_FALSE(a == b);
}
