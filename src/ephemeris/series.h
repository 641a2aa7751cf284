// Truncated trigonometric series for the positions of the Sun and the Moon in the time argument
// T (Julian years from J2000.0). Each writes its results into the calculation record.
#pragma once

namespace tsukihi {

// Writes sun_longitude (degrees, only the mean part normalised), sun_log_distance (log10 AU) and
// sun_distance (AU), in that order.
void sun_series(double t);

// Writes sun_longitude alone, as sun_series does: for the searches that need no distance (the
// transit, the solar term, the Moon's age). The other Sun fields keep their values.
void sun_longitude_series(double t);

// Writes moon_a_term, moon_longitude (only the mean part normalised), moon_b_term,
// moon_latitude and moon_parallax (degrees), in that order.
void moon_series(double t);

// Writes moon_a_term, moon_longitude, moon_b_term and moon_latitude as moon_series does, without
// the parallax: for the transit search, which needs no altitude of the horizon.
void moon_ecliptic_series(double t);

// Writes moon_a_term and moon_longitude alone, as moon_series does: for the Moon's age, which
// needs only the longitude.
void moon_longitude_series(double t);

}  // namespace tsukihi
