// The day's events as a host sees them through the four entry points: the Sun's and the
// Moon's searches, the solar terms and seasonal days, the Moon's age and the accessors.
#include "exports/events.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "names/term_names.h"
#include "tsukihi.h"

namespace {

constexpr double kTokyoLat = 35.6581, kTokyoLon = 139.7414;

struct event {
    double time, angle;
};

struct day_result {
    int32_t weekday;
    std::string term;
    double term_hour;
    event sun[6];   // [1] to [5]
    event moon[4];  // [1] to [3]
};

day_result compute(int32_t year, int32_t month, int32_t day, double lat = kTokyoLat,
                   double lon = kTokyoLon, double height = 0.0) {
    day_result r{};
    r.term = set_data(lat, lon, height, year, month, day, &r.weekday, &r.term_hour);
    for (int i = 1; i <= 5; ++i) sun_rs(i, &r.sun[i].time, &r.sun[i].angle);
    for (int i = 1; i <= 3; ++i) moon_rs(i, &r.moon[i].time, &r.moon[i].angle);
    return r;
}

double age_at(int32_t hour) {
    double age = -1.0;
    moon_age(hour, &age);
    return age;
}

// The Shift-JIS name that set_data returns for a name given in UTF-8, from the library's one
// table (whose bytes NameTable.ShiftJisAndUtf8Agree checks).
std::string shift_jis(const char* utf8) {
    for (const tsukihi::term_name& n : tsukihi::kTermNames) {
        if (std::strcmp(n.utf8, utf8) == 0) return n.shift_jis;
    }
    ADD_FAILURE() << "no name " << utf8;
    return "";
}

const std::string kShunbun = shift_jis("春分");
const std::string kGeshi = shift_jis("夏至");
const std::string kShubun = shift_jis("秋分");
const std::string kToji = shift_jis("冬至");
const std::string kDoyo = shift_jis("土用");
const std::string kNyubai = shift_jis("入梅");
const std::string kHange = shift_jis("半夏");

// The exported Shift-JIS bytes of every name are that name in UTF-8, converted from code page
// 932 by the C library's own converter.
TEST(NameTable, ShiftJisAndUtf8Agree) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (int i = 0; i < tsukihi::kTermNameCount; ++i) {
        const tsukihi::term_name& n = tsukihi::kTermNames[i];
        ASSERT_EQ(std::strlen(n.shift_jis), 4u) << n.utf8;
        char in[8], out[16] = {};
        std::memcpy(in, n.shift_jis, 5);
        char* from = in;
        char* to = out;
        size_t from_left = 4, to_left = sizeof out - 1;
        ASSERT_NE(iconv(cd, &from, &from_left, &to, &to_left), static_cast<size_t>(-1)) << n.utf8;
        EXPECT_STREQ(out, n.utf8);
    }
    iconv_close(cd);
}

TEST(SunEvents, TokyoOnAWednesdayInLateMay) {
    const day_result r = compute(2026, 5, 20);
    EXPECT_EQ(r.weekday, 3);
    EXPECT_EQ(r.term, "");
    EXPECT_EQ(r.term_hour, 0.0);
    // Morning twilight, sunrise, transit, sunset, evening twilight.
    EXPECT_LT(r.sun[4].time, r.sun[1].time);
    EXPECT_LT(r.sun[1].time, r.sun[3].time);
    EXPECT_LT(r.sun[3].time, r.sun[2].time);
    EXPECT_LT(r.sun[2].time, r.sun[5].time);
    EXPECT_GT(r.sun[1].time, 4.5);
    EXPECT_LT(r.sun[1].time, 4.6);
    EXPECT_LT(r.sun[1].angle, 90.0);  // north of east
    EXPECT_NEAR(r.sun[3].time, 11.65, 0.05);
    EXPECT_NEAR(r.sun[2].time, 18.7, 0.1);
    EXPECT_GT(r.sun[2].angle, 270.0);
    // Transit altitude: 90 - |phi - delta| plus refraction, about 74 degrees in late May.
    EXPECT_NEAR(r.sun[3].angle, 74.3, 0.5);
    // Twilight comes half an hour to fifty minutes before sunrise and after sunset.
    for (double gap : {r.sun[1].time - r.sun[4].time, r.sun[5].time - r.sun[2].time}) {
        EXPECT_GT(gap, 0.5);
        EXPECT_LT(gap, 50.0 / 60.0);
    }
}

TEST(SunEvents, AzimuthsThroughTheYear) {
    const day_result december = compute(2026, 12, 21);
    EXPECT_GT(december.sun[1].angle, 90.0);
    EXPECT_LT(december.sun[2].angle, 270.0);
    const day_result equinox = compute(2026, 9, 23);
    EXPECT_NEAR(equinox.sun[1].angle, 90.0, 1.0);
    EXPECT_NEAR(equinox.sun[2].angle, 270.0, 1.0);
    const day_result june = compute(2026, 6, 21);
    EXPECT_NEAR(june.sun[3].angle, 78.0, 0.5);
}

TEST(SunEvents, HeightWidensTheDayAndBelowSeaLevelCountsAsSeaLevel) {
    const day_result sea = compute(2026, 6, 21);
    const day_result hill = compute(2026, 6, 21, kTokyoLat, kTokyoLon, 634.0);
    const day_result below = compute(2026, 6, 21, kTokyoLat, kTokyoLon, -10.0);
    EXPECT_LT(hill.sun[1].time, sea.sun[1].time);
    EXPECT_GT(hill.sun[2].time, sea.sun[2].time);
    EXPECT_LT(hill.moon[1].time, sea.moon[1].time);
    EXPECT_GT(hill.moon[2].time, sea.moon[2].time);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(below.sun[i].time, sea.sun[i].time);
        EXPECT_EQ(below.sun[i].angle, sea.sun[i].angle);
    }
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(below.moon[i].time, sea.moon[i].time);
}

TEST(SunEvents, MidnightSunFailsRiseAndSetButNotTransit) {
    // At 70 N on the June solstice the Sun neither sets nor reaches the twilight depression.
    // (At Japan's longitude, so that the transit search starting at noon finds local noon.)
    const day_result r = compute(2026, 6, 21, 70.0, 140.0);
    for (int i : {1, 2, 4, 5}) {
        EXPECT_EQ(r.sun[i].time, 0.0) << i;
        EXPECT_EQ(r.sun[i].angle, 0.0) << i;
    }
    EXPECT_NEAR(r.sun[3].time, 11.7, 0.3);
    EXPECT_NEAR(r.sun[3].angle, 90.0 - 70.0 + 23.4, 0.5);
}

TEST(SolarTerms, EveryBoundaryOnceAYearOnItsDate) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int32_t year = 2000; year <= 2040; ++year) {
        std::map<std::string, int> count;
        std::map<std::string, int> date;  // month * 100 + day of the last occurrence
        for (int32_t month = 1; month <= 12; ++month) {
            const int days = kDays[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
            for (int32_t day = 1; day <= days; ++day) {
                int32_t weekday;
                double hour;
                const std::string name =
                    set_data(kTokyoLat, kTokyoLon, 0.0, year, month, day, &weekday, &hour);
                if (name.empty()) {
                    EXPECT_EQ(hour, 0.0);
                    continue;
                }
                EXPECT_EQ(name.size(), 4u);
                EXPECT_GT(hour, 0.0) << year << "-" << month << "-" << day;
                EXPECT_LE(hour, 24.0) << year << "-" << month << "-" << day;
                ++count[name];
                date[name] = month * 100 + day;
            }
        }
        SCOPED_TRACE(year);
        // 24 solar terms, the four doyo, nyubai and hange: 27 names, 30 days, none lost.
        EXPECT_EQ(count.size(), 27u);
        EXPECT_EQ(count[kDoyo], 4);
        for (const auto& [name, n] : count) {
            if (name != kDoyo) {
                EXPECT_EQ(n, 1);
            }
        }
        EXPECT_TRUE(date[kShunbun] == 320 || date[kShunbun] == 321) << date[kShunbun];
        EXPECT_TRUE(date[kGeshi] == 621 || date[kGeshi] == 622) << date[kGeshi];
        EXPECT_TRUE(date[kShubun] == 922 || date[kShubun] == 923) << date[kShubun];
        EXPECT_TRUE(date[kToji] == 1221 || date[kToji] == 1222) << date[kToji];
        EXPECT_NEAR(date[kNyubai], 611, 1);
        EXPECT_NEAR(date[kHange], 702, 1);
    }
}

TEST(SolarTerms, BoundaryJustAfterMidnightIsReportedOnItsDate) {
    // The winter solstice of 2025 falls minutes after 0h on 22 December, on a day when the Sun
    // gains more than one degree: the whole degree at the end of the day is already 271.
    const day_result before = compute(2025, 12, 21);
    const day_result solstice = compute(2025, 12, 22);
    EXPECT_EQ(before.term, "");
    EXPECT_EQ(solstice.term, kToji);
    EXPECT_GT(solstice.term_hour, 0.0);
    EXPECT_LT(solstice.term_hour, 0.1);
    // The doyo of January 2024 (297 degrees) likewise.
    const day_result doyo = compute(2024, 1, 18);
    EXPECT_EQ(doyo.term, kDoyo);
    EXPECT_LT(doyo.term_hour, 1.0);
    EXPECT_EQ(compute(2024, 1, 17).term, "");
    EXPECT_EQ(compute(2024, 1, 19).term, "");
}

TEST(SolarTerms, EquinoxSeam) {
    // The equinox is reported where the stored longitude rises through 360; the wrap of its
    // mean part two days later (to about 2 degrees) names nothing.
    const day_result equinox = compute(2026, 3, 20);
    EXPECT_EQ(equinox.term, kShunbun);
    EXPECT_GT(equinox.term_hour, 0.0);
    EXPECT_LE(equinox.term_hour, 24.0);
    for (int32_t day : {21, 22, 23}) EXPECT_EQ(compute(2026, 3, day).term, "") << day;
}

TEST(SolarTerms, FarFutureEquinoxOnTheDayTheMeanLongitudeWraps) {
    // In 4669 the mean part of the Sun's longitude wraps from 360 to 0 within the date of the
    // equinox (1 March by the four-year leap rule): the equinox still falls within the date.
    const day_result equinox = compute(4669, 3, 1);
    EXPECT_EQ(equinox.term, kShunbun);
    EXPECT_GT(equinox.term_hour, 0.0);
    EXPECT_LT(equinox.term_hour, 24.0);
    EXPECT_EQ(compute(4669, 2, 28).term, "");
    EXPECT_EQ(compute(4669, 3, 2).term, "");
}

TEST(Interface, SentinelsAndTheTermBufferAcrossCalls) {
    int32_t weekday;
    double hour;
    const char* first = set_data(kTokyoLat, kTokyoLon, 0.0, 2026, 6, 21, &weekday, &hour);
    EXPECT_EQ(std::string(first), kGeshi);
    double before_time, before_angle;
    sun_rs(1, &before_time, &before_angle);
    for (int32_t index : {0, 6, -1, INT32_MIN, INT32_MAX}) {
        double time = 0.0, angle = 0.0;
        sun_rs(index, &time, &angle);
        EXPECT_EQ(time, TSUKIHI_BAD_INDEX_TIME);
        EXPECT_EQ(angle, TSUKIHI_BAD_INDEX_ANGLE);
    }
    for (int32_t index : {0, 4, -1}) {
        double time = 0.0, angle = 0.0;
        moon_rs(index, &time, &angle);
        EXPECT_EQ(time, TSUKIHI_BAD_INDEX_TIME);
        EXPECT_EQ(angle, TSUKIHI_BAD_INDEX_ANGLE);
    }
    double time, angle;
    sun_rs(1, &time, &angle);
    EXPECT_EQ(time, before_time);
    EXPECT_EQ(angle, before_angle);

    // The next date replaces every result, the term included, in the same buffer.
    const char* second = set_data(kTokyoLat, kTokyoLon, 0.0, 2026, 6, 22, &weekday, &hour);
    EXPECT_EQ(second, first);
    EXPECT_STREQ(second, "");
    EXPECT_EQ(hour, 0.0);
    EXPECT_EQ(weekday, 1);
    sun_rs(1, &time, &angle);
    EXPECT_NE(time, before_time);
}

TEST(MoonEvents, TransitStartHourFromMoonrise) {
    const struct {
        double moonrise;
        int32_t start;
    } cases[] = {{0.0, 6},    {18.9, 24},        {19.0, 1},     {-2.5, 4}, {23.99, 1},
                 {-12.9, -6}, {std::nan(""), 6}, {INFINITY, 6}, {1e300, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(tsukihi::moon_transit_start_hour(c.moonrise), c.start) << c.moonrise;
    }
}

TEST(MoonEvents, AYearAtTokyo) {
    // Through 2026: moonrise east of the meridian and moonset west of it; about once a month a
    // date without moonrise (the nearest one lies on the day before or after, a success), and
    // dates on which the Moon sets in the morning and rises in the afternoon.
    int no_moonrise = 0, no_moonset = 0, set_before_rise = 0;
    for (int32_t day = 1; day <= 365; ++day) {
        const day_result r = compute(2026, 1, day);
        for (int i = 1; i <= 3; ++i) EXPECT_FALSE(r.moon[i].time == 0.0 && r.moon[i].angle == 0.0);
        EXPECT_LT(r.moon[1].angle, 180.0);
        EXPECT_GT(r.moon[2].angle, 180.0);
        EXPECT_LT(std::fabs(r.moon[1].time - 12.0), 13.0);
        EXPECT_LT(std::fabs(r.moon[2].time - 12.0), 13.0);
        if (r.moon[1].time < 0.0 || r.moon[1].time >= 24.0) ++no_moonrise;
        if (r.moon[2].time < 0.0 || r.moon[2].time >= 24.0) ++no_moonset;
        if (r.moon[2].time >= 0.0 && r.moon[2].time < r.moon[1].time && r.moon[1].time < 24.0) {
            ++set_before_rise;
        }
        // The transit is the upper passage: the Moon high in the south at Tokyo.
        EXPECT_GT(r.moon[3].angle, 25.0);
    }
    EXPECT_GE(no_moonrise, 11);
    EXPECT_LE(no_moonrise, 14);
    EXPECT_GE(no_moonset, 11);
    EXPECT_LE(no_moonset, 14);
    EXPECT_GT(set_before_rise, 100);
}

TEST(MoonAge, AroundNewMoons) {
    // New moons of 2026 on 19 January about 05h JST, and on 19 March about 10h, next to the
    // March equinox where the Moon and the Sun straddle longitude 0/360.
    const struct { int32_t month, day; } new_moons[] = {{1, 19}, {3, 19}};
    for (const auto& nm : new_moons) {
        SCOPED_TRACE(nm.month);
        int32_t weekday;
        double hour;
        set_data(kTokyoLat, kTokyoLon, 0.0, 2026, nm.month, nm.day, &weekday, &hour);
        int resets = 0;
        double previous = age_at(-24);
        for (int32_t h = -23; h <= 48; ++h) {
            const double age = age_at(h);
            EXPECT_GE(age, 0.0);
            EXPECT_LT(age, 30.0);
            EXPECT_EQ(age, std::floor(age * 10.0 + 0.5) * 0.1);  // whole tenths
            if (age < previous) {
                ++resets;
                EXPECT_EQ(age, 0.0);        // just after the new moon
                EXPECT_GT(previous, 29.0);  // just before: the lunation that ends
            } else {
                EXPECT_LE(age - previous, 0.1 + 1e-9);
            }
            previous = age;
        }
        EXPECT_EQ(resets, 1);
    }
}

TEST(MoonAge, HoursBeyondTheDateAndNoSideEffects) {
    int32_t weekday;
    double hour;
    set_data(kTokyoLat, kTokyoLon, 0.0, 2026, 5, 21, &weekday, &hour);
    const double next_midnight = age_at(0);
    set_data(kTokyoLat, kTokyoLon, 0.0, 2026, 5, 19, &weekday, &hour);
    const double previous_23h = age_at(23);
    const char* term = set_data(kTokyoLat, kTokyoLon, 0.0, 2026, 5, 20, &weekday, &hour);
    const std::string term_text = term;
    EXPECT_EQ(age_at(24), next_midnight);
    EXPECT_EQ(age_at(-1), previous_23h);

    const day_result before = compute(2026, 6, 21);
    const double age = age_at(12);
    EXPECT_EQ(age_at(12), age);  // repeatable
    double t, a;
    for (int i = 1; i <= 5; ++i) {
        sun_rs(i, &t, &a);
        EXPECT_EQ(t, before.sun[i].time);
        EXPECT_EQ(a, before.sun[i].angle);
    }
    for (int i = 1; i <= 3; ++i) {
        moon_rs(i, &t, &a);
        EXPECT_EQ(t, before.moon[i].time);
        EXPECT_EQ(a, before.moon[i].angle);
    }
    // The term buffer still shows the solstice of the last set_data.
    int32_t w2;
    double h2;
    const char* buffer = set_data(kTokyoLat, kTokyoLon, 0.0, 2026, 6, 21, &w2, &h2);
    age_at(5);
    EXPECT_EQ(std::string(buffer), kGeshi);
    (void)term_text;
}

}  // namespace
