// The sine and the cosine of one angle by the library's own reduction and polynomials: inline,
// with no call into the C library and no change of its rounding mode, within two units in the
// last place of the C library's values (tests/ephemeris_test.cpp); and of many angles in one
// loop. They serve the reentrant day's altitudes and crossings, the sums of VSOP87 and the
// arguments of ELP/MPP02. The exported functions keep the C library's sine (angles.h), as
// their published results were made with it.
#pragma once

#include <cmath>
#include <cstdint>

#include "math/angles.h"

namespace tsukihi {

namespace polynomial_trig {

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

// The quarter turns k (any whole number, taken modulo 4) added back: sin(z + k pi/2) and
// cos(z + k pi/2), chosen by index rather than by branches, which the quarters of the day's
// angles would mispredict.
template <typename Whole>
inline sine_cosine turned(sine_cosine v, Whole k) {
    constexpr double kSineSign[4] = {1.0, 1.0, -1.0, -1.0};
    constexpr double kCosineSign[4] = {1.0, -1.0, -1.0, 1.0};
    const double value[2] = {v.sine, v.cosine};
    const int q = static_cast<int>(k & 3);
    const int swap = q & 1;
    return {value[swap] * kSineSign[q], value[swap ^ 1] * kCosineSign[q]};
}

// The same by arithmetic alone, which a loop of them can run two or more at a time: the same
// values (a zero may come out +0 where the other gives -0).
inline sine_cosine turned_by_arithmetic(sine_cosine v, int k) {
    const double odd = static_cast<double>(k & 1);
    const double sine_sign = 1.0 - static_cast<double>(k & 2);          // quarters 2 and 3
    const double cosine_sign = 1.0 - static_cast<double>((k + 1) & 2);  // quarters 1 and 2
    return {(v.sine * (1.0 - odd) + v.cosine * odd) * sine_sign,
            (v.cosine * (1.0 - odd) + v.sine * odd) * cosine_sign};
}

// sin x and cos x for |x| < 1e6 radians: the quarter turns taken off with pi/2 in three parts
// (Cody and Waite), the first two of 33 bits so that their products by up to 2^20 quarter turns
// are exact.
struct reduced {
    double r;  // radians, within pi/4 and a little
    int k;     // quarter turns
};
inline reduced reduce_radians(double x) {
    constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
    constexpr double kHalfPi1 = 0x1.921fb544p+0;
    constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
    constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
    const double y = x * kTwoOverPi;
    const int k =
        static_cast<int>(y + std::copysign(0.5, y));  // the nearest quarter, or next to it
    const double n = k;
    return {((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3, k};
}

}  // namespace polynomial_trig

// x in degrees, |x| under 2^46 (beyond, the C library's): the quarter turns taken off exactly,
// the remainder, within 45 degrees, turned into radians with one rounding.
inline sine_cosine sincos_degrees(double x) {
    TSUKIHI_TRIG_CALL(x * kDegToRad);
    TSUKIHI_TRIG_CALL(x * kDegToRad);
    if (!(std::fabs(x) < 70368744177664.0)) {
        return {std::sin(x * kDegToRad), std::cos(x * kDegToRad)};
    }
    const double y = x * (1.0 / 90.0);
    const std::int64_t k = static_cast<std::int64_t>(y + std::copysign(0.5, y));
    const double r = x - static_cast<double>(k) * 90.0;  // exact: the product is, and so the rest
    return polynomial_trig::turned(polynomial_trig::kernel(r * kDegToRad), k);
}

// x in radians, |x| under 1e6 (beyond, the C library's).
inline sine_cosine sincos_radians(double x) {
    TSUKIHI_TRIG_CALL(x);
    TSUKIHI_TRIG_CALL(x);
    if (!(std::fabs(x) < 1e6)) return {std::sin(x), std::cos(x)};
    const polynomial_trig::reduced a = polynomial_trig::reduce_radians(x);
    return polynomial_trig::turned(polynomial_trig::kernel(a.r), a.k);
}

// The sines and cosines of n angles in radians, each as sincos_radians gives it: where all lie
// under 1e6 in size, in one loop without branches, which the compiler runs two at a time (SSE2),
// and four at a time where the processor has AVX2 (chosen when the library is loaded, on
// x86-64 Linux with GCC), with the same operations in each lane and so the same results.
void sincos_radians(const double* x, int n, double* sine, double* cosine);

}  // namespace tsukihi
