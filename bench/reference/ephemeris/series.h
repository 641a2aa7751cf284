// Truncated trigonometric series for the positions of the Sun and the Moon in the time argument
// T (Julian years from J2000.0). Each writes its results into the calculation record.
#pragma once

namespace tsukihi {

// Writes sun_longitude (degrees, only the mean part normalised), sun_log_distance (log10 AU) and
// sun_distance (AU), in that order.
void sun_series(double t);

// Writes moon_a_term, moon_longitude (only the mean part normalised), moon_b_term,
// moon_latitude and moon_parallax (degrees), in that order.
void moon_series(double t);

}  // namespace tsukihi
