// The Moon's geocentric position from the lunar theory ELP/MPP02 of Chapront & Francou (2003),
// with the constants of their fit to the JPL ephemeris DE405 and their corrections of the secular
// terms, truncated for the years 1900 to 2100. Within 1901-2099 the truncation changes the
// longitude by at most 0.14", the latitude by 0.13" and the distance by 0.23 km (the whole theory
// compared every 1.3 days by scripts/elpmpp02_truncate.py).
#pragma once

namespace tsukihi {

struct lunar_position {
    double longitude;  // degrees, [0, 360), from the mean equinox of date along the ecliptic
    double latitude;   // degrees, from the mean ecliptic of date
    double distance;   // km, from the centre of the Earth
};

// The position at the instant jd_tt (Julian Day, TT; the theory is written in TDB, which stays
// within 2 ms of TT), referred to the mean ecliptic and equinox of date as the authors refer it:
// the longitude counted from the departure point of the theory's inertial ecliptic of date, plus
// the accumulated precession p_A of Laskar (1986) with Herring's correction to the precession
// constant; the latitude as the theory gives it.
lunar_position moon_geocentric(double jd_tt);

// Which terms a sum takes: all of the table, or only its largest, which suffice for the Moon's
// rises, sets and transits: within 0.82" in longitude, 0.65" in latitude and 1.3 km in distance
// of the whole theory over 1901-2099 (scripts/elpmpp02_truncate.py), a third of the terms and of
// the combinations of arguments.
enum class moon_terms { all, largest };

// The positions at the 2 each_side + 1 instants jd_tt + k step_days, k = -each_side ...
// each_side (out[0] to out[2 each_side]), each_side from 0 to 4, for a step of up to a quarter
// day: the series and their derivatives at jd_tt, from one set of angles, to the fifth order for
// up to two steps either side (the reentrant day: five nodes six hours apart), to the seventh for
// three or four (two consecutive dates from their shared midnight: nine nodes over 48 hours).
// Over 1901-2099, within 0.0017", 0.0011" and 0.0014 km at two steps and 0.0012", 0.0008" and
// 0.0007 km at four of the same terms summed at each instant (tests/ephemeris_test.cpp holds
// them to 0.002); each_side 0 gives the sum at jd_tt itself. On the largest terms the nine
// positions cost 1.1 times the instructions of the five (and 1.2 times their time). Another
// each_side leaves out as it was.
void moon_geocentric_spread(double jd_tt, double step_days, int each_side, lunar_position* out,
                            moon_terms terms = moon_terms::all);

// The five positions of the reentrant day: two steps either side.
inline void moon_geocentric_spread(double jd_tt, double step_days, lunar_position out[5],
                                   moon_terms terms = moon_terms::all) {
    moon_geocentric_spread(jd_tt, step_days, 2, out, terms);
}

// The longitude of moon_geocentric(jd_tt) alone, the same value, for searches that need no
// latitude or distance: half the terms and two thirds of the combinations of arguments.
double moon_geocentric_longitude(double jd_tt);

}  // namespace tsukihi
