// The transfer worker builds the program image from the chart while the
// pupil keeps editing through the context. Run under ThreadSanitizer this
// shows that every chart access of the editing side is covered by the
// chart's lock.

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "EditorContextFixture.h"
#include "codegen/TNKProgramManager.h"

namespace vok::testing::editing {
namespace {

using ContextConcurrency = EditorContextTest;

TEST_F(ContextConcurrency, ImageIsBuiltWhileTheContextEdits) {
    std::atomic<bool> stop{false};
    std::atomic<int> builds{0};
    std::atomic<int> badImages{0};
    ProgramImage last{};

    std::thread worker([&] {
        for (;;) {
            const bool stopping = stop.load();
            const ProgramImage image = BuildProgramImage(context.Chart());
            // Slot 0 is always zero, whatever the chart holds at the moment.
            if (image[0] != 0 || image[1] != 0 || image[2] != 0 || image[3] != 0)
                badImages.fetch_add(1);
            (void)context.MachineData().Loaded();
            (void)context.MachineData().Snapshot();
            builds.fetch_add(1);
            if (stopping) { // this build began after the last edit
                last = image;
                return;
            }
        }
    });
    while (builds.load() == 0)
        std::this_thread::yield();

    CMachineData::Bytes code;
    code.fill(0x11);
    for (int round = 0; round < 60; ++round) {
        const ObjectId start = context.PlaceSymbol(KIND_START, 96, 0);
        const ObjectId fwd = context.PlaceSymbol(KIND_FWD, 96, 96);
        const ObjectId sensor = context.PlaceSymbol(KIND_SENSOR, 96, 192);
        const ObjectId end = context.PlaceSymbol(KIND_END, 96, 288);
        ASSERT_NE(Link(start, CONNECTOR_NEXT, fwd), 0);
        ASSERT_NE(Link(fwd, CONNECTOR_NEXT, sensor), 0);
        ASSERT_NE(Link(sensor, CONNECTOR_NEXT, end), 0);
        dialogs.operationAnswers.push_back(OperationChoice{round % 9, round % 3, "1.5"});
        context.ChangeSettings(fwd);
        dialogs.sensorAnswers.push_back(round % 8);
        context.ChangeSettings(sensor);

        Drag(sensor, 240, 0); // breaks its lines
        context.Undo();
        context.Select(fwd, true, 96, 96);
        context.Chart().CopySelection();
        context.Paste(Point{480, 48 * (round % 10)});
        context.Select(fwd, true, 96, 96);
        context.DeleteSelected();
        context.Undo();
        context.Undo(); // the paste
        context.Undo(); // the sensor's settings

        if (round % 2)
            context.MachineData().Load(code);
        else
            context.MachineData().Empty();
        context.ResetChart();
    }
    // Leave a chart behind for the final comparison.
    const ObjectId start = context.PlaceSymbol(KIND_START, 96, 0);
    const ObjectId stopSymbol = context.PlaceSymbol(KIND_STOP, 96, 96);
    ASSERT_NE(Link(start, CONNECTOR_NEXT, stopSymbol), 0);

    stop.store(true);
    worker.join();
    EXPECT_GT(builds.load(), 1);
    EXPECT_EQ(badImages.load(), 0);
    EXPECT_EQ(last, BuildProgramImage(context.Chart()));
    // The start's slot (address 0 + 1) links on to the stop symbol at address 2.
    EXPECT_EQ(last[4 * 1 + 2], 2);
}

} // namespace
} // namespace vok::testing::editing

namespace vok::testing::editing {
namespace {

// A pupil who keeps a settings dialog open must not hold up the transfer
// worker: the image is built while the dialog waits, from the chart as it
// was, and the change lands once the dialog is confirmed.
TEST_F(ContextConcurrency, ImageIsBuiltWhileASettingsDialogIsOpen) {
    const ObjectId start = context.PlaceSymbol(KIND_START, 96, 0);
    const ObjectId fwd = context.PlaceSymbol(KIND_FWD, 96, 96);
    ASSERT_NE(Link(start, CONNECTOR_NEXT, fwd), 0);
    const ProgramImage before = BuildProgramImage(context.Chart());

    bool builtWhileOpen = false;
    std::future<ProgramImage> build;
    dialogs.whileOpen = [&] {
        build = std::async(std::launch::async, [&] { return BuildProgramImage(context.Chart()); });
        // Generous: the build takes microseconds unless the lock is held.
        builtWhileOpen = build.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    };
    dialogs.operationAnswers.push_back(OperationChoice{8, 2, "1"}); // 停止, 高速, 1.00 s
    ASSERT_EQ(context.ChangeSettings(fwd), 1);

    EXPECT_TRUE(builtWhileOpen);
    // Had it been stuck on the lock, it finishes now that the dialog is closed.
    ASSERT_TRUE(build.valid());
    EXPECT_EQ(build.get(), before);
    const ProgramImage after = BuildProgramImage(context.Chart());
    EXPECT_EQ(after[4 * 3 + 0], 0x67) << "the stop symbol at address 2 sits in slot 3";
    EXPECT_NE(after, before);
}

} // namespace
} // namespace vok::testing::editing
