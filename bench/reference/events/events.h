// The searches of the day: the Sun's and the Moon's events, the solar term, and the rule that
// links the Moon's transit search to the moonrise. Each reads the observer and k_day from the
// calculation record and writes its result there.
#pragma once

#include <cstdint>

namespace tsukihi {

// Sun event 1 sunrise, 2 sunset, 3 transit, 4 morning twilight, 5 evening twilight: stores
// sun_time and sun_angle at the index (time 0 and angle 0 when the search fails).
void sun_event(int index);

// Moon event 1 moonrise, 2 moonset, 3 transit, searched from a whole hour of the date: stores
// moon_time and moon_angle at the index (time 0 and angle 0 when the search fails).
void moon_event(int index, std::int32_t start_hour);

// Start hour of the Moon's transit search, from the moonrise time: its integer part plus 6,
// or 1 when that passes 24. A moonrise that is not a finite number counts as 0.
std::int32_t moon_transit_start_hour(double moonrise);

// Sets term_name and term_hour for the boundary degree, if any, that the Sun's longitude
// crosses between 0h of the date and 0h of the next.
void solar_term();

// The Moon's age in days at an hour of the date, rounded to a tenth of a day; 99.0 when the
// iteration does not settle. Changes only the scratch fields of the record.
double moon_age_at(std::int32_t hour);

// Reduces an hour angle by half turns into [-90, 90): the meridian passage, upper or lower,
// nearest in hour angle. Shared by the Sun's and the Moon's transit searches.
inline double transit_hour_angle(double h) {
    while (h < 0.0) h += 180.0;
    while (h > 0.0) h -= 180.0;
    if (h < -90.0) h += 180.0;
    return h;
}

struct event_result {
    double time;   // hours of the date
    double angle;  // azimuth, or altitude with refraction at transit
};

// The result of a search from the values of its last pass: the time of that pass and the
// azimuth (rise, set, twilight) or the refracted altitude (transit) at its declination and hour
// angle. A failed search, or one whose values are not numbers, gives time 0 and angle 0.
event_result settled_event(bool found, bool transit, double day_fraction, double delta,
                           double hour_angle, double latitude);

// The passes of every search: ten at most, and a result only from one of the first nine.
inline constexpr int kMaxPasses = 10;

}  // namespace tsukihi
