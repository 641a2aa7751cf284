// The one calculation record of the library. Every routine of the day's calculation reads its
// inputs from here and writes its outputs here; the host sees only the term name, through the
// pointer that set_data returns.
#pragma once

#include <cstdint>

namespace tsukihi {

inline constexpr int kSunEvents = 5;   // 1 sunrise, 2 sunset, 3 transit, 4/5 twilight
inline constexpr int kMoonEvents = 3;  // 1 moonrise, 2 moonset, 3 transit

struct calc_state_record {
    // Observer, Tokyo Datum (degrees) and height (metres, as passed).
    double latitude;
    double longitude;
    double height;
    // Date as passed.
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    // Time: day number of 0h JST, fraction of the date being evaluated, time argument in Julian
    // years from J2000.0.
    double k_day;
    double day_fraction;
    double t_years;
    // Scratch positions of the Sun and the Moon at t_years.
    double sun_longitude;
    double sun_log_distance;
    double sun_distance;
    double moon_a_term;
    double moon_longitude;
    double moon_b_term;
    double moon_latitude;
    double moon_parallax;
    // Results. Event index i (counted from 1) is stored at [i - 1].
    double sun_time[kSunEvents];
    double sun_angle[kSunEvents];
    double moon_time[kMoonEvents];
    double moon_angle[kMoonEvents];
    char term_name[8];  // zero-terminated Shift-JIS, empty when no boundary falls on the date
    double term_hour;
};

// Zero when the library is loaded (static storage, no constructor), alive until it is unloaded.
extern calc_state_record calc_state;

}  // namespace tsukihi
