// The Sun's apparent place from VSOP87, on the IAU 2006 precession and the IAU 2000B nutation,
// within 0.05" of ERFA's over 1901-2099: the position that the almanac's instants of the solar
// terms and the Moon's phases are solved on.
#pragma once

#include "ephemeris/vsop87_earth.h"

namespace tsukihi {

// The Sun's geometric geocentric longitude, degrees in [0, 360), on the IAU 2006 mean ecliptic
// and equinox of date, at jd_tt (Julian Day, TT): VSOP87's longitude of the Earth plus 180
// degrees, its equinox of date moved to that of the IAU 2006 precession.
double sun_geometric_longitude(double jd_tt);

// The Sun's apparent geocentric longitude, degrees in [0, 360), referred to the mean ecliptic
// of date and the true equinox of date: the geometric longitude with the IAU 2000B nutation in
// longitude and the annual aberration.
double sun_apparent_longitude(double jd_tt);
// The same with the nutation in longitude (degrees) at jd_tt given.
double sun_apparent_longitude(double jd_tt, double nutation_longitude);

// The Sun's apparent place at jd_tt: the longitude of sun_apparent_longitude, with the nutation
// in longitude (degrees) at jd_tt given, the latitude (VSOP87's latitude of the Earth turned
// about, under 1.5") and the distance (AU), from one evaluation of each series of the Earth.
struct apparent_sun {
    double longitude;  // degrees, [0, 360)
    double latitude;   // degrees
    double distance;   // AU
};
apparent_sun sun_apparent(double jd_tt, double nutation_longitude);

// sun_geometric_longitude at the 2 each_side + 1 instants jd_tt + (k - each_side) step_days
// (out[0] to out[2 each_side]), each_side from 0 to kMostEachSide, for a step of up to half a
// day: within 1e-4" of it at each, or on the largest terms of the Earth's longitude, within
// 0.30" (vsop87_earth.h).
void sun_geometric_spread(double jd_tt, double step_days, double* out,
                          earth_terms terms = earth_terms::all, int each_side = 1);

// sun_geometric_spread(centre() + shift_days, step_days, out, earth_terms::largest, 2) and
// earth_radius_spread(centre() + shift_days, step_days, out, 2) along a run of centres
// advance_days apart (a run of pairs of dates: step 0.5, advance 2), the series' terms carried
// from centre to centre (earth_spread_run) in place of a sine and cosine a term at each.
class sun_spread_run {
  public:
    sun_spread_run(double jd_tt_first_centre, double step_days, double advance_days)
        : earth_(jd_tt_first_centre, step_days, advance_days), step_days_(step_days) {}

    // The geometric longitudes (degrees, [0, 360)) and the radii (AU) at
    // centre() + shift_days + (k - 2) step_days, k = 0 ... 4.
    void spread(double geometric[5], double radius_au[5], double shift_days = 0.0) const;

    void advance() { earth_.advance(); }

    double centre() const { return earth_.centre(); }

  private:
    earth_spread_run earth_;
    double step_days_;
};

// The annual aberration in longitude, degrees, at jd_tt and the Earth's distance radius (AU): the
// one that sun_apparent_longitude adds.
double sun_aberration(double jd_tt, double radius);

}  // namespace tsukihi
