#include "ephemeris/precise_sun.h"

#include <cmath>

#include "ephemeris/nutation.h"
#include "ephemeris/vsop87_earth.h"
#include "math/angles.h"
#include "time/epochs.h"

namespace tsukihi {
namespace {

constexpr double kArcsecond = 1.0 / 3600.0;  // degrees

// The IAU 2006 general precession in longitude (Capitaine et al. 2003, adopted by the IAU in
// 2006) less that of Lieske et al. (1977) that VSOP87's equinox of date moves with, arcseconds,
// T in Julian centuries from J2000.0:
//   IAU 2006  5028.796195 T + 1.1054348 T^2 + 0.00007964 T^3 - 0.000023857 T^4
//   1977      5029.0966 T   + 1.11113 T^2   - 0.000006 T^3
// The two ecliptics of date move alike to well under a milliarcsecond over 1901-2099, so on the
// Sun's path (latitude under 1.5") the longitudes differ by this alone.
double precession_correction(double t) {
    return (((-0.000023857 * t + 0.00008564) * t - 0.0056952) * t - 0.300405) * t;
}

// VSOP87's frame, the dynamical equinox of the JPL ephemeris DE200 that the theory was fitted to,
// tied to the IAU 2006 ecliptic and equinox in the GCRS: an offset in longitude at J2000.0 and
// a drift, arcseconds and arcseconds a century. Both are measured (scripts/sun_vs_erfa.py) on the
// Earth's geometric heliocentric longitude against ERFA's, the Earth of erfa.epv00 (fitted to
// DE405) turned by erfa.ecm06; without the drift the Sun would run 0.02" a century behind.
constexpr double kFrameTie = -0.0727;
constexpr double kFrameDrift = 0.0201;

// The annual aberration is the displacement of the Sun over the light-time, -tau dL/dt. The
// Keplerian motion gives the -20.4898" / R of the formula; the Earth's monthly motion about the
// Earth-Moon barycentre, the term 3.135896e-5 cos(3.62767 + 77713.771 tau) of VSOP87's
// longitude, moves it by up to 0.008" more: the term's rate times the light-time of 1 AU
// (499.004784 s, 1.5812e-8 Julian millennia) times R.
constexpr double kLunarAmplitude =
    3.135896e-5 * 77713.77146812050 * 499.004784 / (86400.0 * kDaysPerJulianMillennium) * kRadToDeg;
constexpr double kLunarPhase = 3.62767041758;
constexpr double kLunarFrequency = 77713.77146812050;  // radians per Julian millennium

}  // namespace

namespace {

// The geometric longitude from VSOP87's, in degrees, at T centuries.
double to_geometric(double dynamical_radians, double centuries) {
    const double degrees = std::fmod(
        dynamical_radians * kRadToDeg + 180.0 +
            (precession_correction(centuries) + kFrameTie + kFrameDrift * centuries) * kArcsecond,
        360.0);
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

}  // namespace

void sun_geometric_spread(double jd_tt, double step_days, double* out, earth_terms terms,
                          int each_side) {
    double dynamical[2 * kMostEachSide + 1];
    earth_dynamical_longitude_spread(jd_tt, step_days, dynamical, terms, each_side);
    for (int k = 0; k < 2 * each_side + 1; ++k) {
        const double jd = jd_tt + (k - each_side) * step_days;
        out[k] = to_geometric(dynamical[k], (jd - kJ2000) / kDaysPerJulianCentury);
    }
}

void sun_spread_run::spread(double geometric[5], double radius_au[5], double shift_days) const {
    double dynamical[2 * kMostEachSide + 1];
    earth_.spread(dynamical, radius_au, shift_days);
    const double jd_tt = centre() + shift_days;
    for (int k = 0; k < 2 * kMostEachSide + 1; ++k) {
        const double jd = jd_tt + (k - kMostEachSide) * step_days_;
        geometric[k] = to_geometric(dynamical[k], (jd - kJ2000) / kDaysPerJulianCentury);
    }
}

double sun_aberration(double jd_tt, double radius) {
    const double lunar_argument = kLunarPhase + kLunarFrequency * vsop87_millennia(jd_tt);
    TSUKIHI_TRIG_CALL(lunar_argument);
    return solar_aberration(radius) + kLunarAmplitude * radius * std::sin(lunar_argument);
}

double sun_geometric_longitude(double jd_tt) {
    return to_geometric(earth_dynamical_longitude(jd_tt), (jd_tt - kJ2000) / kDaysPerJulianCentury);
}

namespace {

// The geometric longitude with the nutation and the aberration. They stay under 0.011 degree: a
// turn taken off or added at most once brings the sum back into [0, 360).
double apparent_from(double geometric, double nutation_longitude, double aberration) {
    double apparent = geometric + nutation_longitude + aberration;
    if (apparent >= 360.0) apparent -= 360.0;
    if (apparent < 0.0) apparent += 360.0;
    return apparent;
}

}  // namespace

double sun_apparent_longitude(double jd_tt) {
    return sun_apparent_longitude(jd_tt, nutation_iau2000b(jd_tt).longitude);
}

double sun_apparent_longitude(double jd_tt, double nutation_longitude) {
    const double aberration = sun_aberration(jd_tt, earth_radius(jd_tt));
    return apparent_from(sun_geometric_longitude(jd_tt), nutation_longitude, aberration);
}

apparent_sun sun_apparent(double jd_tt, double nutation_longitude) {
    const earth_series earth = earth_series_at(jd_tt);
    const double aberration = sun_aberration(jd_tt, earth.fk5.radius);
    const double geometric =
        to_geometric(earth.dynamical_longitude, (jd_tt - kJ2000) / kDaysPerJulianCentury);
    return {apparent_from(geometric, nutation_longitude, aberration), -earth.fk5.latitude,
            earth.fk5.radius};
}

}  // namespace tsukihi
