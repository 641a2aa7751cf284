// The observer's horizon: the altitude that each kind of rise, set or twilight reaches, the dip
// of the horizon, and the hour angle, azimuth and altitude of a body of given declination. Pure
// functions of their arguments, all angles in degrees; shared by the exported rules and the
// reentrant day.
#pragma once

#include "math/angles.h"

namespace tsukihi {

enum class celestial_body { sun, moon };

// The altitude that a rise, set or twilight reaches, with the refraction at the horizon and the
// dip; none for a transit.
enum class target_altitude {
    none,
    sun_upper_limb,  // the refracted upper limb on the horizon, with parallax
    sun_twilight,    // the centre at the twilight depression, with parallax, without refraction
    moon_centre,     // the refracted centre on the horizon, with the Moon's parallax
};

// The altitude (degrees) that an event with this target reaches, for the Sun's distance r (AU) or
// the Moon's parallax (degrees) given as horizon_term, and the dip of the horizon.
double altitude_of(target_altitude target, double horizon_term, double dip);

// Dip of the horizon for a height in metres. A height below sea level has no real dip and is
// treated as sea level: 0.
double horizon_dip(double height);

// Cosine of the hour angle at which a body of declination delta stands at altitude h0 for an
// observer at latitude phi. Outside [-1, 1] the body never reaches h0.
double hour_angle_cosine(double h0, double delta, double phi);
// The same with the sine and cosine of phi taken beforehand: the observer's latitude stays the
// same for a whole search, so the searches take them once.
double hour_angle_cosine(double h0, double delta, const sine_cosine& phi);

// Azimuth from north through east, in [0, 360), of a body at hour angle H.
double body_azimuth(double delta, double hour_angle, double phi);
double body_azimuth(double delta, double hour_angle, const sine_cosine& phi);

// Geometric altitude of a body at hour angle H.
double body_altitude(double delta, double hour_angle, double phi);
double body_altitude(double delta, double hour_angle, const sine_cosine& phi);

// Refraction to add to an altitude h at transit. Undefined at -4.4 and meaningless below it,
// where it is taken as 0.
double transit_refraction(double h);

}  // namespace tsukihi
