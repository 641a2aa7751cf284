// The Japanese calendar of a run of dates: the rules of this folder fed with the instants of the
// new moons and the solar terms on Japan Standard Time (instants/phenomena.h). Dates are JST day
// numbers from 1 January 2000.
#pragma once

#include <cstdint>

#include "calendar/lunisolar.h"
#include "names/calendar_names.h"
#include "tsukihi.h"

namespace tsukihi {

struct calendar_day {
    lunisolar_date lunisolar;
    rokuyo six_day;
    std::int32_t day_kanshi;   // 0 甲子 to 59 癸亥
    std::int32_t year_kanshi;  // of the year in force on the date, changing at 立春
    holiday national;
    std::int32_t seasonal_count;
    seasonal_day seasonal[4];
};

// The calendar of count dates from first (count 1 to kMaxCalendarRun). False if the inputs
// cannot be had (never for the years 1901 to 2099).
inline constexpr int kMaxCalendarRun = TSUKIHI_MAX_CALENDAR_DAYS;
bool calendar_days(std::int64_t first, int count, calendar_day* out);

// The holidays and 雑節 of a calendar year, in date order.
struct calendar_entry {
    bool is_holiday;    // else a 雑節
    std::int32_t what;  // the holiday or the seasonal_day, as a number
    std::int64_t day;
};
inline constexpr int kMaxCalendarEntriesPerYear = 72;
int calendar_entries_of_year(std::int32_t year, calendar_entry* out, int capacity);

}  // namespace tsukihi
