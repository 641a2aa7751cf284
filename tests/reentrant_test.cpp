// The reentrant API: statuses at places on every continent and inside both polar circles, times
// against published ones, convergence on the series' own positions, agreement with the exported
// rules, argument checks, the growth of the result struct, and threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "almanac_properties.h"
#include "constants.h"
#include "day/almanac_day.h"
#include "ephemeris/coordinates.h"
#include "ephemeris/series.h"
#include "exports/event_search.h"
#include "geometry/horizon.h"
#include "math/angles.h"
#include "time/time_scale.h"
#include "tsukihi.h"

namespace {

constexpr int OK = TSUKIHI_STATUS_OK, NONE = TSUKIHI_STATUS_NONE, ABOVE = TSUKIHI_STATUS_ABOVE,
              BELOW = TSUKIHI_STATUS_BELOW;

tsukihi_day day_at(double lat, double lon, double height, int32_t y, int32_t m, int32_t d,
                   double offset) {
    tsukihi_day r;
    std::memset(&r, 0xAB, sizeof r);
    r.size = sizeof r;
    EXPECT_EQ(tsukihi_compute_day(lat, lon, height, y, m, d, offset, &r), TSUKIHI_OK);
    return r;
}

// Minutes of the day as a clock shows the time, rounded to the nearest minute.
int minute_of(const tsukihi_event& e) {
    return static_cast<int>(std::floor(e.hours * 60.0 + 0.5));
}

TEST(ReentrantDay, SunStatusesOnEveryContinentAndInsideThePolarCircles) {
    // Sunrise, sunset, transit, morning twilight, evening twilight.
    const struct {
        const char* place;
        double lat, lon, offset;
        int32_t month;
        int sun[5];
    } cases[] = {
        {"Tokyo", 35.6581, 139.7414, 9, 6, {OK, OK, OK, OK, OK}},
        {"London", 51.5074, -0.1278, 1, 6, {OK, OK, OK, OK, OK}},
        {"New York", 40.7128, -74.0060, -4, 6, {OK, OK, OK, OK, OK}},
        {"Quito", -0.1807, -78.4678, -5, 12, {OK, OK, OK, OK, OK}},
        {"Sao Paulo", -23.5505, -46.6333, -3, 12, {OK, OK, OK, OK, OK}},
        {"Cape Town", -33.9249, 18.4241, 2, 12, {OK, OK, OK, OK, OK}},
        {"Sydney", -33.8688, 151.2093, 11, 12, {OK, OK, OK, OK, OK}},
        {"Honolulu", 21.3069, -157.8583, -10, 6, {OK, OK, OK, OK, OK}},
        // Summer above the Arctic circle: the midnight sun, and twilight all night.
        {"Tromso June", 69.6492, 18.9553, 2, 6, {ABOVE, ABOVE, OK, ABOVE, ABOVE}},
        // Its polar night: the Sun stays below the horizon but not below the twilight depression.
        {"Tromso December", 69.6492, 18.9553, 1, 12, {BELOW, BELOW, OK, OK, OK}},
        {"Longyearbyen December", 78.2232, 15.6267, 1, 12, {BELOW, BELOW, OK, BELOW, BELOW}},
        {"McMurdo December", -77.8419, 166.6863, 13, 12, {ABOVE, ABOVE, OK, ABOVE, ABOVE}},
        {"McMurdo June", -77.8419, 166.6863, 12, 6, {BELOW, BELOW, OK, BELOW, BELOW}},
        {"North Pole June", 90.0, 0.0, 0, 6, {ABOVE, ABOVE, OK, ABOVE, ABOVE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const tsukihi_day r = day_at(c.lat, c.lon, 0.0, 2026, c.month, 21, c.offset);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(r.events[i].status, c.sun[i]) << "event " << i;
            if (r.events[i].status == OK) {
                EXPECT_GE(r.events[i].hours, 0.0);
                EXPECT_LT(r.events[i].hours, 24.0);
            } else {
                EXPECT_EQ(r.events[i].hours, 0.0);
                EXPECT_EQ(r.events[i].angle, 0.0);
            }
        }
    }
}

TEST(ReentrantDay, TheMoonAboveAndBelowForDaysNearThePole) {
    // At 78 N the Moon, whose declination reaches about 28 degrees in 2026, stays up for days
    // and down for days: over a month both statuses occur, and every date has either a transit
    // or a neighbour's one.
    int above = 0, below = 0, transits = 0;
    for (int32_t d = 1; d <= 28; ++d) {
        const tsukihi_day r = day_at(78.2232, 15.6267, 0.0, 2026, 2, d, 1);
        above += r.events[TSUKIHI_EVENT_MOONRISE].status == ABOVE;
        below += r.events[TSUKIHI_EVENT_MOONRISE].status == BELOW;
        transits += r.events[TSUKIHI_EVENT_MOON_TRANSIT].status == OK;
    }
    EXPECT_GT(above, 3);
    EXPECT_GT(below, 3);
    EXPECT_GE(transits, 26);
}

TEST(ReentrantDay, PublishedTimes) {
    // The Moon's transits at Tokyo (the Metropolitan Government, 35.6895 N 139.6917 E) that the
    // exported rules place on the neighbouring dates: 00:00 and 01:02 (PyEphem: 00:00:18 and
    // 01:01:42).
    const tsukihi_day jan4 = day_at(35.6895, 139.6917, 40.0, 2026, 1, 4, 9);
    EXPECT_EQ(jan4.events[TSUKIHI_EVENT_MOON_TRANSIT].status, OK);
    EXPECT_EQ(minute_of(jan4.events[TSUKIHI_EVENT_MOON_TRANSIT]), 0);
    const tsukihi_day jan5 = day_at(35.6895, 139.6917, 40.0, 2026, 1, 5, 9);
    EXPECT_EQ(minute_of(jan5.events[TSUKIHI_EVENT_MOON_TRANSIT]), 62);
    // London on the June solstice (BST): sunrise 04:43, sunset 21:22 (published tables give
    // 04:43 and 21:21 to 21:22).
    const tsukihi_day london = day_at(51.5074, -0.1278, 0.0, 2026, 6, 21, 1);
    EXPECT_NEAR(minute_of(london.events[TSUKIHI_EVENT_SUNRISE]), 4 * 60 + 43, 1);
    EXPECT_NEAR(minute_of(london.events[TSUKIHI_EVENT_SUNSET]), 21 * 60 + 22, 1);
    EXPECT_EQ(london.weekday, 0);  // a Sunday
}

// The instant (fraction of the date) near f at which the precise positions taken at each
// instant itself cross the event's altitude: bisection on a bracket of +-5 s around f, or NaN
// when the body does not cross within it.
double direct_crossing(bool sun, tsukihi::day_target target, const tsukihi::observer& where,
                       const tsukihi::civil_day_frame& frame, double f) {
    constexpr double kSpan = 5.0 / 86400.0;
    double a = f - kSpan, b = f + kSpan;
    double ga = tsukihi::direct_height(sun, target, where, frame, a);
    const double gb = tsukihi::direct_height(sun, target, where, frame, b);
    if ((ga < 0.0) == (gb < 0.0)) return std::nan("");
    for (int i = 0; i < 30; ++i) {
        const double m = 0.5 * (a + b);
        const double gm = tsukihi::direct_height(sun, target, where, frame, m);
        if ((gm < 0.0) == (ga < 0.0)) {
            a = m;
            ga = gm;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

// Every crossing of the day (interpolated positions on nodes, a sidereal time carried linearly
// from noon) against the crossing of the precise positions evaluated at each instant: within a
// second everywhere within 60 degrees of the equator, and in practice within a few hundredths of
// a second (the largest difference is printed).
TEST(ReentrantDay, EveryCrossingWithinASecondOfThePrecisePositions) {
    using tsukihi::day_target;
    std::mt19937 rng(20261214);
    std::uniform_real_distribution<double> lat(-60.0, 60.0), lon(-180.0, 180.0);
    std::uniform_int_distribution<int32_t> year(1901, 2099), month(1, 12), day(1, 28);
    std::uniform_int_distribution<int> height(0, 3);
    const struct {
        bool twilight;
        int event;
        bool sun;
        day_target target;
    } events[] = {{false, TSUKIHI_EVENT_SUNRISE, true, day_target::sun_upper_limb},
                  {false, TSUKIHI_EVENT_SUNSET, true, day_target::sun_upper_limb},
                  {false, TSUKIHI_EVENT_MORNING_TWILIGHT, true, day_target::sun_twilight},
                  {false, TSUKIHI_EVENT_EVENING_TWILIGHT, true, day_target::sun_twilight},
                  {false, TSUKIHI_EVENT_MOONRISE, false, day_target::moon_centre},
                  {false, TSUKIHI_EVENT_MOONSET, false, day_target::moon_centre},
                  {true, TSUKIHI_TWILIGHT_CIVIL_DAWN, true, day_target::civil},
                  {true, TSUKIHI_TWILIGHT_NAUTICAL_DUSK, true, day_target::nautical},
                  {true, TSUKIHI_TWILIGHT_ASTRONOMICAL_DAWN, true, day_target::astronomical}};
    double worst_sun = 0.0, worst_moon = 0.0;
    int crossings = 0;
    for (int k = 0; k < 300; ++k) {
        const double la = lat(rng), lo = lon(rng);
        const double h = height(rng) * 1000.0;
        const int32_t y = year(rng), m = month(rng), d = day(rng);
        const double offset = std::round(lo / 15.0);
        const tsukihi_day r = day_at(la, lo, h, y, m, d, offset);
        const tsukihi::observer where{la, lo, h};
        const tsukihi::civil_day_frame frame = tsukihi::civil_frame(y, m, d, offset);
        for (const auto& e : events) {
            const tsukihi_event& event = e.twilight ? r.twilights[e.event] : r.events[e.event];
            if (event.status != OK) continue;
            const double f = event.hours / 24.0;
            const double direct = direct_crossing(e.sun, e.target, where, frame, f);
            ASSERT_FALSE(std::isnan(direct))
                << y << "-" << m << "-" << d << " " << la << " " << lo << " event " << e.event;
            const double seconds = std::fabs(direct - f) * 86400.0;
            EXPECT_LE(seconds, 1.0)
                << y << "-" << m << "-" << d << " " << la << " " << lo << " event " << e.event;
            (e.sun ? worst_sun : worst_moon) = std::fmax(e.sun ? worst_sun : worst_moon, seconds);
            ++crossings;
        }
    }
    std::printf(
        "%d crossings: the Sun's within %.4f s, the Moon's within %.4f s of the precise "
        "positions\n",
        crossings, worst_sun, worst_moon);
}

TEST(ReentrantDay, AgreesWithTheExportedRulesInJapan) {
    // Where both put an event on the date: the transits within four seconds (the exported rules'
    // shift to the Tokyo Datum moves them by under a second, their linear delta-T the Moon by up
    // to three) and the Moon's rise and set within six (their short lunar series is up to 30"
    // from ELP/MPP02, about two seconds of a moonrise in Japan, and they take the parallax on a
    // sphere); the Sun's rise, set and twilight within the exported searches' tolerance of 0.001
    // day, by which their stored time may miss the crossing.
    std::mt19937 rng(1901);
    std::uniform_real_distribution<double> lat(24.0, 45.5), lon(123.0, 146.0);
    std::uniform_int_distribution<int32_t> year(1901, 2099), month(1, 12), day(1, 28);
    const double sun_tolerance = 0.001 * 24.0 + 4.0 / 3600.0;
    const double transit_tolerance = 4.0 / 3600.0;
    const double moon_tolerance = 6.0 / 3600.0;
    for (int k = 0; k < 1500; ++k) {
        const double la = lat(rng), lo = lon(rng);
        const int32_t y = year(rng), m = month(rng), d = day(rng);
        const tsukihi_day r = day_at(la, lo, 0.0, y, m, d, 9);
        int32_t weekday = -1;
        double term_hour = 0.0;
        set_data(la, lo, 0.0, y, m, d, &weekday, &term_hour);
        EXPECT_EQ(weekday, r.weekday);
        for (int i = 0; i < TSUKIHI_EVENT_COUNT; ++i) {
            double t = 0.0, a = 0.0;
            if (i < 5) {
                sun_rs(i + 1, &t, &a);
            } else {
                moon_rs(i - 4, &t, &a);
            }
            if (!(t >= 0.0 && t < 24.0) || (t == 0.0 && a == 0.0)) continue;
            ASSERT_EQ(r.events[i].status, OK) << y << "-" << m << "-" << d << " event " << i;
            const bool sun_horizon = i < 5 && i != 2;
            const bool moon_horizon = i == TSUKIHI_EVENT_MOONRISE || i == TSUKIHI_EVENT_MOONSET;
            EXPECT_NEAR(
                r.events[i].hours, t,
                sun_horizon ? sun_tolerance : (moon_horizon ? moon_tolerance : transit_tolerance))
                << y << "-" << m << "-" << d << " event " << i;
        }
        double age = 0.0;
        moon_age(12, &age);
        // The exported age is rounded to a tenth and settles within 0.001 day.
        EXPECT_NEAR(r.moon_age, age, 0.051 + 0.002) << y << "-" << m << "-" << d;
    }
}

TEST(ReentrantApi, ArgumentsAreCheckedFirst) {
    const double nan = std::nan("");
    const struct {
        double lat, lon, height;
        int32_t y, m, d;
        double offset;
        int32_t code;
    } cases[] = {
        {nan, 139.0, 0.0, 2026, 1, 1, 9, TSUKIHI_ERROR_NOT_FINITE},
        {35.0, INFINITY, 0.0, 2026, 1, 1, 9, TSUKIHI_ERROR_NOT_FINITE},
        {35.0, 139.0, 0.0, 2026, 1, 1, nan, TSUKIHI_ERROR_NOT_FINITE},
        {90.01, 139.0, 0.0, 2026, 1, 1, 9, TSUKIHI_ERROR_LATITUDE},
        {35.0, -180.5, 0.0, 2026, 1, 1, 9, TSUKIHI_ERROR_LONGITUDE},
        {35.0, 139.0, -501.0, 2026, 1, 1, 9, TSUKIHI_ERROR_HEIGHT},
        {35.0, 139.0, 10000.1, 2026, 1, 1, 9, TSUKIHI_ERROR_HEIGHT},
        {35.0, 139.0, 0.0, 2026, 1, 1, 14.5, TSUKIHI_ERROR_UTC_OFFSET},
        {35.0, 139.0, 0.0, 2026, 2, 29, 9, TSUKIHI_ERROR_DATE},
        {35.0, 139.0, 0.0, 2026, 13, 1, 9, TSUKIHI_ERROR_DATE},
        {35.0, 139.0, 0.0, 2026, 4, 0, 9, TSUKIHI_ERROR_DATE},
        {35.0, 139.0, 0.0, 1900, 6, 1, 9, TSUKIHI_ERROR_YEAR_RANGE},
        {35.0, 139.0, 0.0, 2100, 6, 1, 9, TSUKIHI_ERROR_YEAR_RANGE},
        {90.0, -180.0, -500.0, 2024, 2, 29, -14, TSUKIHI_OK},
        {-90.0, 180.0, 10000.0, 1901, 1, 1, 14, TSUKIHI_OK},
    };
    for (const auto& c : cases) {
        tsukihi_day r;
        std::memset(&r, 0x5A, sizeof r);
        r.size = sizeof r;
        const tsukihi_day before = r;
        EXPECT_EQ(tsukihi_compute_day(c.lat, c.lon, c.height, c.y, c.m, c.d, c.offset, &r), c.code)
            << c.lat << " " << c.lon << " " << c.height << " " << c.y << "-" << c.m << "-" << c.d;
        if (c.code != TSUKIHI_OK) {
            EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
        }
        EXPECT_STRNE(tsukihi_error_text(c.code), "unknown error code");
    }
    EXPECT_EQ(tsukihi_compute_day(35.0, 139.0, 0.0, 2026, 1, 1, 9, nullptr),
              TSUKIHI_ERROR_NULL_POINTER);
    double age = -1.0;
    EXPECT_EQ(tsukihi_moon_age(2026, 1, 1, 9, 72.5, &age), TSUKIHI_ERROR_HOURS);
    EXPECT_EQ(tsukihi_moon_age(2026, 1, 1, 9, 12, nullptr), TSUKIHI_ERROR_NULL_POINTER);
    EXPECT_EQ(tsukihi_moon_age(2100, 1, 1, 9, 12, &age), TSUKIHI_ERROR_YEAR_RANGE);
    EXPECT_EQ(age, -1.0);
    EXPECT_STREQ(tsukihi_error_text(99), "unknown error code");
    EXPECT_STREQ(tsukihi_version(), TSUKIHI_VERSION_STRING);
}

TEST(ReentrantApi, EveryReturnCodeHasItsOwnTextQuotingTheHeadersRanges) {
    std::set<std::string> seen;
    for (int32_t code = TSUKIHI_OK; code <= TSUKIHI_ERROR_LAST; ++code) {
        const char* text = tsukihi_error_text(code);
        ASSERT_NE(text, nullptr) << code;
        EXPECT_STRNE(text, "unknown error code") << code;
        EXPECT_TRUE(seen.insert(text).second) << "text of code " << code << " repeats: " << text;
    }
    EXPECT_STREQ(tsukihi_error_text(TSUKIHI_ERROR_LATITUDE), "latitude outside -90 to 90");
    EXPECT_STREQ(tsukihi_error_text(TSUKIHI_ERROR_HEIGHT), "height outside -500 to 10000 m");
    EXPECT_STREQ(tsukihi_error_text(TSUKIHI_ERROR_UTC_OFFSET),
                 "UTC offset outside -14 to +14 hours");
    EXPECT_STREQ(tsukihi_error_text(TSUKIHI_ERROR_YEAR_RANGE), "year outside 1901 to 2099");
    EXPECT_STREQ(tsukihi_error_text(TSUKIHI_ERROR_HOURS), "hour outside -48 to 72");
    for (const int32_t code : {-1, TSUKIHI_ERROR_LAST + 1, INT32_MIN, INT32_MAX}) {
        EXPECT_STREQ(tsukihi_error_text(code), "unknown error code") << code;
    }
    // The codes that the calendar and instant functions return, from their own calls.
    tsukihi_calendar days[1];
    EXPECT_EQ(tsukihi_calendar_days(2026, 1, 1, 0, days), TSUKIHI_ERROR_CAPACITY);
    EXPECT_EQ(tsukihi_calendar_days(2026, 1, 1, TSUKIHI_MAX_CALENDAR_DAYS + 1, days),
              TSUKIHI_ERROR_CAPACITY);
    tsukihi_instant when;
    EXPECT_EQ(tsukihi_civil_time(0.0, 9, &when), TSUKIHI_ERROR_INSTANT);
}

TEST(ReentrantDay, TwilightsAndTheDayLength) {
    // London on the June solstice (BST): civil dawn 03:55 and dusk 22:09 (PyEphem, the centre
    // 6 degrees down without refraction: 03:55:20 and 22:09:19); nautical 02:41 and 23:24; no
    // astronomical night (the Sun stays above -18 degrees). The day from sunrise to sunset.
    const tsukihi_day london = day_at(51.5074, -0.1278, 0.0, 2026, 6, 21, 1);
    const tsukihi_event* tw = london.twilights;
    EXPECT_EQ(tw[TSUKIHI_TWILIGHT_CIVIL_DAWN].status, OK);
    EXPECT_EQ(minute_of(tw[TSUKIHI_TWILIGHT_CIVIL_DAWN]), 3 * 60 + 55);
    EXPECT_NEAR(tw[TSUKIHI_TWILIGHT_CIVIL_DAWN].hours * 3600.0, 3 * 3600 + 55 * 60 + 20, 2.0);
    EXPECT_EQ(minute_of(tw[TSUKIHI_TWILIGHT_CIVIL_DUSK]), 22 * 60 + 9);
    EXPECT_NEAR(tw[TSUKIHI_TWILIGHT_CIVIL_DUSK].hours * 3600.0, 22 * 3600 + 9 * 60 + 19, 2.0);
    EXPECT_EQ(minute_of(tw[TSUKIHI_TWILIGHT_NAUTICAL_DAWN]), 2 * 60 + 41);
    EXPECT_EQ(minute_of(tw[TSUKIHI_TWILIGHT_NAUTICAL_DUSK]), 23 * 60 + 24);
    EXPECT_EQ(tw[TSUKIHI_TWILIGHT_ASTRONOMICAL_DAWN].status, ABOVE);
    EXPECT_EQ(tw[TSUKIHI_TWILIGHT_ASTRONOMICAL_DUSK].status, ABOVE);
    EXPECT_LT(tw[TSUKIHI_TWILIGHT_CIVIL_DAWN].angle, 90.0);   // north-east
    EXPECT_GT(tw[TSUKIHI_TWILIGHT_CIVIL_DUSK].angle, 270.0);  // north-west
    EXPECT_DOUBLE_EQ(london.day_length, london.events[TSUKIHI_EVENT_SUNSET].hours -
                                            london.events[TSUKIHI_EVENT_SUNRISE].hours);
    // The solstice: the day before was within a few seconds as long.
    EXPECT_LT(std::fabs(london.day_length_change) * 3600.0, 10.0);
    // A week before the autumn equinox the days shorten by 3.90 minutes a day in London
    // (PyEphem, the same horizon: 12.60276 h on the 16th, 12.66778 h on the 15th).
    const tsukihi_day autumn = day_at(51.5074, -0.1278, 0.0, 2026, 9, 16, 1);
    const tsukihi_day before = day_at(51.5074, -0.1278, 0.0, 2026, 9, 15, 1);
    EXPECT_NEAR(autumn.day_length, 12.60276, 2.0 / 3600.0);
    EXPECT_NEAR(autumn.day_length_change, autumn.day_length - before.day_length, 0.1 / 3600.0);
    EXPECT_NEAR(autumn.day_length_change * 60.0, -3.901, 0.01);

    // Tromso (69.65 N): the midnight sun, and the polar night with civil twilight at noon.
    const tsukihi_day summer = day_at(69.65, 18.96, 0.0, 2026, 6, 21, 2);
    EXPECT_EQ(summer.day_length, 24.0);
    for (int i = 0; i < TSUKIHI_TWILIGHT_COUNT; ++i) {
        EXPECT_EQ(summer.twilights[i].status, ABOVE) << i;
        EXPECT_EQ(summer.twilights[i].hours, 0.0);
    }
    const tsukihi_day winter = day_at(69.65, 18.96, 0.0, 2026, 12, 21, 1);
    EXPECT_EQ(winter.day_length, 0.0);
    EXPECT_EQ(winter.day_length_change, 0.0);
    EXPECT_EQ(winter.twilights[TSUKIHI_TWILIGHT_CIVIL_DAWN].status, OK);
    EXPECT_EQ(winter.twilights[TSUKIHI_TWILIGHT_ASTRONOMICAL_DUSK].status, OK);
    // The last midnight sun of Tromso (2026-07-25 rises again after a setting just after
    // midnight): the hours above within the date, not sunset less sunrise.
    const tsukihi_day end = day_at(69.65, 18.96, 0.0, 2026, 7, 26, 2);
    if (end.events[TSUKIHI_EVENT_SUNSET].hours < end.events[TSUKIHI_EVENT_SUNRISE].hours) {
        EXPECT_NEAR(end.day_length,
                    24.0 - (end.events[TSUKIHI_EVENT_SUNRISE].hours -
                            end.events[TSUKIHI_EVENT_SUNSET].hours),
                    1e-9);
    }
    EXPECT_GT(end.day_length, 20.0);
    EXPECT_LT(end.day_length, 24.0);
    EXPECT_LT(end.day_length_change, 0.0);
}

TEST(ReentrantApi, TheResultStructGrowsWithoutBreakingHosts) {
    // A host of the first version hands 240 bytes: nothing beyond them is written.
    unsigned char buffer[sizeof(tsukihi_day) + 64];
    std::memset(buffer, 0xEE, sizeof buffer);
    const uint32_t first = 240;
    std::memcpy(buffer, &first, sizeof first);
    auto* r = reinterpret_cast<tsukihi_day*>(buffer);
    ASSERT_EQ(tsukihi_compute_day(35.0, 139.0, 0.0, 2026, 1, 1, 9, r), TSUKIHI_OK);
    EXPECT_EQ(r->size, first);
    for (std::size_t i = first; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0xEE) << i;
    // A host of a later version with a bigger struct learns what this library filled in.
    const uint32_t bigger = sizeof buffer;
    std::memcpy(buffer, &bigger, sizeof bigger);
    ASSERT_EQ(tsukihi_compute_day(35.0, 139.0, 0.0, 2026, 1, 1, 9, r), TSUKIHI_OK);
    EXPECT_EQ(r->size, sizeof(tsukihi_day));
    // The first version's fields are the same whatever the size; the twilights come with a
    // size beyond the first version's.
    tsukihi_day full, first_only;
    full.size = sizeof full;
    first_only.size = first;
    ASSERT_EQ(tsukihi_compute_day(35.0, 139.0, 0.0, 2026, 1, 1, 9, &full), TSUKIHI_OK);
    ASSERT_EQ(tsukihi_compute_day(35.0, 139.0, 0.0, 2026, 1, 1, 9, &first_only), TSUKIHI_OK);
    EXPECT_EQ(std::memcmp(&full.weekday, &first_only.weekday, first - 4), 0);
    EXPECT_EQ(full.twilights[TSUKIHI_TWILIGHT_CIVIL_DAWN].status, OK);
    EXPECT_GT(full.day_length, 9.0);
    // Too small for the first version: refused.
    tsukihi_day small{};
    small.size = first - 8;
    EXPECT_EQ(tsukihi_compute_day(35.0, 139.0, 0.0, 2026, 1, 1, 9, &small),
              TSUKIHI_ERROR_STRUCT_SIZE);
}

TEST(ReentrantApi, NamesOfTheBoundaryDegrees) {
    EXPECT_STREQ(tsukihi_term_name(315), "立春");
    EXPECT_STREQ(tsukihi_term_name_en(315), "Start of spring");
    EXPECT_STREQ(tsukihi_term_name(0), "春分");
    EXPECT_STREQ(tsukihi_term_name(297), "土用");
    EXPECT_STREQ(tsukihi_term_name(80), "入梅");
    EXPECT_STREQ(tsukihi_term_name(100), "半夏");
    EXPECT_STREQ(tsukihi_term_name(270), "冬至");
    for (int32_t degree : {-15, 16, 360, 375}) EXPECT_EQ(tsukihi_term_name(degree), nullptr);
}

TEST(ReentrantApi, ReadingsOfTheBoundaryDegrees) {
    // Modified Hepburn with macrons, as the tsukihi program prints them in its list of terms.
    const std::pair<int32_t, const char*> cases[] = {
        {315, "Risshun"}, {285, "Shōkan"}, {0, "Shunbun"}, {135, "Risshū"}, {210, "Sōkō"},
        {225, "Rittō"},   {270, "Tōji"},   {27, "Doyō"},   {297, "Doyō"},   {80, "Nyūbai"},
        {100, "Hange"},   {75, "Bōshu"},   {30, "Kokuu"},
    };
    for (const auto& [degree, reading] : cases) {
        EXPECT_STREQ(tsukihi_term_reading(degree), reading) << degree;
    }
    // Every degree that has a name has a reading, and no other.
    for (int32_t degree = -30; degree <= 390; ++degree) {
        EXPECT_EQ(tsukihi_term_reading(degree) == nullptr, tsukihi_term_name(degree) == nullptr)
            << degree;
    }
}

TEST(ReentrantApi, TheMoonsAgeAroundANewMoon) {
    // New moon of 2026-01-19 at 04:52 JST: just after it the age is a few minutes, just before
    // it a whole lunation.
    double after = 0.0, before = 0.0;
    ASSERT_EQ(tsukihi_moon_age(2026, 1, 19, 9, 5.0, &after), TSUKIHI_OK);
    ASSERT_EQ(tsukihi_moon_age(2026, 1, 19, 9, 4.5, &before), TSUKIHI_OK);
    EXPECT_GT(after, 0.0);
    EXPECT_LT(after, 0.02);
    EXPECT_GT(before, 29.2);
    EXPECT_LT(before, 29.9);
    // Hours beyond the date count on: 24 h of the 18th is 0 h of the 19th.
    double a = 0.0, b = 0.0;
    tsukihi_moon_age(2026, 1, 18, 9, 24.0, &a);
    tsukihi_moon_age(2026, 1, 19, 9, 0.0, &b);
    EXPECT_NEAR(a, b, 1e-6);
}

// The table of new moons is the search's own result: to the last bit on glibc, on which it was
// made, and within a microsecond of a day on any other C library. It spans the lunations of
// every date of the supported years on every clock, and the ages on its edges are those of
// the search.
TEST(ReentrantApi, TheTabledNewMoonsAreTheSearchs) {
    const tsukihi::lunation_span span = tsukihi::tabled_lunations();
    for (std::int64_t k = span.first; k <= span.last; ++k) {
        const double searched = tsukihi::new_moon_search(k);
#if defined(__GLIBC__)
        ASSERT_EQ(tsukihi::new_moon_of(k), searched) << k;
#else
        ASSERT_NEAR(tsukihi::new_moon_of(k), searched, 1e-6) << k;
#endif
        if (k > span.first) {
            const double gap = searched - tsukihi::new_moon_search(k - 1);
            ASSERT_TRUE(gap > 29.2 && gap < 29.9) << k;
        }
    }
    // Outside the table, the search.
    EXPECT_EQ(tsukihi::new_moon_of(span.first - 1), tsukihi::new_moon_search(span.first - 1));
    EXPECT_EQ(tsukihi::new_moon_of(span.last + 1), tsukihi::new_moon_search(span.last + 1));
    // The first and the last dates on the furthest clocks fall in lunations inside it, not on
    // its first or last entry.
    const struct {
        int32_t y, m, d;
        double offset;
    } ends[] = {
        {1901, 1, 1, 14.0}, {1901, 1, 1, -12.0}, {2099, 12, 31, 14.0}, {2099, 12, 31, -12.0}};
    for (const auto& e : ends) {
        const tsukihi::civil_day_frame frame = tsukihi::civil_frame(e.y, e.m, e.d, e.offset);
        for (const double f : {0.0, 1.0}) {
            const double tt_days = frame.k_day + f;
            const double t = tt_days * tsukihi::kDaysToJulianYears;
            const std::int64_t k = tsukihi::lunation_of(
                tt_days, tsukihi::moon_longitude_series(t) - tsukihi::sun_longitude_series(t));
            EXPECT_GT(k, span.first) << e.y;
            EXPECT_LT(k, span.last) << e.y;
        }
    }
}

TEST(ReentrantApi, ThreadsGiveTheSerialResults) {
    constexpr int kThreads = 8, kDays = 40;
    auto compute = [](int thread, std::vector<tsukihi_day>& out) {
        for (int k = 0; k < kDays; ++k) {
            tsukihi_day r{};
            r.size = sizeof r;
            tsukihi_compute_day(20.0 + thread * 6.0, 120.0 + k, 0.0, 2026, 1 + k % 12, 1 + k % 28,
                                9, &r);
            out.push_back(r);
        }
    };
    std::vector<std::vector<tsukihi_day>> serial(kThreads), parallel(kThreads);
    for (int t = 0; t < kThreads; ++t) compute(t, serial[t]);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(compute, t, std::ref(parallel[t]));
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(parallel[t].size(), serial[t].size());
        for (int k = 0; k < kDays; ++k) {
            EXPECT_EQ(std::memcmp(&parallel[t][k], &serial[t][k], sizeof(tsukihi_day)), 0);
        }
    }
}

}  // namespace

// The change of the day length is the day length less the day before's, each date's as its own
// day gives it: a year of single days at three places, Tromsø's polar night and midnight sun
// among them.
TEST(ReentrantApi, TheDayLengthsChangeIsTheDifferenceOfTwoDays) {
    const struct {
        double latitude, longitude, offset;
    } places[] = {{35.6581, 139.7414, 9.0}, {69.6492, 18.9553, 1.0}, {-33.9, 18.4, 2.0}};
    for (const auto& p : places) {
        double before = 0.0;
        for (int i = 0; i <= 365; ++i) {
            tsukihi_instant date;
            ASSERT_EQ(tsukihi_civil_time(2460676.5 + i, p.offset, &date), TSUKIHI_OK);
            tsukihi_day one;
            std::memset(&one, 0, sizeof one);
            one.size = sizeof one;
            ASSERT_EQ(tsukihi_compute_day(p.latitude, p.longitude, 0.0, date.year, date.month,
                                          date.day, p.offset, &one),
                      TSUKIHI_OK);
            if (i > 0) {
                EXPECT_NEAR(one.day_length_change, one.day_length - before, 2e-6)
                    << p.latitude << " " << date.year << "-" << date.month << "-" << date.day;
            }
            before = one.day_length;
        }
    }
}

// A run shares between its dates: a year of them at three places, on three clocks, is each
// single day within the run's tolerance.
TEST(ReentrantApi, AYearOfDatesIsEachDayOfIt) {
    const struct {
        double latitude, longitude, offset;
    } places[] = {{35.6581, 139.7414, 9.0}, {-33.9, 18.4, 2.0}, {64.1, -21.9, 0.0}};
    std::vector<tsukihi_day> run(365);
    for (const auto& p : places) {
        for (tsukihi_day& d : run) d.size = sizeof d;
        ASSERT_EQ(tsukihi_compute_days(p.latitude, p.longitude, 0.0, 2031, 1, 1, 365, p.offset,
                                       run.data()),
                  TSUKIHI_OK);
        int32_t month = 1, day = 1;
        for (int i = 0; i < 365; ++i) {
            tsukihi_day one;
            std::memset(&one, 0, sizeof one);
            one.size = sizeof one;
            ASSERT_EQ(
                tsukihi_compute_day(p.latitude, p.longitude, 0.0, 2031, month, day, p.offset, &one),
                TSUKIHI_OK);
            EXPECT_EQ(almanac_properties::check_run_day(run[i], one, true), "")
                << month << "-" << day;
            static const int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            if (++day > kDays[month - 1]) {
                day = 1;
                ++month;
            }
        }
    }
}

TEST(ReentrantApi, ARunOfDatesIsEachDayOfItAndChecksEverythingFirst) {
    // 40 dates across the end of 2025, at Tromsø on UTC+1: each the single day.
    constexpr int kCount = 40;
    std::vector<tsukihi_day> run(kCount);
    for (tsukihi_day& d : run) d.size = sizeof d;
    ASSERT_EQ(tsukihi_compute_days(69.6492, 18.9553, 10.0, 2025, 12, 10, kCount, 1.0, run.data()),
              TSUKIHI_OK);
    for (int i = 0; i < kCount; ++i) {
        const int32_t day = 10 + i;  // counts on through the month's end, as dates do
        tsukihi_day one;
        std::memset(&one, 0, sizeof one);
        one.size = sizeof one;
        const int32_t year = day <= 31 ? 2025 : 2026;
        ASSERT_EQ(tsukihi_compute_day(69.6492, 18.9553, 10.0, year, day <= 31 ? 12 : 1,
                                      day <= 31 ? day : day - 31, 1.0, &one),
                  TSUKIHI_OK);
        EXPECT_EQ(almanac_properties::check_run_day(run[i], one, true), "") << "date " << i;
    }

    // Refused before anything is written: counts out of range, a run past 2099, one struct in
    // the run too small, no struct.
    struct refused {
        int32_t year, month, day, count;
        int short_entry;  // index of an entry with a size below the first version's, or -1
        int32_t code;
    };
    const refused cases[] = {
        {2026, 1, 1, 0, -1, TSUKIHI_ERROR_CAPACITY},
        {2026, 1, 1, TSUKIHI_MAX_CALENDAR_DAYS + 1, -1, TSUKIHI_ERROR_CAPACITY},
        {2099, 12, 20, 13, -1, TSUKIHI_ERROR_YEAR_RANGE},  // the 13th is 2100-01-01
        {2026, 2, 30, 3, -1, TSUKIHI_ERROR_DATE},
        {2026, 1, 1, 5, 3, TSUKIHI_ERROR_STRUCT_SIZE},
    };
    for (const refused& c : cases) {
        std::vector<tsukihi_day> out(TSUKIHI_MAX_CALENDAR_DAYS + 1);
        for (tsukihi_day& d : out) {
            std::memset(&d, 0x5A, sizeof d);
            d.size = sizeof d;
        }
        if (c.short_entry >= 0) out[c.short_entry].size = 100;
        const std::vector<tsukihi_day> before = out;
        EXPECT_EQ(tsukihi_compute_days(35.0, 139.0, 0.0, c.year, c.month, c.day, c.count, 9.0,
                                       out.data()),
                  c.code)
            << c.year << "-" << c.month << "-" << c.day << " x" << c.count;
        EXPECT_EQ(std::memcmp(out.data(), before.data(), out.size() * sizeof out[0]), 0);
    }
    EXPECT_EQ(tsukihi_compute_days(35.0, 139.0, 0.0, 2026, 1, 1, 1, 9.0, nullptr),
              TSUKIHI_ERROR_NULL_POINTER);
}

TEST(ReentrantApi, ARunOfDatesStepsByTheCallersStructSize) {
    // A host built with the first version's header: entries 240 bytes apart, each filled as a
    // single day of that size, and nothing written past them.
    constexpr int kCount = 5;
    constexpr std::size_t kOld = TSUKIHI_DAY_SIZE_V1;
    std::vector<unsigned char> buffer(kCount * kOld + 64, 0xA5);
    for (int i = 0; i < kCount; ++i) {
        const std::uint32_t size = kOld;
        std::memcpy(buffer.data() + i * kOld, &size, sizeof size);
    }
    ASSERT_EQ(tsukihi_compute_days(35.6581, 139.7414, 0.0, 2026, 2, 26, kCount, 9.0,
                                   reinterpret_cast<tsukihi_day*>(buffer.data())),
              TSUKIHI_OK);
    for (int i = 0; i < kCount; ++i) {
        std::vector<unsigned char> one(sizeof(tsukihi_day), 0xA5);
        const std::uint32_t size = kOld;
        std::memcpy(one.data(), &size, sizeof size);
        const int32_t day = 26 + i;
        ASSERT_EQ(tsukihi_compute_day(35.6581, 139.7414, 0.0, 2026, day <= 28 ? 2 : 3,
                                      day <= 28 ? day : day - 28, 9.0,
                                      reinterpret_cast<tsukihi_day*>(one.data())),
                  TSUKIHI_OK);
        tsukihi_day a, b;
        std::memset(&a, 0, sizeof a);
        std::memset(&b, 0, sizeof b);
        std::memcpy(&a, buffer.data() + i * kOld, kOld);
        std::memcpy(&b, one.data(), kOld);
        EXPECT_EQ(almanac_properties::check_run_day(a, b, true), "") << "entry " << i;
    }
    for (std::size_t k = kCount * kOld; k < buffer.size(); ++k) ASSERT_EQ(buffer[k], 0xA5) << k;
}
