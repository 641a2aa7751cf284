// The searches of the day: the Sun's and the Moon's events, the solar term, and the rule that
// links the Moon's transit search to the moonrise. Each reads the observer and k_day from the
// calculation record and writes its result there.
#pragma once

#include <cstdint>

namespace tsukihi {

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
// altitude depends on it. Writes day_fraction, t_years and the Sun fields as a pass does.
body_place sun_place_at(double day_fraction, bool with_distance);

// The Moon's place at a fraction of the date; with_parallax for rise and set. Writes
// day_fraction, t_years and the Moon fields as a pass does.
body_place moon_place_at(double day_fraction, bool with_parallax);

// Start hours of the Sun's searches.
inline constexpr double kMorningStartHour = 3.5;
inline constexpr double kEveningStartHour = 20.5;
inline constexpr double kNoonStartHour = 12.0;

// Sun event 1 sunrise, 2 sunset, 3 transit, 4 morning twilight, 5 evening twilight: stores
// sun_time and sun_angle at the index (time 0 and angle 0 when the search fails). first, when
// given, is the place at the start hour of the index, already taken.
void sun_event(int index, const body_place* first = nullptr);

// Moon event 1 moonrise, 2 moonset, 3 transit, searched from a whole hour of the date: stores
// moon_time and moon_angle at the index (time 0 and angle 0 when the search fails). first, when
// given, is the place at the start hour, already taken.
void moon_event(int index, std::int32_t start_hour, const body_place* first = nullptr);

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
