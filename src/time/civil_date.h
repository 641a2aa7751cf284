// Dates of the proleptic Gregorian calendar as a count of days, and back. The count is the
// Julian Day Number of the date less that of J2000.0: day 0 is 1 January 2000, the day whose
// noon is J2000.0.
// Pure integer arithmetic, valid for every year of the 32-bit range.
#pragma once

#include <cstdint>

#include "time/epochs.h"

namespace tsukihi {

struct civil_date {
    std::int32_t year;
    std::int32_t month;  // 1 to 12
    std::int32_t day;    // 1 to the length of the month
};

constexpr bool is_leap_year(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr std::int32_t days_in_month(std::int64_t year, std::int32_t month) {
    constexpr std::int32_t kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && is_leap_year(year) ? 29 : kLength[month - 1];
}

constexpr bool is_valid_date(std::int64_t year, std::int32_t month, std::int32_t day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month);
}

// Days from 1 January 2000 to the date (negative before it). The year runs from March, so that
// the leap day ends it; eras of 400 years hold 146097 days.
constexpr std::int64_t days_from_civil(std::int64_t year, std::int32_t month, std::int32_t day) {
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t year_of_era = y - era * 400;                                 // 0 to 399
    const std::int64_t day_of_year = (153 * ((month + 9) % 12) + 2) / 5 + day - 1;  // from 1 March
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;  // 0 to 146096
    return era * 146097 + day_of_era - 730425;  // 730425: 0000-03-01 to 2000-01-01
}

constexpr civil_date civil_from_days(std::int64_t days) {
    const std::int64_t z = days + 730425;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t day_of_era = z - era * 146097;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t mp = (5 * day_of_year + 2) / 153;  // month counted from March
    const std::int32_t day = static_cast<std::int32_t>(day_of_year - (153 * mp + 2) / 5 + 1);
    const std::int32_t month = static_cast<std::int32_t>(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<std::int32_t>(year), month, day};
}

// Day of the week: 0 Sunday to 6 Saturday (1 January 2000 was a Saturday).
constexpr std::int32_t weekday_from_days(std::int64_t days) {
    const std::int64_t r = (days + 6) % 7;
    return static_cast<std::int32_t>(r < 0 ? r + 7 : r);
}

// Julian Day of 0h UT of the date, and the inverse for whole days.
constexpr double julian_day_at_midnight(std::int64_t days) {
    return static_cast<double>(days) + kDayZeroMidnight;
}

static_assert(days_from_civil(2000, 1, 1) == 0);
static_assert(days_from_civil(1970, 1, 1) == -10957);
static_assert(civil_from_days(-10957).year == 1970);
static_assert(weekday_from_days(days_from_civil(2026, 12, 14)) == 1);  // a Monday
static_assert(days_from_civil(2000, 3, 1) - days_from_civil(2000, 2, 28) == 2);
static_assert(days_from_civil(1900, 3, 1) - days_from_civil(1900, 2, 28) == 1);

}  // namespace tsukihi
