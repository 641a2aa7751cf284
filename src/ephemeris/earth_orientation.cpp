#include "ephemeris/earth_orientation.h"

#include <cmath>

#include "math/angles.h"
#include "math/polynomial_trig.h"
#include "time/epochs.h"

namespace tsukihi {
namespace {

constexpr double kArcsecond = 1.0 / 3600.0;  // degrees

}  // namespace

double mean_obliquity_2006(double jd_tt) {
    const double t = julian_centuries(jd_tt);
    // Hilton et al. (2006), arcseconds.
    return (84381.406 +
            (-46.836769 +
             (-0.0001831 + (0.00200340 + (-0.000000576 - 0.0000000434 * t) * t) * t) * t) *
                t) *
           kArcsecond;
}

namespace {

// The Earth rotation angle, the mean sidereal time's polynomial and the equation of the
// equinoxes summed, with the cosine of the mean obliquity and the sines of the node given: the
// one sum of apparent_sidereal_time and of the day's sidereal time.
double sidereal_from(double ut_days, double tt_days, double nutation_longitude,
                     double mean_obliquity_cosine, double node_sine, double twice_node_sine) {
    // The Earth rotation angle (IERS Conventions 2010, eq. 5.15), its whole days set apart so
    // that the fraction of a turn keeps its precision.
    const double whole = std::floor(ut_days);
    const double fraction = ut_days - whole;
    const double turns = fraction + 0.7790572732640 + 0.00273781191135448 * ut_days;
    const double era = (turns - std::floor(turns)) * 360.0;
    // GMST = ERA + the IAU 2006 polynomial (Capitaine et al. 2005), arcseconds, T in Julian
    // centuries of TT.
    const double t = julian_centuries(tt_days + kJ2000);
    const double polynomial =
        0.014506 + (4612.156534 +
                    (1.3915817 + (-0.00000044 + (-0.000029956 - 0.0000000368 * t) * t) * t) * t) *
                       t;
    // The equation of the equinoxes: the nutation in longitude projected on the equator, and the
    // complementary terms 0.00264096" sin(Omega) + 0.00006352" sin(2 Omega) (the rest stay under
    // 12 microarcseconds).
    const double equinoxes = nutation_longitude * mean_obliquity_cosine +
                             (0.00264096 * node_sine + 0.00006352 * twice_node_sine) * kArcsecond;
    return norm360(era + polynomial * kArcsecond + equinoxes);
}

// Omega, the mean longitude of the Moon's ascending node, degrees, at T Julian centuries of TT.
double node_longitude(double t) {
    return (450160.398036 - 6962890.5431 * t) * kArcsecond;
}

}  // namespace

double apparent_sidereal_time(double ut_days, double tt_days, const nutation_angles& n) {
    const double jd_tt = tt_days + kJ2000;
    const double omega = node_longitude(julian_centuries(jd_tt));
    return sidereal_from(ut_days, tt_days, n.longitude, cosd(mean_obliquity_2006(jd_tt)),
                         sind(omega), sind(2.0 * omega));
}

earth_orientation earth_orientation_at(double ut_days, double tt_days) {
    const double jd_tt = tt_days + kJ2000;
    const nutation_angles n = nutation_iau2000b(jd_tt);
    const double mean = mean_obliquity_2006(jd_tt);
    return {n, mean, mean + n.obliquity, apparent_sidereal_time(ut_days, tt_days, n)};
}

earth_orientation earth_orientation_for_day(double ut_days, double tt_days) {
    const double jd_tt = tt_days + kJ2000;
    const nutation_angles n = nutation_iau2000b_largest(jd_tt);
    const double mean = mean_obliquity_2006(jd_tt);
    const sine_cosine node = sincos_degrees(node_longitude(julian_centuries(jd_tt)));
    const double sidereal =
        sidereal_from(ut_days, tt_days, n.longitude, sincos_degrees(mean).cosine, node.sine,
                      2.0 * node.sine * node.cosine);
    return {n, mean, mean + n.obliquity, sidereal};
}

}  // namespace tsukihi
