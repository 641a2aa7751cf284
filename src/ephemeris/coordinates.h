// From ecliptic to equatorial and horizontal coordinates. Pure functions of their arguments;
// all angles in degrees. Every arctangent is that of a single quotient, put into its quadrant by
// the explicit rule of its formula.
#pragma once

#include "math/angles.h"

namespace tsukihi {

struct equatorial_position {
    double right_ascension;  // alpha
    double declination;      // delta
};

// Obliquity of the ecliptic at T.
double obliquity(double t);

// The Sun (ecliptic latitude zero) at longitude lambda in [0, 360]: alpha in [0, 360), in the
// quadrant of lambda.
equatorial_position sun_equatorial(double lambda, double epsilon);

// The Moon at longitude lambda and latitude beta: alpha between -90 and 270.
equatorial_position moon_equatorial(double lambda, double beta, double epsilon);
// The same from the obliquity's sine and cosine, taken once for the many places of one date.
equatorial_position moon_equatorial(double lambda, double beta, const sine_cosine& epsilon);

// Local sidereal time at T, fraction d of the JST date and east longitude L, within one turn.
double local_sidereal_time(double t, double d, double longitude);
// The same angle before it is brought into one turn: it grows steadily with time, which the
// searches of the reentrant API use to count the body's meridian passages.
double sidereal_angle(double t, double d, double longitude);

}  // namespace tsukihi
