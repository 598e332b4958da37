/*
 * Tests flow symbols created through the Engine's chart: clamping into the sheet, body hits,
 * connector sets per kind, moves and records. Editing settings goes through ReadSettingsForEdit,
 * which returns a request naming the dialog and the current values. ApplySettingsEdit then takes
 * that request with an answer and applies it only while the symbol still matches, reporting the
 * old and new code pairs. Drawing is checked through a recording painter and canvas.
 */
#include <gtest/gtest.h>

#include "model/SymbolPainter.h"
#include "support/Engine.h"
#include "support/RecordingCanvas.h"

using namespace vok;
using vok::testing::CanvasCall;
using vok::testing::Engine;
using vok::testing::RecordingCanvas;

TEST(FlowSymbols, ConstructionClampsIntoTheSheet) {
    Engine e;
    ObjectId id = e.chart.CreateSymbol(KIND_FWD, -30, 5000);
    ASSERT_NE(id, 0);
    // The sheet is 1920 by 2688 and a FWD body 96 by 48, so -30,5000 clamps to 0,2640 and 5000,-1
    // clamps to 1824,0.
    EXPECT_EQ(e.Find(id)->Bounds(), (Rect{0, 2640, 96, 2688}));
    ObjectId far = e.chart.CreateSymbol(KIND_FWD, 5000, -1);
    EXPECT_EQ(e.Find(far)->Bounds(), (Rect{1824, 0, 1920, 48}));
}

TEST(FlowSymbols, BodyHitIncludesLeftTopAndExcludesRightBottom) {
    Engine e;
    auto s = e.Find(e.chart.CreateSymbol(KIND_FWD, 48, 24));
    // The body covers 48..143 by 24..71. The right and bottom edges at 144 and 72 miss, and a
    // rectangle starting at 144 only touches the body, so it does not intersect.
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
    // Keys are listed in the ascending order All walks them. Start and end have one each, the
    // sensor three, and the other kinds two.
    const Case cases[] = {
        {KIND_START, {1}},      {KIND_END, {0}},          {KIND_FWD, {0, 1}},
        {KIND_STOP, {0, 1}},    {KIND_SENSOR, {0, 1, 2}}, {KIND_LOOPBEGIN, {0, 1}},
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
    // A move of 24,48 shifts the body and every anchor alike, so next's anchor ends at 72,96, as
    // for a set placed at that origin.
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
    // A symbol's line record carries the default, empty LINE_INFO.
    LINE_RECORD lr = s->GetLineRecord();
    EXPECT_EQ(lr.info, LINE_INFO{});
}

TEST(FlowSymbols, EachKindIsEditedInItsOwnDialogWithItsCurrentValues) {
    Engine e;
    struct Case {
        int kind;
        SettingsDialogKind dialog;
    } cases[] = {
        {KIND_START, SettingsDialogKind::NoSettings},    {KIND_END, SettingsDialogKind::NoSettings},
        {KIND_LOOPEND, SettingsDialogKind::NoSettings},  {KIND_FWD, SettingsDialogKind::Operation},
        {KIND_STOP, SettingsDialogKind::Operation},      {KIND_SENSOR, SettingsDialogKind::Sensor},
        {KIND_LOOPBEGIN, SettingsDialogKind::LoopBegin},
    };
    for (const auto& c : cases) {
        const ObjectId id = e.chart.CreateSymbol(c.kind, 0, 96 * c.kind);
        const auto request = e.chart.ReadSettingsForEdit(id);
        ASSERT_TRUE(request.has_value()) << c.kind;
        EXPECT_EQ(request->id, id);
        EXPECT_EQ(request->dialog, c.dialog) << c.kind;
    }
    const auto fwd = e.chart.ReadSettingsForEdit(e.chart.CreateSymbol(KIND_FWD, 600, 0));
    // Fresh symbols pass their default values into the request, shown here for operation, sensor
    // item and loop count.
    EXPECT_EQ(fwd->operation, (OperationChoice{0, 1, "5.00"}));
    const auto sensor = e.chart.ReadSettingsForEdit(e.chart.CreateSymbol(KIND_SENSOR, 600, 96));
    EXPECT_EQ(sensor->sensorItem, 0);
    const auto loop = e.chart.ReadSettingsForEdit(e.chart.CreateSymbol(KIND_LOOPBEGIN, 600, 192));
    EXPECT_EQ(loop->loopCount, "2");

    const ObjectId a = e.chart.CreateSymbol(KIND_FWD, 800, 0);
    const ObjectId b = e.chart.CreateSymbol(KIND_FWD, 800, 96);
    const ObjectId line = e.Link(a, CONNECTOR_NEXT, b);
    // A line gets a request with dialog None, while an id with no object gets no request at all.
    EXPECT_EQ(e.chart.ReadSettingsForEdit(line)->dialog, SettingsDialogKind::None);
    EXPECT_FALSE(e.chart.ReadSettingsForEdit(999).has_value());
}

TEST(FlowSymbols, TerminalsLoopEndAndPlaceholdersTakeNoSettings) {
    Engine e;
    std::vector<ObjectId> ids;
    for (int kind : {KIND_START, KIND_END, KIND_LOOPEND})
        ids.push_back(e.chart.CreateSymbol(kind, 0, 96 * kind));
    for (int kind : {KIND_FWD, KIND_SENSOR, KIND_LOOPBEGIN}) {
        FLOW_SETTINGS s = e.chart.DefaultSettings(kind);
        s.placeholder = 1;
        // Each placeholder is created from a record with a fresh id and the kind's default
        // settings with placeholder set.
        ids.push_back(e.chart.CreateFromRecord({e.ids.NewId(), kind, 200, 96 * kind, s}));
    }
    SettingsEditAnswer answer;
    answer.operation = {1, 2, "1"};
    answer.sensorItem = 3;
    answer.loopCount = "9";
    for (ObjectId id : ids) {
        const auto request = e.chart.ReadSettingsForEdit(id);
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->dialog, SettingsDialogKind::NoSettings) << id;
        const FLOW_SETTINGS before = e.Find(id)->Settings();
        // Both pairs start as 7,7, so the checks show ApplySettingsEdit writes the current code
        // into each even when it returns 0 and leaves the settings unchanged.
        CodePair oldCode{7, 7}, newCode{7, 7};
        EXPECT_EQ(e.chart.ApplySettingsEdit(*request, answer, oldCode, newCode), 0) << id;
        EXPECT_EQ(e.Find(id)->Settings(), before);
        EXPECT_EQ(oldCode, e.Find(id)->Code());
        EXPECT_EQ(newCode, e.Find(id)->Code());
    }
}

// The dialog runs without the chart's lock, so the answer is applied only to
// a symbol that is still live and still edited in the dialog that answered.
TEST(FlowSymbols, AnswerIsAppliedOnlyToASymbolStillLiveInTheSameDialog) {
    Engine e;
    const ObjectId id = e.chart.CreateSymbol(KIND_FWD, 0, 0);
    const SettingsEditRequest request = *e.chart.ReadSettingsForEdit(id);
    SettingsEditAnswer answer;
    answer.operation = {1, 2, "2.5"}; // back, fast, 2.50 s
    const std::uint64_t revision = e.chart.Revision();
    CodePair oldCode, newCode;

    e.chart.Select(id, true, 0, 0);
    e.chart.DeleteSelection();
    const FLOW_SETTINGS deleted = e.Find(id)->Settings();
    // The symbol is deleted, so the answer is dropped and the settings stay as they were.
    EXPECT_EQ(e.chart.ApplySettingsEdit(request, answer, oldCode, newCode), 0);
    EXPECT_EQ(e.Find(id)->Settings(), deleted);

    e.chart.RestoreObjects({id});
    FLOW_SETTINGS placeholder = deleted;
    placeholder.placeholder = 1;
    e.chart.SetObjectsSettings({id}, placeholder);
    // Marking the restored symbol a placeholder moves it to the no-settings dialog, so the
    // Operation request no longer matches.
    EXPECT_EQ(e.chart.ApplySettingsEdit(request, answer, oldCode, newCode), 0)
        << "now edited in the no-settings dialog";
    e.chart.SetObjectsSettings({id}, deleted);

    SettingsEditRequest other = request;
    other.dialog = SettingsDialogKind::Sensor;
    // A request naming another dialog, Sensor for a FWD, is refused as well.
    EXPECT_EQ(e.chart.ApplySettingsEdit(other, answer, oldCode, newCode), 0);
    EXPECT_EQ(e.Find(id)->Settings(), deleted);

    FLOW_SETTINGS previous;
    // Live and in the matching dialog, the edit applies and returns 1. previous receives the
    // settings from before it, and oldCode their code pair.
    ASSERT_EQ(e.chart.ApplySettingsEdit(request, answer, oldCode, newCode, &previous), 1);
    EXPECT_EQ(previous, deleted);
    EXPECT_EQ(oldCode, (CodePair{deleted.codeA, deleted.codeB}));
    EXPECT_EQ(newCode, e.Find(id)->Code());
    EXPECT_EQ(newCode.InstructionByte(0), 0x62);
    // Bytes 2 and 3 hold the time big-endian in hundredths, so "2.5" becomes 250.
    EXPECT_EQ(newCode.InstructionByte(2) * 256 + newCode.InstructionByte(3), 250);
    EXPECT_EQ(e.Find(id)->Settings().typeName, "op_back");
    // The applied edit moves Revision past the value read before the dialog opened.
    EXPECT_GT(e.chart.Revision(), revision);
}

TEST(FlowSymbols, DestroyingAnObjectGivesItsIdBack) {
    Engine e;
    ObjectId id = e.chart.CreateSymbol(KIND_FWD, 0, 0);
    // Removing the object returns its id to the pool, so the next NewId hands out the same id.
    e.chart.RemoveObject(id);
    EXPECT_EQ(e.ids.NewId(), id);
}

namespace {
// Records each painted symbol's id and highlighted flag instead of drawing.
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
    // A FWD has incoming and next, so with the flags set the painter runs once, highlighted, and
    // two connector marks follow. With all three flags false, no mark is drawn.
    s->Draw(canvas, &painter, true, true, false);
    ASSERT_EQ(painter.painted.size(), 1u);
    EXPECT_TRUE(painter.painted[0].second);
    EXPECT_EQ(canvas.Of(CanvasCall::Op::Polygon).size(), 2u);
    RecordingCanvas plain;
    s->Draw(plain, &painter, false, false, false);
    EXPECT_TRUE(plain.Of(CanvasCall::Op::Polygon).empty());
}
