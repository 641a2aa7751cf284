// The Japanese calendar: names, 干支, 六曜, the national holidays, the 雑節 and the lunisolar
// date. The solar terms and new moons come from a fixture computed with PyEphem
// (tests/data/pyephem_fixture.py); the expected dates come from published lists, each named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calendar/holidays.h"
#include "calendar/kanshi.h"
#include "calendar/lunisolar.h"
#include "calendar/seasonal_days.h"
#include "names/calendar_names.h"
#include "time/civil_date.h"

namespace tsukihi {
namespace {

constexpr std::int64_t day_of(std::int32_t year, std::int32_t month, std::int32_t day) {
    return days_from_civil(year, month, day);
}

std::string date_text(std::int64_t day) {
    const civil_date c = civil_from_days(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
    return text;
}

// "YYYY-MM-DD..." to a day number.
std::int64_t parse_day(const std::string& s) {
    return day_of(std::atoi(s.substr(0, 4).c_str()), std::atoi(s.substr(5, 2).c_str()),
                  std::atoi(s.substr(8, 2).c_str()));
}

std::vector<std::string> data_lines(const char* name) {
    std::ifstream in(std::string(TSUKIHI_TEST_DATA) + "/" + name);
    std::vector<std::string> lines;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        lines.push_back(line);
    }
    return lines;
}

struct term {
    std::int32_t longitude;
    std::int64_t day;
    std::string instant;  // JST, as the fixture gives it
};

const std::vector<std::int64_t>& new_moons() {
    static const std::vector<std::int64_t> days = [] {
        std::vector<std::int64_t> out;
        for (const std::string& line : data_lines("new_moons_pyephem.csv")) {
            out.push_back(parse_day(line));
        }
        return out;
    }();
    return days;
}

const std::vector<term>& terms() {
    static const std::vector<term> all = [] {
        std::vector<term> out;
        for (const std::string& line : data_lines("solar_terms_pyephem.csv")) {
            const std::size_t comma = line.find(',');
            out.push_back({std::atoi(line.substr(0, comma).c_str()),
                           parse_day(line.substr(comma + 1)), line.substr(comma + 1)});
        }
        return out;
    }();
    return all;
}

std::int64_t term_day(std::int32_t longitude, std::int32_t year) {
    for (const term& t : terms()) {
        if (t.longitude == longitude && civil_from_days(t.day).year == year) return t.day;
    }
    ADD_FAILURE() << "no longitude " << longitude << " in " << year;
    return 0;
}

// The JST hour of a term's instant in the fixture ("YYYY-MM-DD hh:mm:ss").
double term_hour(std::int32_t longitude, std::int32_t year) {
    for (const term& t : terms()) {
        if (t.longitude == longitude && civil_from_days(t.day).year == year) {
            return std::atoi(t.instant.substr(11, 2).c_str()) +
                   std::atoi(t.instant.substr(14, 2).c_str()) / 60.0 +
                   std::atoi(t.instant.substr(17, 2).c_str()) / 3600.0;
        }
    }
    ADD_FAILURE() << "no longitude " << longitude << " in " << year;
    return 0;
}

equinox_days equinoxes_of(std::int32_t year) {
    return {term_day(0, year), term_day(180, year)};
}

seasonal_terms seasonal_terms_of(std::int32_t year) {
    return {term_day(297, year), term_day(315, year), term_day(0, year),   term_day(27, year),
            term_day(45, year),  term_day(80, year),  term_day(100, year), term_day(117, year),
            term_day(135, year), term_day(180, year), term_day(207, year), term_day(225, year),
            term_hour(0, year),  term_hour(180, year)};
}

// The new moons and 中気 of the fixture from first to last.
lunisolar_inputs inputs_between(std::int64_t first, std::int64_t last) {
    lunisolar_inputs in{};
    for (std::int64_t d : new_moons()) {
        if (d >= first && d <= last && in.new_moon_count < lunisolar_inputs::kCapacity) {
            in.new_moons[in.new_moon_count++] = d;
        }
    }
    for (const term& t : terms()) {
        if (t.longitude % 30 == 0 && t.day >= first && t.day <= last &&
            in.term_count < lunisolar_inputs::kCapacity) {
            in.terms[in.term_count++] = {t.day, t.longitude};
        }
    }
    return in;
}

lunisolar_date lunisolar_of(std::int64_t day) {
    const lunisolar_inputs in =
        inputs_between(day - kLunisolarSpanBefore, day + kLunisolarSpanAfter);
    lunisolar_date out{};
    EXPECT_TRUE(lunisolar_date_of(day, in, &out)) << date_text(day);
    return out;
}

// ---------------------------------------------------------------------------------------------

TEST(CalendarNames, SixtyPairsAndEveryKindHaveBothNames) {
    const struct {
        std::int32_t index;
        const char* ja;
        const char* en;
    } pairs[] = {
        {0, "甲子", "kinoe-ne"},
        {54, "戊午", "tsuchinoe-uma"},
        {55, "己未", "tsuchinoto-hitsuji"},  // the longest reading
        {59, "癸亥", "mizunoto-i"},
        {60, "", ""},
        {-1, "", ""},
    };
    for (const auto& p : pairs) {
        EXPECT_STREQ(kanshi_name(p.index).ja, p.ja) << p.index;
        EXPECT_STREQ(kanshi_name(p.index).en, p.en) << p.index;
    }
    EXPECT_STREQ(rokuyo_name(rokuyo::taian).ja, "大安");
    EXPECT_STREQ(rokuyo_name(rokuyo::butsumetsu).ja, "仏滅");
    EXPECT_STREQ(rokuyo_name(static_cast<rokuyo>(6)).ja, "");
    EXPECT_STREQ(branch_animal(6), "Horse");
    EXPECT_STREQ(holiday_name(holiday::none).ja, "");
    for (int k = 1; k < kHolidayKinds; ++k) {
        EXPECT_GT(std::strlen(holiday_name(static_cast<holiday>(k)).ja), 0u) << k;
        EXPECT_GT(std::strlen(holiday_name(static_cast<holiday>(k)).en), 0u) << k;
    }
    EXPECT_STREQ(holiday_name(static_cast<holiday>(kHolidayKinds)).ja, "");
    for (int k = 0; k < kSeasonalDayKinds; ++k) {
        EXPECT_GT(std::strlen(seasonal_day_name(static_cast<seasonal_day>(k)).ja), 0u) << k;
    }
    EXPECT_STREQ(seasonal_day_name(seasonal_day::doyo_ushi).ja, "土用の丑の日");
}

TEST(Kanshi, DaysAndYearsOfPublishedDates) {
    const struct {
        std::int64_t day;
        const char* kanshi;
    } days[] = {
        {day_of(2000, 1, 1), "戊午"},    // the anchor of the cycle
        {day_of(1999, 12, 31), "丁巳"},  // the day before, below day 0
        {day_of(2024, 1, 1), "甲子"},    // 2024 opened on a 甲子 day, much remarked on
    };
    for (const auto& d : days) {
        EXPECT_STREQ(kanshi_name(kanshi_of_day(d.day)).ja, d.kanshi) << date_text(d.day);
    }
    EXPECT_STREQ(kanshi_name(kanshi_of_civil_year(1984)).ja, "甲子");
    EXPECT_STREQ(kanshi_name(kanshi_of_civil_year(1966)).ja, "丙午");
    EXPECT_STREQ(kanshi_name(kanshi_of_civil_year(2024)).ja, "甲辰");
    EXPECT_STREQ(kanshi_name(kanshi_of_civil_year(2026)).ja, "丙午");
    // 立春 2026 fell on 4 February (NAOJ 暦要項): the year of 丙午 begins that day.
    const std::int64_t risshun = day_of(2026, 2, 4);
    ASSERT_EQ(term_day(315, 2026), risshun);
    EXPECT_STREQ(kanshi_name(kanshi_of_year(day_of(2026, 1, 1), risshun)).ja, "乙巳");
    EXPECT_STREQ(kanshi_name(kanshi_of_year(day_of(2026, 2, 3), risshun)).ja, "乙巳");
    EXPECT_STREQ(kanshi_name(kanshi_of_year(day_of(2026, 2, 4), risshun)).ja, "丙午");
    EXPECT_STREQ(kanshi_name(kanshi_of_year(day_of(2026, 12, 31), risshun)).ja, "丙午");
}

TEST(Rokuyo, FirstDaysOfTheMonthsAndLeapMonths) {
    // The almanac's table: the first day of months 1 and 7 is 先勝, 2 and 8 友引, 3 and 9 先負,
    // 4 and 10 仏滅, 5 and 11 大安, 6 and 12 赤口; the days then run 先勝, 友引, 先負, 仏滅, 大安,
    // 赤口.
    const rokuyo first[12] = {rokuyo::sensho,     rokuyo::tomobiki, rokuyo::senbu,
                              rokuyo::butsumetsu, rokuyo::taian,    rokuyo::shakko};
    for (std::int32_t month = 1; month <= 12; ++month) {
        EXPECT_EQ(rokuyo_of(month, 1), first[(month - 1) % 6]) << month;
    }
    EXPECT_EQ(rokuyo_of(1, 2), rokuyo::tomobiki);
    EXPECT_EQ(rokuyo_of(12, 30), rokuyo::taian);
    // 旧正月 2026 (17 February) is 先勝; 閏6月1日 of 2025 (25 July) counts as month 6: 赤口.
    const lunisolar_date new_year = lunisolar_of(day_of(2026, 2, 17));
    EXPECT_EQ(rokuyo_of(new_year.month, new_year.day), rokuyo::sensho);
    const lunisolar_date leap = lunisolar_of(day_of(2025, 7, 25));
    ASSERT_TRUE(leap.leap);
    EXPECT_EQ(rokuyo_of(leap.month, leap.day), rokuyo::shakko);
}

// ---------------------------------------------------------------------------------------------

struct expected_holiday {
    std::int32_t year, month, day;
    holiday kind;
};

TEST(Holidays, Year2026) {
    // The Cabinet Office's list for 2026, with 5/6 the substitute for Sunday 5/3 (carried past
    // the holidays 5/4 and 5/5) and 9/22 a citizens' holiday between 敬老の日 and 秋分の日.
    const expected_holiday expected[] = {
        {2026, 1, 1, holiday::new_years_day},
        {2026, 1, 12, holiday::coming_of_age_day},
        {2026, 2, 11, holiday::national_foundation_day},
        {2026, 2, 23, holiday::emperors_birthday},
        {2026, 3, 20, holiday::vernal_equinox_day},
        {2026, 4, 29, holiday::showa_day},
        {2026, 5, 3, holiday::constitution_day},
        {2026, 5, 4, holiday::greenery_day},
        {2026, 5, 5, holiday::childrens_day},
        {2026, 5, 6, holiday::substitute_holiday},
        {2026, 7, 20, holiday::marine_day},
        {2026, 8, 11, holiday::mountain_day},
        {2026, 9, 21, holiday::day_for_the_aged},
        {2026, 9, 22, holiday::citizens_holiday},
        {2026, 9, 23, holiday::autumnal_equinox_day},
        {2026, 10, 12, holiday::sports_day},
        {2026, 11, 3, holiday::culture_day},
        {2026, 11, 23, holiday::labour_thanksgiving_day},
    };
    dated_holiday got[kMaxHolidaysPerYear];
    const int n = national_holidays_of_year(2026, equinoxes_of(2026), got, kMaxHolidaysPerYear);
    ASSERT_EQ(n, static_cast<int>(std::size(expected)));
    for (int i = 0; i < n; ++i) {
        const expected_holiday& e = expected[i];
        EXPECT_EQ(date_text(got[i].day), date_text(day_of(e.year, e.month, e.day)));
        EXPECT_EQ(got[i].kind, e.kind) << date_text(got[i].day);
    }
    // A short buffer takes the first holidays and the count stays whole.
    dated_holiday few[3];
    EXPECT_EQ(national_holidays_of_year(2026, equinoxes_of(2026), few, 3), n);
    EXPECT_EQ(few[2].kind, holiday::national_foundation_day);
}

// Dates that pin each rule to the years it applied; none means an ordinary day.
TEST(Holidays, RulesInForceOnEachDate) {
    const expected_holiday cases[] = {
        {1948, 5, 5, holiday::none},                   // before the Act of 20 July 1948
        {1948, 9, 23, holiday::autumnal_equinox_day},  // the Act's first holiday
        {1949, 1, 15, holiday::coming_of_age_day},
        {1966, 9, 15, holiday::day_for_the_aged},  // first year
        {1966, 10, 10, holiday::health_and_sports_day},
        {1966, 2, 11, holiday::none},  // 建国記念の日 from 1967
        {1967, 2, 11, holiday::national_foundation_day},
        {1973, 2, 12, holiday::none},                // 2/11 a Sunday, before the rule of 1973-04-12
        {1973, 4, 30, holiday::substitute_holiday},  // the first substitute holiday
        {1985, 5, 4, holiday::none},  // a Saturday between holidays, before 1985-12-27
        {1988, 5, 4, holiday::citizens_holiday},
        {1991, 5, 4, holiday::citizens_holiday},  // a Saturday counts
        {1997, 5, 4, holiday::none},              // a Sunday does not
        {1993, 5, 4, holiday::citizens_holiday},
        {1987, 5, 4, holiday::substitute_holiday},  // 5/3 a Sunday: not a citizens' holiday
        {1988, 4, 29, holiday::emperors_birthday},
        {1989, 4, 29, holiday::greenery_day},
        {1989, 12, 23, holiday::emperors_birthday},
        {1995, 7, 20, holiday::none},  // 海の日 from 1996
        {1996, 7, 20, holiday::marine_day},
        {1999, 1, 15, holiday::coming_of_age_day},
        {2000, 1, 15, holiday::none},
        {2000, 1, 10, holiday::coming_of_age_day},    // second Monday
        {1999, 10, 11, holiday::substitute_holiday},  // 10/10 a Sunday
        {2000, 10, 9, holiday::health_and_sports_day},
        {2002, 7, 20, holiday::marine_day},
        {2003, 7, 21, holiday::marine_day},  // third Monday
        {2003, 9, 15, holiday::day_for_the_aged},
        {2004, 9, 20, holiday::day_for_the_aged},
        {2006, 5, 4, holiday::citizens_holiday},
        {2007, 4, 29, holiday::showa_day},
        {2007, 4, 30, holiday::substitute_holiday},
        {2007, 5, 4, holiday::greenery_day},
        {2008, 5, 6, holiday::substitute_holiday},  // 5/4 a Sunday, carried past 5/5
        {2009, 9, 22, holiday::citizens_holiday},
        {2015, 8, 11, holiday::none},  // 山の日 from 2016
        {2016, 8, 11, holiday::mountain_day},
        {2018, 12, 23, holiday::emperors_birthday},
        {2018, 12, 24, holiday::substitute_holiday},
        {2019, 2, 23, holiday::none},
        {2019, 10, 14, holiday::health_and_sports_day},  // スポーツの日 from 2020
        {2019, 12, 23, holiday::none},
        {2020, 2, 23, holiday::emperors_birthday},
        {2020, 2, 24, holiday::substitute_holiday},
        {2023, 1, 2, holiday::substitute_holiday},  // 元日 a Sunday
        {2099, 10, 12, holiday::sports_day},        // later years follow today's law
    };
    for (const auto& c : cases) {
        const std::int64_t day = day_of(c.year, c.month, c.day);
        EXPECT_EQ(national_holiday(day, equinoxes_of(c.year)), c.kind) << date_text(day);
    }
}

TEST(Holidays, OlympicYearsAndTheSingleLawDays) {
    const expected_holiday cases[] = {
        {2020, 7, 20, holiday::none},  // third Monday, moved
        {2020, 7, 23, holiday::marine_day},
        {2020, 7, 24, holiday::sports_day},
        {2020, 8, 10, holiday::mountain_day},
        {2020, 8, 11, holiday::none},
        {2020, 10, 12, holiday::none},
        {2021, 7, 19, holiday::none},
        {2021, 7, 22, holiday::marine_day},
        {2021, 7, 23, holiday::sports_day},
        {2021, 8, 8, holiday::mountain_day},
        {2021, 8, 9, holiday::substitute_holiday},  // 8/8 a Sunday
        {2021, 8, 11, holiday::none},
        {2021, 10, 11, holiday::none},
        {1959, 4, 10, holiday::crown_prince_akihito_wedding},
        {1989, 2, 24, holiday::emperor_showa_funeral},
        {1990, 11, 12, holiday::enthronement_ceremony_1990},
        {1993, 6, 9, holiday::crown_prince_naruhito_wedding},
        {2019, 4, 30, holiday::citizens_holiday},  // between 昭和の日 and the accession
        {2019, 5, 1, holiday::emperor_naruhito_accession},
        {2019, 5, 2, holiday::citizens_holiday},
        {2019, 5, 6, holiday::substitute_holiday},
        {2019, 10, 22, holiday::enthronement_ceremony_2019},
    };
    for (const auto& c : cases) {
        const std::int64_t day = day_of(c.year, c.month, c.day);
        EXPECT_EQ(national_holiday(day, equinoxes_of(c.year)), c.kind) << date_text(day);
    }
}

// The Cabinet Office's list (syukujitsu.csv, 1955-2027) names the rest days 休日, the single-law
// days by a short name, and 2019-10-14 "体育の日（スポーツの日）".
std::string cabinet_office_name(holiday h) {
    switch (h) {
        case holiday::substitute_holiday:
        case holiday::citizens_holiday:
            return "休日";
        case holiday::crown_prince_akihito_wedding:
        case holiday::crown_prince_naruhito_wedding:
            return "結婚の儀";
        case holiday::emperor_showa_funeral:
            return "大喪の礼";
        case holiday::enthronement_ceremony_1990:
            return "即位礼正殿の儀";
        case holiday::emperor_naruhito_accession:
        case holiday::enthronement_ceremony_2019:
            return "休日（祝日扱い）";
        default:
            return holiday_name(h).ja;
    }
}

TEST(Holidays, EveryDateOfTheCabinetOfficeList1955To2027) {
    std::map<std::int64_t, std::string> published;
    for (const std::string& line : data_lines("syukujitsu.csv")) {
        const std::size_t comma = line.find(',');
        int y = 0, m = 0, d = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d/%d/%d", &y, &m, &d), 3) << line;
        std::string name = line.substr(comma + 1);
        if (name == "体育の日（スポーツの日）") name = "体育の日";
        published[day_of(y, m, d)] = name;
    }
    ASSERT_EQ(published.size(), 1067u);
    int compared = 0;
    for (std::int32_t year = 1955; year <= 2027; ++year) {
        const equinox_days eq = equinoxes_of(year);
        for (std::int64_t day = day_of(year, 1, 1); day < day_of(year + 1, 1, 1); ++day) {
            const holiday h = national_holiday(day, eq);
            const auto it = published.find(day);
            const std::string want = it == published.end() ? "" : it->second;
            const std::string got = h == holiday::none ? "" : cabinet_office_name(h);
            EXPECT_EQ(got, want) << date_text(day);
            compared += it != published.end();
        }
    }
    EXPECT_EQ(compared, 1067);
}

// ---------------------------------------------------------------------------------------------

TEST(SeasonalDays, PublishedDates) {
    // NAOJ's 暦要項 for 2008 (as printed in the press, February 2007): 土用 1/18, 節分 2/3,
    // 彼岸 3/17, 土用 4/17, 八十八夜 5/1, 入梅 6/10. The 土用の丑の日 of summer as published for
    // 2024 (7/24, 8/5) and 2025 (7/19, 7/31).
    const struct {
        std::int32_t year, month, day;
        seasonal_day kind;
    } cases[] = {
        {2008, 1, 18, seasonal_day::doyo_start},    {2008, 2, 3, seasonal_day::setsubun},
        {2008, 3, 17, seasonal_day::higan_start},   {2008, 4, 17, seasonal_day::doyo_start},
        {2008, 5, 1, seasonal_day::hachijuhachiya}, {2008, 6, 10, seasonal_day::nyubai},
        {2024, 7, 24, seasonal_day::doyo_ushi},     {2024, 8, 5, seasonal_day::doyo_ushi},
        {2025, 7, 19, seasonal_day::doyo_ushi},     {2025, 7, 31, seasonal_day::doyo_ushi},
    };
    for (const auto& c : cases) {
        const std::int64_t day = day_of(c.year, c.month, c.day);
        seasonal_day kinds[kMaxSeasonalDaysPerDate];
        const int n =
            seasonal_days_on(day, seasonal_terms_of(c.year), kinds, kMaxSeasonalDaysPerDate);
        ASSERT_GE(n, 1) << date_text(day);
        EXPECT_NE(std::find(kinds, kinds + n, c.kind), kinds + n) << date_text(day);
    }
}

TEST(SeasonalDays, Year2026) {
    // From the fixture's 2026 terms: 297° 1/17, 立春 2/4, 春分 3/20, 27° 4/17, 立夏 5/5,
    // 80° 6/11, 100° 7/2, 117° 7/20, 立秋 8/7, 秋分 9/23, 207° 10/20, 立冬 11/7. 春分 falls on a
    // 癸 day at 23:46, after noon, so 社日 is the later 戊 day, 3/25.
    const char* expected[] = {
        "2026-01-17 土用入り",     "2026-01-27 土用の丑の日", "2026-02-03 節分",
        "2026-03-17 彼岸入り",     "2026-03-23 彼岸明け",     "2026-03-25 社日",
        "2026-04-17 土用入り",     "2026-04-21 土用の丑の日", "2026-05-02 八十八夜",
        "2026-05-03 土用の丑の日", "2026-06-11 入梅",         "2026-07-02 半夏生",
        "2026-07-20 土用入り",     "2026-07-26 土用の丑の日", "2026-09-01 二百十日",
        "2026-09-11 二百二十日",   "2026-09-20 彼岸入り",     "2026-09-21 社日",
        "2026-09-26 彼岸明け",     "2026-10-20 土用入り",     "2026-10-30 土用の丑の日",
    };
    dated_seasonal_day got[kMaxSeasonalDaysPerYear];
    const int n = seasonal_days_of_year(seasonal_terms_of(2026), got, kMaxSeasonalDaysPerYear);
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) {
        lines.push_back(date_text(got[i].day) + " " + seasonal_day_name(got[i].kind).ja);
    }
    std::vector<std::string> want(std::begin(expected), std::end(expected));
    std::sort(want.begin(), want.end());
    std::vector<std::string> sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, want);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_LE(got[i - 1].day, got[i].day);
}

TEST(SeasonalDays, ShanichiAgainstAPublishedListAndTheModernRuleOfTies) {
    // 社日 2011-2025 as listed by good-luck-day.com ("社日とは"). Its ties (the equinox on a 癸
    // day) are autumn 2017 (05:01 JST), autumn 2019 (16:50), spring 2022 (00:33) and spring 2024
    // (12:06); the list takes the earlier 戊 day in all four, the rule of the almanacs of
    // 1685-1874. The almanacs from 1881 on take the later one when the equinox is at noon or
    // after (the observatory's 暦Wiki, 「社日とは？」): autumn 2019 and spring 2024 differ from
    // the list, marked here with the list's date beside them.
    const std::int32_t listed[][5] = {
        {2011, 3, 24, 9, 20}, {2012, 3, 18, 9, 24}, {2013, 3, 23, 9, 19},
        {2014, 3, 18, 9, 24}, {2015, 3, 23, 9, 19}, {2016, 3, 17, 9, 23},
        {2017, 3, 22, 9, 18}, {2018, 3, 17, 9, 23}, {2019, 3, 22, 9, 28},  // the list: 9/18
        {2020, 3, 16, 9, 22}, {2021, 3, 21, 9, 27}, {2022, 3, 16, 9, 22},
        {2023, 3, 21, 9, 27}, {2024, 3, 25, 9, 21},  // the list: 3/15
        {2025, 3, 20, 9, 26},
    };
    for (const auto& row : listed) {
        const std::int32_t year = row[0];
        EXPECT_EQ(date_text(shanichi_day(term_day(0, year), term_hour(0, year))),
                  date_text(day_of(year, row[1], row[2])));
        EXPECT_EQ(date_text(shanichi_day(term_day(180, year), term_hour(180, year))),
                  date_text(day_of(year, row[3], row[4])));
    }
}

TEST(SeasonalDays, ShanichiTiesOnEitherSideOfNoon) {
    // The equinoxes on a 癸 day nearest noon in 1901-2099, from the PyEphem fixture: the instant
    // decides to the second, and a date without a tie ignores the hour.
    const struct {
        std::int32_t longitude, year;
        const char* instant;  // the fixture's JST instant
        const char* shanichi;
    } ties[] = {
        {180, 2080, "2080-09-22 10:55:42", "2080-09-17"},  // before noon: the earlier 戊 day
        {0, 2003, "2003-03-21 09:59:45", "2003-03-16"},
        {0, 2024, "2024-03-20 12:06:18", "2024-03-25"},  // after noon: the later one
        {180, 1977, "1977-09-23 12:29:16", "1977-09-28"},
    };
    for (const auto& t : ties) {
        const std::int64_t day = term_day(t.longitude, t.year);
        const double hour = term_hour(t.longitude, t.year);
        EXPECT_EQ(std::string(kanshi_name(kanshi_of_day(day)).ja).substr(0, 3), "癸");
        EXPECT_EQ(date_text(day) + " " + t.shanichi,
                  std::string(t.instant).substr(0, 10) + " " + date_text(shanichi_day(day, hour)));
        // At noon exactly the later day; a second before, the earlier.
        EXPECT_EQ(shanichi_day(day, 12.0), day + 5);
        EXPECT_EQ(shanichi_day(day, 12.0 - 1.0 / 3600.0), day - 5);
    }
    // Without a tie the hour does not enter (2016: 春分 3/20, 社日 the 戊 day 3/17).
    const std::int64_t equinox = term_day(0, 2016);
    EXPECT_EQ(shanichi_day(equinox, 0.0), day_of(2016, 3, 17));
    EXPECT_EQ(shanichi_day(equinox, 23.99), day_of(2016, 3, 17));
}

TEST(SeasonalDays, SeveralOnOneDateAndShortBuffers) {
    // 2016: 春分 3/20, so 彼岸入り is 3/17, a 戊 day and 社日.
    seasonal_day kinds[kMaxSeasonalDaysPerDate];
    const seasonal_terms t = seasonal_terms_of(2016);
    ASSERT_EQ(seasonal_days_on(day_of(2016, 3, 17), t, kinds, kMaxSeasonalDaysPerDate), 2);
    EXPECT_EQ(kinds[0], seasonal_day::higan_start);
    EXPECT_EQ(kinds[1], seasonal_day::shanichi);
    seasonal_day one[1];
    EXPECT_EQ(seasonal_days_on(day_of(2016, 3, 17), t, one, 1), 2);
    EXPECT_EQ(one[0], seasonal_day::higan_start);
    EXPECT_EQ(seasonal_days_on(day_of(2016, 3, 18), t, nullptr, 0), 0);
    // Terms out of order give an empty year instead of a long walk.
    seasonal_terms bad = t;
    bad.ritto = bad.winter_doyo - 1;
    EXPECT_EQ(seasonal_days_of_year(bad, nullptr, 0), 0);
}

// ---------------------------------------------------------------------------------------------

struct expected_lunisolar {
    std::int32_t year, month, day;  // the civil date
    std::int32_t lunar_year, lunar_month;
    bool leap;
    std::int32_t lunar_day;
};

void expect_lunisolar(const expected_lunisolar& e) {
    const std::int64_t day = day_of(e.year, e.month, e.day);
    const lunisolar_date got = lunisolar_of(day);
    EXPECT_EQ(got.year, e.lunar_year) << date_text(day);
    EXPECT_EQ(got.month, e.lunar_month) << date_text(day);
    EXPECT_EQ(got.leap, e.leap) << date_text(day);
    EXPECT_EQ(got.day, e.lunar_day) << date_text(day);
}

TEST(Lunisolar, NewYearsDaysAndLeapMonths) {
    const expected_lunisolar cases[] = {
        // 旧正月 2023-2027. The new moon of 2027 comes at 00:56 JST on 7 February (15:56 UT on
        // the 6th): Japan's 旧正月 is the 7th, a day after the Chinese New Year.
        {2023, 1, 22, 2023, 1, false, 1},
        {2024, 2, 10, 2024, 1, false, 1},
        {2025, 1, 29, 2025, 1, false, 1},
        {2026, 2, 17, 2026, 1, false, 1},
        {2027, 2, 7, 2027, 1, false, 1},
        {2027, 2, 6, 2026, 12, false, 30},
        {2026, 1, 1, 2025, 11, false, 13},
        // 閏4月 2020, 閏2月 2023, 閏6月 2025: the first day of each and the day before.
        {2020, 5, 22, 2020, 4, false, 30},
        {2020, 5, 23, 2020, 4, true, 1},
        {2020, 6, 21, 2020, 5, false, 1},
        {2023, 3, 22, 2023, 2, true, 1},
        {2023, 4, 20, 2023, 3, false, 1},
        {2025, 7, 24, 2025, 6, false, 30},
        {2025, 7, 25, 2025, 6, true, 1},
        {2025, 8, 23, 2025, 7, false, 1},
    };
    for (const auto& c : cases) expect_lunisolar(c);
}

TEST(Lunisolar, Years2033And2034TakeTheLeapEleventhMonth) {
    // The month from 2033-11-22 holds both 小雪 and 冬至, and the month from 2034-01-20 both 大寒
    // and 雨水; naming every month by its 中気 contradicts itself. Counting from the 冬至 month
    // gives months 8 to 11 from 8/25, 9/23, 10/23 and 11/22, 閏11月 from 12/22 and month 12 from
    // 2034-01-20: the calendar publishers' resolution.
    const expected_lunisolar cases[] = {
        {2033, 8, 25, 2033, 8, false, 1},    {2033, 9, 23, 2033, 9, false, 1},
        {2033, 10, 23, 2033, 10, false, 1},  {2033, 11, 22, 2033, 11, false, 1},
        {2033, 12, 21, 2033, 11, false, 30}, {2033, 12, 22, 2033, 11, true, 1},
        {2034, 1, 20, 2033, 12, false, 1},   {2034, 2, 19, 2034, 1, false, 1},
        {2034, 3, 20, 2034, 2, false, 1},
    };
    for (const auto& c : cases) expect_lunisolar(c);
}

TEST(Lunisolar, InputsThatCannotSettleTheDate) {
    const std::int64_t day = day_of(2026, 6, 1);
    lunisolar_inputs in = inputs_between(day - kLunisolarSpanBefore, day + kLunisolarSpanAfter);
    lunisolar_date out{};
    ASSERT_TRUE(lunisolar_date_of(day, in, &out));
    // Out of order.
    lunisolar_inputs swapped = in;
    std::swap(swapped.new_moons[3], swapped.new_moons[4]);
    EXPECT_EQ(label_lunisolar_months(swapped, nullptr, 0), 0);
    EXPECT_FALSE(lunisolar_date_of(day, swapped, &out));
    // Counts past the arrays, or negative.
    lunisolar_inputs oversized = in;
    oversized.new_moon_count = lunisolar_inputs::kCapacity + 1;
    EXPECT_EQ(label_lunisolar_months(oversized, nullptr, 0), 0);
    oversized.new_moon_count = -1;
    EXPECT_EQ(label_lunisolar_months(oversized, nullptr, 0), 0);
    // A span that holds one 冬至 only: no month can be numbered.
    const lunisolar_inputs narrow = inputs_between(day - 120, day + 120);
    EXPECT_EQ(label_lunisolar_months(narrow, nullptr, 0), 0);
    EXPECT_FALSE(lunisolar_date_of(day, narrow, &out));
    // A 冬至 missing from the terms makes a 冬至 year of 24 or more months: refused.
    lunisolar_inputs gap = in;
    int kept = 0;
    for (int i = 0; i < gap.term_count; ++i) {
        if (gap.terms[i].longitude != 270 || kept++ != 0) continue;
        for (int j = i; j + 1 < gap.term_count; ++j) gap.terms[j] = gap.terms[j + 1];
        --gap.term_count;
        break;
    }
    EXPECT_FALSE(lunisolar_date_of(day, gap, &out));
}

// Over 1901-2099, the months agree with the older reading of the rule, which names each month by
// the 中気 it holds (雨水 1 ... 大寒 12) and makes a month without one a leap month, wherever no
// month holds two 中気; where one does (1965, 1984-85, 2033-34, 2052-53), the older reading
// contradicts itself, and the count from 冬至 decides.
TEST(Lunisolar, MonthsFrom1901To2099AgreeWithTheirPrincipalTerms) {
    std::vector<lunisolar_month> months;
    // Label in windows of about three years, as a caller would, keeping each month once.
    for (std::int32_t year = 1901; year <= 2099; year += 2) {
        const lunisolar_inputs in = inputs_between(day_of(year, 1, 1) - kLunisolarSpanBefore,
                                                   day_of(year + 1, 12, 31) + kLunisolarSpanAfter);
        lunisolar_month got[lunisolar_inputs::kCapacity];
        const int n = label_lunisolar_months(in, got, lunisolar_inputs::kCapacity);
        ASSERT_GT(n, 12) << year;
        for (int i = 0; i < n; ++i) {
            if (months.empty() || got[i].first_day > months.back().first_day) {
                months.push_back(got[i]);
            } else {
                // Windows overlap: a month labelled twice must be labelled alike.
                for (const lunisolar_month& m : months) {
                    if (m.first_day != got[i].first_day) continue;
                    EXPECT_EQ(m.month, got[i].month) << date_text(m.first_day);
                    EXPECT_EQ(m.leap, got[i].leap) << date_text(m.first_day);
                    EXPECT_EQ(m.year, got[i].year) << date_text(m.first_day);
                }
            }
        }
    }
    // The months that hold two 中気, and those between such a month and a month without a
    // 中気 that the count from 冬至 does not make leap (its 冬至 year has 12 months).
    const std::set<std::string> contradictory = {
        "1965-09-25", "1965-10-24",                                            // 霜降 + 小雪
        "1984-12-22", "1985-01-21", "1985-02-20",                              // 冬至 + 大寒
        "2033-08-25", "2033-09-23", "2033-10-23", "2033-11-22", "2034-01-20",  // 小雪 + 冬至,
        "2034-02-19",                                                          // 大寒 + 雨水
        "2052-12-21", "2053-01-20", "2053-02-19",                              // 冬至 + 大寒
    };
    int compared = 0, leap_months = 0;
    for (std::size_t i = 0; i + 1 < months.size(); ++i) {
        const lunisolar_month& m = months[i];
        if (civil_from_days(m.first_day).year < 1901 || civil_from_days(m.first_day).year > 2099) {
            continue;
        }
        EXPECT_EQ(m.first_day + m.length, months[i + 1].first_day) << date_text(m.first_day);
        EXPECT_TRUE(m.length == 29 || m.length == 30) << date_text(m.first_day);
        std::int32_t named = 0;
        int held = 0;
        for (const term& t : terms()) {
            if (t.longitude % 30 == 0 && t.day >= m.first_day && t.day < m.first_day + m.length) {
                named = (t.longitude / 30 + 1) % 12 + 1;
                ++held;
            }
        }
        const std::int32_t previous = i > 0 ? months[i - 1].month : 0;
        const bool agrees = held == 1   ? m.month == named && !m.leap
                            : held == 0 ? m.month == previous && m.leap
                                        : false;
        EXPECT_EQ(agrees, contradictory.count(date_text(m.first_day)) == 0)
            << date_text(m.first_day) << " month " << m.month << (m.leap ? " leap" : "")
            << " holds " << held;
        // The lunisolar year is that of month 1's new moon; months 11 and 12 before it belong to
        // the year before.
        const std::int32_t civil_year = civil_from_days(m.first_day).year;
        if (m.month <= 10) {
            EXPECT_EQ(m.year, civil_year) << date_text(m.first_day);
        } else {
            EXPECT_TRUE(m.year == civil_year || m.year == civil_year - 1) << date_text(m.first_day);
        }
        ++compared;
        leap_months += m.leap;
    }
    EXPECT_GT(compared, 2450);
    // 199 years of 12.368 months hold 73 leap months.
    EXPECT_EQ(leap_months, 73);
}

}  // namespace
}  // namespace tsukihi
