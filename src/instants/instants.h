// Instants of the almanac solved to well under a second: the Sun reaching a given apparent
// longitude (the solar terms and the seasonal days), the Moon reaching a given elongation from
// the Sun (the principal phases), and the Moon's phase at an instant. Instants are Julian Days
// of UT (UT1, through the Delta T model); the positions are computed in TT.
#pragma once

namespace tsukihi {

// The instant (JD UT) at which the Sun's apparent longitude equals target_degrees (any real;
// 360 is 0), the crossing nearest in longitude to jd_ut_near, so within about 180 days of it and
// always the nearest crossing when jd_ut_near is within 15 days of it. NaN for an argument that
// is not a finite number.
double solar_longitude_instant(double target_degrees, double jd_ut_near);

// The principal phases: the Moon's elongation from the Sun, its apparent longitude (ELP/MPP02,
// ephemeris/precise_moon.h) minus the Sun's (ephemeris/precise_sun.h), of 0, 90, 180 or 270
// degrees.
enum lunar_quarter : int { kNewMoon = 0, kFirstQuarter = 1, kFullMoon = 2, kLastQuarter = 3 };

// The instant (JD UT) of the phase quarter (0 to 3) nearest in elongation to jd_ut_near: within
// half a lunation (about 14.8 days) of it, solved to a millisecond of the precise positions. NaN
// for a quarter outside 0 to 3 or a jd_ut_near that is not a finite number.
double lunar_phase_instant(int quarter, double jd_ut_near);

// The instant (JD UT) of the phase quarter on the library's short series of the Sun and the
// Moon, the same phase that lunar_phase_instant finds from jd_ut_near, within
// kPhaseEstimateError of its instant. For the callers that need only the date of a phase: where
// the estimate lies farther than that from midnight, the precise instant falls on its date. NaN
// as lunar_phase_instant.
double lunar_phase_estimate(int quarter, double jd_ut_near);
// 81 s is the largest difference over 1901-2099 (tests/instants_test.cpp): more than three times
// that.
inline constexpr double kPhaseEstimateError = 300.0 / 86400.0;  // days

// The Moon's apparent longitude less the Sun's at jd_tt (Julian Day, TT), degrees in [0, 360):
// the quantity whose multiples of 90 degrees are the principal phases.
double apparent_elongation(double jd_tt);

struct moon_phase {
    double elongation;            // degrees [0, 360): Moon's longitude minus the Sun's
    double phase_angle;           // degrees [0, 180]: Sun - Moon - Earth; 180 at the new moon
    double illuminated_fraction;  // of the disc, 0 to 1: (1 + cos phase_angle) / 2
};

// The Moon's phase at jd_ut, from the same apparent places as the phases. The phase angle is
// taken from the geocentric elongation psi (cos psi = cos(beta) cos(lambda_moon - lambda_sun),
// the Sun's latitude being under 1") and the distances of the Moon (ELP/MPP02's) and of the Sun
// (VSOP87's): tan i = R sin psi / (Delta - R cos psi).
moon_phase moon_phase_at(double jd_ut);

}  // namespace tsukihi
