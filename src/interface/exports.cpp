// The four entry points of the library and its one calculation record.
#include <cstdint>

#include "events/events.h"
#include "interface/calc_state.h"
#include "time/observer.h"
#include "time/time_scale.h"
#include "tsukihi.h"

namespace tsukihi {

calc_state_record calc_state;

}  // namespace tsukihi

using tsukihi::calc_state;

extern "C" {

const char* TSUKIHI_CALL set_data(double latitude, double longitude, double height, int32_t year,
                                  int32_t month, int32_t day, int32_t* weekday, double* term_hour) {
    calc_state.height = height;
    calc_state.year = year;
    calc_state.month = month;
    calc_state.day = day;
    const tsukihi::geographic_position tokyo = tsukihi::to_tokyo_datum(latitude, longitude);
    calc_state.latitude = tokyo.latitude;
    calc_state.longitude = tokyo.longitude;
    calc_state.k_day = tsukihi::day_number(year, month, day);
    *weekday = tsukihi::weekday_of(calc_state.k_day);

    tsukihi::solar_term();
    *term_hour = calc_state.term_hour;

    // Sunrise and morning twilight start from the same place of the Sun at 03:30, sunset and
    // evening twilight from the same at 20:30: it is taken once for both.
    using tsukihi::kHoursToDays;
    const tsukihi::body_place morning =
        tsukihi::sun_place_at(tsukihi::kMorningStartHour * kHoursToDays, true);
    tsukihi::sun_event(1, &morning);
    const tsukihi::body_place evening =
        tsukihi::sun_place_at(tsukihi::kEveningStartHour * kHoursToDays, true);
    tsukihi::sun_event(2, &evening);
    tsukihi::sun_event(3);
    tsukihi::sun_event(4, &morning);
    tsukihi::sun_event(5, &evening);

    // Moonrise and moonset are searched from noon, from one place of the Moon; the transit from
    // a few hours after the moonrise, so that it settles on the upper passage of the Moon's day.
    constexpr int32_t kMoonStartHour = 12;
    const tsukihi::body_place noon =
        tsukihi::moon_place_at(static_cast<double>(kMoonStartHour) * kHoursToDays, true);
    tsukihi::moon_event(1, kMoonStartHour, &noon);
    const int32_t transit_start = tsukihi::moon_transit_start_hour(calc_state.moon_time[0]);
    tsukihi::moon_event(2, kMoonStartHour, &noon);
    tsukihi::moon_event(3, transit_start);
    return calc_state.term_name;
}

void TSUKIHI_CALL sun_rs(int32_t index, double* time, double* angle) {
    if (index >= 1 && index <= tsukihi::kSunEvents) {
        *time = calc_state.sun_time[index - 1];
        *angle = calc_state.sun_angle[index - 1];
    } else {
        *time = 99.9;
        *angle = 999.9;
    }
}

void TSUKIHI_CALL moon_rs(int32_t index, double* time, double* angle) {
    if (index >= 1 && index <= tsukihi::kMoonEvents) {
        *time = calc_state.moon_time[index - 1];
        *angle = calc_state.moon_angle[index - 1];
    } else {
        *time = 99.9;
        *angle = 999.9;
    }
}

void TSUKIHI_CALL moon_age(int32_t hour, double* age) {
    *age = tsukihi::moon_age_at(hour);
}

}  // extern "C"
