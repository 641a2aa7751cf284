#include "eclipses/eclipses.h"

#include <cmath>

#include "constants.h"
#include "eclipses/eclipse_geometry.h"
#include "eclipses/solvers.h"
#include "instants/instants.h"
#include "time/delta_t.h"

namespace tsukihi {
namespace {

using namespace eclipse_geometry;
using namespace eclipse_solvers;

// ---- Lunar eclipses ---------------------------------------------------------------------------

struct lunar_shadow {
    double separation;  // the Moon's centre from the antisolar point, radians
    double penumbra;    // the radii of the penumbra and the umbra at the Moon's distance
    double umbra;
    double moon_radius;    // the Moon's semi-diameter
    double axis_distance;  // the Moon's centre from the shadow's axis, km
};

lunar_shadow shadow_at(double jd_tt, shadow_rule rule) {
    const bodies b = bodies_at(jd_tt);
    const double moon_distance = length(b.moon), sun_distance = length(b.sun);
    const double moon_parallax = std::asin(kEarthRadius / moon_distance);
    const double sun_parallax = std::asin(kEarthRadius / sun_distance);
    const double sun_radius = std::asin(kSunRadius / sun_distance);
    lunar_shadow s;
    s.separation = angle_between(b.moon, -1.0 * b.sun);
    s.moon_radius = std::asin(kMoonRadiusLunar * kEarthRadius / moon_distance);
    s.axis_distance = moon_distance * std::sin(s.separation);
    if (rule == shadow_rule::danjon) {
        s.penumbra = 1.01 * moon_parallax + sun_parallax + sun_radius;
        s.umbra = 1.01 * moon_parallax + sun_parallax - sun_radius;
    } else {
        s.penumbra = 1.02 * (moon_parallax + sun_parallax + sun_radius);
        s.umbra = 1.02 * (moon_parallax + sun_parallax - sun_radius);
    }
    return s;
}

// The Moon's latitude at a full moon seldom reaches 1.6 degrees; the penumbra with the Moon's
// radius spans at most 1.6 degrees: beyond a margin over that no eclipse can be.
constexpr double kLunarScreen = 1.9 * kDegToRad;

}  // namespace

lunar_eclipse lunar_eclipse_near(double jd_tt_near, shadow_rule rule) {
    lunar_eclipse e{};
    const double full_ut = lunar_phase_instant(kFullMoon, jd_ut_from_tt(jd_tt_near));
    if (!std::isfinite(full_ut)) return e;
    const double full = jd_tt_from_ut(full_ut);
    if (shadow_at(full, rule).separation > kLunarScreen) return e;

    auto separation = [rule](double t) { return shadow_at(t, rule).separation; };
    // Greatest eclipse: the Moon's centre nearest the axis in space, as the catalogues take it
    // (the least angle would come up to ten seconds away when the Moon's distance is changing
    // fast and it passes far from the axis).
    auto axis_squared = [rule](double t) {
        const double d = shadow_at(t, rule).axis_distance;
        return d * d;
    };
    auto squared = [&](double t) {
        const double s = separation(t);
        return s * s;
    };
    const double greatest = minimum_near(full, axis_squared);
    const lunar_shadow g = shadow_at(greatest, rule);
    const double penumbral = (g.penumbra + g.moon_radius - g.separation) / (2.0 * g.moon_radius);
    if (penumbral <= 0.0) return e;
    e.penumbral_magnitude = penumbral;
    e.umbral_magnitude = (g.umbra + g.moon_radius - g.separation) / (2.0 * g.moon_radius);
    e.type = e.umbral_magnitude >= 1.0  ? lunar_eclipse_type::total
             : e.umbral_magnitude > 0.0 ? lunar_eclipse_type::partial
                                        : lunar_eclipse_type::penumbral;
    e.contacts_tt[kGreatest] = greatest;

    // gamma: the Moon's centre from the axis in Earth radii, positive when it passes north of
    // the axis (its declination the greater).
    {
        const bodies b = bodies_at(greatest);
        const double moon_distance = length(b.moon);
        const double north = b.moon.z / moon_distance + b.sun.z / length(b.sun);
        e.gamma = std::copysign(std::sin(g.separation) * moon_distance / kEarthRadius, north);
    }

    const double c = curvature_at(greatest, squared);
    auto limit = [&](double offset_sign, bool umbral) {
        return [rule, offset_sign, umbral](double t) {
            const lunar_shadow s = shadow_at(t, rule);
            return (umbral ? s.umbra : s.penumbra) + offset_sign * s.moon_radius;
        };
    };
    crossings(greatest, g.separation, c, separation, limit(1.0, false), e.contacts_tt[kP1],
              e.contacts_tt[kP4]);
    if (e.type != lunar_eclipse_type::penumbral) {
        crossings(greatest, g.separation, c, separation, limit(1.0, true), e.contacts_tt[kU1],
                  e.contacts_tt[kU4]);
    }
    if (e.type == lunar_eclipse_type::total) {
        crossings(greatest, g.separation, c, separation, limit(-1.0, true), e.contacts_tt[kU2],
                  e.contacts_tt[kU3]);
    }
    return e;
}

// ---- Solar eclipses, globally -------------------------------------------------------------------

namespace {

// The axis of the shadow meets the ellipsoid: the point nearer the Moon, in the fundamental
// frame (Earth radii), or false.
bool axis_on_earth(const besselian& b, vec3& point) {
    // The line x e_x + y e_y + s e_z in equatorial coordinates, on X^2 + Y^2 + Z^2 / (1-f)^2 = 1.
    const vec3 base = b.x * b.ex + b.y * b.ey;
    const double q = 1.0 / ((1.0 - kFlattening) * (1.0 - kFlattening));
    const double a = b.ez.x * b.ez.x + b.ez.y * b.ez.y + q * b.ez.z * b.ez.z;
    const double bb = 2.0 * (base.x * b.ez.x + base.y * b.ez.y + q * base.z * b.ez.z);
    const double c = base.x * base.x + base.y * base.y + q * base.z * base.z - 1.0;
    const double disc = bb * bb - 4.0 * a * c;
    if (disc < 0.0) return false;
    const double s = (-bb + std::sqrt(disc)) / (2.0 * a);
    point = vec3{b.x, b.y, s};
    return true;
}

// sqrt(x^2 + y1^2): the axis from the Earth's centre with y stretched to make the Earth's
// outline on the fundamental plane a circle of unit radius.
double stretched_distance(const besselian& b) {
    return std::hypot(b.x, b.y / b.rho1);
}

}  // namespace

solar_eclipse solar_eclipse_near(double jd_tt_near) {
    solar_eclipse e{};
    const double new_ut = lunar_phase_instant(kNewMoon, jd_ut_from_tt(jd_tt_near));
    if (!std::isfinite(new_ut)) return e;
    const double new_moon = jd_tt_from_ut(new_ut);
    {
        const besselian b = besselian_at(new_moon);
        // Within an hour or two of the new moon the axis moves well under half an Earth radius
        // in y, and x passes 0: beyond 2.2 radii in y no eclipse can be.
        if (std::fabs(b.y) > 2.2) return e;
    }
    auto squared = [](double t) {
        const besselian b = besselian_at(t);
        return b.x * b.x + b.y * b.y;
    };
    const double greatest = minimum_near(new_moon, squared);
    const besselian g = besselian_at(greatest);
    const double m1 = stretched_distance(g);
    // The penumbra reaches the Earth when the axis passes within l1 of its outline.
    if (std::hypot(g.x, g.y) * (m1 - 1.0) / m1 >= g.l1) return e;

    e.greatest_tt = greatest;
    e.gamma = std::copysign(std::hypot(g.x, g.y), g.y);
    vec3 point{};
    if (m1 < 1.0 && axis_on_earth(g, point)) {
        e.central = true;
        const double big_l1 = g.l1 - point.z * g.tan_f1;
        const double big_l2 = g.l2 - point.z * g.tan_f2;
        e.magnitude = (big_l1 - big_l2) / (big_l1 + big_l2);
        e.type = big_l2 < 0.0 ? solar_eclipse_type::total : solar_eclipse_type::annular;
        if (e.type == solar_eclipse_type::total) {
            // Total at greatest, where the surface is nearest the Moon; hybrid when the umbra's
            // cone ends above the surface where the axis enters or leaves the Earth.
            const double c = curvature_at(greatest, squared);
            auto distance = [](double t) { return stretched_distance(besselian_at(t)); };
            auto one = [](double) { return 1.0; };
            double enter = 0.0, leave = 0.0;
            crossings(greatest, m1, c * 1.0, distance, one, enter, leave);
            if (besselian_at(enter).l2 > 0.0 || besselian_at(leave).l2 > 0.0) {
                e.type = solar_eclipse_type::hybrid;
            }
        }
    } else {
        // The point of the Earth's outline on the fundamental plane nearest the axis, taken on
        // the line from the centre: (x, y) / m1, at this distance from the axis.
        const double depth = std::hypot(g.x, g.y) * (m1 - 1.0) / m1;
        e.magnitude = (g.l1 - depth) / (g.l1 + g.l2);
        point = vec3{g.x / m1, g.y / m1, 0.0};
        e.type = depth < std::fabs(g.l2)
                     ? (g.l2 < 0.0 ? solar_eclipse_type::total : solar_eclipse_type::annular)
                     : solar_eclipse_type::partial;
    }
    const geographic place = geographic_of(g, point, jd_ut_from_tt(greatest), greatest);
    e.latitude = place.latitude;
    e.longitude = place.longitude;
    return e;
}

}  // namespace tsukihi
