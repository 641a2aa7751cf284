#include "positions/positions.h"

#include <cmath>

#include "constants.h"
#include "ephemeris/earth_orientation.h"
#include "ephemeris/precise_moon.h"
#include "ephemeris/precise_sun.h"
#include "math/angles.h"
#include "time/delta_t.h"
#include "time/epochs.h"

namespace tsukihi {
namespace {

// The WGS 84 ellipsoid: equatorial radius (km) and flattening.
constexpr double kEquatorialRadiusKm = 6378.137;
constexpr double kFlattening = 1.0 / 298.257223563;

constexpr double kAstronomicalUnitKm = 149597870.7;  // IAU 2012
constexpr double kSunRadiusKm = 695700.0;            // IAU 2015 nominal solar radius
constexpr double kMoonRadiusKm = 1737.4;             // the Moon's mean radius (IAU/IAG)

struct vector3 {
    double x, y, z;
};

vector3 from_spherical(double ra, double dec, double distance) {
    const sine_cosine a = sincosd(ra);
    const sine_cosine d = sincosd(dec);
    return {distance * d.cosine * a.cosine, distance * d.cosine * a.sine, distance * d.sine};
}

struct spherical {
    double ra, dec, distance;
};

spherical to_spherical(const vector3& v) {
    const double xy = std::hypot(v.x, v.y);
    const double ra = std::atan2(v.y, v.x) * kRadToDeg;
    return {ra < 0.0 ? ra + 360.0 : ra, std::atan2(v.z, xy) * kRadToDeg, std::hypot(xy, v.z)};
}

// Ecliptic longitude and latitude of date to the equator of date, at the obliquity eps.
void ecliptic_to_equatorial(double lambda, double beta, double eps, double* ra, double* dec) {
    const sine_cosine l = sincosd(lambda);
    const sine_cosine b = sincosd(beta);
    const sine_cosine e = sincosd(eps);
    const double y = l.sine * b.cosine * e.cosine - b.sine * e.sine;
    const double x = l.cosine * b.cosine;
    const double z = b.sine * e.cosine + b.cosine * e.sine * l.sine;
    double a = std::atan2(y, x) * kRadToDeg;
    if (a < 0.0) a += 360.0;
    *ra = a;
    *dec = std::atan2(z, std::hypot(x, y)) * kRadToDeg;
}

// The observer's geocentric position, km, in the frame of the true equator and equinox of date,
// at local apparent sidereal time last (degrees).
vector3 observer_vector(const observer& place, double last) {
    const sine_cosine phi = sincosd(place.latitude);
    const double b_over_a = 1.0 - kFlattening;
    const double c =
        1.0 / std::sqrt(phi.cosine * phi.cosine + b_over_a * b_over_a * phi.sine * phi.sine);
    const double s = b_over_a * b_over_a * c;
    const double h = place.height / 1000.0;
    const double rho_cos = (kEquatorialRadiusKm * c + h) * phi.cosine;
    const double rho_sin = (kEquatorialRadiusKm * s + h) * phi.sine;
    const sine_cosine t = sincosd(last);
    return {rho_cos * t.cosine, rho_cos * t.sine, rho_sin};
}

// The geocentric apparent place (ra, dec in degrees, distance in km) turned into a body_place for
// the observer.
body_place place_body(double ra, double dec, double distance_km, double body_radius_km,
                      const vector3& observer_km, double last, const sine_cosine& phi) {
    const vector3 g = from_spherical(ra, dec, distance_km);
    const spherical t =
        to_spherical({g.x - observer_km.x, g.y - observer_km.y, g.z - observer_km.z});
    body_place p{};
    p.right_ascension = ra;
    p.declination = dec;
    p.topocentric_right_ascension = t.ra;
    p.topocentric_declination = t.dec;
    p.hour_angle = signed_angle(last - t.ra);
    const sine_cosine h = sincosd(p.hour_angle);
    const sine_cosine d = sincosd(t.dec);
    // Horizontal coordinates on the geodetic latitude: the horizon is the ellipsoid's tangent
    // plane.
    const double north = d.sine * phi.cosine - d.cosine * h.cosine * phi.sine;
    const double east = -d.cosine * h.sine;
    const double up = d.sine * phi.sine + d.cosine * h.cosine * phi.cosine;
    double azimuth = std::atan2(east, north) * kRadToDeg;
    if (azimuth < 0.0) azimuth += 360.0;
    if (azimuth >= 360.0) azimuth -= 360.0;
    p.azimuth = azimuth;
    p.airless_altitude = std::atan2(up, std::hypot(north, east)) * kRadToDeg;
    p.altitude = p.airless_altitude + standard_refraction(p.airless_altitude);
    if (p.altitude > 90.0) p.altitude = 90.0;
    // The parallactic angle: at the body, from the north celestial pole to the zenith, positive
    // when the zenith lies west of the meridian through the body (the body west of the meridian).
    p.parallactic_angle =
        std::atan2(phi.cosine * h.sine, phi.sine * d.cosine - phi.cosine * d.sine * h.cosine) *
        kRadToDeg;
    p.semidiameter = std::asin(body_radius_km / t.distance) * kRadToDeg;
    p.distance = distance_km;
    p.topocentric_distance = t.distance;
    return p;
}

// The angle (degrees) between two vectors.
double angle_between(const vector3& a, const vector3& b) {
    const double dot = a.x * b.x + a.y * b.y + a.z * b.z;
    const vector3 c{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    return std::atan2(std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z), dot) * kRadToDeg;
}

}  // namespace

double standard_refraction(double airless_altitude) {
    const double h = airless_altitude < -1.0 ? -1.0 : airless_altitude;
    const double r = 1.02 / tand(h + 10.3 / (h + 5.11)) / 60.0;
    return r > 0.0 ? r : 0.0;
}

sky_position compute_sky(const observer& place, double jd_ut) {
    const double jd_tt = jd_tt_from_ut(jd_ut);
    const earth_orientation earth = earth_orientation_at(jd_ut - kJ2000, jd_tt - kJ2000);
    const nutation_angles& n = earth.nutation;
    const double eps = earth.true_obliquity;
    const double gast = earth.sidereal_time;
    const double last = norm360(gast + place.longitude);

    // The Sun: the apparent longitude, VSOP87's latitude of the Earth turned about (under 1.5"),
    // the geometric distance.
    const apparent_sun sun = sun_apparent(jd_tt, n.longitude);
    const double sun_longitude = sun.longitude;
    double sun_ra = 0.0;
    double sun_dec = 0.0;
    ecliptic_to_equatorial(sun_longitude, sun.latitude, eps, &sun_ra, &sun_dec);

    const lunar_position moon = moon_apparent(jd_tt, n.longitude);
    double moon_ra = 0.0;
    double moon_dec = 0.0;
    ecliptic_to_equatorial(moon.longitude, moon.latitude, eps, &moon_ra, &moon_dec);

    const vector3 o = observer_vector(place, last);
    const sine_cosine phi = sincosd(place.latitude);
    sky_position s{};
    s.jd_ut = jd_ut;
    s.delta_t = (jd_tt - jd_ut) * kSecondsPerDay;
    s.sidereal_time = last;
    s.sun =
        place_body(sun_ra, sun_dec, sun.distance * kAstronomicalUnitKm, kSunRadiusKm, o, last, phi);
    s.sun.distance = sun.distance;
    s.sun.topocentric_distance /= kAstronomicalUnitKm;
    s.moon = place_body(moon_ra, moon_dec, moon.distance, kMoonRadiusKm, o, last, phi);

    // Apparent solar time less mean solar time at Greenwich: the Sun's apparent hour angle there
    // less that of the mean Sun, which UT counts (12h UT is its transit).
    const double mean_sun_hour_angle = (jd_ut - std::floor(jd_ut)) * 360.0;
    s.equation_of_time = signed_angle(gast - sun_ra - mean_sun_hour_angle) * 4.0;

    s.moon_elongation = norm360(moon.longitude - sun_longitude);
    if (s.moon_elongation >= 360.0) s.moon_elongation = 0.0;
    // The phase and the lit limb as the observer sees them, from the topocentric places.
    const vector3 sun_t =
        from_spherical(s.sun.topocentric_right_ascension, s.sun.topocentric_declination,
                       s.sun.topocentric_distance * kAstronomicalUnitKm);
    const vector3 moon_t =
        from_spherical(s.moon.topocentric_right_ascension, s.moon.topocentric_declination,
                       s.moon.topocentric_distance);
    s.moon_phase_angle = angle_between({sun_t.x - moon_t.x, sun_t.y - moon_t.y, sun_t.z - moon_t.z},
                                       {-moon_t.x, -moon_t.y, -moon_t.z});
    s.moon_illuminated = (1.0 + cosd(s.moon_phase_angle)) / 2.0;
    // The position angle of the bright limb's midpoint, from the north point of the disc through
    // east: the direction of the Sun from the Moon on the sky.
    const sine_cosine ds = sincosd(s.sun.topocentric_declination);
    const sine_cosine dm = sincosd(s.moon.topocentric_declination);
    const sine_cosine da =
        sincosd(s.sun.topocentric_right_ascension - s.moon.topocentric_right_ascension);
    double chi =
        std::atan2(ds.cosine * da.sine, ds.sine * dm.cosine - ds.cosine * dm.sine * da.cosine) *
        kRadToDeg;
    if (chi < 0.0) chi += 360.0;
    if (chi >= 360.0) chi -= 360.0;
    s.moon_bright_limb = chi;
    return s;
}

}  // namespace tsukihi
