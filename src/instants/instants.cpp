#include "instants/instants.h"

#include <cmath>
#include <limits>

#include "constants.h"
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

// The time argument T of the library's lunar series: Julian years of TT from J2000.0. (Its
// longitude is not reduced to one turn.)
double lunar_time_argument(double jd_tt) {
    return julian_years(jd_tt);
}

// Solves rest(jd) = 0 near jd_tt, where rest is an angle difference in (-180, 180] that grows
// with time at about mean_rate degrees a day (kMeanSunRate, kMeanElongationRate; the divisor too
// when a secant cannot be formed): one step at the mean rate, then secant steps
// through the last two evaluations. Returns the JD of TT, or NaN if the search does not settle.
template <typename Rest>
double solve(Rest rest, double jd_tt, double mean_rate) {
    double previous_jd = jd_tt;
    double previous_rest = rest(jd_tt);
    if (previous_rest == 0.0) return jd_tt;
    double jd = jd_tt - previous_rest / mean_rate;
    for (int evaluation = 1; evaluation < kMaxEvaluations; ++evaluation) {
        const double r = rest(jd);
        if (!std::isfinite(r)) return kNotANumber;
        if (std::fabs(r) < kTolerance) return jd;
        // The secant's slope, if the two evaluations are far enough apart to give one and it is
        // of a plausible size (the rates vary by under a half about the mean); else the mean.
        double rate = mean_rate;
        if (jd != previous_jd) {
            const double secant = (r - previous_rest) / (jd - previous_jd);
            if (secant > 0.5 * mean_rate && secant < 1.5 * mean_rate) rate = secant;
        }
        previous_jd = jd;
        previous_rest = r;
        const double step = r / rate;
        jd -= step;
        if (std::fabs(step) < kSmallestStep) return jd;
    }
    return kNotANumber;
}

}  // namespace

double solar_longitude_instant(double target_degrees, double jd_ut_near) {
    if (!std::isfinite(target_degrees) || !std::isfinite(jd_ut_near)) return kNotANumber;
    const double target = norm360(target_degrees);
    const auto rest = [target](double jd_tt) {
        return signed_angle(sun_apparent_longitude(jd_tt) - target);
    };
    const double jd_tt = solve(rest, jd_tt_from_ut(jd_ut_near), kMeanSunRate);
    return std::isfinite(jd_tt) ? jd_ut_from_tt(jd_tt) : kNotANumber;
}

double lunar_phase_instant(int quarter, double jd_ut_near) {
    if (quarter < 0 || quarter > 3 || !std::isfinite(jd_ut_near)) return kNotANumber;
    const double target = 90.0 * quarter;
    const auto rest = [target](double jd_tt) {
        return signed_angle(moon_longitude_series(lunar_time_argument(jd_tt)) -
                            sun_apparent_longitude(jd_tt) - target);
    };
    const double jd_tt = solve(rest, jd_tt_from_ut(jd_ut_near), kMeanElongationRate);
    return std::isfinite(jd_tt) ? jd_ut_from_tt(jd_tt) : kNotANumber;
}

moon_phase moon_phase_at(double jd_ut) {
    const double jd_tt = jd_tt_from_ut(jd_ut);
    const moon_position moon = moon_series(lunar_time_argument(jd_tt));
    const double elongation = norm360(moon.longitude - sun_apparent_longitude(jd_tt));
    // The geocentric angle between the Moon and the Sun.
    const double cos_psi = cosd(moon.latitude) * cosd(elongation);
    constexpr double kEarthRadiusKm = 6378.14;
    constexpr double kAstronomicalUnitKm = 149597870.7;
    const double moon_km = kEarthRadiusKm / sind(moon.parallax);
    const double sun_km = earth_radius(jd_tt) * kAstronomicalUnitKm;
    const double phase_angle = lunar_phase_angle(cos_psi, sun_km, moon_km);
    return {elongation, phase_angle * kRadToDeg, illuminated_fraction(phase_angle)};
}

}  // namespace tsukihi
