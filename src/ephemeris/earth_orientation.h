// The orientation of the Earth at an instant, consistent with the precise Sun and Moon: the IAU
// 2000B nutation, the IAU 2006 mean and true obliquity of the ecliptic, and the Greenwich apparent
// sidereal time. The one source of these for the reentrant day, the positions and the eclipses.
#pragma once

#include "ephemeris/nutation.h"

namespace tsukihi {

// The IAU 2006 mean obliquity of the ecliptic (Hilton et al. 2006), degrees, at jd_tt.
double mean_obliquity_2006(double jd_tt);

struct earth_orientation {
    nutation_angles nutation;  // degrees
    double mean_obliquity;     // degrees, IAU 2006
    double true_obliquity;     // degrees: the mean one plus the nutation in obliquity
    double sidereal_time;      // Greenwich apparent, degrees, [0, 360)
};

// At the instant given as days from J2000.0 on UT (UT1) and on TT, kept apart from the epoch as
// time/clock.h's moment keeps them.
earth_orientation earth_orientation_at(double ut_days, double tt_days);

// The same for the reentrant day, which takes it once a date: the nutation on the largest terms
// of IAU 2000B (nutation_iau2000b_largest, within 0.92 mas in longitude and 0.42 mas in
// obliquity), the sines and cosines from the library's own polynomials. The sidereal time moves
// with the nutation in longitude (by its cosine of the obliquity: 0.84 mas at most over
// 1901-2099), and the true obliquity with the nutation in obliquity.
earth_orientation earth_orientation_for_day(double ut_days, double tt_days);
// That at an instant (day), the same to the bit, and at the instant a day of TT before, within
// some milliseconds (before): the earlier nutation's terms turned back from the later's by a
// day, one rotation a term instead of a sine and cosine (within 1e-6 mas of its own).
void earth_orientation_for_day_and_before(double ut_days, double tt_days, double ut_before,
                                          double tt_before, earth_orientation& day,
                                          earth_orientation& before);

// earth_orientation_for_day along a run of instants advance_days apart (a run of dates): the
// nutation's terms carried from instant to instant by their turns over an advance (one complex
// product a term) in place of a sine and cosine a term at each; the obliquity and the sidereal
// time as earth_orientation_for_day takes them. Over 32 advances of a day from starts over
// 1901-2099, TT off its steps by up to 0.09 s: within 5e-8 mas of it in the nutation and the
// obliquity and 1e-7 mas in the sidereal time. A date's orientation and advance, with a fresh run
// every 32 dates, take 1,700 instructions (131 ns) where earth_orientation_for_day takes 3,200
// (294 ns). The run holds 2.8 KB.
class orientation_run {
  public:
    orientation_run(double ut_days_first, double tt_days_first, double advance_days);

    // The orientation at the instant of the current step, given as days from J2000.0 on UT and on
    // TT: tt_days within some milliseconds of the step's own (tt_days_first + k advance_days,
    // after k advances), the terms' sines and cosines moved to it to the first order.
    earth_orientation at(double ut_days, double tt_days) const;

    // The next step: advance_days later.
    void advance();

  private:
    double tt_first_;
    double advance_days_;
    int advances_ = 0;
    alignas(32) double sine_[kNutationLargestTerms];
    alignas(32) double cosine_[kNutationLargestTerms];
    alignas(32) double turn_sine_[kNutationLargestTerms];  // each term's turn over one advance
    alignas(32) double turn_cosine_[kNutationLargestTerms];
    alignas(32) double rate_[kNutationLargestTerms];  // radians a Julian century
};

// Greenwich apparent sidereal time, degrees [0, 360), with the nutation at the instant given: the
// Earth rotation angle (IAU 2000) at UT, the IAU 2006 polynomial of the mean sidereal time in TT,
// and the equation of the equinoxes with its two largest complementary terms.
double apparent_sidereal_time(double ut_days, double tt_days, const nutation_angles& n);

}  // namespace tsukihi
