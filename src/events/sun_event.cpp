#include <cmath>

#include "ephemeris/coordinates.h"
#include "ephemeris/series.h"
#include "events/events.h"
#include "interface/calc_state.h"
#include "time/degrees.h"
#include "time/time_scale.h"

namespace tsukihi {

body_place sun_place_at(double day_fraction, bool with_distance) {
    calc_state_record& s = calc_state;
    s.day_fraction = day_fraction;
    const double t = time_argument(s.k_day, day_fraction);
    s.t_years = t;
    // The transit needs no distance: only rise, set and twilight use it in their altitude.
    if (with_distance) {
        sun_series(t);
    } else {
        sun_longitude_series(t);
    }
    s.sun_longitude = norm360(s.sun_longitude);
    const equatorial_position eq = sun_equatorial(s.sun_longitude, obliquity(t));
    return {day_fraction, s.sun_distance, eq.declination,
            local_sidereal_time(t, day_fraction, s.longitude) - eq.right_ascension};
}

void sun_event(int index, const body_place* first) {
    calc_state_record& s = calc_state;
    const bool transit = index == 3;
    const bool morning = index == 1 || index == 4;
    const bool twilight = index == 4 || index == 5;
    // In Japan the Sun is well east of the meridian at 03:30, well west of it at 20:30 and near
    // it at 12:00, so each search starts on the side that its hour-angle reduction expects.
    const double start_hour =
        transit ? kNoonStartHour : (morning ? kMorningStartHour : kEveningStartHour);
    const double tolerance = transit ? 1e-06 : 0.001;  // days
    const double dip = horizon_dip(s.height);
    // The observer's latitude enters every pass of a rise or set through its sine and cosine.
    const sine_cosine phi = transit ? sine_cosine{0.0, 1.0} : sincosd(s.latitude);

    double correction = 0.0;
    double delta = 0.0;
    double hour_angle = 0.0;
    double day_fraction = start_hour * kHoursToDays;
    int passes = 0;
    bool found = false;
    for (;;) {
        day_fraction += correction;
        const body_place place =
            passes == 0 && first != nullptr ? *first : sun_place_at(day_fraction, !transit);
        delta = place.declination;
        hour_angle = place.hour_angle;

        double difference;
        if (transit) {
            hour_angle = transit_hour_angle(hour_angle);
            difference = -hour_angle;
        } else {
            // Sunrise and sunset: the refracted upper limb on the horizon, with parallax and
            // dip. Twilight: the centre 7 deg 21' 40" below that horizon, without refraction.
            const double r = place.horizon_term;
            const double h0 = twilight ? 0.00244282 / r - dip - 7.361111
                                       : 0.00244282 / r - 0.2669944 / r - dip - 0.5855555;
            const double c = hour_angle_cosine(h0, delta, phi);
            if (!(c >= -1.0 && c <= 1.0)) break;  // the Sun never reaches h0 that day
            double target = std::acos(c) * kRadToDeg;
            // Move H by half turns to the side of the meridian where the event happens.
            if (morning) {
                target = -target;
                while (hour_angle > 0.0) hour_angle -= 180.0;
            } else {
                while (hour_angle < 0.0) hour_angle += 180.0;
            }
            difference = target - hour_angle;
        }
        correction = difference * 0.002777777777777778;  // the hour angle gains 360 a day
        ++passes;
        if (std::fabs(correction) <= tolerance) {
            found = passes < kMaxPasses;
            break;
        }
        if (passes >= kMaxPasses) break;
    }

    const event_result result =
        settled_event(found, transit, day_fraction, delta, hour_angle, s.latitude);
    s.sun_time[index - 1] = result.time;
    s.sun_angle[index - 1] = result.angle;
}

}  // namespace tsukihi
