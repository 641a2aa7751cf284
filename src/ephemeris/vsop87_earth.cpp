#include "ephemeris/vsop87_earth.h"

#include <cmath>
#include <cstddef>

#include "math/angles.h"

namespace tsukihi {
namespace {

// One term A cos(B + C tau) of a VSOP87 series: A in radians or AU, B in radians, C in radians
// per Julian millennium.
struct vsop87_term {
    double amplitude;
    double phase;
    double frequency;
};

#include "ephemeris/vsop87_earth_terms.inc"

// The FK5 frame differs from the dynamical frame of the theory by a rotation of 4.79966e-7 rad
// about the pole of the equator (the matrix of the theory's documentation for VSOP87A/E turned
// into ecliptic coordinates): the longitude lessens by 4.40360e-7 rad (0.0908"), the latitude
// grows by 1.90919e-7 rad times the cosine of the longitude from the equinox of J2000.
constexpr double kFk5Longitude = -4.40360e-7;
constexpr double kFk5Latitude = 1.90919e-7;

// The sum of a variable's series: each power of tau's terms summed in the order of the table,
// then the powers joined from the highest down.
double sum_series(const vsop87_term* terms, const unsigned short (&end)[6], double tau) {
    double total = 0.0;
    for (int power = 5; power >= 0; --power) {
        const std::size_t first = power == 0 ? 0 : end[power - 1];
        double sum = 0.0;
        for (std::size_t i = first; i < end[power]; ++i) {
            const double argument = terms[i].phase + terms[i].frequency * tau;
            TSUKIHI_TRIG_CALL(argument);
            sum += terms[i].amplitude * std::cos(argument);
        }
        total = total * tau + sum;
    }
    return total;
}

static_assert(kEarthLongitudeEnd[5] == sizeof kEarthLongitude / sizeof kEarthLongitude[0]);
static_assert(kEarthLatitudeEnd[5] == sizeof kEarthLatitude / sizeof kEarthLatitude[0]);
static_assert(kEarthRadiusEnd[5] == sizeof kEarthRadius / sizeof kEarthRadius[0]);

// The FK5 longitude in radians, not reduced.
double fk5_longitude(double tau) {
    return sum_series(kEarthLongitude, kEarthLongitudeEnd, tau) + kFk5Longitude;
}

double to_turn_degrees(double radians) {
    const double degrees = std::fmod(radians * kRadToDeg, 360.0);
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

}  // namespace

heliocentric_position earth_heliocentric(double jd_tt) {
    const double tau = vsop87_millennia(jd_tt);
    const double dynamical_longitude = sum_series(kEarthLongitude, kEarthLongitudeEnd, tau);
    // The longitude from the equinox of J2000 (general precession 1.397 degrees a century).
    const double j2000_longitude = dynamical_longitude - 1.397 * kDegToRad * 10.0 * tau;
    TSUKIHI_TRIG_CALL(j2000_longitude);
    const double latitude = sum_series(kEarthLatitude, kEarthLatitudeEnd, tau) +
                            kFk5Latitude * std::cos(j2000_longitude);
    return {to_turn_degrees(dynamical_longitude + kFk5Longitude), latitude * kRadToDeg,
            sum_series(kEarthRadius, kEarthRadiusEnd, tau)};
}

double earth_heliocentric_longitude(double jd_tt) {
    return to_turn_degrees(fk5_longitude(vsop87_millennia(jd_tt)));
}

double earth_dynamical_longitude(double jd_tt) {
    return sum_series(kEarthLongitude, kEarthLongitudeEnd, vsop87_millennia(jd_tt));
}

double earth_radius(double jd_tt) {
    return sum_series(kEarthRadius, kEarthRadiusEnd, vsop87_millennia(jd_tt));
}

}  // namespace tsukihi
