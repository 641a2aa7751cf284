// The solar terms, seasonal days and principal phases of the Moon as instants on a civil clock:
// those of a year, each with its civil date and hour. Instants are
// Julian Days of UT, solved on the precise Sun and Moon (instants/instants.h).
#pragma once

#include <cstdint>

#include "time/clock.h"

namespace tsukihi {

// A solar term or seasonal day (what: the Sun's longitude in degrees, one of the boundaries of
// names/term_names.h) or a principal phase (what: 0 new, 1 first quarter, 2 full, 3 last
// quarter), with its instant.
struct timed_phenomenon {
    std::int32_t what;
    civil_instant when;
};

// The 30 terms and seasonal days whose civil date falls in the year, in order of time. Writes at
// most capacity and returns how many there are.
inline constexpr int kTermsPerYear = 30;
int solar_terms_of_year(std::int32_t year, double utc_offset_hours, timed_phenomenon* out,
                        int capacity);

// The principal phases whose civil date falls in the year, in order of time (49 to 51).
inline constexpr int kMaxPhasesPerYear = 52;
int lunar_phases_of_year(std::int32_t year, double utc_offset_hours, timed_phenomenon* out,
                         int capacity);

}  // namespace tsukihi
