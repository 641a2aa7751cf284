#include "time/clock.h"

#include <cmath>

#include "constants.h"
#include "time/civil_date.h"
#include "time/delta_t.h"
#include "time/epochs.h"

namespace tsukihi {

moment civil_midnight(std::int64_t day, double utc_offset_hours) {
    // Day 0 of the count is 1 January 2000, whose 0h UT lies half a day before J2000.0; 0h of a
    // clock u hours ahead of UT lies u hours before 0h UT.
    const double ut = static_cast<double>(day) - 0.5 - utc_offset_hours / 24.0;
    return {ut, ut + delta_t(decimal_year(ut + kJ2000)) * kDaysPerSecond};
}

double midnight_jd(std::int64_t day, double utc_offset_hours) {
    return julian_day_at_midnight(day) - utc_offset_hours / 24.0;
}

civil_instant civil_time_of(double jd_ut, double utc_offset_hours) {
    const double local = jd_ut + utc_offset_hours / 24.0 - kDayZeroMidnight;  // days from day 0
    const double whole = std::floor(local);
    double hours = (local - whole) * 24.0;
    if (hours >= 24.0) hours = std::nextafter(24.0, 0.0);
    const civil_date date = civil_from_days(static_cast<std::int64_t>(whole));
    return {date.year, date.month, date.day, hours, jd_ut};
}

double julian_day_of(std::int32_t year, std::int32_t month, std::int32_t day,
                     double utc_offset_hours, double hours) {
    return midnight_jd(days_from_civil(year, month, day), utc_offset_hours) + hours / 24.0;
}

}  // namespace tsukihi
