#include <cmath>

#include "ephemeris/coordinates.h"
#include "ephemeris/series.h"
#include "events/events.h"
#include "interface/calc_state.h"
#include "time/degrees.h"
#include "time/time_scale.h"

namespace tsukihi {

body_place moon_place_at(double day_fraction, bool with_parallax) {
    calc_state_record& s = calc_state;
    s.day_fraction = day_fraction;
    const double t = time_argument(s.k_day, day_fraction);
    s.t_years = t;
    // The transit needs no parallax: only rise and set use it in their altitude.
    if (with_parallax) {
        moon_series(t);
    } else {
        moon_ecliptic_series(t);
    }
    s.moon_longitude = norm360(s.moon_longitude);
    const equatorial_position eq = moon_equatorial(s.moon_longitude, s.moon_latitude, obliquity(t));
    return {day_fraction, s.moon_parallax, eq.declination,
            local_sidereal_time(t, day_fraction, s.longitude) - eq.right_ascension};
}

void moon_event(int index, std::int32_t start_hour, const body_place* first) {
    calc_state_record& s = calc_state;
    const bool transit = index == 3;
    const double dip = horizon_dip(s.height);
    // The observer's latitude enters every pass of a rise or set through its sine and cosine.
    const sine_cosine phi = transit ? sine_cosine{0.0, 1.0} : sincosd(s.latitude);

    double correction = 0.0;
    double delta = 0.0;
    double hour_angle = 0.0;
    double day_fraction = static_cast<double>(start_hour) * kHoursToDays;
    int passes = 0;
    bool found = false;
    for (;;) {
        day_fraction += correction;
        const body_place place =
            passes == 0 && first != nullptr ? *first : moon_place_at(day_fraction, !transit);
        delta = place.declination;
        hour_angle = place.hour_angle;

        double difference;
        if (transit) {
            hour_angle = transit_hour_angle(hour_angle);
            difference = -hour_angle;
        } else {
            // The refracted centre of the Moon on the horizon, with the parallax of the moment
            // and the dip.
            const double h0 = place.horizon_term - 0.5855555 - dip;
            const double c = hour_angle_cosine(h0, delta, phi);
            if (!(c >= -1.0 && c <= 1.0)) break;  // the Moon never reaches h0 that day
            const double target = std::acos(c) * (index == 1 ? -kRadToDeg : kRadToDeg);
            // The hour angle stays as it is; the difference goes to the nearer crossing.
            difference = target - hour_angle;
            while (difference > 180.0) difference -= 360.0;
            while (difference < -180.0) difference += 360.0;
        }
        correction = difference * 0.0028752156411730877;  // the hour angle gains 347.8 a day
        ++passes;
        if (std::fabs(correction) <= 1e-06) {
            found = passes < kMaxPasses;
            break;
        }
        if (passes >= kMaxPasses) break;
    }

    const event_result result =
        settled_event(found, transit, day_fraction, delta, hour_angle, s.latitude);
    s.moon_time[index - 1] = result.time;
    s.moon_angle[index - 1] = result.angle;
}

std::int32_t moon_transit_start_hour(double moonrise) {
    // Truncation toward zero: a moonrise at -2.5 h starts the transit search at 4, not 3.
    const std::int64_t start = std::int64_t{integer_part(moonrise)} + 6;
    return start > 24 ? 1 : static_cast<std::int32_t>(start);
}

}  // namespace tsukihi
