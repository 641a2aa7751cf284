// The Moon's apparent place from ELP/MPP02, made apparent as the precise Sun's is, so that the
// difference of the two longitudes is the elongation that the principal phases are solved on.
#pragma once

#include "ephemeris/elpmpp02.h"

namespace tsukihi {

// The Moon's apparent geocentric position at jd_tt (Julian Day, TT): ELP/MPP02's position at the
// instant the light left the Moon, jd_tt less the light-time (1.19 to 1.35 s, which takes the
// longitude back by 0.6" to 0.8" along the Moon's path), its longitude referred to the true
// equinox of date by the IAU 2000B nutation in longitude, as the Sun's apparent longitude is.
// The latitude stays on the mean ecliptic of date and the distance is the light-time's. No annual
// aberration is added: seen from the moving Earth it cancels, to well under a milliarcsecond,
// the Earth's own displacement over the light-time, so the geocentric light-time alone gives the
// apparent direction.
lunar_position moon_apparent(double jd_tt);
// The same with the nutation in longitude (degrees) at jd_tt given, for a caller that has it.
lunar_position moon_apparent(double jd_tt, double nutation_longitude);
// Its longitude alone, for the reentrant day: the latitude's and the distance's series are not
// summed, and the longitude's is moon_longitude_for_day's (within 1e-9" of moon_geocentric's).
double moon_apparent_longitude(double jd_tt, double nutation_longitude);

}  // namespace tsukihi
