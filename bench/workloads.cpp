#include "workloads.h"

#include <climits>
#include <cstddef>
#include <cstring>

namespace bench {

std::vector<date> dates_of_year(std::int32_t year) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const std::int32_t lengths[12] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::vector<date> dates;
    for (std::int32_t month = 1; month <= 12; ++month) {
        for (std::int32_t day = 1; day <= lengths[month - 1]; ++day) {
            dates.push_back({year, month, day});
        }
    }
    return dates;
}

day_results almanac_day(const almanac_library& library, const place& where, const date& when) {
    day_results r{};
    const char* name = library.set_data(where.latitude, where.longitude, where.height, when.year,
                                        when.month, when.day, &r.weekday, &r.term_hour);
    std::strncpy(r.term_name, name, sizeof r.term_name - 1);
    for (std::int32_t i = 1; i <= 5; ++i) library.sun_rs(i, &r.sun[i - 1][0], &r.sun[i - 1][1]);
    for (std::int32_t i = 1; i <= 3; ++i) library.moon_rs(i, &r.moon[i - 1][0], &r.moon[i - 1][1]);
    library.moon_age(12, &r.age_at_noon);
    return r;
}

bool same_bits(const day_results& a, const day_results& b) {
    // The doubles follow one another from term_hour to age_at_noon without padding.
    constexpr std::size_t doubles = 1 + 5 * 2 + 3 * 2 + 1;
    static_assert(offsetof(day_results, age_at_noon) ==
                  offsetof(day_results, term_hour) + (doubles - 1) * sizeof(double));
    return a.weekday == b.weekday && std::strcmp(a.term_name, b.term_name) == 0 &&
           std::memcmp(&a.term_hour, &b.term_hour, doubles * sizeof(double)) == 0;
}

const std::vector<costly_day>& costly_days() {
    // Found by counting the trigonometric calls of the straightforward evaluation over every date
    // from 1900 to 2100 at six places from Yonaguni to Wakkanai, and over dates spread up to the
    // year 2147483647 at Tokyo.
    static const std::vector<costly_day> days = {
        // The present era's most expensive day found: 3391 calls (2813 on an average day).
        {"wakkanai_1912_07_16", {45.52, 141.94, 0.0}, {1912, 7, 16}},
        // Far future: the series' arguments pass 10^7 radians.
        {"tokyo_100000_06_01", kTokyo, {100000, 6, 1}},
        // Searches that run out of passes: sunrise, transit, morning twilight and moonrise fail
        // and the Moon's age gives 99; 6634 calls, the most found.
        {"tokyo_297899082_06_04", kTokyo, {297899082, 6, 4}},
        // The last year: beyond 10^8 radians the platform's sine reduces its argument the slow way.
        {"tokyo_2147483647_06_01", kTokyo, {INT32_MAX, 6, 1}},
    };
    return days;
}

}  // namespace bench
