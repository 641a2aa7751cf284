// What a place sees of an eclipse: the discs of the Sun and the Moon from the place on the WGS 84
// ellipsoid, and the altitudes of the bodies above its horizon.
#include <cmath>

#include "constants.h"
#include "eclipses/eclipse_geometry.h"
#include "eclipses/eclipses.h"
#include "eclipses/solvers.h"
#include "ephemeris/nutation.h"
#include "instants/instants.h"
#include "time/delta_t.h"

namespace tsukihi {
namespace {

using namespace eclipse_geometry;
using namespace eclipse_solvers;

constexpr double kSample = 2.0 / 1440.0;  // days: the step at which visibility is looked for

// The place in the equatorial frame of date (km) and its vertical, at jd_tt.
struct site {
    vec3 position;
    vec3 normal;
};

site site_at(const geodetic_place& p, double jd_tt, const nutation_angles& n) {
    const double theta = sidereal_radians(jd_ut_from_tt(jd_tt), jd_tt, n);
    return {to_equatorial(place_vector(p.latitude, p.longitude, p.height), theta),
            to_equatorial(place_normal(p.latitude, p.longitude), theta)};
}

site site_at(const geodetic_place& p, double jd_tt) {
    return site_at(p, jd_tt, nutation_iau2000b(jd_tt));
}

struct discs {
    double separation;         // of the centres, radians
    double sun_radius;         // semi-diameters, radians
    double moon_radius;        // with the penumbral radius of the Moon
    double moon_radius_inner;  // with the umbral one, for the second and third contacts
    double sun_altitude;       // geometric, degrees
};

discs discs_at(const geodetic_place& p, double jd_tt) {
    // The bodies and the place share the nutation of the instant.
    const nutation_angles n = nutation_iau2000b(jd_tt);
    const bodies b = bodies_at(jd_tt, n);
    const site s = site_at(p, jd_tt, n);
    const vec3 sun = b.sun - s.position, moon = b.moon - s.position;
    const double sun_distance = length(sun), moon_distance = length(moon);
    discs d;
    d.separation = angle_between(sun, moon);
    d.sun_radius = std::asin(kSunRadius / sun_distance);
    d.moon_radius = std::asin(kMoonRadiusPenumbral * kEarthRadius / moon_distance);
    d.moon_radius_inner = std::asin(kMoonRadiusUmbral * kEarthRadius / moon_distance);
    d.sun_altitude = std::asin(dot(sun, s.normal) / sun_distance) * kRadToDeg;
    return d;
}

// The area of the Sun's disc (radius s) covered by the Moon's (radius m) at separation d, as a
// fraction of the Sun's.
double covered_fraction(double s, double m, double d) {
    if (d >= s + m) return 0.0;
    if (d <= std::fabs(s - m)) return m >= s ? 1.0 : (m * m) / (s * s);
    const double a = std::acos((d * d + s * s - m * m) / (2.0 * d * s));
    const double b = std::acos((d * d + m * m - s * s) / (2.0 * d * m));
    const double lens =
        s * s * (a - std::sin(2.0 * a) / 2.0) + m * m * (b - std::sin(2.0 * b) / 2.0);
    return lens / (3.141592653589793 * s * s);
}

// A body's geometric altitude (degrees) seen from the place, for its geocentric vector (km).
double altitude_of(const vec3& body, const site& s) {
    const vec3 v = body - s.position;
    return std::asin(dot(v, s.normal) / length(v)) * kRadToDeg;
}

// Whether the body's refracted centre stands above the horizon at some instant from t0 to t1:
// its geocentric vector taken straight between the two ends (the chord of a few hours' path is
// off it by far less than the refraction's uncertainty), sampled every two minutes.
bool above_between(const geodetic_place& p, double t0, const vec3& v0, double t1, const vec3& v1) {
    const int steps = static_cast<int>(std::ceil((t1 - t0) / kSample));
    for (int i = 0; i <= steps; ++i) {
        const double f = steps > 0 ? static_cast<double>(i) / steps : 0.0;
        const double t = t0 + f * (t1 - t0);
        const vec3 v = v0 + f * (v1 - v0);
        if (apparent_altitude(altitude_of(v, site_at(p, t))) > 0.0) return true;
    }
    return false;
}

}  // namespace

double apparent_altitude(double h) {
    const double at = h < -1.0 ? -1.0 : h;
    double refraction = 1.02 / 60.0 / std::tan((at + 10.3 / (at + 5.11)) * kDegToRad);
    if (h < -1.0) refraction *= (h + 90.0) / 89.0;
    if (h < -90.0) refraction = 0.0;
    return h + refraction;
}

local_solar_eclipse local_solar_eclipse_near(const geodetic_place& place, double jd_tt_near) {
    local_solar_eclipse e{};
    const solar_eclipse global = solar_eclipse_near(jd_tt_near);
    if (global.type == solar_eclipse_type::none) return e;

    auto squared = [&place](double t) {
        const double s = discs_at(place, t).separation;
        return s * s;
    };
    const double maximum = minimum_near(global.greatest_tt, squared);
    const discs m = discs_at(place, maximum);
    if (m.separation >= m.sun_radius + m.moon_radius) return e;

    e.contacts_tt[kMaximum] = maximum;
    e.magnitude = (m.sun_radius + m.moon_radius - m.separation) / (2.0 * m.sun_radius);
    e.obscuration = covered_fraction(m.sun_radius, m.moon_radius, m.separation);
    e.type = solar_eclipse_type::partial;
    if (m.separation < std::fabs(m.moon_radius_inner - m.sun_radius)) {
        e.type = m.moon_radius_inner > m.sun_radius ? solar_eclipse_type::total
                                                    : solar_eclipse_type::annular;
    }

    const double c = curvature_at(maximum, squared);
    auto contacts = [&](bool inner, int before, int after) {
        auto separation = [&place](double t) { return discs_at(place, t).separation; };
        auto limit = [&place, inner](double t) {
            const discs d = discs_at(place, t);
            return inner ? std::fabs(d.moon_radius_inner - d.sun_radius)
                         : d.sun_radius + d.moon_radius;
        };
        crossings(maximum, m.separation, c, separation, limit, e.contacts_tt[before],
                  e.contacts_tt[after]);
    };
    contacts(false, kFirst, kLast);
    if (e.type != solar_eclipse_type::partial) contacts(true, kSecond, kThird);

    for (int i = 0; i < kLocalContacts; ++i) {
        if (e.contacts_tt[i] != 0.0) {
            e.altitudes[i] = apparent_altitude(discs_at(place, e.contacts_tt[i]).sun_altitude);
        }
    }
    const double first = e.contacts_tt[kFirst], last = e.contacts_tt[kLast];
    e.visible =
        above_between(place, first, bodies_at(first).sun, maximum, bodies_at(maximum).sun) ||
        above_between(place, maximum, bodies_at(maximum).sun, last, bodies_at(last).sun);
    return e;
}

local_lunar_eclipse local_lunar_eclipse_near(const geodetic_place& place, double jd_tt_near,
                                             shadow_rule rule) {
    local_lunar_eclipse l{};
    l.eclipse = lunar_eclipse_near(jd_tt_near, rule);
    if (l.eclipse.type == lunar_eclipse_type::none) return l;
    double previous_t = 0.0;
    vec3 previous{};
    for (int i = 0; i < kLunarContacts; ++i) {
        const double t = l.eclipse.contacts_tt[i];
        if (t == 0.0) continue;
        const nutation_angles n = nutation_iau2000b(t);
        const vec3 moon = bodies_at(t, n).moon;
        l.altitudes[i] = apparent_altitude(altitude_of(moon, site_at(place, t, n)));
        if (previous_t != 0.0 && !l.visible) {
            l.visible = above_between(place, previous_t, previous, t, moon);
        }
        previous_t = t;
        previous = moon;
    }
    return l;
}

}  // namespace tsukihi
