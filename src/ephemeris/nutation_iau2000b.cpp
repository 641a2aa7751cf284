#include <cmath>

#include "ephemeris/nutation.h"
#include "math/angles.h"
#include "math/polynomial_trig.h"
#include "math/vector_clones.h"
#include "time/epochs.h"

namespace tsukihi {
namespace {

// One luni-solar term: multipliers of l, l', F, D, Omega, then (S + S' T) sin + C cos of the
// argument in longitude and (C_e + C_e' T) cos + S_e sin in obliquity, units of 0.1 microarcsecond
// (and per Julian century).
struct iau2000b_term {
    signed char multiplier[5];
    double longitude_sine;
    double longitude_sine_rate;
    double longitude_cosine;
    double obliquity_cosine;
    double obliquity_cosine_rate;
    double obliquity_sine;
};

// The IAU 2000B nutation of McCarthy & Luzum (2003, Celestial Mechanics and Dynamical Astronomy
// 85, 37): the 77 largest luni-solar terms of the IAU 2000A series (IERS Conventions 2003, table
// 5.3a), in its order. scripts/sun_vs_erfa.py checks the sum against ERFA's nut00b.
constexpr iau2000b_term kIau2000b[] = {
    {{0, 0, 0, 0, 1}, -172064161.0, -174666.0, 33386.0, 92052331.0, 9086.0, 15377.0},
    {{0, 0, 2, -2, 2}, -13170906.0, -1675.0, -13696.0, 5730336.0, -3015.0, -4587.0},
    {{0, 0, 2, 0, 2}, -2276413.0, -234.0, 2796.0, 978459.0, -485.0, 1374.0},
    {{0, 0, 0, 0, 2}, 2074554.0, 207.0, -698.0, -897492.0, 470.0, -291.0},
    {{0, 1, 0, 0, 0}, 1475877.0, -3633.0, 11817.0, 73871.0, -184.0, -1924.0},
    {{0, 1, 2, -2, 2}, -516821.0, 1226.0, -524.0, 224386.0, -677.0, -174.0},
    {{1, 0, 0, 0, 0}, 711159.0, 73.0, -872.0, -6750.0, 0.0, 358.0},
    {{0, 0, 2, 0, 1}, -387298.0, -367.0, 380.0, 200728.0, 18.0, 318.0},
    {{1, 0, 2, 0, 2}, -301461.0, -36.0, 816.0, 129025.0, -63.0, 367.0},
    {{0, -1, 2, -2, 2}, 215829.0, -494.0, 111.0, -95929.0, 299.0, 132.0},
    {{0, 0, 2, -2, 1}, 128227.0, 137.0, 181.0, -68982.0, -9.0, 39.0},
    {{-1, 0, 2, 0, 2}, 123457.0, 11.0, 19.0, -53311.0, 32.0, -4.0},
    {{-1, 0, 0, 2, 0}, 156994.0, 10.0, -168.0, -1235.0, 0.0, 82.0},
    {{1, 0, 0, 0, 1}, 63110.0, 63.0, 27.0, -33228.0, 0.0, -9.0},
    {{-1, 0, 0, 0, 1}, -57976.0, -63.0, -189.0, 31429.0, 0.0, -75.0},
    {{-1, 0, 2, 2, 2}, -59641.0, -11.0, 149.0, 25543.0, -11.0, 66.0},
    {{1, 0, 2, 0, 1}, -51613.0, -42.0, 129.0, 26366.0, 0.0, 78.0},
    {{-2, 0, 2, 0, 1}, 45893.0, 50.0, 31.0, -24236.0, -10.0, 20.0},
    {{0, 0, 0, 2, 0}, 63384.0, 11.0, -150.0, -1220.0, 0.0, 29.0},
    {{0, 0, 2, 2, 2}, -38571.0, -1.0, 158.0, 16452.0, -11.0, 68.0},
    {{0, -2, 2, -2, 2}, 32481.0, 0.0, 0.0, -13870.0, 0.0, 0.0},
    {{-2, 0, 0, 2, 0}, -47722.0, 0.0, -18.0, 477.0, 0.0, -25.0},
    {{2, 0, 2, 0, 2}, -31046.0, -1.0, 131.0, 13238.0, -11.0, 59.0},
    {{1, 0, 2, -2, 2}, 28593.0, 0.0, -1.0, -12338.0, 10.0, -3.0},
    {{-1, 0, 2, 0, 1}, 20441.0, 21.0, 10.0, -10758.0, 0.0, -3.0},
    {{2, 0, 0, 0, 0}, 29243.0, 0.0, -74.0, -609.0, 0.0, 13.0},
    {{0, 0, 2, 0, 0}, 25887.0, 0.0, -66.0, -550.0, 0.0, 11.0},
    {{0, 1, 0, 0, 1}, -14053.0, -25.0, 79.0, 8551.0, -2.0, -45.0},
    {{-1, 0, 0, 2, 1}, 15164.0, 10.0, 11.0, -8001.0, 0.0, -1.0},
    {{0, 2, 2, -2, 2}, -15794.0, 72.0, -16.0, 6850.0, -42.0, -5.0},
    {{0, 0, -2, 2, 0}, 21783.0, 0.0, 13.0, -167.0, 0.0, 13.0},
    {{1, 0, 0, -2, 1}, -12873.0, -10.0, -37.0, 6953.0, 0.0, -14.0},
    {{0, -1, 0, 0, 1}, -12654.0, 11.0, 63.0, 6415.0, 0.0, 26.0},
    {{-1, 0, 2, 2, 1}, -10204.0, 0.0, 25.0, 5222.0, 0.0, 15.0},
    {{0, 2, 0, 0, 0}, 16707.0, -85.0, -10.0, 168.0, -1.0, 10.0},
    {{1, 0, 2, 2, 2}, -7691.0, 0.0, 44.0, 3268.0, 0.0, 19.0},
    {{-2, 0, 2, 0, 0}, -11024.0, 0.0, -14.0, 104.0, 0.0, 2.0},
    {{0, 1, 2, 0, 2}, 7566.0, -21.0, -11.0, -3250.0, 0.0, -5.0},
    {{0, 0, 2, 2, 1}, -6637.0, -11.0, 25.0, 3353.0, 0.0, 14.0},
    {{0, -1, 2, 0, 2}, -7141.0, 21.0, 8.0, 3070.0, 0.0, 4.0},
    {{0, 0, 0, 2, 1}, -6302.0, -11.0, 2.0, 3272.0, 0.0, 4.0},
    {{1, 0, 2, -2, 1}, 5800.0, 10.0, 2.0, -3045.0, 0.0, -1.0},
    {{2, 0, 2, -2, 2}, 6443.0, 0.0, -7.0, -2768.0, 0.0, -4.0},
    {{-2, 0, 0, 2, 1}, -5774.0, -11.0, -15.0, 3041.0, 0.0, -5.0},
    {{2, 0, 2, 0, 1}, -5350.0, 0.0, 21.0, 2695.0, 0.0, 12.0},
    {{0, -1, 2, -2, 1}, -4752.0, -11.0, -3.0, 2719.0, 0.0, -3.0},
    {{0, 0, 0, -2, 1}, -4940.0, -11.0, -21.0, 2720.0, 0.0, -9.0},
    {{-1, -1, 0, 2, 0}, 7350.0, 0.0, -8.0, -51.0, 0.0, 4.0},
    {{2, 0, 0, -2, 1}, 4065.0, 0.0, 6.0, -2206.0, 0.0, 1.0},
    {{1, 0, 0, 2, 0}, 6579.0, 0.0, -24.0, -199.0, 0.0, 2.0},
    {{0, 1, 2, -2, 1}, 3579.0, 0.0, 5.0, -1900.0, 0.0, 1.0},
    {{1, -1, 0, 0, 0}, 4725.0, 0.0, -6.0, -41.0, 0.0, 3.0},
    {{-2, 0, 2, 0, 2}, -3075.0, 0.0, -2.0, 1313.0, 0.0, -1.0},
    {{3, 0, 2, 0, 2}, -2904.0, 0.0, 15.0, 1233.0, 0.0, 7.0},
    {{0, -1, 0, 2, 0}, 4348.0, 0.0, -10.0, -81.0, 0.0, 2.0},
    {{1, -1, 2, 0, 2}, -2878.0, 0.0, 8.0, 1232.0, 0.0, 4.0},
    {{0, 0, 0, 1, 0}, -4230.0, 0.0, 5.0, -20.0, 0.0, -2.0},
    {{-1, -1, 2, 2, 2}, -2819.0, 0.0, 7.0, 1207.0, 0.0, 3.0},
    {{-1, 0, 2, 0, 0}, -4056.0, 0.0, 5.0, 40.0, 0.0, -2.0},
    {{0, -1, 2, 2, 2}, -2647.0, 0.0, 11.0, 1129.0, 0.0, 5.0},
    {{-2, 0, 0, 0, 1}, -2294.0, 0.0, -10.0, 1266.0, 0.0, -4.0},
    {{1, 1, 2, 0, 2}, 2481.0, 0.0, -7.0, -1062.0, 0.0, -3.0},
    {{2, 0, 0, 0, 1}, 2179.0, 0.0, -2.0, -1129.0, 0.0, -2.0},
    {{-1, 1, 0, 1, 0}, 3276.0, 0.0, 1.0, -9.0, 0.0, 0.0},
    {{1, 1, 0, 0, 0}, -3389.0, 0.0, 5.0, 35.0, 0.0, -2.0},
    {{1, 0, 2, 0, 0}, 3339.0, 0.0, -13.0, -107.0, 0.0, 1.0},
    {{-1, 0, 2, -2, 1}, -1987.0, 0.0, -6.0, 1073.0, 0.0, -2.0},
    {{1, 0, 0, 0, 2}, -1981.0, 0.0, 0.0, 854.0, 0.0, 0.0},
    {{-1, 0, 0, 1, 0}, 4026.0, 0.0, -353.0, -553.0, 0.0, -139.0},
    {{0, 0, 2, 1, 2}, 1660.0, 0.0, -5.0, -710.0, 0.0, -2.0},
    {{-1, 0, 2, 4, 2}, -1521.0, 0.0, 9.0, 647.0, 0.0, 4.0},
    {{-1, 1, 0, 1, 1}, 1314.0, 0.0, 0.0, -700.0, 0.0, 0.0},
    {{0, -2, 2, -2, 1}, -1283.0, 0.0, 0.0, 672.0, 0.0, 0.0},
    {{1, 0, 2, 2, 1}, -1331.0, 0.0, 8.0, 663.0, 0.0, 4.0},
    {{-2, 0, 2, 2, 2}, 1383.0, 0.0, -2.0, -594.0, 0.0, -2.0},
    {{-1, 0, 0, 0, 2}, 1405.0, 0.0, 4.0, -610.0, 0.0, 2.0},
    {{1, 1, 2, -2, 2}, 1290.0, 0.0, 0.0, -556.0, 0.0, 0.0},
};

static_assert(sizeof kIau2000b / sizeof kIau2000b[0] == 77);

constexpr int kMaxMultiplier = 4;
constexpr bool multipliers_within_bound() {
    for (const iau2000b_term& term : kIau2000b) {
        for (signed char m : term.multiplier) {
            if (m > kMaxMultiplier || m < -kMaxMultiplier) return false;
        }
    }
    return true;
}
static_assert(multipliers_within_bound());

constexpr double kArcsecondsPerTurn = 1296000.0;
constexpr double kArcsecondToRadian = 4.848136811095359935899141e-6;

// The Delaunay arguments of Simon et al. (1994) as IAU 2000B takes them, linear in T: the value
// at J2000.0 and the rate, arcseconds and arcseconds per Julian century.
struct linear_argument {
    double at_epoch;
    double rate;
};
constexpr linear_argument kDelaunay[5] = {
    {485868.249036, 1717915923.2178},  // l, the Moon's mean anomaly
    {1287104.79305, 129596581.0481},   // l', the Sun's mean anomaly
    {335779.526232, 1739527262.8478},  // F, the Moon's argument of latitude
    {1072260.70369, 1602961601.2090},  // D, the Moon's mean elongation
    {450160.398036, -6962890.5431},    // Omega, the Moon's node
};

// A Delaunay argument at T, reduced to one turn, in radians.
double delaunay(double t, const linear_argument& a) {
    return std::fmod(a.at_epoch + a.rate * t, kArcsecondsPerTurn) * kArcsecondToRadian;
}

// The largest terms of the series, for the reentrant day: those whose size over 1901-2099
// (|T| under 1), |S| + |S'| + |C| in longitude or |C_e| + |C_e'| + |S_e| in obliquity, reaches
// 0.16 mas, 70 of the 77. The seven left out sum to at most 0.955 mas in longitude and 0.445 mas
// in obliquity; over 1901-2099 they come to 0.92 mas and 0.42 mas at most.
constexpr double kLeastSize = 1600.0;  // 0.1 microarcsecond

constexpr double magnitude(double x) {
    return x < 0.0 ? -x : x;
}
constexpr bool among_the_largest(const iau2000b_term& term) {
    return magnitude(term.longitude_sine) + magnitude(term.longitude_sine_rate) +
                   magnitude(term.longitude_cosine) >=
               kLeastSize ||
           magnitude(term.obliquity_cosine) + magnitude(term.obliquity_cosine_rate) +
                   magnitude(term.obliquity_sine) >=
               kLeastSize;
}
constexpr int count_largest() {
    int count = 0;
    for (const iau2000b_term& term : kIau2000b) count += among_the_largest(term) ? 1 : 0;
    return count;
}
constexpr int kLargestCount = count_largest();
static_assert(kLargestCount == 70);

// The largest terms with each argument sum m_i (a_i + r_i T) written out as one phase and one
// rate, radians and radians per Julian century, so that each term takes one sine and cosine of
// phase + rate T with no reduction to one turn (the arguments stay under 42000 radians over
// 1901-2099, rounded by under 1e-11 radian). Laid out a column to each quantity, and padded with
// empty terms to a whole number of fours, so that the sums run four terms to an instruction.
constexpr int kLargestPadded = (kLargestCount + 3) / 4 * 4;
struct largest_terms {
    double phase[kLargestPadded];
    double rate[kLargestPadded];
    double longitude_sine[kLargestPadded];
    double longitude_sine_rate[kLargestPadded];
    double longitude_cosine[kLargestPadded];
    double obliquity_cosine[kLargestPadded];
    double obliquity_cosine_rate[kLargestPadded];
    double obliquity_sine[kLargestPadded];
};
constexpr largest_terms select_largest() {
    largest_terms out{};
    int n = 0;
    for (const iau2000b_term& term : kIau2000b) {
        if (!among_the_largest(term)) continue;
        double phase = 0.0, rate = 0.0;
        for (int i = 0; i < 5; ++i) {
            phase += term.multiplier[i] * kDelaunay[i].at_epoch;
            rate += term.multiplier[i] * kDelaunay[i].rate;
        }
        out.phase[n] = phase * kArcsecondToRadian;
        out.rate[n] = rate * kArcsecondToRadian;
        out.longitude_sine[n] = term.longitude_sine;
        out.longitude_sine_rate[n] = term.longitude_sine_rate;
        out.longitude_cosine[n] = term.longitude_cosine;
        out.obliquity_cosine[n] = term.obliquity_cosine;
        out.obliquity_cosine_rate[n] = term.obliquity_cosine_rate;
        out.obliquity_sine[n] = term.obliquity_sine;
        ++n;
    }
    return out;
}
constexpr largest_terms kLargest = select_largest();

// The sum of the largest terms at T, in units of 0.1 microarcsecond: each term's part, then four
// running sums of every fourth part, joined at the end (their order of rounding moves the sum by
// under 1e-9 mas), so that the parts and the sums run four terms to an instruction with AVX2.
// The day's orientation of the Earth takes 3,200 instructions so (about 300 ns), where that of the
// whole series takes 8,700 (about 600 ns).
TSUKIHI_VECTOR_CLONES
void sum_terms(double t, const double* sine, const double* cosine, double& longitude,
               double& obliquity) {
    double in_longitude[kLargestPadded], in_obliquity[kLargestPadded];
    for (int k = 0; k < kLargestPadded; ++k) {
        in_longitude[k] =
            (kLargest.longitude_sine[k] + kLargest.longitude_sine_rate[k] * t) * sine[k] +
            kLargest.longitude_cosine[k] * cosine[k];
        in_obliquity[k] =
            (kLargest.obliquity_cosine[k] + kLargest.obliquity_cosine_rate[k] * t) * cosine[k] +
            kLargest.obliquity_sine[k] * sine[k];
    }
    for (int n = 4; n < kLargestPadded; n += 4) {
        for (int lane = 0; lane < 4; ++lane) {
            in_longitude[lane] += in_longitude[n + lane];
            in_obliquity[lane] += in_obliquity[n + lane];
        }
    }
    longitude = (in_longitude[0] + in_longitude[1]) + (in_longitude[2] + in_longitude[3]);
    obliquity = (in_obliquity[0] + in_obliquity[1]) + (in_obliquity[2] + in_obliquity[3]);
}

TSUKIHI_VECTOR_CLONES
void sum_largest(double t, double& longitude, double& obliquity) {
    double argument[kLargestPadded], sine[kLargestPadded], cosine[kLargestPadded];
    for (int n = 0; n < kLargestPadded; ++n) argument[n] = kLargest.phase[n] + kLargest.rate[n] * t;
    sincos_radians(argument, kLargestPadded, sine, cosine);
    sum_terms(t, sine, cosine, longitude, obliquity);
}

static_assert(kNutationLargestTerms == kLargestPadded);

// Each largest term's turn over one day of TT, its sine and cosine, summed at compile time from
// their series (the turns stay under half a radian).
struct turns_of_a_day {
    double sine[kLargestPadded];
    double cosine[kLargestPadded];
};
constexpr turns_of_a_day day_turns() {
    turns_of_a_day out{};
    for (int n = 0; n < kLargestPadded; ++n) {
        const double x = kLargest.rate[n] / kDaysPerJulianCentury;
        double term = 1.0, sine = 0.0, cosine = 0.0;
        for (int k = 0; k < 30; ++k) {
            if (k % 4 == 0) cosine += term;
            if (k % 4 == 1) sine += term;
            if (k % 4 == 2) cosine -= term;
            if (k % 4 == 3) sine -= term;
            term *= x / (k + 1);
        }
        out.sine[n] = sine;
        out.cosine[n] = cosine;
    }
    return out;
}
constexpr turns_of_a_day kDayTurns = day_turns();

}  // namespace

nutation_angles nutation_iau2000b(double jd_tt) {
    const double t = (jd_tt - kJ2000) / kDaysPerJulianCentury;
    const double arguments[5] = {delaunay(t, kDelaunay[0]), delaunay(t, kDelaunay[1]),
                                 delaunay(t, kDelaunay[2]), delaunay(t, kDelaunay[3]),
                                 delaunay(t, kDelaunay[4])};
    // The cosine and sine of 0 to 4 times each argument by the addition formulas; each term's
    // argument then comes from products, with no further sines.
    double cosine[5][kMaxMultiplier + 1];
    double sine[5][kMaxMultiplier + 1];
    for (int i = 0; i < 5; ++i) {
        cosine[i][0] = 1.0;
        sine[i][0] = 0.0;
        TSUKIHI_TRIG_CALL(arguments[i]);
        cosine[i][1] = std::cos(arguments[i]);
        TSUKIHI_TRIG_CALL(arguments[i]);
        sine[i][1] = std::sin(arguments[i]);
        for (int k = 2; k <= kMaxMultiplier; ++k) {
            cosine[i][k] = cosine[i][k - 1] * cosine[i][1] - sine[i][k - 1] * sine[i][1];
            sine[i][k] = sine[i][k - 1] * cosine[i][1] + cosine[i][k - 1] * sine[i][1];
        }
    }
    // Summed from the smallest terms up.
    double longitude = 0.0;
    double obliquity = 0.0;
    for (int n = static_cast<int>(sizeof kIau2000b / sizeof kIau2000b[0]) - 1; n >= 0; --n) {
        const iau2000b_term& term = kIau2000b[n];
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
        longitude +=
            (term.longitude_sine + term.longitude_sine_rate * t) * s + term.longitude_cosine * c;
        obliquity +=
            (term.obliquity_cosine + term.obliquity_cosine_rate * t) * c + term.obliquity_sine * s;
    }
    // The planetary terms left out, replaced by fixed offsets: -0.135 mas in longitude,
    // +0.388 mas in obliquity.
    constexpr double kUnit = 1e-7 / 3600.0;  // 0.1 microarcsecond in degrees
    return {longitude * kUnit - 0.000135 / 3600.0, obliquity * kUnit + 0.000388 / 3600.0};
}

nutation_angles nutation_iau2000b_largest(double jd_tt) {
    const double t = (jd_tt - kJ2000) / kDaysPerJulianCentury;
    double longitude, obliquity;
    sum_largest(t, longitude, obliquity);
    constexpr double kUnit = 1e-7 / 3600.0;  // 0.1 microarcsecond in degrees
    return {longitude * kUnit - 0.000135 / 3600.0, obliquity * kUnit + 0.000388 / 3600.0};
}

void nutation_largest_arguments(double t, double* argument, double* rate) {
    for (int n = 0; n < kLargestPadded; ++n) {
        argument[n] = kLargest.phase[n] + kLargest.rate[n] * t;
        rate[n] = kLargest.rate[n];
    }
}

nutation_angles nutation_largest_from(double t, const double* sine, const double* cosine) {
    double longitude, obliquity;
    sum_terms(t, sine, cosine, longitude, obliquity);
    constexpr double kUnit = 1e-7 / 3600.0;  // 0.1 microarcsecond in degrees
    return {longitude * kUnit - 0.000135 / 3600.0, obliquity * kUnit + 0.000388 / 3600.0};
}

void nutation_largest_day_before(const double* sine, const double* cosine, double* before_sine,
                                 double* before_cosine) {
    for (int k = 0; k < kLargestPadded; ++k) {
        // Back a day: by the conjugate of the day's turn.
        before_sine[k] = sine[k] * kDayTurns.cosine[k] - cosine[k] * kDayTurns.sine[k];
        before_cosine[k] = cosine[k] * kDayTurns.cosine[k] + sine[k] * kDayTurns.sine[k];
    }
}

}  // namespace tsukihi
