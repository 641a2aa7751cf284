// Eclipses of the Sun and the Moon from the precise positions: the apparent Sun of VSOP87 (with
// the IAU 2006 precession, the IAU 2000B nutation and the annual aberration) and the apparent
// Moon of ELP/MPP02, on the true equator and equinox of date.
//
// Lunar eclipses: the Moon's centre against the Earth's shadow, seen from the Earth's centre.
// Solar eclipses: the Besselian elements of the Moon's shadow, globally, and the discs of the Sun
// and the Moon seen from a place on the WGS 84 ellipsoid.
//
// Instants are Julian Days: the searches run in TT and give UT through the Delta T model.
#pragma once

namespace tsukihi {

// ---- Lunar eclipses -----------------------------------------------------------------------

// The enlargement of the Earth's shadow by its atmosphere, a convention of the catalogues.
//   danjon: Danjon's rule as the Five Millennium Canon of Lunar Eclipses (Espenak & Meeus 2009)
//     applies it: the Earth's radius enlarged by 1/85 for the atmosphere, less the flattening,
//     which makes the Moon's parallax count 1.01 times: umbra 1.01 pi_moon + pi_sun - s_sun,
//     penumbra 1.01 pi_moon + pi_sun + s_sun.
//   chauvenet: the traditional 1/50 of the Explanatory Supplement (after Chauvenet): both radii
//     of the geometric shadow, pi_moon + pi_sun -/+ s_sun, taken 1.02 times. Against Danjon's
//     its umbra is about 0.01 pi_moon (30") and its penumbra about 0.02 of its radius (100")
//     wider: in 2025-2026 the umbral magnitudes come out 0.008 larger and the penumbral 0.029,
//     the umbral contacts 30-35 s and the penumbral 110-150 s farther from greatest eclipse,
//     which stays where it is (tests/eclipses_test.cpp).
// The catalogues since the Canon take Danjon's rule, and so does the library by default.
enum class shadow_rule { danjon, chauvenet };

enum class lunar_eclipse_type { none = 0, penumbral = 1, partial = 2, total = 3 };

// The contacts, by index: penumbra entered, umbra entered, totality begins, greatest eclipse,
// totality ends, umbra left, penumbra left.
enum lunar_contact : int { kP1 = 0, kU1, kU2, kGreatest, kU3, kU4, kP4, kLunarContacts };

struct lunar_eclipse {
    lunar_eclipse_type type;
    double contacts_tt[kLunarContacts];  // JD TT; 0 for a contact that the type lacks
    double penumbral_magnitude;          // of the Moon's diameter in the penumbra at greatest
    double umbral_magnitude;             // in the umbra, negative when the Moon misses it
    double gamma;  // the Moon's centre from the shadow's axis at greatest, in Earth radii:
                   // positive with the Moon north of the axis
};

// The lunar eclipse at the full moon nearest jd_tt_near (within half a lunation), or type none.
lunar_eclipse lunar_eclipse_near(double jd_tt_near, shadow_rule rule = shadow_rule::danjon);

// ---- Solar eclipses, globally ---------------------------------------------------------------

enum class solar_eclipse_type { none = 0, partial = 1, annular = 2, total = 3, hybrid = 4 };

struct solar_eclipse {
    solar_eclipse_type type;
    bool central;        // the shadow's axis meets the Earth
    double greatest_tt;  // JD TT: the axis nearest the Earth's centre
    double magnitude;    // at greatest eclipse, as the catalogues give it (below)
    double gamma;        // the axis from the Earth's centre at greatest, in equatorial radii,
                         // positive north of it
    double latitude;     // the place of greatest eclipse: geodetic, degrees north ...
    double longitude;    // ... and degrees east, (-180, 180]
};

// The solar eclipse at the new moon nearest jd_tt_near (within half a lunation), or type none.
// The magnitude is that of the Five Millennium Canon: at the place of greatest eclipse, the ratio
// of the Moon's apparent diameter to the Sun's for a central eclipse; for a partial or
// non-central one, the fraction of the Sun's diameter covered at the point of the Earth's limb
// nearest the axis.
solar_eclipse solar_eclipse_near(double jd_tt_near);

// ---- What a place sees ----------------------------------------------------------------------

// A place on the WGS 84 ellipsoid: geodetic latitude and longitude (degrees, north and east
// positive) and the height above the ellipsoid (metres).
struct geodetic_place {
    double latitude;
    double longitude;
    double height;
};

enum local_contact : int { kFirst = 0, kSecond, kMaximum, kThird, kLast, kLocalContacts };

struct local_solar_eclipse {
    solar_eclipse_type type;             // as seen there: none, partial, annular or total
    double contacts_tt[kLocalContacts];  // JD TT; 0 for a contact that does not happen there
    double altitudes[kLocalContacts];    // the Sun's centre, degrees, refracted (apparent_altitude)
    double magnitude;                    // at maximum: (r_sun + r_moon - d) / (2 r_sun)
    double obscuration;                  // the fraction of the Sun's disc covered at maximum
    bool visible;  // the refracted Sun's centre above the horizon some time from the
                   // first contact to the last
};

// The solar eclipse of the new moon nearest jd_tt_near as seen from the place, whatever the
// horizon: contacts are geometric instants, their altitudes say which are above the horizon.
local_solar_eclipse local_solar_eclipse_near(const geodetic_place& place, double jd_tt_near);

struct local_lunar_eclipse {
    lunar_eclipse eclipse;
    double altitudes[kLunarContacts];  // the Moon's centre seen from the place, degrees, refracted
    bool visible;  // the Moon's refracted centre above the horizon some time from P1 to P4
};

local_lunar_eclipse local_lunar_eclipse_near(const geodetic_place& place, double jd_tt_near,
                                             shadow_rule rule = shadow_rule::danjon);

// The apparent altitude (degrees) of a body at the geometric altitude h (degrees): the
// refraction of a standard atmosphere by Saemundsson's formula, 1.02' / tan(h + 10.3 / (h +
// 5.11)), taken at -1 degree for lower altitudes and faded linearly to nothing at the nadir.
double apparent_altitude(double h);

}  // namespace tsukihi
