// Truncated trigonometric series for the positions of the Sun and the Moon in the time argument
// T (Julian years from J2000.0). Pure functions: T in, the position out.
#pragma once

namespace tsukihi {

// The Sun's ecliptic longitude (degrees; only its mean part is brought into one turn, so the
// value may lie up to about two degrees outside [0, 360)) and its distance.
struct sun_position {
    double longitude;
    double log_distance;  // log10 of the distance in AU
    double distance;      // AU
};

// The Moon's ecliptic longitude (degrees; only its mean part brought into one turn, so the value
// may lie up to about 9.2 degrees outside [0, 360)), latitude and horizontal parallax, and the
// two small additions A and B to the arguments of its largest longitude and latitude terms.
struct moon_position {
    double a_term;
    double longitude;
    double b_term;
    double latitude;
    double parallax;
};

sun_position sun_series(double t);

// The longitude alone, the same value as sun_series(t).longitude: for the searches that need no
// distance (the transit, the solar term, the Moon's age).
double sun_longitude_series(double t);

moon_position moon_series(double t);

// The same without the parallax (left 0): for the transit, which needs no altitude of the
// horizon.
moon_position moon_ecliptic_series(double t);

// The longitude alone, the same value as moon_series(t).longitude: for the Moon's age.
double moon_longitude_series(double t);

// The horizontal parallax alone, the same value as moon_series(t).parallax: the Moon's distance
// to about 0.1%, for the light-time of the precise Moon.
double moon_parallax_series(double t);

}  // namespace tsukihi
