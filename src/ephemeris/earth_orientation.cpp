#include "ephemeris/earth_orientation.h"

#include <cmath>

#include "math/angles.h"
#include "math/polynomial_trig.h"
#include "math/vector_clones.h"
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

namespace {

// The day's orientation with the nutation given.
earth_orientation orientation_for_day(double ut_days, double tt_days, const nutation_angles& n) {
    const double jd_tt = tt_days + kJ2000;
    const double mean = mean_obliquity_2006(jd_tt);
    const sine_cosine node = sincos_degrees(node_longitude(julian_centuries(jd_tt)));
    const double sidereal =
        sidereal_from(ut_days, tt_days, n.longitude, sincos_degrees(mean).cosine, node.sine,
                      2.0 * node.sine * node.cosine);
    return {n, mean, mean + n.obliquity, sidereal};
}

}  // namespace

earth_orientation earth_orientation_for_day(double ut_days, double tt_days) {
    return orientation_for_day(ut_days, tt_days, nutation_iau2000b_largest(tt_days + kJ2000));
}

namespace {

// Each term's sine and cosine turned on by its rotation: one complex product a term.
TSUKIHI_VECTOR_CLONES
void turn_terms(double* sine, double* cosine, const double* turn_sine, const double* turn_cosine) {
    for (int k = 0; k < kNutationLargestTerms; ++k) {
        const double s = sine[k];
        const double c = cosine[k];
        cosine[k] = c * turn_cosine[k] - s * turn_sine[k];
        sine[k] = s * turn_cosine[k] + c * turn_sine[k];
    }
}

// The sines and cosines moved on by the small angles rate dt: sin(x + d) = sin x + d cos x to the
// first order (d stays under 1e-6 radian for a second of dt; the second order is left out).
TSUKIHI_VECTOR_CLONES
void nudge_terms(const double* sine, const double* cosine, const double* rate, double dt,
                 double* moved_sine, double* moved_cosine) {
    for (int k = 0; k < kNutationLargestTerms; ++k) {
        const double d = rate[k] * dt;
        moved_sine[k] = sine[k] + d * cosine[k];
        moved_cosine[k] = cosine[k] - d * sine[k];
    }
}

}  // namespace

void earth_orientation_for_day_and_before(double ut_days, double tt_days, double ut_before,
                                          double tt_before, earth_orientation& day,
                                          earth_orientation& before) {
    const double t = julian_centuries(tt_days + kJ2000);
    alignas(32) double argument[kNutationLargestTerms], rate[kNutationLargestTerms];
    nutation_largest_arguments(t, argument, rate);
    alignas(32) double sine[kNutationLargestTerms], cosine[kNutationLargestTerms];
    sincos_radians(argument, kNutationLargestTerms, sine, cosine);
    day = orientation_for_day(ut_days, tt_days, nutation_largest_from(t, sine, cosine));
    const double dt = (tt_before - (tt_days - 1.0)) / kDaysPerJulianCentury;
    alignas(32) double back_sine[kNutationLargestTerms], back_cosine[kNutationLargestTerms];
    nutation_largest_day_before(sine, cosine, back_sine, back_cosine);
    alignas(32) double before_sine[kNutationLargestTerms], before_cosine[kNutationLargestTerms];
    nudge_terms(back_sine, back_cosine, rate, dt, before_sine, before_cosine);
    before = orientation_for_day(
        ut_before, tt_before,
        nutation_largest_from(julian_centuries(tt_before + kJ2000), before_sine, before_cosine));
}

orientation_run::orientation_run(double ut_days_first, double tt_days_first, double advance_days)
    : tt_first_(tt_days_first), advance_days_(advance_days) {
    (void)ut_days_first;  // the sidereal time is taken from each instant's UT as it comes
    // Each argument is linear in T: its turn over an advance is the same at every advance.
    double argument[kNutationLargestTerms], turn[kNutationLargestTerms];
    nutation_largest_arguments(julian_centuries(tt_days_first + kJ2000), argument, rate_);
    const double h = advance_days / kDaysPerJulianCentury;
    for (int k = 0; k < kNutationLargestTerms; ++k) turn[k] = rate_[k] * h;
    sincos_radians(argument, kNutationLargestTerms, sine_, cosine_);
    sincos_radians(turn, kNutationLargestTerms, turn_sine_, turn_cosine_);
}

earth_orientation orientation_run::at(double ut_days, double tt_days) const {
    const double t = julian_centuries(tt_days + kJ2000);
    const double dt = (tt_days - (tt_first_ + advances_ * advance_days_)) / kDaysPerJulianCentury;
    alignas(32) double sine[kNutationLargestTerms], cosine[kNutationLargestTerms];
    nudge_terms(sine_, cosine_, rate_, dt, sine, cosine);
    return orientation_for_day(ut_days, tt_days, nutation_largest_from(t, sine, cosine));
}

void orientation_run::advance() {
    turn_terms(sine_, cosine_, turn_sine_, turn_cosine_);
    ++advances_;
}

}  // namespace tsukihi
