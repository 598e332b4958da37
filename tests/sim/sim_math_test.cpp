// The simulator's own sine and cosine agree with the C library's to the
// last digits that matter, for the angles a run meets.

#include <gtest/gtest.h>

#include <cmath>

#include "sim/SimMath.h"

namespace vok::sim {
namespace {

TEST(SimMath, SineAndCosineMatchTheLibraryOverSeveralTurns) {
    for (int i = -40000; i <= 40000; ++i) {
        const double a = i * 0.000731; // about ±29 radians, small angles included
        const SinCos sc = SinCosOf(a);
        ASSERT_NEAR(sc.sin, std::sin(a), 4e-16) << a;
        ASSERT_NEAR(sc.cos, std::cos(a), 4e-16) << a;
    }
    // Tiny angles keep their digits either side of zero.
    for (const double a : {1e-12, -1e-12, 3e-9, -3e-9, 0.0}) {
        EXPECT_DOUBLE_EQ(SinCosOf(a).sin, a);
        EXPECT_DOUBLE_EQ(SinCosOf(a).cos, 1.0);
    }
    // Far angles are brought into one turn first.
    EXPECT_NEAR(SinCosOf(1e6).sin, std::sin(1e6), 1e-9);
}

TEST(SimMath, AnglesAreBroughtIntoOneTurn) {
    EXPECT_DOUBLE_EQ(NormalizeRadians(0), 0);
    EXPECT_DOUBLE_EQ(NormalizeRadians(-kPi / 2), 1.5 * kPi);
    EXPECT_NEAR(NormalizeRadians(5 * kPi), kPi, 1e-15);
    EXPECT_LT(NormalizeRadians(-1e-300), kTwoPi); // never a full turn
    EXPECT_GE(NormalizeRadians(-1e-300), 0.0);
}

} // namespace
} // namespace vok::sim
