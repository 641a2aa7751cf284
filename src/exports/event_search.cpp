#include "exports/event_search.h"

#include <cmath>

#include "constants.h"
#include "ephemeris/coordinates.h"
#include "ephemeris/series.h"
#include "geometry/horizon.h"
#include "math/angles.h"
#include "time/time_scale.h"

namespace tsukihi {

body_place sun_place_at(const observer& where, double k_day, double day_fraction,
                        bool with_distance) {
    const double t = time_argument(k_day, day_fraction);
    // The transit needs no distance: only rise, set and twilight use it in their altitude.
    sun_position sun{};
    if (with_distance) {
        sun = sun_series(t);
    } else {
        sun.longitude = sun_longitude_series(t);
    }
    const equatorial_position eq = sun_equatorial(norm360(sun.longitude), obliquity(t));
    return {day_fraction, sun.distance, eq.declination,
            local_sidereal_time(t, day_fraction, where.longitude) - eq.right_ascension};
}

body_place moon_place_at(const observer& where, double k_day, double day_fraction,
                         bool with_parallax) {
    const double t = time_argument(k_day, day_fraction);
    // The transit needs no parallax: only rise and set use it in their altitude.
    const moon_position moon = with_parallax ? moon_series(t) : moon_ecliptic_series(t);
    const equatorial_position eq =
        moon_equatorial(norm360(moon.longitude), moon.latitude, obliquity(t));
    return {day_fraction, moon.parallax, eq.declination,
            local_sidereal_time(t, day_fraction, where.longitude) - eq.right_ascension};
}

namespace {

// Reduces an hour angle by half turns into [-90, 90): the meridian passage, upper or lower,
// nearest in hour angle.
double transit_hour_angle(double h) {
    while (h < 0.0) h += 180.0;
    while (h > 0.0) h -= 180.0;
    if (h < -90.0) h += 180.0;
    return h;
}

// The result from the values of the last pass: its time, and the azimuth or the refracted
// altitude at its declination and hour angle. A failed search, or one whose values are not
// numbers, gives time 0 and angle 0.
event_result settled(bool found, reported_angle angle, double day_fraction, double delta,
                     double hour_angle, double latitude) {
    if (!found) return {0.0, 0.0};
    event_result result{day_fraction * 24.0, 0.0};
    if (angle == reported_angle::altitude) {
        const double h = body_altitude(delta, hour_angle, latitude);
        result.angle = h + transit_refraction(h);
    } else {
        result.angle = body_azimuth(delta, hour_angle, latitude);
    }
    if (!std::isfinite(result.time) || !std::isfinite(result.angle)) return {0.0, 0.0};
    return result;
}

}  // namespace

event_result search_event(const observer& where, double k_day, const event_description& event,
                          const body_place* first) {
    const bool transit = event.reduction == hour_angle_reduction::meridian;
    const double dip = horizon_dip(where.height);
    // The observer's latitude enters every pass of a rise or set through its sine and cosine.
    const sine_cosine phi = transit ? sine_cosine{0.0, 1.0} : sincosd(where.latitude);

    double correction = 0.0;
    double delta = 0.0;
    double hour_angle = 0.0;
    double day_fraction = event.start_hour * kHoursToDays;
    int passes = 0;
    bool found = false;
    for (;;) {
        day_fraction += correction;
        body_place place{};
        if (passes == 0 && first != nullptr) {
            place = *first;
        } else if (event.body == celestial_body::sun) {
            place = sun_place_at(where, k_day, day_fraction, !transit);
        } else {
            place = moon_place_at(where, k_day, day_fraction, !transit);
        }
        delta = place.declination;
        hour_angle = place.hour_angle;

        double difference;
        if (transit) {
            hour_angle = transit_hour_angle(hour_angle);
            difference = -hour_angle;
        } else {
            const double h0 = altitude_of(event.target, place.horizon_term, dip);
            const double c = hour_angle_cosine(h0, delta, phi);
            if (!(c >= -1.0 && c <= 1.0)) break;  // the body never reaches h0 that day
            const double target = std::acos(c) * (event.east ? -kRadToDeg : kRadToDeg);
            if (event.reduction == hour_angle_reduction::morning_side) {
                while (hour_angle > 0.0) hour_angle -= 180.0;
            } else if (event.reduction == hour_angle_reduction::evening_side) {
                while (hour_angle < 0.0) hour_angle += 180.0;
            }
            difference = target - hour_angle;
            if (event.reduction == hour_angle_reduction::nearest_turn) {
                while (difference > 180.0) difference -= 360.0;
                while (difference < -180.0) difference += 360.0;
            }
        }
        correction = difference * event.days_per_degree;
        ++passes;
        if (std::fabs(correction) <= event.tolerance) {
            found = passes < kMaxPasses;
            break;
        }
        if (passes >= kMaxPasses) break;
    }
    return settled(found, event.angle, day_fraction, delta, hour_angle, where.latitude);
}

}  // namespace tsukihi
