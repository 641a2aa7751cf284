// Civil clocks and the two time scales: an instant as days from J2000.0 on UT and on TT, 0h of a
// civil date on the clock of a UTC offset, and the civil date and hour of a Julian Day (UT). Every
// conversion between a civil clock and a Julian Day is here.
#pragma once

#include <cstdint>

namespace tsukihi {

// An instant on both scales, as days from J2000.0: UT (the Earth's rotation, the civil clocks)
// and TT (uniform time, the ephemerides), TT - UT being Delta T (time/delta_t.h). Like ERFA's
// two-part Julian Dates, the epoch is kept apart from the days, which keeps the resolution of a
// whole Julian Day ten thousand times finer near the present.
struct moment {
    double ut;
    double tt;
};

// 0h of day (days from 2000-01-01, time/civil_date.h) on the clock of a UTC offset.
moment civil_midnight(std::int64_t day, double utc_offset_hours);

// The Julian Day (UT) of 0h of day on the clock of a UTC offset.
double midnight_jd(std::int64_t day, double utc_offset_hours);

// An instant on the clock of a UTC offset: its civil date and the hour of that date.
struct civil_instant {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    double hours;  // [0, 24)
    double jd_ut;
};

civil_instant civil_time_of(double jd_ut, double utc_offset_hours);

// The Julian Day (UT) of an hour of a civil date.
double julian_day_of(std::int32_t year, std::int32_t month, std::int32_t day,
                     double utc_offset_hours, double hours);

}  // namespace tsukihi
