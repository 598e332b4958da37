/*
 * Tests for CMessageArea, the bounded line log: lines added before Bind are dropped, Bind puts the
 * started line first, the log then keeps at most 100 lines with the oldest leaving first, Unbind
 * stops it taking lines, and the change callback fires only for changes made while bound.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/MessageArea.h"

namespace vok {
namespace {

TEST(MessageArea, DropsLinesUntilBoundAndStartsWithTheStartedLine) {
    CMessageArea log;
    EXPECT_EQ(log.Capacity(), 128);
    log.AddLine("lost");
    EXPECT_TRUE(log.Lines().empty());

    log.Bind();
    EXPECT_EQ(log.Capacity(), 99);
    log.AddLine("ファイルを新規作成しました。");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "起動しました");
    EXPECT_EQ(log.Lines()[1], "ファイルを新規作成しました。");

    log.Unbind();
    log.AddLine("after unbind");
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(MessageArea, KeepsAtMostOneHundredLinesDroppingTheOldest) {
    CMessageArea log;
    log.Bind();
    for (int i = 1; i <= 99; ++i)
        log.AddLine("line " + std::to_string(i));
    ASSERT_EQ(log.Lines().size(), 100u);
    EXPECT_EQ(log.Lines().front(), "起動しました");

    log.AddLine("line 100");
    ASSERT_EQ(log.Lines().size(), 100u);
    EXPECT_EQ(log.Lines().front(), "line 1");
    EXPECT_EQ(log.Lines().back(), "line 100");

    for (int i = 101; i <= 250; ++i)
        log.AddLine("line " + std::to_string(i));
    ASSERT_EQ(log.Lines().size(), 100u);
    EXPECT_EQ(log.Lines().front(), "line 151");
    EXPECT_EQ(log.Lines().back(), "line 250");
}

TEST(MessageArea, TellsTheWidgetAboutEveryChange) {
    CMessageArea log;
    int changes = 0;
    log.SetChangedCallback([&] { ++changes; });
    log.AddLine("dropped");
    EXPECT_EQ(changes, 0);
    log.Bind();
    log.AddLine("a");
    // Bind counts as one change and "a" as the second; the line added before Bind counts for none.
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace vok
