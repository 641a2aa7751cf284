// The one record behind the four exported functions: what set_data computes for the date, kept
// for the accessors and for moon_age. Only src/interface knows it; the calculation below this
// layer takes its inputs as arguments and returns its results.
#pragma once

#include <cstdint>

namespace tsukihi {

inline constexpr int kSunEvents = 5;   // indexes 1 sunrise, 2 sunset, 3 transit, 4/5 twilight
inline constexpr int kMoonEvents = 3;  // indexes 1 moonrise, 2 moonset, 3 transit

struct calc_state_record {
    // Day number of 0h JST of the date last set: the Moon's age is counted from it.
    double k_day;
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
