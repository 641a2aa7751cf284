// Delta T = TT - UT, the lag of the Earth's rotation behind uniform time: observed values from
// 1800 to the middle of 2026, then an extrapolation; and the conversions between Julian Days of
// UT and of TT that it gives.
#pragma once

#include "time/epochs.h"

namespace tsukihi {

// The first and the last instant of the observed table, as decimal years.
inline constexpr double kDeltaTFirstYear = 1800.0;
inline constexpr double kDeltaTLastYear = 2026.5;

// Delta T in seconds at a decimal year (2026.0 is 1 January 2026, 0h).
//   1800.0 to 2026.5: the observed values every half year, linear between them.
//   after 2026.5: the last value continued at the mean rate of its last ten years (0.077 s a
//     year), with the secular term of the long-term parabola of Morrison & Stephenson (2004),
//     32 s per century squared (0.0032 s x years^2): about 92 s in 2100.
//   before 1800.0: that parabola, -20 + 32 u^2 s with u in centuries from 1820, shifted by a
//     constant to meet the table at 1800.0.
// A value that is not a number comes back as it is.
double delta_t(double decimal_year);

// The decimal year of a Julian Day: 2000.0 at 2000-01-01 0h, years of 365.2425 days.
inline double decimal_year(double jd) {
    return 2000.0 + (jd - kDayZeroMidnight) / kDaysPerGregorianYear;
}

// Julian Day of TT from Julian Day of UT, and back (the inverse converges in two steps, since
// Delta T changes by well under a second a day).
double jd_tt_from_ut(double jd_ut);
double jd_ut_from_tt(double jd_tt);

}  // namespace tsukihi
