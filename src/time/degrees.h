// Trigonometry of angles in degrees, the normalisation of an angle to one turn, and the integer
// part of a real. Every angle of the library is a double in degrees.
#pragma once

#include <cmath>
#include <cstdint>

namespace tsukihi {

inline constexpr double kDegToRad = 0.017453292519943295;  // pi / 180 as a double
inline constexpr double kRadToDeg = 57.29577951308232;     // 180 / pi as a double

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

// Brings x into one turn. Above 360 the result is the exact floating-point remainder, in
// [0, 360); a negative x gives remainder + 360 (0 for a whole number of turns), which is 360
// only when a tiny negative value rounds up to it; values in [0, 360] are returned unchanged, so
// 360 stays 360. This equals subtracting or adding 360 repeatedly, at a cost independent of the
// magnitude. A value that is not a number comes back as it is.
inline double norm360(double x) {
    if (x > 360.0) return std::fmod(x, 360.0);
    if (x < 0.0) {
        const double r = std::fmod(x, 360.0);
        return r < 0.0 ? r + 360.0 : 0.0;
    }
    return x;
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
