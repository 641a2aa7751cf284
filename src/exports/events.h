// The phenomena of a date: the Sun's and the Moon's rise, set, transit and twilight, the solar
// term or seasonal day, and the Moon's age. Pure functions of the observer, the day number K of
// 0h JST of the date (time/time_scale.h) and what the event asks; each returns its result.
#pragma once

#include <cstdint>

#include "geometry/observer.h"
#include "tsukihi.h"

namespace tsukihi {

enum class sun_event_kind { rise, set, transit, morning_twilight, evening_twilight };
enum class moon_event_kind { rise, set, transit };

struct event_result {
    double time;   // hours of the date (JST); the Moon's may lie outside 0 to 24
    double angle;  // azimuth (rise, set, twilight) or altitude with refraction (transit)
};

// Where a body stands for the observer at one fraction of the date: what one pass of a search
// takes from the ephemeris. Two searches that start at the same hour (sunrise and morning
// twilight at 03:30, sunset and evening twilight at 20:30, moonrise and moonset at noon) make the
// same first pass, so the day takes that place once and gives it to both.
struct body_place {
    double day_fraction;
    double horizon_term;  // the Sun's distance (AU), or the Moon's horizontal parallax (degrees)
    double declination;
    double hour_angle;  // local sidereal time minus right ascension, not reduced
};

// The Sun's place at a fraction of the date; with_distance for the searches whose target
// altitude depends on it (without it, horizon_term is 0).
body_place sun_place_at(const observer& where, double k_day, double day_fraction,
                        bool with_distance);

// The Moon's place at a fraction of the date; with_parallax for rise and set (without it,
// horizon_term is 0).
body_place moon_place_at(const observer& where, double k_day, double day_fraction,
                         bool with_parallax);

// The whole hour of the date at which each of the Sun's searches starts. In Japan the Sun is
// well east of the meridian at 03:30, well west of it at 20:30 and near it at 12:00, so every
// search starts on the side that its reduction of the hour angle expects.
double sun_event_start_hour(sun_event_kind kind);

// The Moon's rise and set searches start at noon; the transit search from a few hours after
// the moonrise (moon_transit_start_hour), so that it settles on the upper passage of the
// Moon's day.
inline constexpr std::int32_t kMoonRiseSetStartHour = 12;

// Start hour of the Moon's transit search, from the moonrise time: its integer part plus 6,
// or 1 when that passes 24. A moonrise that is not a finite number counts as 0.
std::int32_t moon_transit_start_hour(double moonrise);

// One Sun event of the date: time 0 and angle 0 when the search fails or the Sun never reaches
// the altitude of the event. first, when given, is the place at the start hour, already taken.
event_result sun_event(const observer& where, double k_day, sun_event_kind kind,
                       const body_place* first = nullptr);

// One Moon event, searched from a whole hour of the date; failures as for the Sun.
event_result moon_event(const observer& where, double k_day, moon_event_kind kind,
                        std::int32_t start_hour, const body_place* first = nullptr);

// The boundary of a solar term or seasonal day that the Sun's longitude crosses between 0h of
// the date and 0h of the next: the entry of the name table (names/term_names.h) and the hour of
// the crossing, interpolated between the two midnights; entry -1 and hour 0 when none.
struct term_result {
    int entry;
    double hour;
};
term_result solar_term(double k_day);

// The Moon's age when its iteration does not settle, in days: the exported failure value.
inline constexpr double kAgeFailed = TSUKIHI_AGE_FAILED;

// The Moon's age in days at an hour of the date, rounded to a tenth of a day; kAgeFailed when
// the iteration does not settle.
double moon_age(double k_day, std::int32_t hour);

}  // namespace tsukihi
