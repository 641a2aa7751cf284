// The epoch J2000.0 and the Julian units of time that the series count from it, in days.
#pragma once

namespace tsukihi {
inline constexpr double kJ2000 = 2451545.0;
inline constexpr double kDaysPerJulianYear = 365.25;
inline constexpr double kDaysPerJulianCentury = 36525.0;
inline constexpr double kDaysPerJulianMillennium = 365250.0;
}  // namespace tsukihi
