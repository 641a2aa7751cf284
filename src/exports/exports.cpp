// The four exported functions of the library and their one calculation record. set_data runs
// the day's calculation in its fixed order and keeps the results; the accessors copy them out.
#include <cstdint>
#include <cstdio>

#include "constants.h"
#include "exports/calc_state.h"
#include "exports/events.h"
#include "geometry/observer.h"
#include "names/term_names.h"
#include "time/time_scale.h"
#include "tsukihi.h"

namespace tsukihi {

calc_state_record calc_state;

namespace {

void store(double* time, double* angle, const event_result& r) {
    *time = r.time;
    *angle = r.angle;
}

}  // namespace
}  // namespace tsukihi

using tsukihi::calc_state;

extern "C" {

const char* TSUKIHI_CALL set_data(double latitude, double longitude, double height, int32_t year,
                                  int32_t month, int32_t day, int32_t* weekday, double* term_hour) {
    using namespace tsukihi;
    calc_state_record& s = calc_state;
    const geographic_position tokyo = to_tokyo_datum(latitude, longitude);
    const observer where{tokyo.latitude, tokyo.longitude, height};
    const double k = day_number(year, month, day);
    s.k_day = k;
    *weekday = weekday_of(k);

    const term_result term = solar_term(k);
    s.term_name[0] = '\0';
    if (term.entry >= 0) {
        std::snprintf(s.term_name, sizeof s.term_name, "%s", kTermNames[term.entry].shift_jis);
    }
    s.term_hour = term.hour;
    *term_hour = s.term_hour;

    // Sunrise and morning twilight start from the same place of the Sun, sunset and evening
    // twilight from another: each is taken once for both.
    using enum sun_event_kind;
    const body_place morning =
        sun_place_at(where, k, sun_event_start_hour(morning_twilight) * kHoursToDays, true);
    const body_place evening =
        sun_place_at(where, k, sun_event_start_hour(evening_twilight) * kHoursToDays, true);
    store(&s.sun_time[0], &s.sun_angle[0], sun_event(where, k, rise, &morning));
    store(&s.sun_time[1], &s.sun_angle[1], sun_event(where, k, set, &evening));
    store(&s.sun_time[2], &s.sun_angle[2], sun_event(where, k, transit));
    store(&s.sun_time[3], &s.sun_angle[3], sun_event(where, k, morning_twilight, &morning));
    store(&s.sun_time[4], &s.sun_angle[4], sun_event(where, k, evening_twilight, &evening));

    // Moonrise and moonset start from one place of the Moon at noon; the transit from an hour
    // derived from the moonrise just found.
    const body_place noon =
        moon_place_at(where, k, static_cast<double>(kMoonRiseSetStartHour) * kHoursToDays, true);
    const event_result moonrise =
        moon_event(where, k, moon_event_kind::rise, kMoonRiseSetStartHour, &noon);
    store(&s.moon_time[0], &s.moon_angle[0], moonrise);
    const int32_t transit_start = moon_transit_start_hour(moonrise.time);
    store(&s.moon_time[1], &s.moon_angle[1],
          moon_event(where, k, moon_event_kind::set, kMoonRiseSetStartHour, &noon));
    store(&s.moon_time[2], &s.moon_angle[2],
          moon_event(where, k, moon_event_kind::transit, transit_start));
    return s.term_name;
}

void TSUKIHI_CALL sun_rs(int32_t index, double* time, double* angle) {
    if (index >= 1 && index <= tsukihi::kSunEvents) {
        *time = calc_state.sun_time[index - 1];
        *angle = calc_state.sun_angle[index - 1];
    } else {
        *time = TSUKIHI_BAD_INDEX_TIME;
        *angle = TSUKIHI_BAD_INDEX_ANGLE;
    }
}

void TSUKIHI_CALL moon_rs(int32_t index, double* time, double* angle) {
    if (index >= 1 && index <= tsukihi::kMoonEvents) {
        *time = calc_state.moon_time[index - 1];
        *angle = calc_state.moon_angle[index - 1];
    } else {
        *time = TSUKIHI_BAD_INDEX_TIME;
        *angle = TSUKIHI_BAD_INDEX_ANGLE;
    }
}

void TSUKIHI_CALL moon_age(int32_t hour, double* age) {
    *age = tsukihi::moon_age(calc_state.k_day, hour);
}

}  // extern "C"
