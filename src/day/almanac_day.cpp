#include "day/almanac_day.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "constants.h"
#include "ephemeris/coordinates.h"
#include "ephemeris/earth_orientation.h"
#include "ephemeris/elpmpp02.h"
#include "ephemeris/nutation.h"
#include "ephemeris/precise_moon.h"
#include "ephemeris/precise_sun.h"
#include "ephemeris/series.h"
#include "ephemeris/vsop87_earth.h"
#include "geometry/horizon.h"
#include "geometry/phase.h"
#include "math/angles.h"
#include "math/polynomial_trig.h"
#include "names/term_names.h"
#include "time/civil_date.h"
#include "time/clock.h"
#include "time/epochs.h"
#include "time/time_scale.h"

namespace tsukihi {

namespace {

// The frame of the date `days` (days from 2000-01-01) on the clock utc_offset_hours.
civil_day_frame frame_of(std::int64_t days, double utc_offset_hours) {
    const moment midnight = civil_midnight(days, utc_offset_hours);
    return {days, utc_offset_hours, midnight.tt, midnight.ut};
}

}  // namespace

civil_day_frame civil_frame(std::int32_t year, std::int32_t month, std::int32_t day,
                            double utc_offset_hours) {
    return frame_of(days_from_civil(year, month, day), utc_offset_hours);
}

namespace {

constexpr double kArcsecond = 1.0 / 3600.0;  // degrees

// WGS 84: the equatorial radius and the flattening, and the astronomical unit (IAU 2012) in
// equatorial radii. Distances below are in equatorial radii.
constexpr double kEquatorialRadiusKm = 6378.137;
constexpr double kFlattening = 1.0 / 298.257223563;
constexpr double kAstronomicalUnitKm = 149597870.7;
constexpr double kRadiiPerAU = kAstronomicalUnitKm / kEquatorialRadiusKm;
constexpr double kLightKmPerDay = 299792.458 * 86400.0;

// The Earth's rotation angle (IAU 2000) turns 1.00273781191135448 times a day of UT; the IAU 2006
// precession adds 4612.156534" a century to the mean sidereal time, 0.126" a day.
constexpr double kSiderealDegreesPerDay =
    360.0 * 1.00273781191135448 + 4612.156534 / 36525.0 * kArcsecond;

// std::ceil and std::round for the few turns and half turns that the searches count (|x| far
// under 2^52), the same values without a call into the C library, which the baseline x86-64
// build makes for them.
inline double whole_above(double x) {
    const double t = static_cast<double>(static_cast<std::int64_t>(x));
    return t < x ? t + 1.0 : t;
}
inline double whole_nearest(double x) {
    const double t = static_cast<double>(static_cast<std::int64_t>(x));
    const double rest = x - t;
    return rest >= 0.5 ? t + 1.0 : (rest <= -0.5 ? t - 1.0 : t);
}

// The observer's place from the Earth's centre, on the WGS 84 ellipsoid: rho cos phi' and
// rho sin phi' in equatorial radii, from the geodetic latitude and the height above it (the
// height above sea level is taken as that above the ellipsoid: the geoid departs from it by
// under 110 m, a few milliarcseconds of the Moon's parallax).
struct geocentric_observer {
    sine_cosine phi;  // of the geodetic latitude: the vertical
    double rho_cos;
    double rho_sin;
};

geocentric_observer geocentric_of(const observer& where) {
    const sine_cosine phi = sincos_degrees(where.latitude);
    const double b = 1.0 - kFlattening;
    const double c = 1.0 / std::sqrt(phi.cosine * phi.cosine + b * b * phi.sine * phi.sine);
    const double h = where.height / 1000.0 / kEquatorialRadiusKm;
    return {phi, (c + h) * phi.cosine, (b * b * c + h) * phi.sine};
}

struct sky_place {
    double right_ascension;  // degrees, continuous across 0/360 over the date
    double declination;
    double distance;  // equatorial radii
};

struct horizontal {
    double altitude;  // degrees, topocentric, without refraction
    double azimuth;   // degrees from north through east
};

// The body at hour angle h (degrees) as the observer sees it: its geocentric direction and
// distance less the observer's place, on the horizon of the geodetic vertical (x toward the
// equator's south point, y east, z toward the pole), and the sine of its altitude.
struct local_vector {
    double x, y, z;
    double up;  // the component along the vertical
    double sine_altitude() const { return up / std::sqrt(x * x + y * y + z * z); }
};

// The local vector with the sines and cosines of the declination and the hour angle it came
// from.
struct local_view {
    sine_cosine declination;
    sine_cosine hour_angle;
    local_vector seen;
};

inline local_view local_view_of(const sky_place& p, double hour_angle,
                                const geocentric_observer& o) {
    const sine_cosine d = sincos_degrees(p.declination);
    const sine_cosine h = sincos_degrees(hour_angle);
    const double x = p.distance * d.cosine * h.cosine - o.rho_cos;
    const double y = -p.distance * d.cosine * h.sine;  // east
    const double z = p.distance * d.sine - o.rho_sin;
    return {d, h, {x, y, z, x * o.phi.cosine + z * o.phi.sine}};
}

local_vector local_of(const sky_place& p, double hour_angle, const geocentric_observer& o) {
    return local_view_of(p, hour_angle, o).seen;
}

// Degrees from north through east.
double azimuth_of(const local_vector& v, const geocentric_observer& o) {
    const double north = v.z * o.phi.cosine - v.x * o.phi.sine;
    const double azimuth = std::atan2(v.y, north) * kRadToDeg;
    return azimuth < 0.0 ? azimuth + 360.0 : azimuth;
}

horizontal topocentric(const sky_place& p, double hour_angle, const geocentric_observer& o,
                       bool with_azimuth) {
    const local_vector v = local_of(p, hour_angle, o);
    const double altitude = std::asin(v.sine_altitude()) * kRadToDeg;
    return {altitude, with_azimuth ? azimuth_of(v, o) : 0.0};
}

// The ecliptic place of date (apparent longitude, latitude, distance in equatorial radii) on
// the true equator and equinox of date, from the true obliquity's sine and cosine (the same for
// all of a track's nodes).
sky_place equatorial_of(double longitude, double latitude, double distance,
                        const sine_cosine& obliquity) {
    const equatorial_position eq = moon_equatorial(longitude, latitude, obliquity);
    return {eq.right_ascension, eq.declination, distance};
}

// The positions of one body at nodes spread evenly over the date, from 0h to 24h, and their
// interpolating polynomial. The Moon takes five nodes (every six hours): the quartic through them
// stays within about 1e-6 degree of its positions, so a crossing moves by under 0.03 s (four
// nodes would give 0.6 s). The Sun, slower and steadier, takes three: under a millisecond. The
// nodes come from one expansion of each theory at noon (moon_geocentric_spread on the Moon's
// largest terms, within 0.82" and 1.3 km of the whole theory: a tenth of a second of a rise or set
// where the Moon climbs at a usual rate; sun_geometric_spread on the largest terms of the
// Earth's longitude, within 0.30"), within 0.002" of those terms at each node; the nutation, the
// obliquity and the aberration are taken at noon, from which they move by under 0.05" over half a
// day. The tests check the crossings against the positions of the instant itself (direct_altitude).
constexpr int kMaxNodes = 5;

struct body_track {
    int nodes;
    double fraction[kMaxNodes];
    sky_place coefficient[kMaxNodes];
    double longitude[kMaxNodes];  // the apparent ecliptic longitude at each node, in [0, 360)
};

// Divided differences of the node values, in place, into the Newton form p(f) = c0 + (f - f0)
// (c1 + (f - f1)(c2 + ...)): a few multiplications for each place that the searches ask for.
void newton_form(body_track& track, sky_place* value) {
    for (int i = 1; i < track.nodes; ++i) {
        // Keep the right ascension continuous: both bodies move less than half a turn a day.
        const double previous = value[i - 1].right_ascension;
        while (value[i].right_ascension - previous > 180.0) value[i].right_ascension -= 360.0;
        while (value[i].right_ascension - previous < -180.0) value[i].right_ascension += 360.0;
    }
    for (int order = 1; order < track.nodes; ++order) {
        for (int i = track.nodes - 1; i >= order; --i) {
            const double span = track.fraction[i] - track.fraction[i - order];
            value[i].right_ascension =
                (value[i].right_ascension - value[i - 1].right_ascension) / span;
            value[i].declination = (value[i].declination - value[i - 1].declination) / span;
            value[i].distance = (value[i].distance - value[i - 1].distance) / span;
        }
    }
    for (int i = 0; i < track.nodes; ++i) track.coefficient[i] = value[i];
}

// The Sun's track over a date from its geometric longitudes and radii at the date's 0h, 12h and
// 24h (geometric and radius pointing at 0h), the aberration taken at noon.
body_track sun_track_of(const double* geometric, const double* radius, const civil_day_frame& frame,
                        const earth_orientation& sky) {
    body_track track{};
    track.nodes = 3;
    const double aberration = sun_aberration(frame.k_day + 0.5 + kJ2000, radius[1]);
    const sine_cosine obliquity = sincosd(sky.true_obliquity);
    sky_place value[kMaxNodes];
    for (int i = 0; i < 3; ++i) {
        track.fraction[i] = 0.5 * i;
        track.longitude[i] = norm360(geometric[i] + sky.nutation.longitude + aberration);
        value[i] = equatorial_of(track.longitude[i], 0.0, radius[i] * kRadiiPerAU, obliquity);
    }
    newton_form(track, value);
    return track;
}

// The light-time of 384400 km (days), for which the Moon's expansions are taken.
constexpr double kMeanLightDays = 384400.0 / kLightKmPerDay;

// The Moon's apparent place at the nodes: ELP/MPP02 at the instant the light left it (about
// 1.3 s earlier), its longitude referred to the true equinox by the nutation, as moon_apparent
// takes it. The expansion is taken for a light-time of 384400 km (kMeanLightDays);
// each node's own light-time moves it by under 0.1 s of the Moon's motion, which its rate between
// the nodes corrects.

body_track moon_track_of(const lunar_position moon[5], const earth_orientation& sky) {
    body_track track{};
    track.nodes = 5;
    const sine_cosine obliquity = sincosd(sky.true_obliquity);
    sky_place value[kMaxNodes];
    for (int i = 0; i < 5; ++i) {
        track.fraction[i] = 0.25 * i;
        const int a = i == 0 ? 0 : i - 1;
        const int b = i == 4 ? 4 : i + 1;
        const double span = 0.25 * (b - a);  // days
        const double late = moon[i].distance / kLightKmPerDay - kMeanLightDays;
        const double longitude =
            moon[i].longitude - late * signed_angle(moon[b].longitude - moon[a].longitude) / span;
        const double latitude =
            moon[i].latitude - late * (moon[b].latitude - moon[a].latitude) / span;
        track.longitude[i] = norm360(longitude + sky.nutation.longitude);
        value[i] = equatorial_of(track.longitude[i], latitude,
                                 moon[i].distance / kEquatorialRadiusKm, obliquity);
    }
    newton_form(track, value);
    return track;
}

sky_place place_at(const body_track& track, double f) {
    const int last = track.nodes - 1;
    sky_place p = track.coefficient[last];
    for (int i = last - 1; i >= 0; --i) {
        const double x = f - track.fraction[i];
        p.right_ascension = track.coefficient[i].right_ascension + x * p.right_ascension;
        p.declination = track.coefficient[i].declination + x * p.declination;
        p.distance = track.coefficient[i].distance + x * p.distance;
    }
    return p;
}

// The place and its rate (a day) at f: Horner's scheme on the Newton form and on its derivative.
struct sky_motion {
    sky_place place;
    sky_place rate;
};

sky_motion motion_at(const body_track& track, double f) {
    const int last = track.nodes - 1;
    sky_place p = track.coefficient[last];
    sky_place d{0.0, 0.0, 0.0};
    for (int i = last - 1; i >= 0; --i) {
        const double x = f - track.fraction[i];
        d.right_ascension = p.right_ascension + x * d.right_ascension;
        d.declination = p.declination + x * d.declination;
        d.distance = p.distance + x * d.distance;
        p.right_ascension = track.coefficient[i].right_ascension + x * p.right_ascension;
        p.declination = track.coefficient[i].declination + x * p.declination;
        p.distance = track.coefficient[i].distance + x * p.distance;
    }
    return {p, d};
}

// The right ascension of place_at alone, the same value, for the meridian passages' searches.
double right_ascension_at(const body_track& track, double f) {
    const int last = track.nodes - 1;
    double right_ascension = track.coefficient[last].right_ascension;
    for (int i = last - 1; i >= 0; --i) {
        right_ascension =
            track.coefficient[i].right_ascension + (f - track.fraction[i]) * right_ascension;
    }
    return right_ascension;
}

// One body over one date for one observer: its hour angle, counted on without reduction (so
// that it rises steadily, by about 348 degrees a day for the Moon and 360 for the Sun), and its
// topocentric altitude and azimuth.
struct body_day {
    const body_track& track;
    double sidereal_at_noon;  // local apparent sidereal time at 12h of the date, degrees
    const geocentric_observer& where;
    double height;  // metres above sea level

    double hour_angle(double f, const sky_place& p) const {
        return sidereal_at_noon + (f - 0.5) * kSiderealDegreesPerDay - p.right_ascension;
    }
    double hour_angle(double f) const {
        return sidereal_at_noon + (f - 0.5) * kSiderealDegreesPerDay - right_ascension_at(track, f);
    }
    horizontal seen(double f, bool with_azimuth) const {
        const sky_place p = place_at(track, f);
        return topocentric(p, hour_angle(f, p), where, with_azimuth);
    }
};

// The meridian passages of a body within [lo, hi] (fractions of the date): the fractions at
// which its hour angle is a multiple of 180 degrees, and which multiple. Between two of them the
// altitude changes in one direction only.
struct passages {
    int count = 0;
    double fraction[4];
    std::int64_t half_turns[4];  // even: upper passage (transit); odd: lower passage
};

passages passages_of(const body_day& body, double lo, double hi) {
    passages out;
    const double start = body.hour_angle(lo);
    const double end = body.hour_angle(hi);
    const double rate = (end - start) / (hi - lo);  // degrees per day
    for (double n = whole_above(start / 180.0); n * 180.0 <= end && out.count < 4; n += 1.0) {
        double f = lo + (n * 180.0 - start) / rate;
        for (int i = 0; i < 8; ++i) {
            const double step = (n * 180.0 - body.hour_angle(f)) / rate;
            f += step;
            if (std::fabs(step) < 1e-12) break;
        }
        out.fraction[out.count] = f < lo ? lo : (f > hi ? hi : f);
        out.half_turns[out.count] = static_cast<std::int64_t>(n);
        ++out.count;
    }
    return out;
}

double target_altitude_of(day_target target, const sky_place& p, double dip) {
    switch (target) {
        case day_target::sun_upper_limb:
            return -kSunSemiDiameterAt1AU * kRadiiPerAU / p.distance - dip - kHorizonRefraction;
        case day_target::sun_twilight:
            return -dip - kTwilightDepression;
        case day_target::moon_centre:
            return -kHorizonRefraction - dip;
        case day_target::civil:
            return -6.0;
        case day_target::nautical:
            return -12.0;
        case day_target::astronomical:
            return -18.0;
    }
    return 0.0;
}

// The altitude that one of a body's events crosses, and its sine. Only the Sun's upper limb
// moves with the body (its semi-diameter with the Sun's distance, by 1e-8 degree in a day):
// its sine at another place follows from the reference's to the square of the difference.
struct event_altitude {
    day_target target;
    double dip;
    double reference;  // degrees, the altitude where the arc starts
    sine_cosine at_reference;

    event_altitude(day_target t, double horizon_dip, const sky_place& p)
        : target(t),
          dip(horizon_dip),
          reference(target_altitude_of(t, p, horizon_dip)),
          at_reference(sincos_degrees(reference)) {}
    double sine_at(const sky_place& p) const {
        if (target != day_target::sun_upper_limb) return at_reference.sine;
        const double d = (target_altitude_of(target, p, dip) - reference) * kDegToRad;
        return at_reference.sine + d * (at_reference.cosine - 0.5 * d * at_reference.sine);
    }
};

// The body at a fraction f of the date as the observer sees it, and where it stands relative to
// an event's altitude: the sine of its altitude less that of the event's, positive above it.
// The sines order the instants as the altitudes do, and spare an arcsine at each.
struct sighting {
    double f;
    local_vector seen;
    double height;  // sine of the altitude less the event's
};

// A sighting for Newton's method: also the rates (a day) of the local vector and of the sine of
// the altitude, from the track's rates, and a bound on the second derivative of that sine.
struct moving_sighting {
    sighting at;
    double dx, dy, dz;  // the local vector's rate
    double slope;       // d(sine of the altitude)/df; the event's altitude held (the Sun's limb
                        // moves by 1e-8 degree a day)
    double curvature;   // at least |d2(sine of the altitude)/df2| over the step
};

moving_sighting sight_moving(const body_day& body, const event_altitude& event, double f) {
    const sky_motion m = motion_at(body.track, f);
    const sky_place& p = m.place;
    const geocentric_observer& o = body.where;
    const local_view view = local_view_of(p, body.hour_angle(f, p), o);
    const sine_cosine& d = view.declination;
    const sine_cosine& h = view.hour_angle;
    const local_vector& v = view.seen;
    const double r = p.distance;
    const double x = v.x, y = v.y, z = v.z;
    // Radians a day of the hour angle and the declination, and the distance's rate.
    const double turn = (kSiderealDegreesPerDay - m.rate.right_ascension) * kDegToRad;
    const double climb = m.rate.declination * kDegToRad;
    const double recede = m.rate.distance;
    const double dx =
        recede * d.cosine * h.cosine - r * d.sine * h.cosine * climb - r * d.cosine * h.sine * turn;
    const double dy =
        -recede * d.cosine * h.sine + r * d.sine * h.sine * climb - r * d.cosine * h.cosine * turn;
    const double dz = recede * d.sine + r * d.cosine * climb;
    const double length = std::sqrt(x * x + y * y + z * z);
    const double sine = v.up / length;
    const double slope =
        ((dx * o.phi.cosine + dz * o.phi.sine) - sine * (x * dx + y * dy + z * dz) / length) /
        length;
    // The direction turns about the pole at `turn`: its altitude's sine curves by turn^2
    // cos(phi) cos(delta) at most; the declination's motion and the Moon's parallax add a few
    // hundredths of turn^2, which the tenth added covers.
    const double curvature = turn * turn * (o.phi.cosine * d.cosine + 0.1);
    return {{f, v, sine - event.sine_at(p)}, dx, dy, dz, slope, curvature};
}

// The azimuth at f + step from a moving sighting at f: its local vector carried on by its rate
// (the step is under 2e-5 day, where the vector's curvature leaves under 1e-8 of its length,
// some 1e-6 degree on the horizon).
double azimuth_after(const moving_sighting& s, const geocentric_observer& o, double step) {
    const local_vector& v = s.at.seen;
    const double x = v.x + s.dx * step;
    const double z = v.z + s.dz * step;
    const double north = z * o.phi.cosine - x * o.phi.sine;
    const double azimuth = std::atan2(v.y + s.dy * step, north) * kRadToDeg;
    return azimuth < 0.0 ? azimuth + 360.0 : azimuth;
}

// The body over one arc between two edges, as every estimate of a crossing on it starts: its
// hour angle at both ends, its place in the middle of the arc and the sine and cosine of its
// declination there. Taken once for all the altitudes whose crossings an arc holds.
struct arc_view {
    double start, end;  // the hour angle at a and at b, degrees
    sky_place middle;
    sine_cosine declination;
};

arc_view arc_of(const body_day& body, double a, const sky_place& at_a, double b,
                const sky_place& at_b) {
    const sky_place middle = place_at(body.track, 0.5 * (a + b));
    return {body.hour_angle(a, at_a), body.hour_angle(b, at_b), middle,
            sincos_degrees(middle.declination)};
}

// Where the crossing of the event's altitude between a and b should lie, from the hour angle at
// which the body, at its place in the middle of the arc, reaches that altitude (its horizontal
// parallax added, as on the horizon); then again with its declination at that first estimate, the
// half-arc moved by one Newton step on its cosine from the first (the event's altitude held: the
// parallax and the limb move by under 0.1" in the minutes between). The body's motion over the arc
// leaves the first within some minutes of the crossing for the Sun and within half an hour for the
// Moon; the second leaves the parallax's dependence on the altitude and the flattening, under a
// second for the Sun and some tens of seconds for the Moon. a where the body does not reach the
// altitude there. at_a and at_b are the body's places at a and b.
double crossing_estimate(const body_day& body, const event_altitude& event, double a, double b,
                         const arc_view& arc, bool up) {
    const sine_cosine phi = body.where.phi;
    const double start = arc.start;
    const double end = arc.end;
    const double turn_rate = (end - start) / (b - a);  // degrees of hour angle a day
    const double direction = up ? -1.0 : 1.0;          // the sign of the hour angle
    const sky_place& p = arc.middle;
    // The horizontal parallax asin(1 / distance) in radians, to its cube, added to the event's
    // altitude through the sine and cosine of both (the parallax's to its cube and square: within
    // 1e-9 of the sine for the Moon, whose parallax stays under a degree).
    const double x = 1.0 / p.distance;
    const double parallax = x + x * x * x / 6.0;
    const double sine_altitude =
        event.sine_at(p) * (1.0 - 0.5 * parallax * parallax) +
        event.at_reference.cosine * parallax * (1.0 - parallax * parallax / 6.0);
    const sine_cosine delta = arc.declination;
    const double c = (sine_altitude - delta.sine * phi.sine) / (delta.cosine * phi.cosine);
    if (!(c > -1.0 && c < 1.0)) return a;
    const double h0 = std::acos(c);  // radians
    // The hour angle of the crossing, -h0 rising and h0 setting, taken in [start, start + 360).
    double angle = direction * h0 * kRadToDeg;
    angle += 360.0 * whole_above((start - angle) / 360.0);
    if (angle > end) return a;
    const double f = a + (angle - start) / turn_rate;
    if (!(f > a && f < b)) return a;
    const double sine_h0 = std::sqrt(1.0 - c * c);
    const sky_place q = place_at(body.track, f);
    const sine_cosine delta2 = sincos_degrees(q.declination);
    const double c2 = (sine_altitude - delta2.sine * phi.sine) / (delta2.cosine * phi.cosine);
    if (!(c2 > -1.0 && c2 < 1.0)) return f;
    // Where the body grazes the altitude (the half-arc within 6 degrees of 0 or 180), the arc
    // cosine itself.
    const double h2 = sine_h0 > 0.1 ? h0 + (c - c2) / sine_h0 : std::acos(c2);
    const double here = body.hour_angle(f, q);
    double angle2 = direction * h2 * kRadToDeg;
    angle2 += 360.0 * whole_nearest((here - angle2) / 360.0);
    const double next = f + (angle2 - here) / turn_rate;
    return next > a && next < b ? next : f;
}

// The crossing of the event's altitude between a and b, where the body is on different sides of
// it, to 0.1 ms: Newton's steps from the estimate of the hour angle, on the sine of the altitude
// and its rate from the track, while they stay within the bracket, which every evaluation
// narrows; a step is the last where half the curvature's bound over the rate, times the step
// squared, is under 1e-10 day (what Newton's method leaves after it). Failing that, the Illinois
// variant of false position on what is left of the bracket. The crossing, and the last sighting
// of the body on the way, from which the event's azimuth follows.
struct solved_crossing {
    double f;
    moving_sighting last;
};

solved_crossing crossing(const body_day& body, const event_altitude& event, double a, double b,
                         const arc_view& arc, double ga, double gb) {
    const auto narrow = [&](double f, double g) {
        if ((g < 0.0) == (ga < 0.0)) {
            a = f;
            ga = g;
        } else {
            b = f;
            gb = g;
        }
    };
    moving_sighting last{};
    last.at.f = std::numeric_limits<double>::quiet_NaN();
    double x = crossing_estimate(body, event, a, b, arc, ga < 0.0);
    for (int i = 0; i < 6 && x > a && x < b; ++i) {
        last = sight_moving(body, event, x);
        const double g = last.at.height;
        if (g == 0.0) return {x, last};
        narrow(x, g);
        const double step = -g / last.slope;
        if (!std::isfinite(step)) break;
        x += step;
        if (x > a && x < b && last.curvature * step * step < 2e-10 * std::fabs(last.slope)) {
            return {x, last};
        }
    }
    int side = 0;
    double previous = a;
    for (int i = 0; i < 100 && b - a > 1e-9; ++i) {
        last = sight_moving(body, event, (a * gb - b * ga) / (gb - ga));
        const double f = last.at.f;
        const double g = last.at.height;
        if (g == 0.0 || std::fabs(f - previous) < 1e-9) return {f, last};
        previous = f;
        if ((g < 0.0) == (ga < 0.0)) {
            a = f;
            ga = g;
            if (side == -1) gb *= 0.5;
            side = -1;
        } else {
            b = f;
            gb = g;
            if (side == 1) ga *= 0.5;
            side = 1;
        }
    }
    return {(a * gb - b * ga) / (gb - ga), last};
}

// The ends of a span and its meridian passages, which split it into arcs on which the body's
// altitude rises or falls, with the sine of the body's altitude (topocentric, without
// refraction) and its place at each: taken once for all the altitudes that the body's events
// cross.
struct span_edges {
    int count = 0;
    double fraction[6];
    double sine_altitude[6];
    sky_place place[6];
    bool arcs = false;  // the arcs' views taken here, for a span whose arcs many altitudes cross
    arc_view arc[5];
};

span_edges edges_of(const body_day& body, const passages& meridian, double lo, double hi,
                    bool with_arcs = false) {
    span_edges out;
    out.fraction[out.count++] = lo;
    for (int i = 0; i < meridian.count; ++i) out.fraction[out.count++] = meridian.fraction[i];
    out.fraction[out.count++] = hi;
    for (int i = 0; i < out.count; ++i) {
        const double f = out.fraction[i];
        out.place[i] = place_at(body.track, f);
        out.sine_altitude[i] =
            local_of(out.place[i], body.hour_angle(f, out.place[i]), body.where).sine_altitude();
    }
    out.arcs = with_arcs;
    for (int i = 0; with_arcs && i + 1 < out.count; ++i) {
        out.arc[i] =
            arc_of(body, out.fraction[i], out.place[i], out.fraction[i + 1], out.place[i + 1]);
    }
    return out;
}

// The rise and the set of one body across one altitude within the span of `edges`: the first
// crossing upward and the first downward, with the azimuths there; or every crossing solved and
// the time the body spends above the altitude within the span summed (fractions of a day), with
// the events or (for the day before) without them.
struct horizon_crossings {
    day_event_result rise;
    day_event_result set;
    double time_above;
};

enum class wanted { events, events_and_time_above, time_above };

horizon_crossings crossings_of(const body_day& body, const span_edges& edges, day_target target,
                               wanted what) {
    const bool every_crossing = what != wanted::events;
    const event_altitude altitude(target, horizon_dip(body.height), edges.place[0]);
    const double* edge = edges.fraction;
    const double lo = edge[0];
    const double hi = edge[edges.count - 1];
    double g[6];
    bool above = true;
    bool below = true;
    for (int i = 0; i < edges.count; ++i) {
        g[i] = edges.sine_altitude[i] - altitude.sine_at(edges.place[i]);
        above = above && g[i] >= 0.0;
        below = below && g[i] < 0.0;
    }
    horizon_crossings out{};
    const event_status quiet =
        above ? event_status::above : (below ? event_status::below : event_status::none);
    out.rise = {quiet, 0.0, 0.0};
    out.set = {quiet, 0.0, 0.0};
    for (int i = 0; i + 1 < edges.count; ++i) {
        const bool up = g[i] < 0.0 && g[i + 1] >= 0.0;
        const bool down = g[i] >= 0.0 && g[i + 1] < 0.0;
        if (!up && !down) {
            if (g[i] >= 0.0) out.time_above += edge[i + 1] - edge[i];
            continue;
        }
        day_event_result& event = up ? out.rise : out.set;
        if (event.status == event_status::ok && !every_crossing) continue;
        const arc_view arc =
            edges.arcs ? edges.arc[i]
                       : arc_of(body, edge[i], edges.place[i], edge[i + 1], edges.place[i + 1]);
        const solved_crossing solved =
            crossing(body, altitude, edge[i], edge[i + 1], arc, g[i], g[i + 1]);
        const double f = solved.f;
        out.time_above += up ? edge[i + 1] - f : f - edge[i];
        if (event.status == event_status::ok || !(f >= lo && f < hi)) continue;  // hi: next date
        if (what == wanted::time_above) {
            event.status = event_status::ok;
            continue;
        }
        const double azimuth = std::fabs(solved.last.at.f - f) < 2e-5
                                   ? azimuth_after(solved.last, body.where, f - solved.last.at.f)
                                   : body.seen(f, true).azimuth;
        event = {event_status::ok, (f - lo) * 24.0, azimuth};
    }
    return out;
}

// The upper meridian passage on the date, with the refracted topocentric altitude.
day_event_result transit_event(const body_day& body, const passages& meridian) {
    for (int i = 0; i < meridian.count; ++i) {
        const double f = meridian.fraction[i];
        if (meridian.half_turns[i] % 2 != 0 || f >= 1.0) continue;
        const double h = body.seen(f, false).altitude;
        return {event_status::ok, f * 24.0, h + transit_refraction(h)};
    }
    return {event_status::none, 0.0, 0.0};
}

// The Sun's apparent longitude over the date from its track: the quadratic through its nodes at
// 0h, 12h and 24h, unwrapped from the first, and its rate (degrees a day).
struct sun_longitude_over_date {
    double at_0h, at_12h, at_24h;

    explicit sun_longitude_over_date(const body_track& sun)
        : at_0h(sun.longitude[0]),
          at_12h(at_0h + signed_angle(sun.longitude[1] - at_0h)),
          at_24h(at_12h + signed_angle(sun.longitude[2] - sun.longitude[1])) {}
    double at(double f) const {
        return at_0h * (2.0 * f - 1.0) * (f - 1.0) - at_12h * 4.0 * f * (f - 1.0) +
               at_24h * f * (2.0 * f - 1.0);
    }
    double rate(double f) const {
        return at_0h * (4.0 * f - 3.0) - at_12h * (8.0 * f - 4.0) + at_24h * (4.0 * f - 1.0);
    }
};

// The boundary that the Sun's longitude crosses in [0h, 24h) of the date: the track finds the
// candidate and its instant within some 15 s (its longitude, on the largest terms and with the
// nutation of noon, lies within 0.4" of the Sun's); one step on the whole theory, at the track's
// rate (within 3e-5 of the Sun's), brings it within 0.4 ms of where a second step would, and
// within 5 ms of the year lists' instant (ΔT's change over the date, which the day holds at its
// midnight: every term of 1901-2099), and decides a boundary within seconds of either midnight.
void civil_term(const body_track& sun, double tt_midnight, almanac_day& day) {
    day.term_degree = -1;
    day.term_hours = 0.0;
    const sun_longitude_over_date longitude(sun);
    constexpr double kMargin = 1e-3;  // degrees: 3.6", some 90 s of the Sun's motion
    const double motion = longitude.at_24h - longitude.at_0h;  // about a degree
    for (const boundary& b : kBoundaries) {
        if (b.degree == 360) continue;
        const double ahead = signed_angle(b.degree - longitude.at_0h);
        if (ahead < -kMargin || ahead > motion + kMargin) continue;
        const double target = longitude.at_0h + ahead;
        double f = ahead / motion;
        for (int i = 0; i < 3; ++i) f -= (longitude.at(f) - target) / longitude.rate(f);
        f -= signed_angle(sun_apparent_longitude(tt_midnight + f) - b.degree) / longitude.rate(f);
        if (f >= 0.0 && f < 1.0) {
            day.term_degree = b.degree;
            day.term_hours = f * 24.0;
            return;
        }
    }
}

// The principal phase on the date, from the two tracks: the Moon's apparent longitude less the
// Sun's at the Moon's nodes (the Sun's quadratic read there), their quartic, and the instant at
// which it reaches the next multiple of 90 degrees. The nutation is the same in both longitudes
// and cancels, and the Sun's aberration moves by under 0.01" in a day; the Moon's track, on the
// largest terms of its theory, puts the instant within 2 s, and one step on the whole theories at
// that instant, at the track's rate, brings it within 0.02 s of the year lists' (every phase of
// 1901-2099, tests/phenomena_test.cpp). That step also decides a phase within seconds of either
// midnight. The elongation gains 10 to 15.5 degrees a day, so a date holds one phase at most.
void principal_phase(const body_track& sun, const body_track& moon, double tt_midnight,
                     almanac_day& day) {
    day.phase = -1;
    day.phase_hours = 0.0;
    const sun_longitude_over_date sun_longitude(sun);
    body_track elongation{};
    elongation.nodes = moon.nodes;
    double previous = 0.0;
    sky_place value[kMaxNodes];
    for (int i = 0; i < moon.nodes; ++i) {
        const double f = moon.fraction[i];
        elongation.fraction[i] = f;
        const double e = norm360(moon.longitude[i] - sun_longitude.at(f));
        // Continuous from the first node on: it grows by under 5 degrees between nodes.
        const double continuous = i == 0 ? e : previous + signed_angle(e - previous);
        value[i] = {continuous, 0.0, 0.0};
        previous = continuous;
    }
    // The margin: more than the largest error of the track's elongation, 1.6" (4.5e-4 degree).
    constexpr double kMargin = 1e-3;
    const double start = value[0].right_ascension;
    const double end = value[moon.nodes - 1].right_ascension;
    const double target = 90.0 * std::ceil((start - kMargin) / 90.0);
    if (!(target < end + kMargin)) return;
    newton_form(elongation, value);
    // Newton's steps on the quartic from the linear estimate.
    double f = (target - start) / (end - start);
    double rate = 0.0;
    for (int i = 0; i < 8; ++i) {
        const sky_place p = place_at(elongation, f);
        const double h = 1e-4;
        rate = (place_at(elongation, f + h).right_ascension -
                place_at(elongation, f - h).right_ascension) /
               (2.0 * h);
        const double step = (p.right_ascension - target) / rate;
        f -= step;
        if (std::fabs(step) < 1e-10) break;
    }
    // The whole theories' elongation there, without the nutation (the same in both longitudes)
    // and without the Moon's latitude and distance.
    const double jd_tt = tt_midnight + f;
    const double whole = moon_apparent_longitude(jd_tt, 0.0) - sun_apparent_longitude(jd_tt, 0.0);
    f -= signed_angle(whole - target) / rate;
    if (!(f >= 0.0 && f < 1.0)) return;
    day.phase = static_cast<int>(std::fmod(target / 90.0, 4.0));
    day.phase_hours = f * 24.0;
}

// The illuminated fraction of the Moon's disc from the phase angle (geometry/phase.h): the
// geocentric elongation psi from the two bodies' equatorial places, and their distances.
double illuminated_at(const sky_place& sun, const sky_place& moon) {
    const sine_cosine a = sincos_degrees(sun.declination);
    const sine_cosine b = sincos_degrees(moon.declination);
    const double cos_psi =
        a.sine * b.sine +
        a.cosine * b.cosine * sincos_degrees(sun.right_ascension - moon.right_ascension).cosine;
    return illuminated_fraction(lunar_phase_angle(cos_psi, sun.distance, moon.distance));
}

}  // namespace

double moon_age_at(const civil_day_frame& frame, double f) {
    const double tt_days = frame.k_day + f;
    const double t = tt_days * kDaysToJulianYears;
    return moon_age_from(tt_days, moon_longitude_series(t) - sun_longitude_series(t), nullptr);
}

namespace {

// The Sun's and the Moon's tracks over one date, with the Earth's orientation at its noon.
struct date_sky {
    earth_orientation sky;
    body_track sun;
    body_track moon;
};

// The Sun's time above the almanac's horizon over a date (fractions of a day), on its track.
double sunlight_of(const observer& where, const body_track& track, const earth_orientation& sky) {
    const body_day sun{track, sky.sidereal_time + where.longitude, geocentric_of(where),
                       where.height};
    const passages meridian = passages_of(sun, 0.0, 1.0);
    return crossings_of(sun, edges_of(sun, meridian, 0.0, 1.0), day_target::sun_upper_limb,
                        wanted::time_above)
        .time_above;
}

// The day of one date from its tracks; time_above_before, the Sun's time above the horizon on the
// date before (fractions of a day, on that date's own track: sunlight_of), for the change of
// the day length; time_above, where given, receives the date's own.
almanac_day day_of(const observer& where, const civil_day_frame& frame, const date_sky& tracks,
                   bool twilights, new_moon_memo* memo, double time_above_before,
                   double* time_above) {
    almanac_day day{};
    const double sidereal_at_noon = tracks.sky.sidereal_time + where.longitude;
    const geocentric_observer place = geocentric_of(where);

    const body_day sun{tracks.sun, sidereal_at_noon, place, where.height};
    const passages sun_meridian = passages_of(sun, 0.0, 1.0);
    const span_edges sun_edges = edges_of(sun, sun_meridian, 0.0, 1.0, true);
    const horizon_crossings sunlight =
        crossings_of(sun, sun_edges, day_target::sun_upper_limb, wanted::events_and_time_above);
    day.events[0] = sunlight.rise;
    day.events[1] = sunlight.set;
    day.events[2] = transit_event(sun, sun_meridian);
    const horizon_crossings twilight =
        crossings_of(sun, sun_edges, day_target::sun_twilight, wanted::events);
    day.events[3] = twilight.rise;
    day.events[4] = twilight.set;
    if (time_above != nullptr) *time_above = sunlight.time_above;

    const body_day moon{tracks.moon, sidereal_at_noon, place, where.height};
    const passages moon_meridian = passages_of(moon, 0.0, 1.0);
    const horizon_crossings moonlight = crossings_of(moon, edges_of(moon, moon_meridian, 0.0, 1.0),
                                                     day_target::moon_centre, wanted::events);
    day.events[5] = moonlight.rise;
    day.events[6] = moonlight.set;
    day.events[7] = transit_event(moon, moon_meridian);

    if (twilights) {
        const day_target depths[3] = {day_target::civil, day_target::nautical,
                                      day_target::astronomical};
        for (int i = 0; i < 3; ++i) {
            const horizon_crossings c = crossings_of(sun, sun_edges, depths[i], wanted::events);
            day.twilights[2 * i] = c.rise;
            day.twilights[2 * i + 1] = c.set;
        }
        day.day_length = sunlight.time_above * 24.0;
        day.day_length_change = (sunlight.time_above - time_above_before) * 24.0;
    }

    civil_term(tracks.sun, frame.k_day + kJ2000, day);
    // Noon is the middle node of both tracks: their elongation there picks the lunation.
    day.moon_age = moon_age_from(
        frame.k_day + 0.5,
        tracks.moon.longitude[tracks.moon.nodes / 2] - tracks.sun.longitude[tracks.sun.nodes / 2],
        memo);
    principal_phase(tracks.sun, tracks.moon, frame.k_day + kJ2000, day);
    day.illuminated = illuminated_at(place_at(tracks.sun, 0.5), place_at(tracks.moon, 0.5));
    return day;
}

}  // namespace

almanac_day compute_almanac_day(const observer& where, const civil_day_frame& frame, bool twilights,
                                new_moon_memo* memo) {
    // The Sun from one expansion at the date's 0h, its nodes every half day from the day
    // before's 0h to the date's 24h: the date's track and, for the change of the day length,
    // the day before's own (with its own orientation of the Earth).
    const double midnight = frame.k_day + kJ2000;
    double geometric[5], radius[5];
    sun_geometric_spread(midnight, 0.5, geometric, earth_terms::largest, 2);
    earth_radius_spread(midnight, 0.5, radius, 2);
    const civil_day_frame previous = frame_of(frame.day - 1, frame.utc_offset_hours);
    date_sky tracks;
    earth_orientation sky_before;
    earth_orientation_for_day_and_before(frame.ut_day + 0.5, frame.k_day + 0.5,
                                         previous.ut_day + 0.5, previous.k_day + 0.5, tracks.sky,
                                         sky_before);
    tracks.sun = sun_track_of(geometric + 2, radius + 2, frame, tracks.sky);
    lunar_position moon[5];
    moon_geocentric_spread(midnight + 0.5 - kMeanLightDays, 0.25, moon, moon_terms::largest);
    tracks.moon = moon_track_of(moon, tracks.sky);
    double before = 0.0;
    if (twilights) {
        before =
            sunlight_of(where, sun_track_of(geometric, radius, previous, sky_before), sky_before);
    }
    return day_of(where, frame, tracks, twilights, memo, before, nullptr);
}

almanac_run::almanac_run(const observer& where, double utc_offset_hours, bool twilights)
    : where_(where), utc_offset_hours_(utc_offset_hours), twilights_(twilights) {}

void almanac_run::stand_at(std::int64_t pair_day) {
    const std::int64_t block = pair_day - ((pair_day % kBlockDays) + kBlockDays) % kBlockDays;
    if (!carried_ || block != block_ || pair_day < next_pair_) {
        // The block's first pair: its midnight (0h TT of its second date), less the Moon's
        // light-time for the Moon; its first date's noon for the Earth's orientation.
        const civil_day_frame first = frame_of(block, utc_offset_hours_);
        const civil_day_frame second = frame_of(block + 1, utc_offset_hours_);
        const double midnight = second.k_day + kJ2000;
        carried_.emplace(midnight - kMeanLightDays, midnight, first.ut_day + 0.5,
                         first.k_day + 0.5);
        block_ = block;
        next_pair_ = block;
    }
    for (; next_pair_ < pair_day; next_pair_ += 2) {
        carried_->moon.advance();
        carried_->sun.advance();
        carried_->sky.advance();
        carried_->sky.advance();
    }
}

void almanac_run::expansions(std::int64_t pair_day, const civil_day_frame frames[2],
                             lunar_position moon[9], double geometric[5], double radius[5],
                             earth_orientation sky[2]) {
    stand_at(pair_day);
    carried& c = *carried_;
    // The pair's midnight on TT lies off the block's steps of two days by ΔT's drift since the
    // block's start (some milliseconds), which the expansions take as a shift.
    const double midnight = frames[1].k_day + kJ2000;
    c.moon.spread(moon, midnight - kMeanLightDays - c.moon.centre());
    c.sun.spread(geometric, radius, midnight - c.sun.centre());
    for (int d = 0; d < 2; ++d) {
        sky[d] = c.sky.at(frames[d].ut_day + 0.5, frames[d].k_day + 0.5);
        c.sky.advance();
    }
    c.moon.advance();
    c.sun.advance();
    next_pair_ += 2;
}

namespace {

// The two dates' tracks from a pair's expansions.
void pair_tracks(almanac_run& run, std::int64_t pair_day, const civil_day_frame frames[2],
                 date_sky tracks[2]) {
    lunar_position moon[9];
    double geometric[5], radius[5];
    earth_orientation sky[2];
    run.expansions(pair_day, frames, moon, geometric, radius, sky);
    for (int d = 0; d < 2; ++d) {
        tracks[d].sky = sky[d];
        tracks[d].sun = sun_track_of(geometric + 2 * d, radius + 2 * d, frames[d], sky[d]);
        tracks[d].moon = moon_track_of(moon + 4 * d, sky[d]);
    }
}

}  // namespace

void almanac_run::pair(std::int64_t pair_day, const bool wanted[2], almanac_day out[2]) {
    const civil_day_frame frames[2] = {frame_of(pair_day, utc_offset_hours_),
                                       frame_of(pair_day + 1, utc_offset_hours_)};
    // The day before the pair, at a run's start, as its own pair takes it: its Sun's time above
    // the horizon, for the first date's change of the day length.
    if (twilights_ && wanted[0] && sunlight_day_ != pair_day - 1) {
        const civil_day_frame before[2] = {frame_of(pair_day - 2, utc_offset_hours_),
                                           frame_of(pair_day - 1, utc_offset_hours_)};
        date_sky tracks[2];
        pair_tracks(*this, pair_day - 2, before, tracks);
        sunlight_ = sunlight_of(where_, tracks[1].sun, tracks[1].sky);
        sunlight_day_ = pair_day - 1;
    }
    date_sky tracks[2];
    pair_tracks(*this, pair_day, frames, tracks);
    for (int d = 0; d < 2; ++d) {
        if (!twilights_) {
            if (wanted[d]) {
                out[d] = day_of(where_, frames[d], tracks[d], false, &memo_, 0.0, nullptr);
            }
            continue;
        }
        double time_above = 0.0;
        if (wanted[d]) {
            out[d] = day_of(where_, frames[d], tracks[d], true, &memo_, sunlight_, &time_above);
        } else {
            time_above = sunlight_of(where_, tracks[d].sun, tracks[d].sky);
        }
        sunlight_ = time_above;
        sunlight_day_ = pair_day + d;
    }
}

double direct_height(bool sun, day_target target, const observer& where,
                     const civil_day_frame& frame, double f) {
    const earth_orientation sky = earth_orientation_at(frame.ut_day + f, frame.k_day + f);
    const double jd_tt = frame.k_day + f + kJ2000;
    sky_place p;
    if (sun) {
        const double radius = earth_radius(jd_tt);
        const double longitude = norm360(sun_geometric_longitude(jd_tt) + sky.nutation.longitude +
                                         sun_aberration(jd_tt, radius));
        p = equatorial_of(longitude, 0.0, radius * kRadiiPerAU, sincosd(sky.true_obliquity));
    } else {
        const lunar_position m = moon_apparent(jd_tt);
        p = equatorial_of(m.longitude, m.latitude, m.distance / kEquatorialRadiusKm,
                          sincosd(sky.true_obliquity));
    }
    const geocentric_observer place = geocentric_of(where);
    const double altitude =
        topocentric(p, sky.sidereal_time + where.longitude - p.right_ascension, place, false)
            .altitude;
    return altitude - target_altitude_of(target, p, horizon_dip(where.height));
}

}  // namespace tsukihi
