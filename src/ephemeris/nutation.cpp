#include "ephemeris/nutation.h"

#include <cmath>

#include "math/angles.h"
#include "time/epochs.h"

namespace tsukihi {
namespace {

// One term of the series: multipliers of the fundamental arguments l, l', F, D, Omega, and the
// coefficients of (A + B T) sin(argument) in longitude and (C + D T) cos(argument) in obliquity,
// in units of 0.0001" and 0.0001" per Julian century.
struct nutation_term {
    signed char multiplier[5];
    double longitude;
    double longitude_rate;
    double obliquity;
    double obliquity_rate;
};

// The 1980 IAU theory of nutation (Seidelmann 1982, Celestial Mechanics 27, 79), the terms of
// its 106-row table (as the IERS distributes it, in that order) whose amplitude reaches
// 0.0003" in longitude.
constexpr nutation_term kNutation[] = {
    {{0, 0, 0, 0, 1}, -171996.0, -174.2, 92025.0, 8.9},
    {{0, 0, 2, -2, 2}, -13187.0, -1.6, 5736.0, -3.1},
    {{0, 0, 2, 0, 2}, -2274.0, -0.2, 977.0, -0.5},
    {{0, 0, 0, 0, 2}, 2062.0, 0.2, -895.0, 0.5},
    {{0, -1, 0, 0, 0}, -1426.0, 3.4, 54.0, -0.1},
    {{1, 0, 0, 0, 0}, 712.0, 0.1, -7.0, 0.0},
    {{0, 1, 2, -2, 2}, -517.0, 1.2, 224.0, -0.6},
    {{0, 0, 2, 0, 1}, -386.0, -0.4, 200.0, 0.0},
    {{1, 0, 2, 0, 2}, -301.0, 0.0, 129.0, -0.1},
    {{0, -1, 2, -2, 2}, 217.0, -0.5, -95.0, 0.3},
    {{-1, 0, 0, 2, 0}, 158.0, 0.0, -1.0, 0.0},
    {{0, 0, 2, -2, 1}, 129.0, 0.1, -70.0, 0.0},
    {{-1, 0, 2, 0, 2}, 123.0, 0.0, -53.0, 0.0},
    {{1, 0, 0, 0, 1}, 63.0, 0.1, -33.0, 0.0},
    {{0, 0, 0, 2, 0}, 63.0, 0.0, -2.0, 0.0},
    {{-1, 0, 2, 2, 2}, -59.0, 0.0, 26.0, 0.0},
    {{-1, 0, 0, 0, 1}, -58.0, -0.1, 32.0, 0.0},
    {{1, 0, 2, 0, 1}, -51.0, 0.0, 27.0, 0.0},
    {{-2, 0, 0, 2, 0}, -48.0, 0.0, 1.0, 0.0},
    {{-2, 0, 2, 0, 1}, 46.0, 0.0, -24.0, 0.0},
    {{0, 0, 2, 2, 2}, -38.0, 0.0, 16.0, 0.0},
    {{2, 0, 2, 0, 2}, -31.0, 0.0, 13.0, 0.0},
    {{2, 0, 0, 0, 0}, 29.0, 0.0, -1.0, 0.0},
    {{1, 0, 2, -2, 2}, 29.0, 0.0, -12.0, 0.0},
    {{0, 0, 2, 0, 0}, 26.0, 0.0, -1.0, 0.0},
    {{0, 0, 2, -2, 0}, -22.0, 0.0, 0.0, 0.0},
    {{-1, 0, 2, 0, 1}, 21.0, 0.0, -10.0, 0.0},
    {{0, 2, 0, 0, 0}, 17.0, -0.1, 0.0, 0.0},
    {{0, 2, 2, -2, 2}, -16.0, 0.1, 7.0, 0.0},
    {{-1, 0, 0, 2, 1}, 16.0, 0.0, -8.0, 0.0},
    {{0, 1, 0, 0, 1}, -15.0, 0.0, 9.0, 0.0},
    {{1, 0, 0, -2, 1}, -13.0, 0.0, 7.0, 0.0},
    {{0, -1, 0, 0, 1}, -12.0, 0.0, 6.0, 0.0},
    {{2, 0, -2, 0, 0}, 11.0, 0.0, 0.0, 0.0},
    {{-1, 0, 2, 2, 1}, -10.0, 0.0, 5.0, 0.0},
    {{1, 0, 2, 2, 2}, -8.0, 0.0, 3.0, 0.0},
    {{0, -1, 2, 0, 2}, -7.0, 0.0, 3.0, 0.0},
    {{0, 0, 2, 2, 1}, -7.0, 0.0, 3.0, 0.0},
    {{1, 1, 0, -2, 0}, -7.0, 0.0, 0.0, 0.0},
    {{0, 1, 2, 0, 2}, 7.0, 0.0, -3.0, 0.0},
    {{-2, 0, 0, 2, 1}, -6.0, 0.0, 3.0, 0.0},
    {{0, 0, 0, 2, 1}, -6.0, 0.0, 3.0, 0.0},
    {{2, 0, 2, -2, 2}, 6.0, 0.0, -3.0, 0.0},
    {{1, 0, 0, 2, 0}, 6.0, 0.0, 0.0, 0.0},
    {{1, 0, 2, -2, 1}, 6.0, 0.0, -3.0, 0.0},
    {{0, 0, 0, -2, 1}, -5.0, 0.0, 3.0, 0.0},
    {{0, -1, 2, -2, 1}, -5.0, 0.0, 3.0, 0.0},
    {{2, 0, 2, 0, 1}, -5.0, 0.0, 3.0, 0.0},
    {{1, -1, 0, 0, 0}, 5.0, 0.0, 0.0, 0.0},
    {{1, 0, 0, -1, 0}, -4.0, 0.0, 0.0, 0.0},
    {{0, 0, 0, 1, 0}, -4.0, 0.0, 0.0, 0.0},
    {{0, 1, 0, -2, 0}, -4.0, 0.0, 0.0, 0.0},
    {{1, 0, -2, 0, 0}, 4.0, 0.0, 0.0, 0.0},
    {{2, 0, 0, -2, 1}, 4.0, 0.0, -2.0, 0.0},
    {{0, 1, 2, -2, 1}, 4.0, 0.0, -2.0, 0.0},
    {{1, 1, 0, 0, 0}, -3.0, 0.0, 0.0, 0.0},
    {{1, -1, 0, -1, 0}, -3.0, 0.0, 0.0, 0.0},
    {{-1, -1, 2, 2, 2}, -3.0, 0.0, 1.0, 0.0},
    {{0, -1, 2, 2, 2}, -3.0, 0.0, 1.0, 0.0},
    {{1, -1, 2, 0, 2}, -3.0, 0.0, 1.0, 0.0},
    {{3, 0, 2, 0, 2}, -3.0, 0.0, 1.0, 0.0},
    {{-2, 0, 2, 0, 2}, -3.0, 0.0, 1.0, 0.0},
    {{1, 0, 2, 0, 0}, 3.0, 0.0, 0.0, 0.0},
};

static_assert(sizeof kNutation / sizeof kNutation[0] == 63);

// The largest multiplier of an argument in the terms kept.
constexpr int kMaxMultiplier = 3;
constexpr bool multipliers_within_bound() {
    for (const nutation_term& term : kNutation) {
        for (signed char m : term.multiplier) {
            if (m > kMaxMultiplier || m < -kMaxMultiplier) return false;
        }
    }
    return true;
}
static_assert(multipliers_within_bound());

// A polynomial in T of the fundamental arguments, degrees.
double polynomial(double t, double c0, double c1, double c2, double c3) {
    return ((c3 * t + c2) * t + c1) * t + c0;
}

}  // namespace

nutation_angles nutation(double jd_tt) {
    const double t = julian_centuries(jd_tt);
    // Delaunay arguments of the IAU 1980 theory: the mean anomalies of the Moon and the Sun, the
    // Moon's argument of latitude, its mean elongation and the longitude of its node.
    const double arguments[5] = {
        norm360(polynomial(t, 134.96298, 477198.867398, 0.0086972, 1.0 / 56250.0)),
        norm360(polynomial(t, 357.52772, 35999.050340, -0.0001603, -1.0 / 300000.0)),
        norm360(polynomial(t, 93.27191, 483202.017538, -0.0036825, 1.0 / 327270.0)),
        norm360(polynomial(t, 297.85036, 445267.111480, -0.0019142, 1.0 / 189474.0)),
        norm360(polynomial(t, 125.04452, -1934.136261, 0.0020708, 1.0 / 450000.0)),
    };
    // The cosine and sine of 0 to 3 times each argument, the multiples by the addition
    // formulas: each term's argument then comes from products, with no further sines.
    double cosine[5][kMaxMultiplier + 1];
    double sine[5][kMaxMultiplier + 1];
    for (int i = 0; i < 5; ++i) {
        cosine[i][0] = 1.0;
        sine[i][0] = 0.0;
        cosine[i][1] = cosd(arguments[i]);
        sine[i][1] = sind(arguments[i]);
        for (int k = 2; k <= kMaxMultiplier; ++k) {
            cosine[i][k] = cosine[i][k - 1] * cosine[i][1] - sine[i][k - 1] * sine[i][1];
            sine[i][k] = sine[i][k - 1] * cosine[i][1] + cosine[i][k - 1] * sine[i][1];
        }
    }
    double longitude = 0.0;
    double obliquity = 0.0;
    for (const nutation_term& term : kNutation) {
        double c = 1.0;
        double s = 0.0;
        for (int i = 0; i < 5; ++i) {
            const int m = term.multiplier[i];
            if (m == 0) continue;
            const double ci = cosine[i][m < 0 ? -m : m];
            const double si = m < 0 ? -sine[i][-m] : sine[i][m];
            const double product_cosine = c * ci - s * si;
            s = s * ci + c * si;
            c = product_cosine;
        }
        longitude += (term.longitude + term.longitude_rate * t) * s;
        obliquity += (term.obliquity + term.obliquity_rate * t) * c;
    }
    constexpr double kUnit = 0.0001 / 3600.0;  // 0.0001" in degrees
    return {longitude * kUnit, obliquity * kUnit};
}

double mean_obliquity(double jd_tt) {
    const double t = julian_centuries(jd_tt);
    // 23 deg 26' 21.448" - 46.8150" T - 0.00059" T^2 + 0.001813" T^3
    return 23.0 + 26.0 / 60.0 + polynomial(t, 21.448, -46.8150, -0.00059, 0.001813) / 3600.0;
}

}  // namespace tsukihi
