#include "ephemeris/precise_sun.h"

#include "ephemeris/nutation.h"
#include "ephemeris/vsop87_earth.h"
#include "math/angles.h"

namespace tsukihi {

double sun_apparent_longitude(double jd_tt) {
    const double geometric = earth_heliocentric_longitude(jd_tt) + 180.0;
    double apparent = geometric + nutation(jd_tt).longitude + solar_aberration(earth_radius(jd_tt));
    // The geometric longitude lies in [180, 540) and the corrections within 0.01 degree, so a
    // turn taken off or added at most once brings the sum into [0, 360).
    if (apparent >= 360.0) apparent -= 360.0;
    if (apparent >= 360.0) apparent -= 360.0;
    if (apparent < 0.0) apparent += 360.0;
    return apparent;
}

}  // namespace tsukihi
