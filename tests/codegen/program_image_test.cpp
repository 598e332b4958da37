/*
 * Checks the byte image that BuildProgramImage and TNKProgramManager make from a chart. The image
 * has four bytes per slot, slot 0 is all zero, a symbol at address a lands in slot a + 1, and
 * every unused byte through byte 511 is 0xFF. The image holds 512 bytes, which is 128 slots, so
 * address 126 in slot 127 is the last one it carries; the manager still keeps later slots
 * reachable through Slot. Fit reports whether every live symbol got an address that is sent, and
 * the free function reports the same through an out parameter. One test builds images on a second
 * thread while the main thread edits the chart.
 */
#include <gtest/gtest.h>

#include <thread>

#include "codegen/TNKProgramManager.h"
#include "support/Engine.h"

using namespace vok;
using vok::testing::Engine;

namespace {
// ASSERT ends the loop at the first wrong byte, so a bad tail gives one failure rather than
// hundreds.
void ExpectFF(const ProgramImage& image, int from, int to) {
    for (int i = from; i < to; ++i)
        ASSERT_EQ(image[i], 0xFF) << "byte " << i;
}
} // namespace

TEST(ProgramImage, EmptyChartIsZeroSlotThenAllFF) {
    Engine e;
    ProgramImage image = BuildProgramImage(e.chart);
    EXPECT_EQ(image[0], 0);
    EXPECT_EQ(image[3], 0);
    ExpectFF(image, 4, 512);
}

TEST(ProgramImage, StartAndEndLandInSlotsOneAndTwo) {
    Engine e;
    ObjectId start = e.chart.CreateSymbol(KIND_START, 0, 0);
    ObjectId end = e.chart.CreateSymbol(KIND_END, 0, 96);
    e.Link(start, CONNECTOR_NEXT, end);
    ProgramImage image = BuildProgramImage(e.chart);
    // Start occupies slot 1 (bytes 4 to 7) and end occupies slot 2 (bytes 8 to 11).
    const std::uint8_t expected[12] = {0, 0, 0, 0, 0xC1, 0, 1, 1, 0xC2, 0, 1, 1};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(image[i], expected[i]) << "byte " << i;
    ExpectFF(image, 12, 512);
}

TEST(ProgramImage, ASmallProgramWithLinks) {
    Engine e;
    ObjectId start = e.chart.CreateSymbol(KIND_START, 0, 0);
    ObjectId fwd = e.chart.CreateSymbol(KIND_FWD, 0, 96);
    ObjectId sensor = e.chart.CreateSymbol(KIND_SENSOR, 0, 192);
    ObjectId end = e.chart.CreateSymbol(KIND_END, 0, 336);
    e.Link(start, CONNECTOR_NEXT, fwd);
    e.Link(fwd, CONNECTOR_NEXT, sensor);
    e.Link(sensor, CONNECTOR_NEXT, end);
    // The branch runs from the sensor back to fwd through three bend points, which gives the chart
    // a loop.
    e.Link(sensor, CONNECTOR_BRANCH, fwd, {{144, 120}, {168, 72}, {48, 72}});
    ProgramImage image = BuildProgramImage(e.chart);
    // address: start 0, end 1, fwd 2, sensor 3 -> slots 1, 2, 3, 4
    const std::uint8_t expected[20] = {0,    0, 0, 0, 0xC1, 0, 2, 2,    0xC2, 0,
                                       1,    1, 0x41, 3, 0x01, 0xF4, 0x81, 0, 1, 2};
    // Compared with the previous test, start's bytes 6 and 7 change from 1 to 2 because its next
    // symbol is now fwd at address 2 instead of end at address 1. The sensor's last two bytes are
    // 1 and 2, the addresses of end and fwd.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(image[i], expected[i]) << "byte " << i;
    ExpectFF(image, 20, 512);
}

TEST(ProgramImage, DeletedObjectsAndCodelessSymbolsContributeNothing) {
    Engine e;
    ObjectId gone = e.chart.CreateSymbol(KIND_FWD, 0, 0);
    e.chart.Select(gone, true, 0, 0);
    e.chart.DeleteSelection();
    // A back symbol whose codeA is 0 takes no slot, and the deleted fwd takes none either, so
    // everything from slot 1 on stays 0xFF.
    FLOW_SETTINGS silent = e.chart.DefaultSettings(KIND_BACK);
    silent.codeA = 0;
    e.chart.CreateFromRecord({e.ids.NewId(), KIND_BACK, 0, 96, silent});
    ProgramImage image = BuildProgramImage(e.chart);
    ExpectFF(image, 4, 512);
}

TEST(ProgramImage, AddressesBeyond126AreBuiltButNotSent) {
    Engine e;
    std::vector<ObjectId> ids;
    for (int i = 0; i < 127; ++i)
        ids.push_back(e.chart.CreateSymbol(KIND_STOP, 0, 0));
    // Addresses 2..128; 126 lands in the last slot sent, 127 and 128 beyond it.
    TNKProgramManager manager;
    // The 127 stops stacked at one spot take addresses 2 to 128, which are slots 3 to 129.
    manager.BuildImage(e.chart);
    ProgramImage image = manager.Image();
    // Byte 4 * 127 = 508 opens slot 127, the last slot in the 512-byte image, which holds address
    // 126.
    EXPECT_EQ(image[4 * 127], 0x47);
    EXPECT_EQ(manager.Slot(128).InstructionByte(0), 0x47);
    EXPECT_EQ(manager.Slot(129).InstructionByte(0), 0x47);
    // Slot 130 holds nothing, and the codeA of an empty slot reads as all ones.
    EXPECT_EQ(manager.Slot(130).codeA, 0xFFFFFFFFu);
}

// Whether the program holds every live symbol: the robot takes addresses 0
// to 126, and a start or end pushed off its address by a second one is in no
// slot at all.
TEST(ProgramImage, SaysWhenTheProgramWouldLoseSymbols) {
    // Stops take addresses from 2, so n stops end at address n + 1. With 125 stops the last
    // address is 126 and the program fits; with 126 stops it is 127 and does not. A second start
    // is reported even alongside 130 stops, so SymbolWithoutAddress takes precedence over
    // TooManySymbols.
    const struct {
        const char* name;
        int stops;       // motor operations, addresses from 2
        int starts;      // start symbols
        bool deleteLast; // the last stop placed is deleted again
        ProgramFit fit;
    } cases[] = {
        {"empty chart", 0, 0, false, ProgramFit::Fits},
        {"last address sent is 126", 125, 1, false, ProgramFit::Fits},
        {"address 127 is not sent", 126, 1, false, ProgramFit::TooManySymbols},
        {"a deleted symbol needs no slot", 126, 1, true, ProgramFit::Fits},
        {"two starts", 3, 2, false, ProgramFit::SymbolWithoutAddress},
        {"two starts beyond 126", 130, 2, false, ProgramFit::SymbolWithoutAddress},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        for (int i = 0; i < c.starts; ++i)
            e.chart.CreateFromRecord(
                {e.ids.NewId(), KIND_START, 0, 48 * i, e.chart.DefaultSettings(KIND_START)});
        ObjectId last = 0;
        for (int i = 0; i < c.stops; ++i)
            last = e.chart.CreateSymbol(KIND_STOP, 0, 96);
        // Deleting the last stop frees address 127, which brings 126 stops back to Fits.
        if (c.deleteLast) {
            e.chart.Select(last, true, 0, 0);
            e.chart.DeleteSelection();
        }
        TNKProgramManager manager;
        manager.BuildImage(e.chart);
        EXPECT_EQ(manager.Fit(), c.fit);
        ProgramFit fit = ProgramFit::Fits;
        // The free function must produce the manager's exact image and set the same fit.
        EXPECT_EQ(BuildProgramImage(e.chart, fit), manager.Image());
        EXPECT_EQ(fit, c.fit);
        // Only Fits has no text.
        EXPECT_EQ(ProgramFitText(c.fit) == nullptr, c.fit == ProgramFit::Fits);
    }
    EXPECT_STREQ(ProgramFitText(ProgramFit::TooManySymbols),
                 "図記号が多すぎて、テヌカのプログラムに入りません。");
}

TEST(ProgramImage, BuildsWhileAnotherThreadEditsTheChart) {
    Engine e;
    ObjectId start = e.chart.CreateSymbol(KIND_START, 0, 0);
    std::atomic<bool> done{false};
    // The builder keeps rebuilding until told to stop. Start's instruction byte at byte 4 must
    // stay 0xC1 whatever edits land in between.
    std::thread builder([&] {
        while (!done) {
            ProgramImage image = BuildProgramImage(e.chart);
            ASSERT_EQ(image[4], 0xC1);
        }
    });
    for (int i = 0; i < 200; ++i) {
        ObjectId id = e.chart.CreateSymbol(KIND_FWD, 0, 96);
        e.Link(start, CONNECTOR_NEXT, id);
        e.chart.Select(id, true, 0, 0);
        e.chart.DeleteSelection();
        // Each added fwd is linked, deleted and then purged, so the builder may meet it in any of
        // these states.
        e.chart.PurgeObject(id);
    }
    done = true;
    builder.join();
}
