#include "sim/SimMath.h"

#include <cmath>

namespace vok::sim {

namespace {

// π/2 in two parts: the first has few enough bits that k times it is exact
// for every k this file meets.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;

// Taylor series on [-π/4, π/4]; the first term left out is below 1e-17.
double SinKernel(double r) {
    const double r2 = r * r;
    const double p =
        -1.0 / 6.0 +
        r2 * (1.0 / 120.0 +
              r2 * (-1.0 / 5040.0 +
                    r2 * (1.0 / 362880.0 +
                          r2 * (-1.0 / 39916800.0 +
                                r2 * (1.0 / 6227020800.0 +
                                      r2 * (-1.0 / 1307674368000.0 + r2 * (1.0 / 355687428096000.0)))))));
    return r + r * r2 * p;
}

double CosKernel(double r) {
    const double r2 = r * r;
    const double p =
        1.0 / 24.0 +
        r2 * (-1.0 / 720.0 +
              r2 * (1.0 / 40320.0 +
                    r2 * (-1.0 / 3628800.0 +
                          r2 * (1.0 / 479001600.0 +
                                r2 * (-1.0 / 87178291200.0 + r2 * (1.0 / 20922789888000.0))))));
    return 1.0 - 0.5 * r2 + r2 * r2 * p;
}

} // namespace

double NormalizeRadians(double radians) {
    double a = std::fmod(radians, kTwoPi); // exact
    if (a < 0.0)
        a += kTwoPi;
    if (a >= kTwoPi)
        a = 0.0;
    return a;
}

SinCos SinCosOf(double radians) {
    // Reduced around the nearest multiple of π/2 directly, so that a small
    // angle either way keeps all its digits; only a far one is first
    // brought into one turn.
    const double a = std::fabs(radians) < 1e5 ? radians : NormalizeRadians(radians);
    const double k = std::floor(a * kTwoOverPi + 0.5); // exact: floor only drops bits
    const double r = (a - k * kHalfPiHigh) - k * kHalfPiLow;
    const double s = SinKernel(r);
    const double c = CosKernel(r);
    switch (static_cast<long>(k) & 3) {
    case 0:
        return {s, c};
    case 1:
        return {c, -s};
    case 2:
        return {-s, -c};
    default:
        return {-c, s};
    }
}

} // namespace vok::sim
