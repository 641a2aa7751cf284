// Any argument a host can pass ends in bounded time with the documented kinds of result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "almanac_properties.h"
#include "fixed_inputs.h"
#include "tsukihi.h"

namespace {

void check_everything(double lat, double lon, double height, int32_t y, int32_t m, int32_t d) {
    SCOPED_TRACE(::testing::Message()
                 << lat << " " << lon << " " << height << " " << y << "-" << m << "-" << d);
    int32_t weekday = -1;
    double term_hour = -1.0;
    const char* name = set_data(lat, lon, height, y, m, d, &weekday, &term_hour);
    EXPECT_EQ(almanac_properties::check_day(name, weekday, term_hour), "");
    const almanac_properties::snapshot before = almanac_properties::take_snapshot();
    for (int32_t hour : {INT32_MIN, -1, 0, 12, 24, INT32_MAX}) {
        double age = -1.0;
        moon_age(hour, &age);
        EXPECT_EQ(almanac_properties::check_age(age), "") << "hour " << hour;
    }
    EXPECT_TRUE(almanac_properties::same(before, almanac_properties::take_snapshot()));
}

TEST(HostileInputs, ExtremesPolesHeightsAndFarYears) {
    for (const fixed_inputs::arguments& a : fixed_inputs::hostile()) {
        check_everything(a.latitude, a.longitude, a.height, a.year, a.month, a.day);
    }
}

TEST(HostileInputs, TheReentrantDayAtTheEdgesOfItsRanges) {
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (double lat : {-90.0, -89.999, -66.56, 0.0, 66.56, 89.999, 90.0, kNaN}) {
        for (double lon : {-180.0, 0.0, 180.0}) {
            for (double offset : {-14.0, 0.0, 14.0}) {
                for (int32_t year : {1901, 2099}) {
                    EXPECT_EQ(almanac_properties::check_reentrant_day(lat, lon, 10000.0, year, 6,
                                                                      21, offset),
                              "")
                        << lat << " " << lon << " " << offset << " " << year;
                }
            }
        }
    }
}

TEST(HostileInputs, TermHourFarFromTheEpochStaysWithinTheDate) {
    // Found by the fuzzer: 285 million years from 2000 the hour of a boundary came out of the
    // date.
    int32_t weekday;
    double term_hour;
    const char* name =
        set_data(35.0, 139.0, 0.0, 285212867, -2147475718, INT32_MIN, &weekday, &term_hour);
    EXPECT_EQ(almanac_properties::check_day(name, weekday, term_hour), "");
}

TEST(HostileInputs, AgeFarFromTheEpochIsAnAgeOrTheFailureValue) {
    // Found by the fuzzer: 164,000 years before 2000 the iteration settled on 35.7 days.
    int32_t weekday;
    double term_hour;
    set_data(20.01, 153.4, 1121.96, 1825, 12, INT32_MIN, &weekday, &term_hour);
    double age = -1.0;
    moon_age(1440025164, &age);
    EXPECT_EQ(almanac_properties::check_age(age), "");
}

// The range of instants is one rule (the civil date on the clock lies in 1901-2099): whatever
// one function takes or gives, the others take on the same clock, and nothing reaches 1900 or
// 2100.
TEST(HostileInputs, OneRangeOfInstantsForEveryFunction) {
    const double first = TSUKIHI_FIRST_INSTANT, end = TSUKIHI_END_INSTANT;
    const double second = 1.0 / 86400.0;
    // An hour of a date: tsukihi_julian_day and tsukihi_moon_age agree, and an instant they take
    // reads back on its clock with a date in the years.
    const struct {
        int32_t y, m, d;
        double offset, hours;
        int32_t code;
    } hours[] = {
        {1901, 1, 1, 14.0, -48.0, TSUKIHI_ERROR_INSTANT},  // 1900-12-30 on that clock
        {1901, 1, 1, 9.0, -0.001, TSUKIHI_ERROR_INSTANT},
        {1901, 1, 1, -14.0, 0.0, TSUKIHI_OK},
        {1901, 1, 1, 14.0, 0.0, TSUKIHI_OK},
        {1901, 1, 3, 9.0, -48.0, TSUKIHI_OK},
        {2099, 12, 31, 9.0, 24.0, TSUKIHI_ERROR_INSTANT},  // 2100-01-01 0h
        {2099, 12, 29, -14.0, 72.0, TSUKIHI_ERROR_INSTANT},
        {2099, 12, 31, 14.0, 23.999, TSUKIHI_OK},
        {2099, 12, 29, 5.5, 71.999, TSUKIHI_OK},
        {2099, 12, 31, 9.0, 72.5, TSUKIHI_ERROR_HOURS},  // the hours' own range comes first
        {2100, 1, 1, 9.0, -1.0, TSUKIHI_ERROR_YEAR_RANGE},
    };
    for (const auto& c : hours) {
        SCOPED_TRACE(::testing::Message() << c.y << "-" << c.m << "-" << c.d << " UTC" << c.offset
                                          << " hour " << c.hours);
        double jd = -1.0, age = -1.0;
        EXPECT_EQ(tsukihi_julian_day(c.y, c.m, c.d, c.offset, c.hours, &jd), c.code);
        EXPECT_EQ(tsukihi_moon_age(c.y, c.m, c.d, c.offset, c.hours, &age), c.code);
        if (c.code != TSUKIHI_OK) {
            EXPECT_EQ(jd, -1.0);
            EXPECT_EQ(age, -1.0);
            continue;
        }
        tsukihi_instant t;
        ASSERT_EQ(tsukihi_civil_time(jd, c.offset, &t), TSUKIHI_OK);
        EXPECT_GE(t.year, TSUKIHI_MIN_YEAR);
        EXPECT_LE(t.year, TSUKIHI_MAX_YEAR);
        double elongation, angle, lit;
        EXPECT_EQ(tsukihi_moon_phase(jd, &elongation, &angle, &lit), TSUKIHI_OK);
    }
    // An instant on a clock: from 0h of 1901-01-01 to before 0h of 2100-01-01 on that clock.
    const struct {
        double jd, offset;
        int32_t code;
        int32_t year;  // of the civil date when taken
    } instants[] = {
        {end, 14.0, TSUKIHI_ERROR_INSTANT, 0},  // 2100-01-01 0h10 on UTC+14
        {end - 14.0 / 24.0, 14.0, TSUKIHI_ERROR_INSTANT, 0},
        {end - 14.0 / 24.0 - second, 14.0, TSUKIHI_OK, 2099},
        {end + 14.0 / 24.0 - second, -14.0, TSUKIHI_OK, 2099},
        {end + 14.0 / 24.0, -14.0, TSUKIHI_ERROR_INSTANT, 0},
        {first - 14.0 / 24.0, 14.0, TSUKIHI_OK, 1901},
        {first - 14.0 / 24.0, 13.0, TSUKIHI_ERROR_INSTANT, 0},  // 1900-12-31 23h
        {first + 14.0 / 24.0 - second, -14.0, TSUKIHI_ERROR_INSTANT, 0},
        {first + 14.0 / 24.0, -14.0, TSUKIHI_OK, 1901},
        {first, 0.0, TSUKIHI_OK, 1901},
        {-first, 0.0, TSUKIHI_ERROR_INSTANT, 0},
        {std::numeric_limits<double>::max(), 0.0, TSUKIHI_ERROR_INSTANT, 0},
        {std::numeric_limits<double>::infinity(), 0.0, TSUKIHI_ERROR_NOT_FINITE, 0},
    };
    for (const auto& c : instants) {
        SCOPED_TRACE(::testing::Message() << "jd " << c.jd << " UTC" << c.offset);
        tsukihi_instant t;
        std::memset(&t, 0, sizeof t);
        ASSERT_EQ(tsukihi_civil_time(c.jd, c.offset, &t), c.code);
        if (c.code == TSUKIHI_OK) {
            EXPECT_EQ(t.year, c.year);
            double back = 0.0;
            ASSERT_EQ(tsukihi_julian_day(t.year, t.month, t.day, c.offset, t.hours, &back),
                      TSUKIHI_OK);
            EXPECT_NEAR(back, c.jd, 1e-9);
        } else {
            EXPECT_EQ(t.year, 0);  // untouched
        }
    }
    // Without a clock, the Moon's phase takes what some clock from -14 to +14 takes.
    double elongation, angle, lit;
    const double edges[][2] = {{first - 14.0 / 24.0, TSUKIHI_OK},
                               {first - 14.0 / 24.0 - second, TSUKIHI_ERROR_INSTANT},
                               {end + 14.0 / 24.0 - second, TSUKIHI_OK},
                               {end + 14.0 / 24.0, TSUKIHI_ERROR_INSTANT},
                               {1e9, TSUKIHI_ERROR_INSTANT}};
    for (const auto& e : edges) {
        EXPECT_EQ(tsukihi_moon_phase(e[0], &elongation, &angle, &lit), static_cast<int32_t>(e[1]))
            << "jd " << e[0];
    }
    for (int32_t code : {TSUKIHI_ERROR_INSTANT, TSUKIHI_ERROR_CAPACITY}) {
        EXPECT_STRNE(tsukihi_error_text(code), "unknown error code") << code;
    }
}

}  // namespace
