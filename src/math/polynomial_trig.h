// The sine and the cosine of one angle by the library's own reduction and polynomials, for the
// reentrant day's many positions and altitudes: inline, with no call into the C library and no
// change of its rounding mode, within two units in the last place of the C library's values
// (tests/ephemeris_test.cpp). The exported functions, the year lists, the positions and the
// eclipses keep the C library's sine (angles.h).
#pragma once

#include <cmath>
#include <cstdint>

#include "math/angles.h"

namespace tsukihi {

namespace polynomial_trig {

// The nearest whole number to y, |y| < 2^62, as a double and modulo 4: halves may go either way,
// which only moves the reduced angle to the other end of its quarter.
struct quadrant {
    double n;
    int q;
};
inline quadrant nearest_quarter(double y) {
    const std::int64_t k = static_cast<std::int64_t>(y < 0.0 ? y - 0.5 : y + 0.5);
    return {static_cast<double>(k), static_cast<int>(k & 3)};
}

// sin z and cos z for |z| <= pi/4 (a little beyond does no harm): their Taylor series to z^17
// and z^18, whose remainders stay under 2e-19 there, the powers of z^2 grouped in pairs and
// fours (Estrin) so that the products need not wait on one another in one long chain.
inline sine_cosine kernel(double z) {
    constexpr double s3 = -1.0 / 6.0, s5 = 1.0 / 120.0, s7 = -1.0 / 5040.0, s9 = 1.0 / 362880.0,
                     s11 = -1.0 / 39916800.0, s13 = 1.0 / 6227020800.0,
                     s15 = -1.0 / 1307674368000.0, s17 = 1.0 / 355687428096000.0;
    constexpr double c4 = 1.0 / 24.0, c6 = -1.0 / 720.0, c8 = 1.0 / 40320.0, c10 = -1.0 / 3628800.0,
                     c12 = 1.0 / 479001600.0, c14 = -1.0 / 87178291200.0,
                     c16 = 1.0 / 20922789888000.0, c18 = -1.0 / 6402373705728000.0;
    const double w = z * z;
    const double w2 = w * w;
    const double w4 = w2 * w2;
    // sin z = z + z w (s3 + s5 w + ... + s17 w^7)
    const double sine_tail =
        ((s3 + s5 * w) + w2 * (s7 + s9 * w)) + w4 * ((s11 + s13 * w) + w2 * (s15 + s17 * w));
    // cos z = 1 - (w / 2 - w^2 (c4 + c6 w + ... + c18 w^7))
    const double cosine_tail =
        ((c4 + c6 * w) + w2 * (c8 + c10 * w)) + w4 * ((c12 + c14 * w) + w2 * (c16 + c18 * w));
    return {z + (z * w) * sine_tail, 1.0 - (0.5 * w - w2 * cosine_tail)};
}

// The quarter turns q (0 to 3) added back: sin(z + q pi/2), cos(z + q pi/2), chosen by index
// rather than by branches, which the quarters of the day's angles would mispredict.
inline sine_cosine turned(sine_cosine k, int q) {
    constexpr double kSineSign[4] = {1.0, 1.0, -1.0, -1.0};
    constexpr double kCosineSign[4] = {1.0, -1.0, -1.0, 1.0};
    const double value[2] = {k.sine, k.cosine};
    const int swap = q & 1;
    return {value[swap] * kSineSign[q], value[swap ^ 1] * kCosineSign[q]};
}

}  // namespace polynomial_trig

// x in degrees, |x| under 2^46 (beyond, the C library's): the quarter turns taken off exactly,
// the remainder, within 45 degrees, turned into radians with one rounding.
inline sine_cosine sincos_degrees(double x) {
    TSUKIHI_TRIG_CALL(x * kDegToRad);
    TSUKIHI_TRIG_CALL(x * kDegToRad);
    if (!(std::fabs(x) < 70368744177664.0))
        return {std::sin(x * kDegToRad), std::cos(x * kDegToRad)};
    const polynomial_trig::quadrant k = polynomial_trig::nearest_quarter(x * (1.0 / 90.0));
    const double r = x - k.n * 90.0;  // exact: the product is, and the difference is representable
    return polynomial_trig::turned(polynomial_trig::kernel(r * kDegToRad), k.q);
}

// x in radians, |x| under 1e6 (beyond, the C library's): the quarter turns taken off with pi/2
// in three parts (Cody and Waite), the first two of 33 bits so that their products by up to
// 2^20 quarter turns are exact.
inline sine_cosine sincos_radians(double x) {
    TSUKIHI_TRIG_CALL(x);
    TSUKIHI_TRIG_CALL(x);
    if (!(std::fabs(x) < 1e6)) return {std::sin(x), std::cos(x)};
    constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
    constexpr double kHalfPi1 = 0x1.921fb544p+0;
    constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
    constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
    const polynomial_trig::quadrant k = polynomial_trig::nearest_quarter(x * kTwoOverPi);
    const double r = ((x - k.n * kHalfPi1) - k.n * kHalfPi2) - k.n * kHalfPi3;
    return polynomial_trig::turned(polynomial_trig::kernel(r), k.q);
}

}  // namespace tsukihi
