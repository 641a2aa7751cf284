// The positions of the reentrant API: argument checks, the civil variant against the instant's,
// the growth of the result struct, the equation of time against its published extremes and the
// side of the Moon's disc that the Sun lights. The positions themselves are compared with ERFA
// and PyEphem by tests/reference/compare_positions.py.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "tsukihi.h"

namespace {

constexpr double kTokyoLat = 35.6895, kTokyoLon = 139.6917, kTokyoHeight = 40.0;

tsukihi_position fresh() {
    tsukihi_position p;
    std::memset(&p, 0x5a, sizeof p);
    p.size = sizeof p;
    return p;
}

TEST(Positions, RefusesBadArgumentsAndLeavesTheResultUntouched) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double jd = 2461213.0;  // 2026-06-21 12h UT
    struct {
        double lat, lon, height, jd;
        uint32_t size;
        int32_t code;
    } const cases[] = {
        {35.0, 139.0, 0.0, jd, 100, TSUKIHI_ERROR_STRUCT_SIZE},
        {nan, 139.0, 0.0, jd, sizeof(tsukihi_position), TSUKIHI_ERROR_NOT_FINITE},
        {35.0, 139.0, 0.0, nan, sizeof(tsukihi_position), TSUKIHI_ERROR_NOT_FINITE},
        {90.5, 139.0, 0.0, jd, sizeof(tsukihi_position), TSUKIHI_ERROR_LATITUDE},
        {35.0, -180.5, 0.0, jd, sizeof(tsukihi_position), TSUKIHI_ERROR_LONGITUDE},
        {35.0, 139.0, 10001.0, jd, sizeof(tsukihi_position), TSUKIHI_ERROR_HEIGHT},
        {35.0, 139.0, 0.0, TSUKIHI_FIRST_INSTANT - 1.0, sizeof(tsukihi_position),
         TSUKIHI_ERROR_INSTANT},
        {35.0, 139.0, 0.0, TSUKIHI_END_INSTANT + 1.0, sizeof(tsukihi_position),
         TSUKIHI_ERROR_INSTANT},
    };
    for (const auto& c : cases) {
        tsukihi_position p = fresh();
        p.size = c.size;
        const tsukihi_position before = p;
        EXPECT_EQ(tsukihi_compute_position(c.lat, c.lon, c.height, c.jd, &p), c.code)
            << c.lat << " " << c.lon << " " << c.height << " " << c.jd;
        EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
    }
    EXPECT_EQ(tsukihi_compute_position(35.0, 139.0, 0.0, jd, nullptr), TSUKIHI_ERROR_NULL_POINTER);

    tsukihi_position p = fresh();
    EXPECT_EQ(tsukihi_compute_position_civil(35.0, 139.0, 0.0, 2026, 2, 30, 9.0, 12.0, &p),
              TSUKIHI_ERROR_DATE);
    EXPECT_EQ(tsukihi_compute_position_civil(35.0, 139.0, 0.0, 2026, 2, 3, 15.0, 12.0, &p),
              TSUKIHI_ERROR_UTC_OFFSET);
    EXPECT_EQ(tsukihi_compute_position_civil(35.0, 139.0, 0.0, 2026, 2, 3, 9.0, 73.0, &p),
              TSUKIHI_ERROR_HOURS);
    EXPECT_EQ(tsukihi_compute_position_civil(35.0, 139.0, 0.0, 2099, 12, 31, 9.0, 30.0, &p),
              TSUKIHI_ERROR_INSTANT);
    EXPECT_EQ(tsukihi_compute_position_civil(35.0, 200.0, 0.0, 2026, 2, 3, 9.0, 12.0, &p),
              TSUKIHI_ERROR_LONGITUDE);
}

TEST(Positions, CivilHourIsTheSameInstant) {
    // The Sun's transit of the solstice in Tokyo, as the day's almanac finds it.
    tsukihi_day day;
    std::memset(&day, 0, sizeof day);
    day.size = sizeof day;
    ASSERT_EQ(tsukihi_compute_day(kTokyoLat, kTokyoLon, kTokyoHeight, 2026, 6, 21, 9.0, &day),
              TSUKIHI_OK);
    const tsukihi_event& transit = day.events[TSUKIHI_EVENT_SUN_TRANSIT];
    double jd = 0.0;
    ASSERT_EQ(tsukihi_julian_day(2026, 6, 21, 9.0, transit.hours, &jd), TSUKIHI_OK);
    tsukihi_position a = fresh(), b = fresh();
    ASSERT_EQ(tsukihi_compute_position(kTokyoLat, kTokyoLon, kTokyoHeight, jd, &a), TSUKIHI_OK);
    ASSERT_EQ(tsukihi_compute_position_civil(kTokyoLat, kTokyoLon, kTokyoHeight, 2026, 6, 21, 9.0,
                                             transit.hours, &b),
              TSUKIHI_OK);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(a.size, sizeof a);
    EXPECT_EQ(a.reserved, 0);
    // On the meridian, due south, at the altitude of the day's transit.
    EXPECT_NEAR(a.sun.azimuth, 180.0, 0.05);
    EXPECT_NEAR(a.sun.hour_angle, 0.0, 0.01);
    EXPECT_NEAR(a.sun.altitude, transit.angle, 0.01);
}

TEST(Positions, WritesNoMoreThanTheSizeAndReportsWhatItFilled) {
    struct {
        tsukihi_position p;
        unsigned char tail[16];
    } bigger;
    std::memset(&bigger, 0x5a, sizeof bigger);
    bigger.p.size = sizeof bigger;
    ASSERT_EQ(tsukihi_compute_position(0.0, 0.0, 0.0, 2451545.0, &bigger.p), TSUKIHI_OK);
    EXPECT_EQ(bigger.p.size, sizeof(tsukihi_position));
    for (unsigned char c : bigger.tail) EXPECT_EQ(c, 0x5a);
}

TEST(Positions, EquationOfTimeAtItsPublishedExtremes) {
    // Apparent less mean solar time: about -14m 13s on 11 February and +16m 25s on 3 November.
    struct {
        int32_t month, day;
        double minutes;
    } const cases[] = {{2, 11, -14.0 - 13.0 / 60.0}, {11, 3, 16.0 + 25.0 / 60.0}};
    for (const auto& c : cases) {
        tsukihi_position p = fresh();
        ASSERT_EQ(
            tsukihi_compute_position_civil(0.0, 0.0, 0.0, 2026, c.month, c.day, 0.0, 12.0, &p),
            TSUKIHI_OK);
        EXPECT_NEAR(p.equation_of_time, c.minutes, 0.1) << c.month << "-" << c.day;
    }
}

TEST(Positions, TheSunLightsTheWesternLimbOfTheWaxingMoon) {
    // Every 29 hours through a year: the lit limb faces the Sun, west (position angle near 270)
    // while the Moon waxes and east (near 90) while it wanes; the fraction follows the phase.
    for (double jd = 2461041.5; jd < 2461406.5; jd += 29.0 / 24.0) {
        tsukihi_position p = fresh();
        ASSERT_EQ(tsukihi_compute_position(kTokyoLat, kTokyoLon, kTokyoHeight, jd, &p), TSUKIHI_OK);
        const double e = p.moon_elongation;
        if (e > 20.0 && e < 160.0) {
            EXPECT_GT(p.moon_bright_limb, 225.0) << jd;
            EXPECT_LT(p.moon_bright_limb, 315.0) << jd;
        } else if (e > 200.0 && e < 340.0) {
            EXPECT_GT(p.moon_bright_limb, 45.0) << jd;
            EXPECT_LT(p.moon_bright_limb, 135.0) << jd;
        }
        EXPECT_NEAR(p.moon_illuminated, (1.0 - std::cos(e * M_PI / 180.0)) / 2.0, 0.02) << jd;
        EXPECT_NEAR(p.moon_illuminated, (1.0 + std::cos(p.moon_phase_angle * M_PI / 180.0)) / 2.0,
                    1e-12);
        EXPECT_GE(p.sun.altitude, p.sun.airless_altitude);
        EXPECT_GT(p.moon.distance, 356000.0);
        EXPECT_LT(p.moon.distance, 407000.0);
    }
}

}  // namespace
