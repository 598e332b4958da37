#include <gtest/gtest.h>

#include "model/SettingsDialogs.h"
#include "model/SymbolPainter.h"
#include "support/Engine.h"
#include "support/RecordingCanvas.h"

using namespace vok;
using vok::testing::CanvasCall;
using vok::testing::Engine;
using vok::testing::RecordingCanvas;

namespace {
struct CountingDialogs : ISettingsDialogs {
    int noSettings = 0;
    int asked = 0;
    std::optional<OperationChoice> EditOperation(const OperationChoice&) override {
        ++asked;
        return std::nullopt;
    }
    std::optional<int> EditSensor(int) override {
        ++asked;
        return std::nullopt;
    }
    std::optional<std::string> EditLoopBegin(const std::string&) override {
        ++asked;
        return std::nullopt;
    }
    void ShowNoSettings() override { ++noSettings; }
};
} // namespace

TEST(FlowSymbols, ConstructionClampsIntoTheSheet) {
    Engine e;
    ObjectId id = e.chart.CreateSymbol(KIND_FWD, -30, 5000);
    ASSERT_NE(id, 0);
    EXPECT_EQ(e.Find(id)->Bounds(), (Rect{0, 2640, 96, 2688}));
    ObjectId far = e.chart.CreateSymbol(KIND_FWD, 5000, -1);
    EXPECT_EQ(e.Find(far)->Bounds(), (Rect{1824, 0, 1920, 48}));
}

TEST(FlowSymbols, BodyHitIncludesLeftTopAndExcludesRightBottom) {
    Engine e;
    auto s = e.Find(e.chart.CreateSymbol(KIND_FWD, 48, 24));
    EXPECT_EQ(s->HitBody(48, 24), (HIT_RESULT{s->Id(), HIT_BODY}));
    EXPECT_EQ(s->HitBody(143, 71).flags, HIT_BODY);
    EXPECT_EQ(s->HitBody(48 + 96, 24), HIT_RESULT{});
    EXPECT_EQ(s->HitBody(48, 24 + 48), HIT_RESULT{});
    EXPECT_FALSE(s->Intersects({144, 24, 200, 72})) << "touching the right edge";
    EXPECT_TRUE(s->Intersects({143, 24, 200, 72}));
}

TEST(FlowSymbols, ConnectorSetsFollowTheClass) {
    Engine e;
    struct Case {
        int kind;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {KIND_START, {1}},     {KIND_END, {0}},       {KIND_FWD, {0, 1}},
        {KIND_STOP, {0, 1}},   {KIND_SENSOR, {0, 1, 2}}, {KIND_LOOPBEGIN, {0, 1}},
        {KIND_LOOPEND, {0, 1}},
    };
    int y = 0;
    for (const auto& c : cases) {
        auto s = e.Find(e.chart.CreateSymbol(c.kind, 0, y += 96));
        std::vector<int> keys;
        for (const auto& [key, conn] : s->Connectors().All())
            keys.push_back(key);
        EXPECT_EQ(keys, c.keys) << "kind " << c.kind;
    }
}

TEST(FlowSymbols, MovingASymbolMovesItsConnectors) {
    Engine e;
    auto s = e.Find(e.chart.CreateSymbol(KIND_FWD, 0, 0));
    s->MoveBy(24, 48);
    EXPECT_EQ(s->Bounds(), (Rect{24, 48, 120, 96}));
    EXPECT_EQ(s->Connectors().Find(CONNECTOR_IN)->Anchor(), (Point{72, 48}));
    EXPECT_EQ(s->Connectors().Find(CONNECTOR_NEXT)->Anchor(), (Point{72, 96}));
}

TEST(FlowSymbols, RecordsCarryIdKindPositionAndSettings) {
    Engine e;
    auto s = e.Find(e.chart.CreateSymbol(KIND_LOOPBEGIN, 24, 48));
    FLOW_RECORD r = s->GetRecord();
    EXPECT_EQ(r.id, s->Id());
    EXPECT_EQ(r.kind, KIND_LOOPBEGIN);
    EXPECT_EQ(r.x, 24);
    EXPECT_EQ(r.y, 48);
    EXPECT_EQ(r.settings, s->Settings());
    LINE_RECORD lr = s->GetLineRecord();
    EXPECT_EQ(lr.info, LINE_INFO{});
}

TEST(FlowSymbols, TerminalsAndLoopEndHaveNothingToSet) {
    Engine e;
    CountingDialogs dialogs;
    e.chart.SetSettingsDialogs(&dialogs);
    for (int kind : {KIND_START, KIND_END, KIND_LOOPEND}) {
        ObjectId id = e.chart.CreateSymbol(kind, 0, 96 * kind);
        const CodePair before = e.Find(id)->Code();
        CodePair oldCode{7, 7}, newCode{7, 7};
        EXPECT_EQ(e.chart.EditSettings(id, oldCode, newCode), 0);
        EXPECT_EQ(e.Find(id)->Code(), before);
        EXPECT_EQ(oldCode, before);
        EXPECT_EQ(newCode, before);
    }
    EXPECT_EQ(dialogs.noSettings, 3);
    EXPECT_EQ(dialogs.asked, 0);
}

TEST(FlowSymbols, PlaceholderSymbolsOpenTheNoSettingsDialog) {
    Engine e;
    CountingDialogs dialogs;
    e.chart.SetSettingsDialogs(&dialogs);
    FLOW_SETTINGS s = e.chart.DefaultSettings(KIND_FWD);
    s.placeholder = 1;
    ObjectId id = e.chart.CreateFromRecord({e.ids.NewId(), KIND_FWD, 0, 0, s});
    CodePair a, b;
    EXPECT_EQ(e.chart.EditSettings(id, a, b), 0);
    EXPECT_EQ(dialogs.noSettings, 1);
    EXPECT_EQ(dialogs.asked, 0);
}

TEST(FlowSymbols, DestroyingAnObjectGivesItsIdBack) {
    Engine e;
    ObjectId id = e.chart.CreateSymbol(KIND_FWD, 0, 0);
    e.chart.RemoveObject(id);
    EXPECT_EQ(e.ids.NewId(), id);
}

namespace {
struct RecordingPainter : ISymbolPainter {
    std::vector<std::pair<ObjectId, bool>> painted;
    void PaintSymbol(ICanvas&, const IFLOWOBJECT& s, bool highlighted) override {
        painted.emplace_back(s.Id(), highlighted);
    }
};
} // namespace

TEST(FlowSymbols, DrawCallsThePainterThenMarksConnectorsWhenAsked) {
    Engine e;
    RecordingPainter painter;
    auto s = e.Find(e.chart.CreateSymbol(KIND_FWD, 0, 0));
    RecordingCanvas canvas;
    s->Draw(canvas, &painter, true, true, false);
    ASSERT_EQ(painter.painted.size(), 1u);
    EXPECT_TRUE(painter.painted[0].second);
    EXPECT_EQ(canvas.Of(CanvasCall::Op::Polygon).size(), 2u);
    RecordingCanvas plain;
    s->Draw(plain, &painter, false, false, false);
    EXPECT_TRUE(plain.Of(CanvasCall::Op::Polygon).empty());
}
