#pragma once
// Sine and cosine made of additions, multiplications and divisions only, so
// that a run gives the same numbers on every machine: the C library's own
// functions may differ in the last bit between systems. The simulator is
// built without contracting a * b + c into one instruction for the same
// reason. Accurate to a few units in the last place for the angles a run
// meets (a few turns either way).

namespace vok::sim {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

struct SinCos {
    double sin;
    double cos;
};

// sin and cos of an angle in radians.
SinCos SinCosOf(double radians);

// The angle brought into [0, 2π).
double NormalizeRadians(double radians);

inline double DegreesToRadians(double degrees) {
    return degrees * (kPi / 180.0);
}
inline double RadiansToDegrees(double radians) {
    return radians * (180.0 / kPi);
}

} // namespace vok::sim
