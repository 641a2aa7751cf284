#include "instants/instants.h"

#include <cmath>
#include <limits>

#include "constants.h"
#include "ephemeris/nutation.h"
#include "ephemeris/precise_moon.h"
#include "ephemeris/precise_sun.h"
#include "ephemeris/series.h"
#include "ephemeris/vsop87_earth.h"
#include "geometry/phase.h"
#include "math/angles.h"
#include "time/delta_t.h"
#include "time/epochs.h"

namespace tsukihi {
namespace {

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// A search stops once the rest is below 1e-9 degree (under 0.1 ms of time for the Sun, under
// 0.01 ms for the Moon), or after this many evaluations.
constexpr double kTolerance = 1e-9;
constexpr int kMaxEvaluations = 30;
// A step below 1e-9 day (86 microseconds, a couple of units in the last place of a Julian Day)
// ends the search as well: the rest cannot come nearer zero than the day's own resolution.
constexpr double kSmallestStep = 1e-9;

// A first guess of a principal phase is solved on the short series of the Sun and the Moon
// (within 81 s of the precise instant over 1901-2099) to 0.001 degree, some 7 s of the Moon's
// motion.
constexpr double kGuessTolerance = 1e-3;
// The precise search ends once its step falls under 1e-6 day (0.086 s): the step's rate is then
// a secant within 1e-3 of the true one, leaving well under a millisecond.
constexpr double kPreciseStep = 1e-6;

// A search's result: the JD of TT (NaN if the search did not settle) and the slope of the rest
// there, degrees a day (the last secant's, or the mean rate).
struct root {
    double jd;
    double rate;
};

// Solves rest(jd) = 0 near jd_tt, where rest is an angle difference in (-180, 180] that grows
// with time at about mean_rate degrees a day (kMeanSunRate, kMeanElongationRate; the divisor too
// when a secant cannot be formed): one step at the mean rate, then secant steps
// through the last two evaluations, until the rest is under tolerance degree. Returns the JD of
// TT, NaN if the search does not settle, and the last rate.
template <typename Rest>
root solve(Rest rest, double jd_tt, double mean_rate, double tolerance) {
    double previous_jd = jd_tt;
    double previous_rest = rest(jd_tt);
    if (!std::isfinite(previous_rest)) return {kNotANumber, mean_rate};
    if (std::fabs(previous_rest) < tolerance) return {jd_tt, mean_rate};
    double jd = jd_tt - previous_rest / mean_rate;
    double rate = mean_rate;
    for (int evaluation = 1; evaluation < kMaxEvaluations; ++evaluation) {
        const double r = rest(jd);
        if (!std::isfinite(r)) return {kNotANumber, rate};
        // The secant's slope, if the two evaluations are far enough apart to give one and it is
        // of a plausible size (the rates vary by under a half about the mean); else the mean.
        rate = mean_rate;
        if (jd != previous_jd) {
            const double secant = (r - previous_rest) / (jd - previous_jd);
            if (secant > 0.5 * mean_rate && secant < 1.5 * mean_rate) rate = secant;
        }
        if (std::fabs(r) < tolerance) return {jd, rate};
        previous_jd = jd;
        previous_rest = r;
        const double step = r / rate;
        jd -= step;
        if (std::fabs(step) < kSmallestStep) return {jd, rate};
    }
    return {kNotANumber, rate};
}

// Refines a root of rest found near jd_tt (a first guess, the rest's slope there about rate
// degrees a day) by secant steps, and stops after a step under kPreciseStep without evaluating
// again: from a guess within a couple of minutes, two evaluations.
template <typename Rest>
double refine(Rest rest, double jd_tt, double rate) {
    double jd = jd_tt;
    double r = rest(jd);
    for (int evaluation = 1; evaluation < kMaxEvaluations; ++evaluation) {
        if (!std::isfinite(r)) return kNotANumber;
        if (r == 0.0) return jd;
        const double step = r / rate;
        jd -= step;
        if (std::fabs(step) < kPreciseStep) return jd;
        const double next = rest(jd);
        const double secant = (r - next) / step;
        if (secant > 0.5 * rate && secant < 1.5 * rate) rate = secant;
        r = next;
    }
    return kNotANumber;
}

// The Moon's apparent longitude less the Sun's, degrees in [0, 360), at jd_tt, where the
// nutation in longitude is nutation_longitude and the Moon's apparent place is `moon`.
double apparent_elongation(double jd_tt, double nutation_longitude, const lunar_position& moon) {
    return norm360(moon.longitude - sun_apparent_longitude(jd_tt, nutation_longitude));
}

}  // namespace

// The nutation once for both bodies.
double apparent_elongation(double jd_tt) {
    const double nutation_longitude = nutation_iau2000b(jd_tt).longitude;
    return apparent_elongation(jd_tt, nutation_longitude, moon_apparent(jd_tt, nutation_longitude));
}

double solar_longitude_instant(double target_degrees, double jd_ut_near) {
    if (!std::isfinite(target_degrees) || !std::isfinite(jd_ut_near)) return kNotANumber;
    const double target = norm360(target_degrees);
    const auto rest = [target](double jd_tt) {
        return signed_angle(sun_apparent_longitude(jd_tt) - target);
    };
    const double jd_tt = solve(rest, jd_tt_from_ut(jd_ut_near), kMeanSunRate, kTolerance).jd;
    return std::isfinite(jd_tt) ? jd_ut_from_tt(jd_tt) : kNotANumber;
}

namespace {

// The phase of the short series, found from any distance within half a lunation: JD of TT and
// the elongation's rate there.
root phase_guess(int quarter, double jd_ut_near) {
    if (quarter < 0 || quarter > 3 || !std::isfinite(jd_ut_near)) return {kNotANumber, 0.0};
    const double target = 90.0 * quarter;
    const auto rest = [target](double jd_tt) {
        const double t = julian_years(jd_tt);
        return signed_angle(moon_longitude_series(t) - sun_longitude_series(t) - target);
    };
    return solve(rest, jd_tt_from_ut(jd_ut_near), kMeanElongationRate, kGuessTolerance);
}

}  // namespace

double lunar_phase_estimate(int quarter, double jd_ut_near) {
    const double jd_tt = phase_guess(quarter, jd_ut_near).jd;
    return std::isfinite(jd_tt) ? jd_ut_from_tt(jd_tt) : kNotANumber;
}

double lunar_phase_instant(int quarter, double jd_ut_near) {
    const root guess = phase_guess(quarter, jd_ut_near);
    if (!std::isfinite(guess.jd)) return kNotANumber;
    // The precise phase from there.
    const double target = 90.0 * quarter;
    const auto rest = [target](double jd_tt) {
        return signed_angle(apparent_elongation(jd_tt) - target);
    };
    const double jd_tt = refine(rest, guess.jd, guess.rate);
    return std::isfinite(jd_tt) ? jd_ut_from_tt(jd_tt) : kNotANumber;
}

moon_phase moon_phase_at(double jd_ut) {
    const double jd_tt = jd_tt_from_ut(jd_ut);
    const double nutation_longitude = nutation_iau2000b(jd_tt).longitude;
    const lunar_position moon = moon_apparent(jd_tt, nutation_longitude);
    const double elongation = apparent_elongation(jd_tt, nutation_longitude, moon);
    // The geocentric angle between the Moon and the Sun.
    const double cos_psi = cosd(moon.latitude) * cosd(elongation);
    constexpr double kAstronomicalUnitKm = 149597870.7;
    const double sun_km = earth_radius(jd_tt) * kAstronomicalUnitKm;
    const double phase_angle = lunar_phase_angle(cos_psi, sun_km, moon.distance);
    return {elongation, phase_angle * kRadToDeg, illuminated_fraction(phase_angle)};
}

}  // namespace tsukihi
