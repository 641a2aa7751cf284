// The reentrant API: statuses at places on every continent and inside both polar circles, times
// against published ones, convergence on the series' own positions, agreement with the exported
// rules, argument checks, the growth of the result struct, and threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// The altitude of a body's centre minus the event's altitude, from the series directly (no
// interpolation), at a fraction f of a civil date.
double direct_height(bool sun, tsukihi::target_altitude target, const tsukihi::observer& where,
                     const tsukihi::civil_day_frame& frame, double f) {
    using namespace tsukihi;
    const double t = time_argument(frame.k_day, f);
    double term, ra, dec;
    if (sun) {
        const sun_position s = sun_series(t);
        const equatorial_position eq = sun_equatorial(norm360(s.longitude), obliquity(t));
        term = s.distance;
        ra = eq.right_ascension;
        dec = eq.declination;
    } else {
        const moon_position m = moon_series(t);
        const equatorial_position eq =
            moon_equatorial(norm360(m.longitude), m.latitude, obliquity(t));
        term = m.parallax;
        ra = eq.right_ascension;
        dec = eq.declination;
    }
    const double h = local_sidereal_time(t, f + frame.jst_shift, where.longitude) +
                     frame.equation_of_equinoxes - ra;
    return body_altitude(dec, h, where.latitude) -
           altitude_of(target, term, horizon_dip(where.height));
}

TEST(ReentrantDay, EveryCrossingWithinASecondOfTheSeriesOwn) {
    using tsukihi::target_altitude;
    std::mt19937 rng(20261214);
    std::uniform_real_distribution<double> lat(-60.0, 60.0), lon(-180.0, 180.0);
    std::uniform_int_distribution<int32_t> year(1901, 2099), month(1, 12), day(1, 28);
    const struct {
        int event;
        bool sun;
        target_altitude target;
    } events[] = {
        {0, true, target_altitude::sun_upper_limb}, {1, true, target_altitude::sun_upper_limb},
        {3, true, target_altitude::sun_twilight},   {4, true, target_altitude::sun_twilight},
        {5, false, target_altitude::moon_centre},   {6, false, target_altitude::moon_centre}};
    constexpr double kSecond = 1.0 / 86400.0;
    for (int k = 0; k < 300; ++k) {
        const double la = lat(rng), lo = lon(rng);
        const int32_t y = year(rng), m = month(rng), d = day(rng);
        const double offset = std::round(lo / 15.0);
        const tsukihi_day r = day_at(la, lo, 0.0, y, m, d, offset);
        const tsukihi::observer where{la, lo, 0.0};
        const tsukihi::civil_day_frame frame = tsukihi::civil_frame(y, m, d, offset);
        for (const auto& e : events) {
            if (r.events[e.event].status != OK) continue;
            const double f = r.events[e.event].hours / 24.0;
            const double before = direct_height(e.sun, e.target, where, frame, f - kSecond);
            const double after = direct_height(e.sun, e.target, where, frame, f + kSecond);
            EXPECT_LE(before * after, 0.0)
                << y << "-" << m << "-" << d << " " << la << " " << lo << " event " << e.event;
        }
    }
}

TEST(ReentrantDay, AgreesWithTheExportedRulesInJapan) {
    // Where both put an event on the date: the transits and the Moon's rise and set within four
    // seconds (the exported rules' shift to the Tokyo Datum moves them by under a second, their
    // linear delta-T the Moon by up to three); the Sun's rise, set and twilight within the
    // exported searches' tolerance of 0.001 day, by which their stored time may miss the
    // crossing.
    std::mt19937 rng(1901);
    std::uniform_real_distribution<double> lat(24.0, 45.5), lon(123.0, 146.0);
    std::uniform_int_distribution<int32_t> year(1901, 2099), month(1, 12), day(1, 28);
    const double sun_tolerance = 0.001 * 24.0 + 4.0 / 3600.0;
    const double other_tolerance = 4.0 / 3600.0;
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
            EXPECT_NEAR(r.events[i].hours, t, sun_horizon ? sun_tolerance : other_tolerance)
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

TEST(ReentrantApi, ARunOfDatesIsEachDayOfItAndChecksEverythingFirst) {
    // 40 dates across the end of 2025, at Tromsø on UTC+1: each the single day, byte for byte.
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
        EXPECT_EQ(std::memcmp(&one, &run[i], sizeof one), 0) << "date " << i;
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
