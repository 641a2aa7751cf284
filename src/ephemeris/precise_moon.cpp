#include "ephemeris/precise_moon.h"

#include "ephemeris/nutation.h"
#include "ephemeris/series.h"
#include "math/angles.h"
#include "time/epochs.h"

namespace tsukihi {
namespace {

constexpr double kEarthRadiusKm = 6378.14;  // the equatorial radius of the horizontal parallax
constexpr double kLightKmPerSecond = 299792.458;

}  // namespace

lunar_position moon_apparent(double jd_tt) {
    return moon_apparent(jd_tt, nutation_iau2000b(jd_tt).longitude);
}

namespace {

// The light-time from the short series' parallax: its distance is good to about 0.1%, some
// 1.3 ms of light-time and under 0.001" of the Moon's motion.
double light_days(double jd_tt) {
    const double distance_km = kEarthRadiusKm / sind(moon_parallax_series(julian_years(jd_tt)));
    return distance_km / kLightKmPerSecond / kSecondsPerDay;
}

// Nutation stays under 0.006 degree: a turn taken off or added at most once brings the sum back
// into [0, 360).
double with_nutation(double longitude, double nutation_longitude) {
    longitude += nutation_longitude;
    if (longitude >= 360.0) longitude -= 360.0;
    if (longitude < 0.0) longitude += 360.0;
    return longitude;
}

}  // namespace

lunar_position moon_apparent(double jd_tt, double nutation_longitude) {
    lunar_position moon = moon_geocentric(jd_tt - light_days(jd_tt));
    moon.longitude = with_nutation(moon.longitude, nutation_longitude);
    return moon;
}

double moon_apparent_longitude(double jd_tt, double nutation_longitude) {
    return with_nutation(moon_longitude_for_day(jd_tt - light_days(jd_tt)), nutation_longitude);
}

}  // namespace tsukihi
