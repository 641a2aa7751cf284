#include "ephemeris/elpmpp02.h"

#include <cmath>
#include <cstddef>

#include "time/epochs.h"

namespace tsukihi {
namespace {

// One term A t^n sin(c0 + c1 t + c2 t^2 + c3 t^3 + c4 t^4) of the theory: A in arcseconds or km,
// the phase's coefficients in radians per Julian century to the k-th power.
struct elp_term {
    double amplitude;
    double phase[5];
};

#include "ephemeris/elpmpp02_terms.inc"

static_assert(kMoonLongitudeEnd[3] == sizeof kMoonLongitude / sizeof kMoonLongitude[0]);
static_assert(kMoonLatitudeEnd[3] == sizeof kMoonLatitude / sizeof kMoonLatitude[0]);
static_assert(kMoonDistanceEnd[3] == sizeof kMoonDistance / sizeof kMoonDistance[0]);

constexpr double kArcsecondsPerDegree = 3600.0;

// The sum of one coordinate's series: each power of t's terms summed in the order of the table,
// then the powers joined from the highest down.
double sum_series(const elp_term* terms, const unsigned short (&end)[4], const double (&t)[5]) {
    double total = 0.0;
    for (int power = 3; power >= 0; --power) {
        const std::size_t first = power == 0 ? 0 : end[power - 1];
        double sum = 0.0;
        for (std::size_t i = first; i < end[power]; ++i) {
            const double* c = terms[i].phase;
            const double argument = c[0] + c[1] * t[1] + c[2] * t[2] + c[3] * t[3] + c[4] * t[4];
            sum += terms[i].amplitude * std::sin(argument);
        }
        total = total * t[1] + sum;
    }
    return total;
}

}  // namespace

lunar_position moon_geocentric(double jd_tt) {
    const double tc = (jd_tt - kJ2000) / kDaysPerJulianCentury;
    const double t[5] = {1.0, tc, tc * tc, tc * tc * tc, tc * tc * tc * tc};
    const double* w = kMoonMeanLongitudeOfDate;
    const double mean_longitude = w[0] + w[1] * t[1] + w[2] * t[2] + w[3] * t[3] + w[4] * t[4];
    // The mean longitude reaches 1.7e9": its whole turns go before the periodic part is added.
    const double turns = std::floor(mean_longitude / (360.0 * kArcsecondsPerDegree));
    const double longitude = (mean_longitude - turns * 360.0 * kArcsecondsPerDegree +
                              sum_series(kMoonLongitude, kMoonLongitudeEnd, t)) /
                             kArcsecondsPerDegree;
    const double reduced = std::fmod(longitude, 360.0);
    return {reduced < 0.0 ? reduced + 360.0 : reduced,
            sum_series(kMoonLatitude, kMoonLatitudeEnd, t) / kArcsecondsPerDegree,
            sum_series(kMoonDistance, kMoonDistanceEnd, t)};
}

}  // namespace tsukihi
