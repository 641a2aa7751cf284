// The solar terms, seasonal days and principal phases of the Moon as instants on a civil clock:
// those of a year, those of one date, and the civil date and hour of any instant. Instants are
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

// A term or phase that falls on a civil date, with the hour of its instant on that date's clock.
struct phenomenon_of_date {
    std::int32_t what;
    double hours;  // [0, 24): (instant - 0h of the date) in hours
};

// The boundary that the Sun crosses on a civil date, if any: midnight_jd_ut is 0h of the date
// (Julian Day, UT), start_longitude and motion are the Sun's longitude at that 0h and its gain
// over the date, which pick the candidates; the precise instant decides. False when none falls
// on the date.
bool solar_term_on(double midnight_jd_ut, double start_longitude, double motion,
                   phenomenon_of_date* out);

// The principal phase on a civil date, if any: elongation_at_noon (degrees) picks the
// candidates; the precise instant decides.
bool lunar_phase_on(double midnight_jd_ut, double elongation_at_noon, phenomenon_of_date* out);

}  // namespace tsukihi
