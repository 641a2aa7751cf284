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

// The nine positions of moon_geocentric_spread(centre, step_days, 4, out, moon_terms::largest)
// along a run of centres advance_days apart (two consecutive dates after two more), without
// building the day's tree of products anew at each centre: the nodes' values e^(i psi) at the
// first centre come from the tree (the first spread is the fresh one to the bit), and so do, once
// for the run, each node's rotation over one advance and that rotation's own change from one
// advance to the next (the arguments' rates drift with the square and higher powers of time);
// advance() turns each node by its rotation and the rotation by its change, two complex products
// a node, four nodes to an instruction. Over runs of 366 days (183 advances of two days) from
// 1901 to 2099 every position stays within 9e-8", 6e-8" and 7e-8 km of the fresh spread at its
// centre (a rotation kept constant instead drifts to 0.0005" by the run's end). A pair's spread
// and advance take 15,600 instructions (the run's three trees shared over its 183 pairs) where a
// fresh spread takes 27,500, and two thirds of its time (1.34 us against 2.08). Allocates
// nothing: the object holds the nodes, their rotations and the rotations' changes (29,408
// bytes); spread() takes 5 KB more of the stack for the nodes' turns.
class moon_spread_run {
  public:
    // The run's first centre jd_tt_first (Julian Day, TT), its nodes step_days apart (up to a
    // quarter day), each later centre advance_days after the one before.
    moon_spread_run(double jd_tt_first, double step_days, double advance_days);

    // The positions at centre() + shift_days + k step_days, k = -4 ... 4 (out[0] to out[8]):
    // a shift of some milliseconds (a run of civil dates, whose midnights on TT drift from the
    // centres by ΔT's change) moves the expansion's error by nothing measurable.
    void spread(lunar_position out[9], double shift_days = 0.0) const;

    // The next centre: advance_days later.
    void advance();

    double centre() const { return first_ + advances_ * advance_days_; }

    // The places the nodes take (those that carry the largest terms, padded to whole groups of
    // four, and the tree's others after them).
    static constexpr int kPlaces = 612;

  private:
    double first_;
    double step_days_;
    double advance_days_;
    int advances_ = 0;
    alignas(32) double sine_[kPlaces];
    alignas(32) double cosine_[kPlaces];
    alignas(32) double advance_sine_[kPlaces];  // each node's rotation over the next advance
    alignas(32) double advance_cosine_[kPlaces];
    alignas(32) double drift_sine_[kPlaces];  // that rotation's change over one advance
    alignas(32) double drift_cosine_[kPlaces];
};

// The longitude of moon_geocentric(jd_tt) alone, the same value, for searches that need no
// latitude or distance: half the terms and two thirds of the combinations of arguments.
double moon_geocentric_longitude(double jd_tt);

// moon_geocentric_longitude(jd_tt) for the day's phases: the same terms laid out as the day's
// largest are (their nodes in one run, the sums four nodes to an instruction) and summed in
// another order, within 4.1e-10" of it over 1901-2099; 33,600 instructions instead of 41,000,
// 2.98 us instead of 3.60 (the tree's 1350 products, one a node, remain: in
// moon_geocentric_longitude they take 27,500 of the 41,000). Takes 27 KB of the stack.
double moon_longitude_for_day(double jd_tt);

}  // namespace tsukihi
