// Nutation (IAU 2000B) and the annual aberration of the Sun: the corrections that turn a
// geometric longitude of date into the apparent one. The obliquity of the ecliptic and the
// sidereal time that go with them: ephemeris/earth_orientation.h.
#pragma once

namespace tsukihi {

struct nutation_angles {
    double longitude;  // nutation in longitude, delta psi, degrees
    double obliquity;  // nutation in obliquity, delta epsilon, degrees
};

// The IAU 2000B series at jd_tt (Julian Day, TT): the 77 largest luni-solar terms of IAU 2000A
// with fixed offsets for the planetary ones, within 1 mas of IAU 2000A over 1995-2050 (and of
// the IAU 2006 adjustment of it, over 1901-2099, within 3 mas). The Sun's apparent longitude
// takes this one, to go with the IAU 2006 precession.
nutation_angles nutation_iau2000b(double jd_tt);

// The same series on its 70 largest terms, each from one sine and cosine of the library's own
// polynomials (math/polynomial_trig.h): within 0.92 mas in longitude and 0.42 mas in obliquity
// of nutation_iau2000b over 1901-2099 (at most 0.96 mas and 0.45 mas by the sizes of the terms
// left out), for the reentrant day.
nutation_angles nutation_iau2000b_largest(double jd_tt);

// The terms of nutation_iau2000b_largest one by one, for a run of dates that carries their sines
// and cosines: kNutationLargestTerms of them (padded with empty ones to a whole number of fours).
constexpr int kNutationLargestTerms = 72;
// Each term's argument at T Julian centuries of TT, and its rate (both radians: per century).
void nutation_largest_arguments(double t, double* argument, double* rate);
// nutation_iau2000b_largest at T from the sines and cosines of those arguments there: the same
// sums in the same order.
nutation_angles nutation_largest_from(double t, const double* sine, const double* cosine);
// The sines and cosines of those arguments a day of TT earlier, from theirs: one rotation a term.
void nutation_largest_day_before(const double* sine, const double* cosine, double* before_sine,
                                 double* before_cosine);

// The Sun's annual aberration in longitude, degrees, at the distance radius_au:
// -20.4898" / R, the constant of aberration with the Earth's mean orbital speed folded in.
inline double solar_aberration(double radius_au) {
    return -20.4898 / 3600.0 / radius_au;
}

}  // namespace tsukihi
