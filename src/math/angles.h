// Trigonometry of angles in degrees, the normalisation of an angle to one turn, and the integer
// part of a real. Every angle of the library is a double in degrees.
#pragma once

#include <cmath>
#include <cstdint>

#include "constants.h"

namespace tsukihi {

#ifdef TSUKIHI_COUNT_TRIG
// Counting build, made only by the benchmarks: every sine, cosine and tangent that the library
// takes is reported, with its argument in radians, to a counter that the benchmark defines. The
// library proper is built without this hook.
void count_trig_call(double radians);
#define TSUKIHI_TRIG_CALL(radians) count_trig_call(radians)
#else
#define TSUKIHI_TRIG_CALL(radians) ((void)0)
#endif

// One multiplication and one standard call each: no range reduction of our own, so that the
// large arguments of the series go to the platform's sine exactly as formed.
inline double sind(double x) {
    TSUKIHI_TRIG_CALL(x * kDegToRad);
    return std::sin(x * kDegToRad);
}
inline double cosd(double x) {
    TSUKIHI_TRIG_CALL(x * kDegToRad);
    return std::cos(x * kDegToRad);
}
inline double tand(double x) {
    TSUKIHI_TRIG_CALL(x * kDegToRad);
    return std::tan(x * kDegToRad);
}

// The sine and the cosine of one angle, equal in every bit to sind(x) and cosd(x). glibc's sincos
// reduces the argument once and gives exactly what its sin and cos give (checked bit for bit on
// tens of millions of arguments); elsewhere the two standard calls are made.
struct sine_cosine {
    double sine;
    double cosine;
};
inline sine_cosine sincosd(double x) {
    const double radians = x * kDegToRad;
    TSUKIHI_TRIG_CALL(radians);
    TSUKIHI_TRIG_CALL(radians);
    sine_cosine result;
#if defined(__GLIBC__)
    ::sincos(radians, &result.sine, &result.cosine);
#else
    result.sine = std::sin(radians);
    result.cosine = std::cos(radians);
#endif
    return result;
}

// The exact remainder of m modulo 360, for 0 < m < 2^52: the same value as std::fmod(m, 360), in
// a few operations instead of fmod's long division. The whole number of turns q is the quotient
// truncated, exact or one too many; q x 360 is an integer below 2^53 and so exact, and m - q x 360
// is exact because the remainder it equals is representable. One turn too many gives a negative
// value, and adding the turn back is exact for the same reason.
inline double turn_remainder(double m) {
    const double q = static_cast<double>(static_cast<std::int64_t>(m / 360.0));
    const double r = m - q * 360.0;
    return r < 0.0 ? r + 360.0 : r;
}

// Brings x into one turn. Above 360 the result is the exact floating-point remainder, in
// [0, 360); a negative x gives remainder + 360 (0 for a whole number of turns), which is 360
// only when a tiny negative value rounds up to it; values in [0, 360] are returned unchanged, so
// 360 stays 360. This equals subtracting or adding 360 repeatedly, at a cost independent of the
// magnitude. A value that is not a number comes back as it is. Below 2^52 in size (every angle
// of the present era and far beyond) the remainder comes from turn_remainder, above from fmod.
inline double norm360(double x) {
    constexpr double kExactBound = 4503599627370496.0;  // 2^52
    if (x > 360.0) return x < kExactBound ? turn_remainder(x) : std::fmod(x, 360.0);
    if (x < 0.0) {
        if (x > -kExactBound) {
            const double r = turn_remainder(-x);  // the remainder of x is -r
            return r > 0.0 ? 360.0 - r : 0.0;
        }
        const double r = std::fmod(x, 360.0);
        return r < 0.0 ? r + 360.0 : 0.0;
    }
    return x;
}

// An angle brought into (-180, 180]: the difference of two longitudes as the shorter way round.
inline double signed_angle(double x) {
    const double r = norm360(x);
    return r > 180.0 ? r - 360.0 : r;
}

// Integer part of a real: truncation toward zero to a 32-bit integer. A value that is not a
// finite number gives 0; a finite value beyond the 32-bit range saturates at its end.
inline std::int32_t integer_part(double x) {
    if (!std::isfinite(x)) return 0;
    if (x >= 2147483647.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(x);
}

}  // namespace tsukihi
