// The national holidays of Japan (国民の祝日 and the rest days of the Act on National Holidays),
// as the law stood on each date from its enactment on 20 July 1948; years after today follow the
// law in force today. Day numbers count from 1 January 2000 and are JST dates.
#pragma once

#include <cstdint>

#include "names/calendar_names.h"

namespace tsukihi {

// The JST dates of the March and September equinoxes of one calendar year: 春分の日 and 秋分の日
// fall on them. (The Cabinet announces both dates a year ahead from the same astronomy.)
struct equinox_days {
    std::int64_t vernal;
    std::int64_t autumnal;
};

// The holiday of a date, or holiday::none: a named holiday, a substitute holiday (振替休日) or a
// citizens' holiday (国民の休日). equinoxes are those of the date's calendar year.
holiday national_holiday(std::int64_t day, const equinox_days& equinoxes);

// The named holiday of a date alone, without the rest days that follow from the others.
holiday named_holiday(std::int64_t day, const equinox_days& equinoxes);

struct dated_holiday {
    std::int64_t day;
    holiday kind;
};

// No year has had more than 22 holidays.
inline constexpr int kMaxHolidaysPerYear = 32;

// Writes the holidays of a calendar year in date order, at most capacity of them, and returns
// how many the year has.
int national_holidays_of_year(std::int32_t year, const equinox_days& equinoxes, dated_holiday* out,
                              int capacity);

}  // namespace tsukihi
