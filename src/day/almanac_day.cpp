#include "day/almanac_day.h"

#include <cmath>
#include <cstdint>

#include "constants.h"
#include "ephemeris/coordinates.h"
#include "ephemeris/nutation.h"
#include "ephemeris/series.h"
#include "geometry/horizon.h"
#include "geometry/phase.h"
#include "instants/phenomena.h"
#include "math/angles.h"
#include "names/term_names.h"
#include "time/civil_date.h"
#include "time/clock.h"
#include "time/epochs.h"
#include "time/time_scale.h"

namespace tsukihi {

civil_day_frame civil_frame(std::int32_t year, std::int32_t month, std::int32_t day,
                            double utc_offset_hours) {
    const std::int64_t days = days_from_civil(year, month, day);
    const double k_day = civil_midnight(days, utc_offset_hours).tt;
    // The series give apparent places, referred to the true equinox of date; the sidereal time
    // formula is the mean one. The equation of the equinoxes, delta psi cos epsilon (up to 1.1 s
    // of time), brings it to the true equinox, which puts the Sun's transit within 0.2 s of an
    // independent ephemeris instead of 0.8 s (the exported rules leave it out). Over a day it
    // changes by a few milliseconds of time: it is taken at noon.
    const double noon_tt = k_day + 0.5 + kJ2000;
    const nutation_angles n = nutation(noon_tt);
    return {days, utc_offset_hours, k_day, (9.0 - utc_offset_hours) / 24.0,
            n.longitude * cosd(mean_obliquity(noon_tt) + n.obliquity)};
}

namespace {

// The positions of one body at nodes spread evenly over the date, from 0h to 24h, and their
// interpolating polynomial. The Moon takes five nodes (every six hours): the quartic through them
// stays within about 1e-6 degree of the series, so a crossing moves by under 0.03 s (four nodes
// would give 0.6 s). The Sun, slower and steadier, takes three: under a millisecond. The tests
// check the crossings against the series themselves.
constexpr int kMaxNodes = 5;

struct sky_place {
    double right_ascension;  // degrees, continuous across 0/360 over the date
    double declination;
    double horizon_term;  // the Sun's distance (AU) or the Moon's parallax (degrees)
};

// The interpolating polynomial of a track in Newton's form, p(f) = c0 + (f - f0)(c1 + (f - f1)
// (c2 + ...)), its coefficients the divided differences of the node values: a few
// multiplications for each place that the searches ask for.
struct body_track {
    int nodes;
    double fraction[kMaxNodes];
    sky_place coefficient[kMaxNodes];
    double longitude[kMaxNodes];  // the ecliptic longitude at each node, in [0, 360)
};

body_track track_of(celestial_body body, const civil_day_frame& frame) {
    body_track track{};
    track.nodes = body == celestial_body::sun ? 3 : 5;
    sky_place value[kMaxNodes];
    for (int i = 0; i < track.nodes; ++i) {
        track.fraction[i] = static_cast<double>(i) / (track.nodes - 1);
        const double t = time_argument(frame.k_day, track.fraction[i]);
        const double epsilon = obliquity(t);
        sky_place& p = value[i];
        if (body == celestial_body::sun) {
            const sun_position sun = sun_series(t);
            track.longitude[i] = norm360(sun.longitude);
            const equatorial_position eq = sun_equatorial(track.longitude[i], epsilon);
            p = {eq.right_ascension, eq.declination, sun.distance};
        } else {
            const moon_position moon = moon_series(t);
            track.longitude[i] = norm360(moon.longitude);
            const equatorial_position eq =
                moon_equatorial(track.longitude[i], moon.latitude, epsilon);
            p = {eq.right_ascension, eq.declination, moon.parallax};
        }
        // Keep the right ascension continuous: both bodies move less than half a turn a day.
        if (i > 0) {
            const double previous = value[i - 1].right_ascension;
            while (p.right_ascension - previous > 180.0) p.right_ascension -= 360.0;
            while (p.right_ascension - previous < -180.0) p.right_ascension += 360.0;
        }
    }
    // Divided differences, in place.
    for (int order = 1; order < track.nodes; ++order) {
        for (int i = track.nodes - 1; i >= order; --i) {
            const double span = track.fraction[i] - track.fraction[i - order];
            value[i].right_ascension =
                (value[i].right_ascension - value[i - 1].right_ascension) / span;
            value[i].declination = (value[i].declination - value[i - 1].declination) / span;
            value[i].horizon_term = (value[i].horizon_term - value[i - 1].horizon_term) / span;
        }
    }
    for (int i = 0; i < track.nodes; ++i) track.coefficient[i] = value[i];
    return track;
}

sky_place place_at(const body_track& track, double f) {
    const int last = track.nodes - 1;
    sky_place p = track.coefficient[last];
    for (int i = last - 1; i >= 0; --i) {
        const double x = f - track.fraction[i];
        p.right_ascension = track.coefficient[i].right_ascension + x * p.right_ascension;
        p.declination = track.coefficient[i].declination + x * p.declination;
        p.horizon_term = track.coefficient[i].horizon_term + x * p.horizon_term;
    }
    return p;
}

// One body over one date for one observer: its hour angle, counted on without reduction (so
// that it rises steadily, by about 348 degrees a day for the Moon and 360 for the Sun), and its
// altitude.
struct body_day {
    const body_track& track;
    const civil_day_frame& frame;
    const observer& where;
    sine_cosine phi;

    double hour_angle(double f, const sky_place& p) const {
        const double t = time_argument(frame.k_day, f);
        return sidereal_angle(t, f + frame.jst_shift, where.longitude) +
               frame.equation_of_equinoxes - p.right_ascension;
    }
    double hour_angle(double f) const { return hour_angle(f, place_at(track, f)); }
};

// The meridian passages of a body within [0, 1] of the date: the fractions at which its hour
// angle is a multiple of 180 degrees, and which multiple. Between two of them the altitude
// changes in one direction only.
struct passages {
    int count = 0;
    double fraction[4];
    std::int64_t half_turns[4];  // even: upper passage (transit); odd: lower passage
};

passages passages_of(const body_day& body) {
    passages out;
    const double start = body.hour_angle(0.0);
    const double end = body.hour_angle(1.0);
    const double rate = end - start;  // degrees per day
    for (double n = std::ceil(start / 180.0); n * 180.0 <= end && out.count < 4; n += 1.0) {
        double f = (n * 180.0 - start) / rate;
        for (int i = 0; i < 8; ++i) {
            const double step = (n * 180.0 - body.hour_angle(f)) / rate;
            f += step;
            if (std::fabs(step) < 1e-12) break;
        }
        out.fraction[out.count] = f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
        out.half_turns[out.count] = static_cast<std::int64_t>(n);
        ++out.count;
    }
    return out;
}

// Where the body stands relative to an event's altitude at a fraction of the date: degrees
// above (positive) or below it.
double height_above(const body_day& body, target_altitude target, double dip, double f) {
    const sky_place p = place_at(body.track, f);
    const double h = body_altitude(p.declination, body.hour_angle(f, p), body.phi);
    return h - altitude_of(target, p.horizon_term, dip);
}

// The crossing of the event's altitude between a and b, where the body is on different sides of
// it: the Illinois variant of false position, until a step moves the estimate by under 0.1 ms.
double crossing(const body_day& body, target_altitude target, double dip, double a, double b,
                double ga, double gb) {
    int side = 0;
    double previous = a;
    for (int i = 0; i < 100 && b - a > 1e-9; ++i) {
        const double f = (a * gb - b * ga) / (gb - ga);
        const double g = height_above(body, target, dip, f);
        if (g == 0.0 || std::fabs(f - previous) < 1e-9) return f;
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
    return (a * gb - b * ga) / (gb - ga);
}

// A rise (rising = true) or a set, or a twilight, of one body on the date.
day_event_result horizon_event(const body_day& body, const passages& meridian,
                               target_altitude target, bool rising) {
    const double dip = horizon_dip(body.where.height);
    // The arcs of the date between its ends and the meridian passages.
    double edge[6];
    int edges = 0;
    edge[edges++] = 0.0;
    for (int i = 0; i < meridian.count; ++i) edge[edges++] = meridian.fraction[i];
    edge[edges++] = 1.0;
    double g[6];
    bool above = true;
    bool below = true;
    for (int i = 0; i < edges; ++i) {
        g[i] = height_above(body, target, dip, edge[i]);
        above = above && g[i] >= 0.0;
        below = below && g[i] < 0.0;
    }
    for (int i = 0; i + 1 < edges; ++i) {
        const bool up = g[i] < 0.0 && g[i + 1] >= 0.0;
        const bool down = g[i] >= 0.0 && g[i + 1] < 0.0;
        if (!(rising ? up : down)) continue;
        const double f = crossing(body, target, dip, edge[i], edge[i + 1], g[i], g[i + 1]);
        if (!(f >= 0.0 && f < 1.0)) continue;  // 24:00 belongs to the next date
        const sky_place p = place_at(body.track, f);
        return {event_status::ok, f * 24.0,
                body_azimuth(p.declination, body.hour_angle(f, p), body.phi)};
    }
    if (above) return {event_status::above, 0.0, 0.0};
    if (below) return {event_status::below, 0.0, 0.0};
    return {event_status::none, 0.0, 0.0};
}

// The upper meridian passage on the date, with the refracted altitude.
day_event_result transit_event(const body_day& body, const passages& meridian) {
    for (int i = 0; i < meridian.count; ++i) {
        const double f = meridian.fraction[i];
        if (meridian.half_turns[i] % 2 != 0 || f >= 1.0) continue;
        const sky_place p = place_at(body.track, f);
        const double h = body_altitude(p.declination, body.hour_angle(f, p), body.where.latitude);
        return {event_status::ok, f * 24.0, h + transit_refraction(h)};
    }
    return {event_status::none, 0.0, 0.0};
}

// The boundary that the Sun's longitude crosses in [0h, 24h) of the date: the short series at
// the two midnights (the first and last nodes of the Sun's track) pick the candidates, and only a
// date near a boundary solves the precise instant.
void civil_term(const civil_day_frame& frame, const body_track& sun, almanac_day& day) {
    day.term_degree = -1;
    day.term_hours = 0.0;
    const double start = sun.longitude[0];
    const double motion = norm360(sun.longitude[sun.nodes - 1] - start);  // about a degree
    timed_phenomenon term;
    if (solar_term_on(frame.day, frame.utc_offset_hours, start, motion, &term)) {
        day.term_degree = term.what;
        day.term_hours = term.when.hours;
    }
}

struct longitudes {
    double moon;
    double sun;
};

longitudes longitudes_at(const civil_day_frame& frame, double f) {
    const double t = time_argument(frame.k_day, f);
    return {norm360(moon_longitude_series(t)), norm360(sun_longitude_series(t))};
}

// The instant (a fraction of the date) of the new moon before the fraction f, whose longitudes
// are given: the Moon's elongation from the Sun over its mean daily gain for a first step back,
// then secant steps on the elongation, to about a millisecond.
double last_new_moon(const civil_day_frame& frame, double f, const longitudes& at_f) {
    double x0 = f;
    // Counted from the last new moon, so the first step always goes back; after it the
    // elongation is small and of either sign, counted from the same new moon.
    double e0 = norm360(at_f.moon - at_f.sun);
    double x1 = f - e0 * kDaysPerElongationDegree;
    for (int i = 0; i < 30; ++i) {
        const longitudes l = longitudes_at(frame, x1);
        const double e1 = signed_angle(l.moon - l.sun);
        const double step = e1 * (x1 - x0) / (e1 - e0);
        x0 = x1;
        e0 = e1;
        x1 -= step;
        if (std::fabs(step) < 1e-6) break;  // about 0.1 s
    }
    return x1;
}

// The illuminated fraction of the Moon's disc from the phase angle (geometry/phase.h): the
// geocentric elongation psi from the two bodies' equatorial places, and the distances of the Sun
// (AU) and of the Moon (from its parallax) in Earth radii.
double illuminated_at(const sky_place& sun, const sky_place& moon) {
    constexpr double kEarthRadiiPerAU = 23454.78;  // 1 AU / 6378.14 km
    const double cos_psi = sind(sun.declination) * sind(moon.declination) +
                           cosd(sun.declination) * cosd(moon.declination) *
                               cosd(sun.right_ascension - moon.right_ascension);
    const double sun_distance = sun.horizon_term * kEarthRadiiPerAU;  // Earth radii
    const double moon_distance = 1.0 / sind(moon.horizon_term);       // Earth radii
    return illuminated_fraction(lunar_phase_angle(cos_psi, sun_distance, moon_distance));
}

}  // namespace

double moon_age_at(const civil_day_frame& frame, double f) {
    return f - last_new_moon(frame, f, longitudes_at(frame, f));
}

almanac_day compute_almanac_day(const observer& where, const civil_day_frame& frame) {
    almanac_day day{};
    const sine_cosine phi = sincosd(where.latitude);
    const body_track sun_track = track_of(celestial_body::sun, frame);
    const body_day sun{sun_track, frame, where, phi};
    const passages sun_meridian = passages_of(sun);
    day.events[0] = horizon_event(sun, sun_meridian, target_altitude::sun_upper_limb, true);
    day.events[1] = horizon_event(sun, sun_meridian, target_altitude::sun_upper_limb, false);
    day.events[2] = transit_event(sun, sun_meridian);
    day.events[3] = horizon_event(sun, sun_meridian, target_altitude::sun_twilight, true);
    day.events[4] = horizon_event(sun, sun_meridian, target_altitude::sun_twilight, false);

    const body_track moon_track = track_of(celestial_body::moon, frame);
    const body_day moon{moon_track, frame, where, phi};
    const passages moon_meridian = passages_of(moon);
    day.events[5] = horizon_event(moon, moon_meridian, target_altitude::moon_centre, true);
    day.events[6] = horizon_event(moon, moon_meridian, target_altitude::moon_centre, false);
    day.events[7] = transit_event(moon, moon_meridian);

    civil_term(frame, sun_track, day);
    // Noon is the middle node of both tracks.
    const longitudes noon{moon_track.longitude[moon_track.nodes / 2],
                          sun_track.longitude[sun_track.nodes / 2]};
    day.moon_age = 0.5 - last_new_moon(frame, 0.5, noon);
    day.phase = -1;
    day.phase_hours = 0.0;
    timed_phenomenon phase;
    if (lunar_phase_on(frame.day, frame.utc_offset_hours, noon.moon - noon.sun, &phase)) {
        day.phase = phase.what;
        day.phase_hours = phase.when.hours;
    }
    day.illuminated = illuminated_at(place_at(sun_track, 0.5), place_at(moon_track, 0.5));
    return day;
}

}  // namespace tsukihi
