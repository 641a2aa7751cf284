// The 雑節 (seasonal days) of the almanac, from the JST dates on which the Sun reaches given
// ecliptic longitudes in one calendar year. Day numbers count from 1 January 2000.
#pragma once

#include <cstdint>

#include "names/calendar_names.h"

namespace tsukihi {

// The JST dates of one calendar year's solar longitudes that the 雑節 hang on.
struct seasonal_terms {
    std::int64_t winter_doyo;       // 297 degrees, in January
    std::int64_t risshun;           // 立春, 315 degrees
    std::int64_t vernal_equinox;    // 春分, 0 degrees
    std::int64_t spring_doyo;       // 27 degrees
    std::int64_t rikka;             // 立夏, 45 degrees
    std::int64_t nyubai;            // 入梅, 80 degrees
    std::int64_t hangesho;          // 半夏生, 100 degrees
    std::int64_t summer_doyo;       // 117 degrees
    std::int64_t risshu;            // 立秋, 135 degrees
    std::int64_t autumnal_equinox;  // 秋分, 180 degrees
    std::int64_t autumn_doyo;       // 207 degrees
    std::int64_t ritto;             // 立冬, 225 degrees
    double vernal_equinox_hour;     // the JST hour of 春分's instant on its date, [0, 24)
    double autumnal_equinox_hour;   // the same for 秋分
};

// 社日: the 戊 day nearest the equinox. When the equinox falls on a 癸 day, the 戊 days five days
// before and after are equally near by date, and the instant decides: the earlier 戊 day when
// the equinox is before noon (JST), the later one when it is at noon or after. This is the rule
// of the official almanacs from the Meiji 14 (1881) almanac on, as the calendar office of the
// National Astronomical Observatory of Japan describes it (暦Wiki, 「社日とは？」); the almanacs
// of 1685 to 1874 (貞享暦 to Meiji 7) took the earlier day always, and many popular calendars
// still do. In 2024 the March equinox fell on 癸亥, 20 March, at 12:06 JST: 社日 is 25 March.
std::int64_t shanichi_day(std::int64_t equinox_day, double equinox_hour);

// No date has more than three 雑節 (彼岸入り and 社日 with nothing else; 節分 or 八十八夜 on a 丑
// day of a 土用), and no year more than about 28.
inline constexpr int kMaxSeasonalDaysPerDate = 4;
inline constexpr int kMaxSeasonalDaysPerYear = 40;

// Writes the 雑節 of a date (of the calendar year of terms), at most capacity of them, and
// returns how many the date has.
int seasonal_days_on(std::int64_t day, const seasonal_terms& terms, seasonal_day* out,
                     int capacity);

struct dated_seasonal_day {
    std::int64_t day;
    seasonal_day kind;
};

// Writes the 雑節 of the calendar year of terms in date order (in the order of the enumeration
// within a date), at most capacity of them, and returns how many the year has.
int seasonal_days_of_year(const seasonal_terms& terms, dated_seasonal_day* out, int capacity);

}  // namespace tsukihi
