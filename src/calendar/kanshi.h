// The sexagenary cycle (干支) of days and years, and the 六曜 of a lunisolar date. Day numbers
// count from 1 January 2000 (time/civil_date.h) and are JST dates.
#pragma once

#include <cstdint>

#include "names/calendar_names.h"
#include "time/civil_date.h"

namespace tsukihi {

constexpr std::int32_t floor_mod(std::int64_t value, std::int32_t modulus) {
    const std::int64_t r = value % modulus;
    return static_cast<std::int32_t>(r < 0 ? r + modulus : r);
}

// The day's place in the sixty-day cycle, 0 (甲子) to 59 (癸亥). The cycle has run unbroken in
// Chinese and Japanese calendars since antiquity; 1 January 2000 was 戊午 (54).
constexpr std::int32_t kanshi_of_day(std::int64_t day) {
    return floor_mod(day + 54, kKanshiCount);
}

constexpr std::int32_t stem_of(std::int32_t kanshi) {
    return kanshi % kStemCount;
}
constexpr std::int32_t branch_of(std::int32_t kanshi) {
    return kanshi % kBranchCount;
}

// The 干支 of a calendar year taken whole, from 1 January: 1984 was 甲子. This is the year of
// New Year's cards and of everyday speech.
constexpr std::int32_t kanshi_of_civil_year(std::int64_t year) {
    return floor_mod(year - 1984, kKanshiCount);
}

// The 干支 of the year in force on a date, changing at 立春: the almanacs (暦) and the divination
// that uses the year's 干支 begin the year of the cycle at 立春, the first of the solar terms,
// so a date before 立春 still belongs to the previous year's 干支. risshun_day is the JST date of
// 立春 of the date's calendar year.
constexpr std::int32_t kanshi_of_year(std::int64_t day, std::int64_t risshun_day) {
    const std::int64_t year = civil_from_days(day).year;
    return kanshi_of_civil_year(day < risshun_day ? year - 1 : year);
}

// The 六曜 of a lunisolar date: (month + day) mod 6, a leap month counting with its number, so
// that the first day of months 1 and 7 is 先勝, of 2 and 8 友引, of 3 and 9 先負, of 4 and 10
// 仏滅, of 5 and 11 大安, of 6 and 12 赤口.
constexpr rokuyo rokuyo_of(std::int32_t lunar_month, std::int32_t lunar_day) {
    return static_cast<rokuyo>(floor_mod(std::int64_t{lunar_month} + lunar_day, kRokuyoCount));
}

static_assert(kanshi_of_day(0) == 54);
static_assert(kanshi_of_civil_year(2026) == 42);  // 丙午

}  // namespace tsukihi
