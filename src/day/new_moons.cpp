#include "day/new_moons.h"

#include <cmath>

#include "constants.h"
#include "ephemeris/series.h"
#include "math/angles.h"
#include "time/epochs.h"

namespace tsukihi {

namespace {

// The mean new moons: the first of 2000 (2000-01-06 14:20:36 TT, days from J2000.0) and the mean
// synodic month (Chapront, Chapront-Touzé and Francou 2002, as Meeus gives them).
constexpr double kFirstMeanNewMoon = 5.09766;
constexpr double kMeanSynodicMonth = 29.530588861;

// The Moon's elongation from the Sun on the short series, degrees in (-180, 180], at tt_days
// (days of TT from J2000.0).
double short_elongation(double tt_days) {
    const double t = tt_days * kDaysToJulianYears;
    return signed_angle(moon_longitude_series(t) - sun_longitude_series(t));
}

// The new moons of lunations kFirstTabled onwards, as new_moon_search gives them on glibc
// (hexadecimal, so that each is the very double).
constexpr std::int64_t kFirstTabled = -1226;
constexpr double kTabledNewMoons[] = {
#include "day/new_moon_table.inc"
};
constexpr std::int64_t kTabledCount =
    static_cast<std::int64_t>(sizeof(kTabledNewMoons) / sizeof(kTabledNewMoons[0]));

}  // namespace

// Its mean daily gain takes the elongation back to within a day of the new moon, well within
// half a month of the lunation's mean new moon.
std::int64_t lunation_of(double tt_days, double elongation) {
    const double new_moon = tt_days - norm360(elongation) * kDaysPerElongationDegree;
    return std::llround((new_moon - kFirstMeanNewMoon) / kMeanSynodicMonth);
}

// Secant steps on the elongation from the lunation's mean new moon, within a day of it, until a
// step falls under 1e-6 day (0.1 s). A function of the lunation alone, so every date of the
// lunation, and every date of a run of them, gets the same instant to the last bit.
double new_moon_search(std::int64_t lunation) {
    double x0 = kFirstMeanNewMoon + static_cast<double>(lunation) * kMeanSynodicMonth;
    double e0 = short_elongation(x0);
    double x1 = x0 - e0 * kDaysPerElongationDegree;
    for (int i = 0; i < 30; ++i) {
        const double e1 = short_elongation(x1);
        const double step = e1 * (x1 - x0) / (e1 - e0);
        x0 = x1;
        e0 = e1;
        x1 -= step;
        if (!(std::fabs(step) >= 1e-6)) break;  // NaN too: e1 == e0 only at the new moon itself
    }
    return x1;
}

double new_moon_of(std::int64_t lunation) {
    const std::int64_t i = lunation - kFirstTabled;
    return i >= 0 && i < kTabledCount ? kTabledNewMoons[i] : new_moon_search(lunation);
}

lunation_span tabled_lunations() {
    return {kFirstTabled, kFirstTabled + kTabledCount - 1};
}

double moon_age_from(double tt_days, double elongation, new_moon_memo* memo) {
    const std::int64_t lunation = lunation_of(tt_days, elongation);
    if (memo != nullptr && memo->known && memo->lunation == lunation) {
        return tt_days - memo->tt_days;
    }
    const double new_moon = new_moon_of(lunation);
    if (memo != nullptr) *memo = {true, lunation, new_moon};
    return tt_days - new_moon;
}

}  // namespace tsukihi
