// The 雑節 as the almanac defines them: 節分 the day before 立春; 彼岸 the seven days centred on
// 春分 and 秋分, listed by their first and last days; 社日 the 戊 day nearest each equinox;
// 八十八夜, 二百十日 and 二百二十日 the 88th, 210th and 220th days counting 立春 as the first;
// 入梅 and 半夏生 the days of the Sun at 80 and 100 degrees; 土用 the days from the Sun at 27,
// 117, 207 and 297 degrees to the day before the next 立夏, 立秋, 立冬 and 立春, listed by the
// first day and each 丑 day in them.
#include "calendar/seasonal_days.h"

#include "calendar/kanshi.h"

namespace tsukihi {
namespace {

constexpr std::int32_t kTsuchinoe = 4;  // the stem 戊
constexpr std::int32_t kUshi = 1;       // the branch 丑

struct doyo_span {
    std::int64_t first;
    std::int64_t next_term;  // the 立 term that ends it
};

}  // namespace

std::int64_t shanichi_day(std::int64_t equinox_day, double equinox_hour) {
    // Days from the equinox back to the last 戊 day on or before it: 0 to 9. At 5 (a 癸 day) the
    // earlier 戊 day before noon, the later one from noon on.
    const std::int32_t back = floor_mod(stem_of(kanshi_of_day(equinox_day)) - kTsuchinoe, 10);
    const bool earlier = back < 5 || (back == 5 && equinox_hour < 12.0);
    return earlier ? equinox_day - back : equinox_day + (10 - back);
}

int seasonal_days_on(std::int64_t day, const seasonal_terms& t, seasonal_day* out, int capacity) {
    int count = 0;
    const auto add = [&](seasonal_day kind) {
        if (out != nullptr && count < capacity) out[count] = kind;
        ++count;
    };
    if (day == t.risshun - 1) add(seasonal_day::setsubun);
    if (day == t.vernal_equinox - 3 || day == t.autumnal_equinox - 3) {
        add(seasonal_day::higan_start);
    }
    if (day == t.vernal_equinox + 3 || day == t.autumnal_equinox + 3) add(seasonal_day::higan_end);
    if (day == shanichi_day(t.vernal_equinox, t.vernal_equinox_hour) ||
        day == shanichi_day(t.autumnal_equinox, t.autumnal_equinox_hour)) {
        add(seasonal_day::shanichi);
    }
    if (day == t.risshun + 87) add(seasonal_day::hachijuhachiya);
    if (day == t.nyubai) add(seasonal_day::nyubai);
    if (day == t.hangesho) add(seasonal_day::hangesho);
    const doyo_span spans[4] = {{t.winter_doyo, t.risshun},
                                {t.spring_doyo, t.rikka},
                                {t.summer_doyo, t.risshu},
                                {t.autumn_doyo, t.ritto}};
    for (const doyo_span& s : spans) {
        if (day == s.first) add(seasonal_day::doyo_start);
        if (day >= s.first && day < s.next_term && branch_of(kanshi_of_day(day)) == kUshi) {
            add(seasonal_day::doyo_ushi);
        }
    }
    if (day == t.risshun + 209) add(seasonal_day::nihyakutoka);
    if (day == t.risshun + 219) add(seasonal_day::nihyakuhatsuka);
    return count;
}

int seasonal_days_of_year(const seasonal_terms& terms, dated_seasonal_day* out, int capacity) {
    // Every 雑節 of the year lies between the winter 土用 and 立冬.
    int count = 0;
    if (terms.ritto < terms.winter_doyo || terms.ritto - terms.winter_doyo > 366) return 0;
    for (std::int64_t day = terms.winter_doyo; day <= terms.ritto; ++day) {
        seasonal_day kinds[kMaxSeasonalDaysPerDate];
        const int n = seasonal_days_on(day, terms, kinds, kMaxSeasonalDaysPerDate);
        for (int i = 0; i < n && i < kMaxSeasonalDaysPerDate; ++i) {
            if (out != nullptr && count < capacity) out[count] = {day, kinds[i]};
            ++count;
        }
    }
    return count;
}

}  // namespace tsukihi
