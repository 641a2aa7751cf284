// The Japanese calendar through the reentrant API, end to end: the lunisolar dates, 六曜, 干支,
// holidays and 雑節 as the library computes them from its own new moons and solar terms, against
// published dates and against independent references (the Cabinet Office's list of holidays, and
// PyEphem's new moons).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "time/civil_date.h"
#include "tsukihi.h"

namespace {

tsukihi_calendar calendar_of(int32_t y, int32_t m, int32_t d) {
    tsukihi_calendar c{};
    EXPECT_EQ(tsukihi_calendar_days(y, m, d, 1, &c), TSUKIHI_OK);
    return c;
}

TEST(CalendarApi, NewYearsDaysAndLeapMonthsOfPublishedCalendars) {
    // 旧正月 (the first day of month 1), as the almanacs publish them.
    const int32_t new_years[][3] = {
        {2023, 1, 22}, {2024, 2, 10}, {2025, 1, 29}, {2026, 2, 17}, {2027, 2, 7}};
    for (const auto& d : new_years) {
        const tsukihi_calendar c = calendar_of(d[0], d[1], d[2]);
        EXPECT_EQ(c.lunisolar_year, d[0]);
        EXPECT_EQ(c.lunisolar_month, 1) << d[0];
        EXPECT_EQ(c.lunisolar_day, 1) << d[0];
        EXPECT_EQ(c.lunisolar_leap, 0);
        EXPECT_EQ(c.rokuyo, 2);  // the first of month 1 is always 先勝
        const tsukihi_calendar eve = calendar_of(d[0], d[1], d[2] - 1);
        EXPECT_EQ(eve.lunisolar_month, 12) << d[0];
    }
    // The first days of leap months: 閏4月 2020, 閏2月 2023, 閏6月 2025, and 閏11月 2033, the
    // reading that Japan's calendar publishers adopted where the rule contradicts itself.
    const int32_t leaps[][4] = {
        {2020, 5, 23, 4}, {2023, 3, 22, 2}, {2025, 7, 25, 6}, {2033, 12, 22, 11}};
    for (const auto& d : leaps) {
        const tsukihi_calendar c = calendar_of(d[0], d[1], d[2]);
        EXPECT_EQ(c.lunisolar_leap, 1) << d[0];
        EXPECT_EQ(c.lunisolar_month, d[3]) << d[0];
        EXPECT_EQ(c.lunisolar_day, 1) << d[0];
    }
    // 干支: the day's (2026-01-01 乙亥, 11); the year's changes at 立春 (2026-02-04): 乙巳, then
    // 丙午.
    EXPECT_EQ(calendar_of(2026, 1, 1).day_kanshi, 11);
    EXPECT_EQ(calendar_of(2026, 2, 3).year_kanshi, 41);
    EXPECT_EQ(calendar_of(2026, 2, 4).year_kanshi, 42);
    EXPECT_STREQ(tsukihi_calendar_name(TSUKIHI_NAME_KANSHI, 42, 0), "丙午");
    EXPECT_STREQ(tsukihi_calendar_name(TSUKIHI_NAME_ROKUYO, 5, 0), "仏滅");
    EXPECT_EQ(tsukihi_calendar_name(TSUKIHI_NAME_HOLIDAY, 0, 0), nullptr);
}

TEST(CalendarApi, TheHolidaysAndSeasonalDaysOf2026) {
    tsukihi_calendar_entry e[TSUKIHI_MAX_CALENDAR_ENTRIES];
    int32_t n = 0;
    ASSERT_EQ(tsukihi_calendar_year(2026, e, TSUKIHI_MAX_CALENDAR_ENTRIES, &n), TSUKIHI_OK);
    std::set<std::string> holidays, seasonal;
    for (int i = 0; i < n; ++i) {
        const std::string date = std::to_string(e[i].month) + "-" + std::to_string(e[i].day);
        (e[i].kind == TSUKIHI_ENTRY_HOLIDAY ? holidays : seasonal)
            .insert(date + " " +
                    tsukihi_calendar_name(e[i].kind == TSUKIHI_ENTRY_HOLIDAY
                                              ? TSUKIHI_NAME_HOLIDAY
                                              : TSUKIHI_NAME_SEASONAL,
                                          e[i].what, 0));
    }
    // The Cabinet Office's 2026 list: 16 holidays, 振替休日 on 5-6 and 国民の休日 on 9-22.
    EXPECT_EQ(holidays.size(), 18u);
    for (const char* h : {"3-20 春分の日", "5-6 振替休日", "9-21 敬老の日", "9-22 国民の休日",
                          "9-23 秋分の日", "11-23 勤労感謝の日"}) {
        EXPECT_EQ(holidays.count(h), 1u) << h;
    }
    for (const char* s :
         {"2-3 節分", "3-17 彼岸入り", "5-2 八十八夜", "6-11 入梅", "7-2 半夏生", "9-1 二百十日"}) {
        EXPECT_EQ(seasonal.count(s), 1u) << s;
    }
}

std::vector<std::string> data_lines(const char* name) {
    std::ifstream in(std::string(TSUKIHI_TEST_DATA) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

TEST(CalendarApi, HolidayDatesOfTheCabinetOfficeList1955To2027) {
    // Every date of the list is a holiday by the library's own equinoxes, and no other date is.
    std::set<std::int64_t> listed;
    for (const std::string& line : data_lines("syukujitsu.csv")) {
        int y = 0, m = 0, d = 0;
        if (std::sscanf(line.c_str(), "%d/%d/%d", &y, &m, &d) == 3) {
            listed.insert(tsukihi::days_from_civil(y, m, d));
        }
    }
    ASSERT_GT(listed.size(), 1000u);
    std::set<std::int64_t> computed;
    for (int32_t year = 1955; year <= 2027; ++year) {
        tsukihi_calendar_entry e[TSUKIHI_MAX_CALENDAR_ENTRIES];
        int32_t n = 0;
        ASSERT_EQ(tsukihi_calendar_year(year, e, TSUKIHI_MAX_CALENDAR_ENTRIES, &n), TSUKIHI_OK);
        for (int i = 0; i < n && i < TSUKIHI_MAX_CALENDAR_ENTRIES; ++i) {
            if (e[i].kind == TSUKIHI_ENTRY_HOLIDAY) {
                computed.insert(tsukihi::days_from_civil(e[i].year, e[i].month, e[i].day));
            }
        }
    }
    EXPECT_EQ(computed, listed);
}

// The first days of the lunar months of 1901-2099 are the JST dates of PyEphem's new moons
// (tests/data/new_moons_pyephem.csv, to the second), except where a new moon lies within a
// minute of midnight, where the two ephemerides may fall on either side, and on 2074-08-22/23:
// the library's new moon at 00:00:12 JST on the 23rd, PyEphem's at 23:58:50 on the 22nd, whose
// Delta T extrapolation runs 80 s ahead of the library's by then.
TEST(CalendarApi, MonthStartsAgreeWithAnIndependentEphemeris) {
    std::set<std::int64_t> reference, near_midnight;
    for (const std::string& line : data_lines("new_moons_pyephem.csv")) {
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        if (std::sscanf(line.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) continue;
        const std::int64_t day = tsukihi::days_from_civil(y, mo, d);
        reference.insert(day);
        const int seconds = h * 3600 + mi * 60 + s;
        if (seconds < 60) near_midnight.insert(day), near_midnight.insert(day - 1);
        if (seconds > 86400 - 60) near_midnight.insert(day), near_midnight.insert(day + 1);
    }
    near_midnight.insert(tsukihi::days_from_civil(2074, 8, 22));
    near_midnight.insert(tsukihi::days_from_civil(2074, 8, 23));
    int months = 0, differing = 0;
    for (int32_t year = 1901; year <= 2099; ++year) {
        const int32_t length = tsukihi::is_leap_year(year) ? 366 : 365;
        std::vector<tsukihi_calendar> c(static_cast<std::size_t>(length));
        ASSERT_EQ(tsukihi_calendar_days(year, 1, 1, length, c.data()), TSUKIHI_OK) << year;
        const std::int64_t first = tsukihi::days_from_civil(year, 1, 1);
        for (int32_t i = 0; i < length; ++i) {
            const std::int64_t day = first + i;
            const bool ours = c[static_cast<std::size_t>(i)].lunisolar_day == 1;
            if (ours) ++months;
            if (ours != (reference.count(day) == 1) && near_midnight.count(day) == 0) {
                ++differing;
                ADD_FAILURE() << "month start differs on day " << day << " of " << year;
            }
        }
    }
    EXPECT_GT(months, 2450);
    EXPECT_EQ(differing, 0);
}

// 社日 where the equinox falls on a 癸 day, midway between two 戊 days: every such equinox of
// 1901-2099 in PyEphem's instants (tests/data/solar_terms_pyephem.csv, JST to the second), with
// the library's 社日 the earlier 戊 day when the instant is before noon and the later one from
// noon on (the rule of the almanacs from 1881 on). The nearest to noon are 2080-09-22 10:55:42
// and 2024-03-20 12:06:18, so the two ephemerides cannot disagree on the side.
TEST(CalendarApi, ShanichiTiesFollowTheEquinoxInstant) {
    int ties = 0, before_noon = 0;
    for (const std::string& line : data_lines("solar_terms_pyephem.csv")) {
        int longitude = 0, y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        if (std::sscanf(line.c_str(), "%d,%d-%d-%d %d:%d:%d", &longitude, &y, &mo, &d, &h, &mi,
                        &s) != 7 ||
            (longitude != 0 && longitude != 180) || y < TSUKIHI_MIN_YEAR || y > TSUKIHI_MAX_YEAR) {
            continue;
        }
        tsukihi_calendar equinox;
        ASSERT_EQ(tsukihi_calendar_days(y, mo, d, 1, &equinox), TSUKIHI_OK);
        if (equinox.day_kanshi % 10 != 9) continue;  // not a 癸 day
        ++ties;
        const bool morning = h < 12;
        before_noon += morning ? 1 : 0;
        const std::int64_t expected = tsukihi::days_from_civil(y, mo, d) + (morning ? -5 : 5);
        tsukihi_calendar_entry e[TSUKIHI_MAX_CALENDAR_ENTRIES];
        int32_t n = 0;
        ASSERT_EQ(tsukihi_calendar_year(y, e, TSUKIHI_MAX_CALENDAR_ENTRIES, &n), TSUKIHI_OK);
        int found = 0;
        for (int i = 0; i < n && i < TSUKIHI_MAX_CALENDAR_ENTRIES; ++i) {
            const std::int64_t day = tsukihi::days_from_civil(e[i].year, e[i].month, e[i].day);
            if (e[i].kind == TSUKIHI_ENTRY_SEASONAL && e[i].what == 3 &&
                std::abs(day - expected) <= 10) {
                EXPECT_EQ(day, expected) << line;
                ++found;
            }
        }
        EXPECT_EQ(found, 1) << line;
    }
    EXPECT_EQ(ties, 39);
    EXPECT_EQ(before_noon, 19);
}

TEST(CalendarApi, ArgumentsAndRuns) {
    tsukihi_calendar c[2];
    EXPECT_EQ(tsukihi_calendar_days(2026, 2, 29, 1, c), TSUKIHI_ERROR_DATE);
    EXPECT_EQ(tsukihi_calendar_days(2026, 1, 1, 0, c), TSUKIHI_ERROR_CAPACITY);
    EXPECT_EQ(tsukihi_calendar_days(2026, 1, 1, 367, c), TSUKIHI_ERROR_CAPACITY);
    EXPECT_EQ(tsukihi_calendar_days(2099, 12, 31, 2, c), TSUKIHI_ERROR_YEAR_RANGE);
    EXPECT_EQ(tsukihi_calendar_days(1900, 12, 31, 1, c), TSUKIHI_ERROR_YEAR_RANGE);
    EXPECT_EQ(tsukihi_calendar_days(2026, 1, 1, 1, nullptr), TSUKIHI_ERROR_NULL_POINTER);
    // A run gives what single dates give.
    tsukihi_calendar run[40];
    ASSERT_EQ(tsukihi_calendar_days(2025, 12, 10, 40, run), TSUKIHI_OK);
    for (int i = 0; i < 40; i += 13) {
        const tsukihi::civil_date d =
            tsukihi::civil_from_days(tsukihi::days_from_civil(2025, 12, 10) + i);
        tsukihi_calendar one{};
        ASSERT_EQ(tsukihi_calendar_days(d.year, d.month, d.day, 1, &one), TSUKIHI_OK);
        EXPECT_EQ(std::memcmp(&one, &run[i], sizeof one), 0) << i;
    }
    int32_t n = -1;
    EXPECT_EQ(tsukihi_calendar_year(2026, nullptr, 0, &n), TSUKIHI_OK);
    EXPECT_GT(n, 30);
}

}  // namespace
