// The fundamental epoch and the day counts of the Julian calendar's years, centuries and
// millennia, the time arguments of the series.
#pragma once

namespace tsukihi {

inline constexpr double kJ2000 = 2451545.0;  // 2000 January 1, 12h TT, as a Julian Day
inline constexpr double kDaysPerJulianYear = 365.25;
inline constexpr double kDaysPerJulianCentury = 36525.0;
inline constexpr double kDaysPerJulianMillennium = 365250.0;

}  // namespace tsukihi
