// Day number, weekday, degree arithmetic and the datum shift of the observer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "geometry/observer.h"
#include "math/angles.h"
#include "time/time_scale.h"

namespace tsukihi {
namespace {

constexpr double kSecondsToDays = 1.1574074074074073e-05;

TEST(DayNumber, EpochDatesAndWeekdays) {
    // 1 January 2000 counts as month 13 of 1999: the whole-number terms add up to 33.
    EXPECT_EQ(day_number(2000, 1, 1), 33 - 33.875 + 64 * kSecondsToDays);
    EXPECT_EQ(day_number(2000, 1, 2), 34 - 33.875 + 64 * kSecondsToDays);
    struct {
        std::int32_t year, month, day, weekday;
    } const cases[] = {
        {2000, 1, 1, 6}, {2000, 1, 2, 0}, {1999, 12, 31, 5}, {2026, 5, 20, 3}, {2026, 1, 1, 4},
        {1900, 3, 1, 4}, {1901, 1, 1, 2}, {2099, 12, 31, 4}, {1950, 6, 15, 4}, {2024, 2, 29, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(weekday_of(day_number(c.year, c.month, c.day)), c.weekday)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(DayNumber, ConsecutiveDaysAcrossMonthAndYearEnds) {
    // Leap day before 2000, and 28 February to 1 March in common years before and after it.
    const std::int32_t pairs[][6] = {
        {1996, 2, 29, 1996, 3, 1}, {1997, 2, 28, 1997, 3, 1}, {2026, 2, 28, 2026, 3, 1},
        {2024, 2, 29, 2024, 3, 1}, {1950, 1, 31, 1950, 2, 1},
    };
    for (const auto& p : pairs) {
        const double a = day_number(p[0], p[1], p[2]);
        const double b = day_number(p[3], p[4], p[5]);
        EXPECT_DOUBLE_EQ(b - a, 1.0);
        EXPECT_EQ(weekday_of(b), (weekday_of(a) + 1) % 7);
    }
    // Delta-T follows the calendar year, so New Year adds one day and 0.64 seconds.
    // (K is near 10,000 here, so its last bit is about 2e-12.)
    EXPECT_NEAR(day_number(2027, 1, 1) - day_number(2026, 12, 31), 1.0 + 0.64 * kSecondsToDays,
                1e-11);
}

TEST(DayNumber, OutOfRangeDaysCountOn) {
    EXPECT_EQ(day_number(2026, 1, 32), day_number(2026, 2, 1));
    EXPECT_EQ(day_number(2026, 3, 0), day_number(2026, 2, 28));
    // In 1900 delta-T is exactly zero: K is a whole number minus 33.875.
    const double k = day_number(1900, 7, 4);
    EXPECT_EQ(k + 33.875, std::floor(k + 33.875));
}

TEST(DayNumber, ExtremeIntegersStayFiniteAndGiveAWeekday) {
    const std::int32_t extremes[] = {INT32_MIN, -1, 0, 1, INT32_MAX};
    for (std::int32_t year : extremes) {
        for (std::int32_t month : extremes) {
            for (std::int32_t day : extremes) {
                const double k = day_number(year, month, day);
                EXPECT_TRUE(std::isfinite(k));
                const std::int32_t w = weekday_of(k);
                EXPECT_GE(w, 0);
                EXPECT_LE(w, 6);
            }
        }
    }
    // Far from 2000 the four-year rule still gives consecutive weekdays.
    EXPECT_EQ(weekday_of(day_number(-1000000, 3, 2)),
              (weekday_of(day_number(-1000000, 3, 1)) + 1) % 7);
}

TEST(Degrees, Norm360) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double in, out;
    } cases[] = {{360, 360},     {720, 0},    {361, 1},   {-10, 350},
                 {-360, 0},      {-725, 355}, {0, 0},     {123.25, 123.25},
                 {359.5, 359.5}, {1e6, 280},  {-1e6, 80}, {7200.5, 0.5}};
    for (const auto& c : cases) EXPECT_EQ(norm360(c.in), c.out) << c.in;
    // A tiny negative angle rounds up to a full turn rather than leaving the range.
    EXPECT_EQ(norm360(-1e-20), 360.0);
    EXPECT_TRUE(std::isnan(norm360(nan)));
}

TEST(Degrees, TrigonometryOfDegrees) {
    // Equal up to the last bit: pi/180 as a double is not exact.
    EXPECT_NEAR(sind(30.0), 0.5, 0x1p-53);
    EXPECT_NEAR(tand(45.0), 1.0, 0x1p-52);
    EXPECT_NE(cosd(90.0), 0.0);
    EXPECT_LT(std::fabs(cosd(90.0)), 1e-16);
}

TEST(Degrees, IntegerPartTruncatesTowardZero) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in;
        std::int32_t out;
    } cases[] = {{2.9, 2},  {-2.5, -2},        {359.999, 359},     {0.0, 0},         {inf, 0},
                 {-inf, 0}, {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {std::nan(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(integer_part(c.in), c.out) << c.in;
}

TEST(Observer, TokyoDatumShift) {
    const geographic_position origin = to_tokyo_datum(0.0, 0.0);
    EXPECT_DOUBLE_EQ(origin.latitude, -0.0046024);
    EXPECT_DOUBLE_EQ(origin.longitude, -0.010041);
    // At 35 N, 135 E the latitude drops by about 11.6" and the longitude gains about 10.0".
    const geographic_position kansai = to_tokyo_datum(35.0, 135.0);
    EXPECT_NEAR((kansai.latitude - 35.0) * 3600.0, -11.6, 0.05);
    EXPECT_NEAR((kansai.longitude - 135.0) * 3600.0, 10.0, 0.05);
    // The longitude depends on the latitude too: 24 N and 46 N differ by about 3.6".
    const double south = to_tokyo_datum(24.0, 135.0).longitude;
    const double north = to_tokyo_datum(46.0, 135.0).longitude;
    EXPECT_NEAR((north - south) * 3600.0, 3.6, 0.05);
}

}  // namespace
}  // namespace tsukihi
