#include "eclipses/eclipse_geometry.h"

#include "constants.h"
#include "ephemeris/earth_orientation.h"
#include "ephemeris/nutation.h"
#include "ephemeris/precise_moon.h"
#include "ephemeris/precise_sun.h"
#include "time/epochs.h"

namespace tsukihi::eclipse_geometry {
namespace {

vec3 equatorial_vector(double longitude_deg, double latitude_deg, double distance,
                       double obliquity_rad) {
    const double l = longitude_deg * kDegToRad, b = latitude_deg * kDegToRad;
    const double cb = std::cos(b);
    const double x = distance * cb * std::cos(l);
    const double y_ecl = distance * cb * std::sin(l);
    const double z_ecl = distance * std::sin(b);
    const double ce = std::cos(obliquity_rad), se = std::sin(obliquity_rad);
    return {x, y_ecl * ce - z_ecl * se, y_ecl * se + z_ecl * ce};
}

}  // namespace

bodies bodies_at(double jd_tt) {
    return bodies_at(jd_tt, nutation_iau2000b(jd_tt));
}

bodies bodies_at(double jd_tt, const nutation_angles& n) {
    const double obliquity = (mean_obliquity_2006(jd_tt) + n.obliquity) * kDegToRad;
    const apparent_sun sun = sun_apparent(jd_tt, n.longitude);
    const lunar_position moon = moon_apparent(jd_tt, n.longitude);
    bodies b;
    b.sun =
        equatorial_vector(sun.longitude, sun.latitude, sun.distance * kAstronomicalUnit, obliquity);
    b.moon = equatorial_vector(moon.longitude, moon.latitude, moon.distance, obliquity);
    return b;
}

double sidereal_radians(double jd_ut, double jd_tt) {
    return sidereal_radians(jd_ut, jd_tt, nutation_iau2000b(jd_tt));
}

double sidereal_radians(double jd_ut, double jd_tt, const nutation_angles& n) {
    return apparent_sidereal_time(jd_ut - kJ2000, jd_tt - kJ2000, n) * kDegToRad;
}

besselian besselian_at(double jd_tt) {
    const bodies p = bodies_at(jd_tt);
    const vec3 axis = p.sun - p.moon;
    const double axis_length = length(axis);
    besselian b;
    b.ez = (1.0 / axis_length) * axis;
    const double horizontal = std::hypot(b.ez.x, b.ez.y);
    b.ex = {-b.ez.y / horizontal, b.ez.x / horizontal, 0.0};
    b.ey = cross(b.ez, b.ex);
    const vec3 moon = (1.0 / kEarthRadius) * p.moon;
    b.x = dot(moon, b.ex);
    b.y = dot(moon, b.ey);
    b.z = dot(moon, b.ez);
    const double sun_moon = axis_length / kEarthRadius;
    const double sun_radius = kSunRadius / kEarthRadius;
    const double sin_f1 = (sun_radius + kMoonRadiusPenumbral) / sun_moon;
    const double sin_f2 = (sun_radius - kMoonRadiusUmbral) / sun_moon;
    const double cos_f1 = std::sqrt(1.0 - sin_f1 * sin_f1);
    const double cos_f2 = std::sqrt(1.0 - sin_f2 * sin_f2);
    b.tan_f1 = sin_f1 / cos_f1;
    b.tan_f2 = sin_f2 / cos_f2;
    b.l1 = b.z * b.tan_f1 + kMoonRadiusPenumbral / cos_f1;
    b.l2 = b.z * b.tan_f2 - kMoonRadiusUmbral / cos_f2;
    const double e2 = kFlattening * (2.0 - kFlattening);
    b.rho1 = std::sqrt(1.0 - e2 * horizontal * horizontal);  // cos^2 d = horizontal^2
    return b;
}

geographic geographic_of(const besselian& b, const vec3& point, double jd_ut, double jd_tt) {
    vec3 p = point.x * b.ex + point.y * b.ey + point.z * b.ez;
    const double q = 1.0 / ((1.0 - kFlattening) * (1.0 - kFlattening));
    p = (1.0 / std::sqrt(p.x * p.x + p.y * p.y + q * p.z * p.z)) * p;  // onto the surface
    const double theta = sidereal_radians(jd_ut, jd_tt);
    double longitude = (std::atan2(p.y, p.x) - theta) * kRadToDeg;
    longitude = std::fmod(longitude, 360.0);
    if (longitude > 180.0) longitude -= 360.0;
    if (longitude <= -180.0) longitude += 360.0;
    const double latitude = std::atan2(q * p.z, std::hypot(p.x, p.y)) * kRadToDeg;
    return {latitude, longitude};
}

vec3 place_vector(double latitude, double longitude, double height_m) {
    const double phi = latitude * kDegToRad, lambda = longitude * kDegToRad;
    const double b2 = (1.0 - kFlattening) * (1.0 - kFlattening);
    const double c =
        1.0 / std::sqrt(std::cos(phi) * std::cos(phi) + b2 * std::sin(phi) * std::sin(phi));
    const double s = b2 * c;
    const double h = height_m / 1000.0;
    const double r = (kEarthRadius * c + h) * std::cos(phi);
    return {r * std::cos(lambda), r * std::sin(lambda), (kEarthRadius * s + h) * std::sin(phi)};
}

vec3 place_normal(double latitude, double longitude) {
    const double phi = latitude * kDegToRad, lambda = longitude * kDegToRad;
    return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
}

vec3 to_equatorial(const vec3& v, double theta) {
    const double c = std::cos(theta), s = std::sin(theta);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace tsukihi::eclipse_geometry
