// The Earth's heliocentric position from the planetary theory VSOP87 of Bretagnon & Francou
// (1988), version D (spherical variables, ecliptic and equinox of date), truncated for the years
// 1900 to 2100 and turned to the FK5 frame. Within 1901-2099 the truncation changes the longitude
// by at most 0.04", the latitude by 0.025" and the radius by 8e-6 AU (0.0002" of aberration).
#pragma once

#include "time/epochs.h"

namespace tsukihi {

struct heliocentric_position {
    double longitude;  // degrees, [0, 360), from the mean equinox of date along the ecliptic
    double latitude;   // degrees
    double radius;     // AU
};

// The time argument of the theory: Julian millennia of TT from J2000.0. (The theory is written
// in TDB, which stays within 2 ms of TT.)
inline double vsop87_millennia(double jd_tt) {
    return julian_millennia(jd_tt);
}

// Longitude, latitude and radius at the instant jd_tt (Julian Day, TT).
heliocentric_position earth_heliocentric(double jd_tt);

// The same from one evaluation of each series, with the longitude both in the FK5 frame (as
// earth_heliocentric gives it) and in the theory's own (radians, not reduced, as
// earth_dynamical_longitude gives it): for the callers that need the Sun's apparent longitude
// and its latitude and distance at one instant.
struct earth_series {
    heliocentric_position fk5;
    double dynamical_longitude;
};
earth_series earth_series_at(double jd_tt);

// The longitude alone (degrees, [0, 360)), and the radius alone (AU): what the Sun's apparent
// longitude needs.
double earth_heliocentric_longitude(double jd_tt);
double earth_radius(double jd_tt);

// The longitude in the theory's own frame, radians, not reduced to one turn: the dynamical mean
// ecliptic and equinox of date, whose precession (that of Lieske et al. 1977, 5029.0966" a
// century) the theory carries in its secular terms.
double earth_dynamical_longitude(double jd_tt);

// Which terms a sum of the longitude takes: all of the table, or only those whose size over
// 1900-2100 reaches 1e-7 rad (0.02"), 101 of its 251: within 0.30" of the whole table over
// 1901-2099, which the Sun's rises, sets, transits and twilights can bear (a few hundredths of a
// second where the Sun climbs at a usual rate).
enum class earth_terms { all, largest };

// earth_dynamical_longitude at the 2 each_side + 1 instants jd_tt + (k - each_side) step_days
// (out[0] to out[2 each_side]), each_side from 0 to kMostEachSide, for a step of up to half a
// day, from the series and their derivatives at jd_tt: one sine and cosine a term for all of
// them, within 1e-4" of the same terms summed at each. One step each side gives a date's 0h,
// 12h and 24h from its noon; two give two consecutive dates' 0h to 48h from their shared
// midnight for a fifth more than one costs (the expansion taken two orders further: 4.5e-6"
// and 4e-12 AU from the series at each instant over 1901-2099).
constexpr int kMostEachSide = 2;
void earth_dynamical_longitude_spread(double jd_tt, double step_days, double* out,
                                      earth_terms terms = earth_terms::all, int each_side = 1);
// The same for earth_radius, within 1e-9 AU of the series summed at each instant.
void earth_radius_spread(double jd_tt, double step_days, double* out, int each_side = 1);

// earth_dynamical_longitude_spread on the largest terms and earth_radius_spread, two steps each
// side, along a run of centres advance_days apart: each term's sine and cosine at the first
// centre, carried from centre to centre by its turn over an advance (one complex product a term),
// in place of a sine and cosine a term at each centre, and each term's weights in the expansion
// fixed for the run. Over 16 advances of two days (32 dates) from starts over 1901-2099, with
// shifts of up to 0.07 s: within 8.9e-7" and 3.4e-14 AU of the two spreads at each shifted
// centre. A pair's spread and advance, with a fresh run every 16 pairs, take 3,500 instructions
// (315 ns) where the two spreads take 8,300 (670 ns). The run holds 10.4 KB.
class earth_spread_run {
  public:
    earth_spread_run(double jd_tt_first, double step_days, double advance_days);

    // The longitude (radians, as earth_dynamical_longitude_spread gives it) and the radius (AU)
    // at centre() + shift_days + (k - 2) step_days, k = 0 ... 4: the expansion at centre() taken
    // to the shifted instants (a shift of some milliseconds).
    void spread(double longitude[5], double radius[5], double shift_days = 0.0) const;

    // The next centre: advance_days later.
    void advance();

    double centre() const { return first_ + advances_ * advance_days_; }

    // The terms carried: the longitude's largest and the radius's all, each power's padded to
    // fours.
    static constexpr int kLongitudeTerms = 108;
    static constexpr int kTerms = 132;

  private:
    double first_;
    double step_days_;
    double advance_days_;
    int advances_ = 0;
    alignas(32) double sine_[kTerms];
    alignas(32) double cosine_[kTerms];
    alignas(32) double turn_sine_[kTerms];  // each term's turn over one advance
    alignas(32) double turn_cosine_[kTerms];
    alignas(32) double weight_[6][kTerms];  // A sigma^j, sigma = C step: the expansion's parts
    unsigned short end_[2][6];              // the end of each power's terms, in each table
    int top_[2];                            // each table's highest power
};

}  // namespace tsukihi
