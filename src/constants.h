// The physical and numerical constants of the calculation, each once, with its unit. Every
// value is the double nearest to the decimal written here; the rules that use them depend on
// these exact values.
#pragma once

namespace tsukihi {

// Angles and time.
inline constexpr double kDegToRad = 0.017453292519943295;            // pi / 180, radians a degree
inline constexpr double kRadToDeg = 57.29577951308232;               // 180 / pi, degrees a radian
inline constexpr double kHoursToDays = 0.041666666666666664;         // 1 / 24, days an hour
inline constexpr double kDaysToJulianYears = 0.0027378507871321013;  // 1 / 365.25, years a day
inline constexpr double kDaysPerSecond = 1.1574074074074073e-05;     // 1 / 86400

// The horizon and the Sun's disc.
inline constexpr double kHorizonRefraction = 0.5855555;     // degrees: 35' 08" at the horizon
inline constexpr double kSunParallaxAt1AU = 0.00244282;     // degrees: 8.79" at 1 AU
inline constexpr double kSunSemiDiameterAt1AU = 0.2669944;  // degrees: 16' 01.18" at 1 AU
inline constexpr double kTwilightDepression = 7.361111;     // degrees: 7 deg 21' 40" below
inline constexpr double kDipPerRootMetre = 0.0353333;       // degrees: 2.12' x sqrt(height, m)

// Mean rates, as the iterations turn an angle into a step of time.
inline constexpr double kSunDaysPerHourAngleDegree = 0.002777777777777778;    // 1 / 360
inline constexpr double kMoonDaysPerHourAngleDegree = 0.0028752156411730877;  // 1 / 347.8
inline constexpr double kDaysPerElongationDegree = 0.08202907110279883;       // 1 / 12.1908

// Mean periods for the first steps of the solvers of instants, in days.
inline constexpr double kTropicalYear = 365.242189;
inline constexpr double kSynodicMonth = 29.530589;
inline constexpr double kMeanSunRate = 360.0 / kTropicalYear;         // degrees a day
inline constexpr double kMeanElongationRate = 360.0 / kSynodicMonth;  // degrees a day

// Tolerances of the iterations, in days, and their pass limit: a result comes only from one of
// the first nine passes.
inline constexpr double kSunHorizonTolerance = 0.001;   // sunrise, sunset, twilight (~1.4 min)
inline constexpr double kTransitTolerance = 1e-06;      // both transits (~0.09 s)
inline constexpr double kMoonHorizonTolerance = 1e-06;  // moonrise, moonset
inline constexpr double kAgeTolerance = 0.001;          // the Moon's age
inline constexpr int kMaxPasses = 10;

}  // namespace tsukihi
