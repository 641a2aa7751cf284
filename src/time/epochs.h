// The epoch of the library's time arguments and the units it counts them in. J2000.0 is the
// only epoch: every time argument is a count of days, Julian years, centuries or millennia from
// it, each series family taking the one its coefficients were fitted in.
#pragma once

namespace tsukihi {

inline constexpr double kJ2000 = 2451545.0;  // Julian Day of J2000.0: 2000-01-01 12h TT

inline constexpr double kDaysPerJulianYear = 365.25;
inline constexpr double kDaysPerJulianCentury = 36525.0;
inline constexpr double kDaysPerJulianMillennium = 365250.0;
inline constexpr double kDaysPerGregorianYear = 365.2425;  // the mean civil year
inline constexpr double kSecondsPerDay = 86400.0;

// The Julian Day of 0h of 1 January 2000, day 0 of the civil day count (time/civil_date.h).
inline constexpr double kDayZeroMidnight = kJ2000 - 0.5;

// Time arguments of a Julian Day of TT, by series family: centuries for the nutation and the
// obliquity, millennia for VSOP87, Julian years for the short series of the Sun and the Moon.
inline double julian_centuries(double jd_tt) {
    return (jd_tt - kJ2000) / kDaysPerJulianCentury;
}
inline double julian_millennia(double jd_tt) {
    return (jd_tt - kJ2000) / kDaysPerJulianMillennium;
}
inline double julian_years(double jd_tt) {
    return (jd_tt - kJ2000) / kDaysPerJulianYear;
}

}  // namespace tsukihi
