// The geometry shared by the eclipse searches: the geocentric vectors of the Sun and the Moon,
// the Besselian elements of the Moon's shadow, the Earth's rotation and the WGS 84 ellipsoid.
#pragma once

#include <cmath>

#include "ephemeris/nutation.h"

namespace tsukihi::eclipse_geometry {

// The WGS 84 ellipsoid: equatorial radius (km) and flattening.
inline constexpr double kEarthRadius = 6378.137;
inline constexpr double kFlattening = 1.0 / 298.257223563;
inline constexpr double kAstronomicalUnit = 149597870.7;  // km (IAU 2012)

// The Sun's radius: its semi-diameter 959.63" at 1 AU (Auwers' value as the Five Millennium
// Canon takes it), in km.
inline constexpr double kSunRadius = 695997.0;
// The Moon's radius in Earth radii: 0.2725076 (IAU 1982) for the penumbra and the lunar
// eclipses, 0.2722810 for the umbra, the mean of the profile's valleys, as the Canon takes them.
inline constexpr double kMoonRadiusLunar = 0.2725076;
inline constexpr double kMoonRadiusPenumbral = 0.2725076;
inline constexpr double kMoonRadiusUmbral = 0.2722810;

struct vec3 {
    double x, y, z;
};
inline vec3 operator+(const vec3& a, const vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline vec3 operator-(const vec3& a, const vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline vec3 operator*(double k, const vec3& a) {
    return {k * a.x, k * a.y, k * a.z};
}
inline double dot(const vec3& a, const vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline vec3 cross(const vec3& a, const vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const vec3& a) {
    return std::sqrt(dot(a, a));
}
// The angle between two directions, radians: the arctangent of |a x b| over a . b, exact near 0.
inline double angle_between(const vec3& a, const vec3& b) {
    return std::atan2(length(cross(a, b)), dot(a, b));
}

// The apparent geocentric positions (km) on the true equator and equinox of date at jd_tt.
struct bodies {
    vec3 sun;
    vec3 moon;
};
bodies bodies_at(double jd_tt);
// The same with the nutation at jd_tt given, for a caller that needs it again.
bodies bodies_at(double jd_tt, const nutation_angles& n);

// The Greenwich apparent sidereal time of ephemeris/earth_orientation.h, in radians, at jd_ut
// and jd_tt (Julian Days).
double sidereal_radians(double jd_ut, double jd_tt);
double sidereal_radians(double jd_ut, double jd_tt, const nutation_angles& n);

// The Besselian elements at jd_tt: the fundamental frame (e_z along the shadow's axis, from the
// Moon towards the Sun; e_x towards the east along the equator; e_y north), the Moon's place in
// it in Earth radii, and the shadow's cones.
struct besselian {
    vec3 ex, ey, ez;
    double x, y, z;
    double l1, l2;          // radii of the penumbra and the umbra on the fundamental plane
                            // (l2 negative where the umbra's cone has its vertex beyond it)
    double tan_f1, tan_f2;  // the cones' half-angles
    double rho1;            // the Earth's outline on the plane: semi-axis in y
};
besselian besselian_at(double jd_tt);

struct geographic {
    double latitude;   // geodetic, degrees
    double longitude;  // degrees east, (-180, 180]
};
// The place of a point of the ellipsoid given in the fundamental frame (Earth radii), at jd_ut.
geographic geographic_of(const besselian& b, const vec3& point, double jd_ut, double jd_tt);

// The place's position (km) in the Earth's frame: x to the meridian of Greenwich, z north.
vec3 place_vector(double latitude, double longitude, double height_m);
// The unit normal of the ellipsoid at the place, in the Earth's frame.
vec3 place_normal(double latitude, double longitude);
// A vector of the Earth's frame turned by the sidereal time theta into the equatorial frame.
vec3 to_equatorial(const vec3& v, double theta);

}  // namespace tsukihi::eclipse_geometry
