/*
 * Checks the id pool. Fresh ids count up from 1. Released ids are handed out again before any
 * fresh one, in the order they were released. NewId answers 0 once every id is out, and releasing
 * 0 is ignored.
 */
#include <gtest/gtest.h>

#include "model/UidGenerator.h"

using vok::UidGenerator;

TEST(IdPool, HandsOutNumbersInOrderThenReusesOldestReleasedFirst) {
    UidGenerator pool;
    EXPECT_EQ(pool.NewId(), 1);
    EXPECT_EQ(pool.NewId(), 2);
    EXPECT_EQ(pool.NewId(), 3);
    EXPECT_EQ(pool.NewId(), 4);
    EXPECT_EQ(pool.NewId(), 5);
    pool.ReleaseId(2);
    pool.ReleaseId(5);
    EXPECT_EQ(pool.NewId(), 2);
    EXPECT_EQ(pool.NewId(), 5);
    EXPECT_EQ(pool.NewId(), 6);
}

TEST(IdPool, ExhaustedPoolAnswersZeroUntilAnIdIsGivenBack) {
    UidGenerator pool;
    // Ids run from 1 to 65535. After that NewId answers 0, and a released id such as 700 is handed
    // out exactly once.
    for (int i = 1; i <= 65535; ++i)
        ASSERT_EQ(pool.NewId(), i);
    EXPECT_EQ(pool.NewId(), 0);
    EXPECT_EQ(pool.NewId(), 0);
    pool.ReleaseId(700);
    EXPECT_EQ(pool.NewId(), 700);
    EXPECT_EQ(pool.NewId(), 0);
}

TEST(IdPool, ZeroGivenBackIsIgnoredSoItIsNeverHandedOut) {
    UidGenerator pool;
    pool.ReleaseId(0);
    EXPECT_EQ(pool.ReleasedCount(), 0u);
    EXPECT_EQ(pool.NewId(), 1);
}

TEST(IdPool, KeepsOnlyTheLow16BitsOfAReleasedId) {
    UidGenerator pool;
    // Only the low 16 bits of 0x10007 are kept, so 7 goes back into the pool and is handed out
    // before a fresh 1.
    pool.ReleaseId(0x10007);
    EXPECT_EQ(pool.NewId(), 7);
}
