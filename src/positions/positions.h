// Where the Sun and the Moon stand at an instant for an observer on the WGS 84 ellipsoid: their
// apparent places of date, moved to the observer (topocentric parallax), turned to the horizon,
// with and without the atmospheric refraction; the Moon's phase and the orientation of its lit
// side; the equation of time.
#pragma once

#include "geometry/observer.h"

namespace tsukihi {

// One body's place. Angles in degrees.
struct body_place {
    double altitude;          // topocentric apparent altitude of the centre, refracted
    double airless_altitude;  // the same without refraction
    double azimuth;           // from north through east, [0, 360)
    double right_ascension;   // geocentric apparent, true equator and equinox of date, [0, 360)
    double declination;       // geocentric apparent
    double topocentric_right_ascension;  // the same seen from the observer
    double topocentric_declination;
    double hour_angle;            // local, of the topocentric place, (-180, 180]
    double parallactic_angle;     // of the topocentric place, (-180, 180]
    double distance;              // geocentric: AU for the Sun, km for the Moon
    double topocentric_distance;  // from the observer, in the same unit
    double semidiameter;          // topocentric angular radius
};

struct sky_position {
    double jd_ut;
    double delta_t;           // TT - UT, seconds
    double sidereal_time;     // local apparent sidereal time, degrees [0, 360)
    double equation_of_time;  // apparent less mean solar time, minutes
    body_place sun;
    body_place moon;
    double moon_elongation;   // geocentric apparent longitude of the Moon less the Sun's, [0, 360)
    double moon_phase_angle;  // at the Moon between the Sun and the observer, [0, 180]
    double moon_illuminated;  // illuminated fraction of the disc seen by the observer, 0 to 1
    double moon_bright_limb;  // position angle of the midpoint of the lit limb, [0, 360)
};

// The refraction (degrees) to add to an airless altitude h (degrees) at 1010 hPa and 10 C:
// Saemundsson's formula R = 1.02' / tan(h + 10.3 / (h + 5.11)); below -1 degree the value at
// -1 degree, and never negative (the formula dips a hundredth of an arcsecond below 0 at the
// zenith).
double standard_refraction(double airless_altitude);

// The whole sky at jd_ut (Julian Day, UT1) for the observer (geodetic WGS 84 latitude and
// longitude, height above the ellipsoid in metres).
sky_position compute_sky(const observer& place, double jd_ut);

}  // namespace tsukihi
