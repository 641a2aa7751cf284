// The precise Sun (VSOP87 on the IAU 2006 precession, IAU 2000B nutation, aberration), the apparent
// Moon (ELP/MPP02, light-time, nutation), Delta T, and the instants solved on them: the Sun
// reaching a longitude, the Moon's principal phases, and the Moon's phase at an instant.
#include "instants/instants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "ephemeris/earth_orientation.h"
#include "ephemeris/elpmpp02.h"
#include "ephemeris/nutation.h"
#include "ephemeris/precise_moon.h"
#include "ephemeris/precise_sun.h"
#include "ephemeris/vsop87_earth.h"
#include "math/angles.h"
#include "time/civil_date.h"
#include "time/delta_t.h"

namespace tsukihi {
namespace {

constexpr double kArcsecond = 1.0 / 3600.0;
constexpr double kSecond = 1.0 / 86400.0;

double jd_of(int year, int month, int day, int hour = 0, int minute = 0) {
    return julian_day_at_midnight(days_from_civil(year, month, day)) +
           (hour * 60.0 + minute) / 1440.0;
}

double signed_difference(double a, double b) {
    const double d = std::fmod(a - b, 360.0);
    return d > 180.0 ? d - 360.0 : (d <= -180.0 ? d + 360.0 : d);
}

TEST(Vsop87Earth, TruncatedSeriesMatchThePublishedCheckValues) {
    // vsop87.chk of the theory's distribution, VSOP87D EARTH (full series, dynamical frame):
    // l and b in radians, r in AU. The truncation keeps within 0.04" and 8e-6 AU of them over
    // 1901-2099; the FK5 frame adds -0.0908" to l and 0.0394" cos(l - 1.397 T) to b.
    const struct {
        double jd, l, b, r;
    } published[] = {
        {2451545.0, 1.7519238681, -0.0000039656, 0.9833276819},
        {2415020.0, 1.7391225563, -0.0000005679, 0.9832689778},
    };
    for (const auto& p : published) {
        const heliocentric_position h = earth_heliocentric(p.jd);
        const double l = p.l * kRadToDeg;
        const double century = (p.jd - 2451545.0) / 36525.0;
        EXPECT_NEAR(signed_difference(h.longitude, l), -0.0908 * kArcsecond, 0.04 * kArcsecond);
        EXPECT_NEAR(h.latitude, p.b * kRadToDeg + 0.0394 * kArcsecond * cosd(l - 1.397 * century),
                    0.03 * kArcsecond);
        EXPECT_NEAR(h.radius, p.r, 8e-6);
        EXPECT_EQ(earth_heliocentric_longitude(p.jd), h.longitude);
        EXPECT_EQ(earth_radius(p.jd), h.radius);
    }
}

TEST(Nutation, PublishedExample) {
    // Meeus, Astronomical Algorithms, example 22.a: 1987 April 10, 0h TD, on the IAU 1980 theory;
    // IAU 2000B differs from it there by a few milliarcseconds.
    const double jd = 2446895.5;
    const nutation_angles n = nutation_iau2000b(jd);
    EXPECT_NEAR(n.longitude / kArcsecond, -3.788, 0.01);
    EXPECT_NEAR(n.obliquity / kArcsecond, 9.443, 0.01);
}

TEST(EarthOrientation, MeanObliquityAsErfaGivesIt) {
    // erfa.obl06 (IAU 2006), arcseconds, at 1987 April 10 and at the ends of 1901-2099.
    const struct {
        double jd;
        double arcseconds;
    } cases[] = {{2446895.5, 84387.3681436865},
                 {2415385.5, 84427.77195690725},
                 {2488069.5, 84334.5716917638}};
    for (const auto& c : cases) {
        EXPECT_NEAR(mean_obliquity_2006(c.jd) / kArcsecond, c.arcseconds, 1e-6) << c.jd;
    }
}

TEST(PreciseSun, ApparentLongitudeAddsNutationAndAberration) {
    // Geometric longitude + IAU 2000B nutation (under 19.5") + aberration (-20.15" at aphelion to
    // -20.84" at perihelion, and the Earth's monthly motion within 0.0082"), brought into
    // [0, 360) across the seam.
    for (double jd = jd_of(1901, 1, 1); jd < jd_of(2100, 1, 1); jd += 97.3) {
        const double apparent = sun_apparent_longitude(jd);
        ASSERT_GE(apparent, 0.0);
        ASSERT_LT(apparent, 360.0);
        const double nutation_longitude = nutation_iau2000b(jd).longitude / kArcsecond;
        const double aberration = solar_aberration(earth_radius(jd)) / kArcsecond;
        EXPECT_LT(std::fabs(nutation_longitude), 19.5);
        EXPECT_NEAR(signed_difference(apparent, sun_geometric_longitude(jd)) / kArcsecond,
                    nutation_longitude + aberration, 0.0082);
    }
    // The equinox of 2026 at 14:46 UT, 14:47 TT.
    EXPECT_LT(sun_apparent_longitude(jd_of(2026, 3, 20, 14, 49)), 0.01);
    EXPECT_GT(sun_apparent_longitude(jd_of(2026, 3, 20, 14, 46)), 359.99);
}

TEST(PreciseSun, WithinFiftyMilliarcsecondsOfErfa) {
    // tests/data/sun_apparent_longitude_erfa.csv: 401 instants of 1901-2099 from ERFA's Earth,
    // light-time, aberration, IAU 2006 precession and IAU 2000A nutation (scripts/sun_vs_erfa.py).
    // The old VSOP87-FK5 longitude with the IAU 1980 nutation drifted from it by 0.3" a century.
    std::FILE* file = std::fopen(TSUKIHI_TEST_DATA "/sun_apparent_longitude_erfa.csv", "r");
    ASSERT_NE(file, nullptr);
    char line[128];
    int early = 0;
    int late = 0;
    double worst = 0.0;
    double sum_early = 0.0;
    double sum_late = 0.0;
    while (std::fgets(line, sizeof line, file)) {
        double jd = 0.0;
        double longitude = 0.0;
        if (std::sscanf(line, "%lf,%lf", &jd, &longitude) != 2) continue;
        const double error = signed_difference(sun_apparent_longitude(jd), longitude) / kArcsecond;
        worst = std::fmax(worst, std::fabs(error));
        if (jd < 2451545.0) {
            ++early;
            sum_early += error;
        } else {
            ++late;
            sum_late += error;
        }
    }
    std::fclose(file);
    EXPECT_EQ(early, 200);
    EXPECT_EQ(late, 201);
    EXPECT_LT(worst, 0.05);
    // No drift: the two centuries' mean errors agree within 0.01" (they were 0.28" apart).
    EXPECT_NEAR(sum_early / early, sum_late / late, 0.01);
}

TEST(DeltaT, ObservedValuesAndTheirExtrapolation) {
    const struct {
        double year, seconds, tolerance;
    } cases[] = {
        {1800.0, 12.6, 1e-9},     // USNO historic table
        {1901.0, -1.48, 1e-9},    // USNO historic table
        {1955.25, 31.155, 1e-9},  // halfway between 31.07 and 31.24
        {2000.0, 63.8285, 1e-9},  // USNO, 1 January 2000
        {2026.0, 69.1099, 1e-9},  // IERS, UT1 - UTC = 0.0740679 s
        {2026.5, 69.1695, 1e-9},  // the last observed value
        {2050.0, 72.754, 0.001},  // + 0.0773 x 23.5 + 0.0032 x 23.5^2
        {2100.0, 92.139, 0.001},
    };
    for (const auto& c : cases) EXPECT_NEAR(delta_t(c.year), c.seconds, c.tolerance) << c.year;
    // Continuous where the table meets the formulas; the formulas rise away from the table.
    EXPECT_NEAR(delta_t(std::nextafter(kDeltaTFirstYear, 0.0)), delta_t(kDeltaTFirstYear), 1e-9);
    EXPECT_NEAR(delta_t(std::nextafter(kDeltaTLastYear, 0.0)), delta_t(kDeltaTLastYear), 1e-9);
    EXPECT_GT(delta_t(1000.0), delta_t(1700.0));
    EXPECT_TRUE(std::isnan(delta_t(NAN)));
}

TEST(DeltaT, ConversionsBetweenUtAndTtAreInverse) {
    for (int year : {1850, 1901, 1973, 2026, 2099}) {
        const double jd_ut = jd_of(year, 6, 1, 12);
        const double jd_tt = jd_tt_from_ut(jd_ut);
        EXPECT_NEAR((jd_tt - jd_ut) / kSecond, delta_t(decimal_year(jd_ut)), 1e-4);
        EXPECT_NEAR(jd_ut_from_tt(jd_tt), jd_ut, 1e-9);
    }
    EXPECT_EQ(decimal_year(jd_of(2000, 1, 1)), 2000.0);
    EXPECT_NEAR(decimal_year(jd_of(2026, 7, 2, 12)), 2026.5, 0.002);
}

// Published instants to the minute: the equinoxes and solstices of the U.S. Naval Observatory's
// "Earth's Seasons" (UT), and 小寒 of 2026 of the National Astronomical Observatory of Japan's
// 暦要項 (17:23 JST). Allowed: the half minute of the rounding and 15 s of the models.
TEST(SolarLongitudeInstant, PublishedEquinoxesAndSolstices) {
    const struct {
        int year, month, day, hour, minute;
        double longitude;
    } published[] = {
        {2000, 3, 20, 7, 35, 0},     {2000, 6, 21, 1, 48, 90},    {2000, 9, 22, 17, 27, 180},
        {2000, 12, 21, 13, 37, 270}, {2010, 3, 20, 17, 32, 0},    {2010, 6, 21, 11, 28, 90},
        {2010, 9, 23, 3, 9, 180},    {2010, 12, 21, 23, 38, 270}, {2020, 3, 20, 3, 50, 0},
        {2020, 6, 20, 21, 44, 90},   {2020, 9, 22, 13, 31, 180},  {2020, 12, 21, 10, 2, 270},
        {2026, 3, 20, 14, 46, 0},    {2026, 6, 21, 8, 24, 90},    {2026, 9, 23, 0, 5, 180},
        {2026, 12, 21, 20, 50, 270}, {2026, 1, 5, 8, 23, 285},
    };
    for (const auto& p : published) {
        const double expected = jd_of(p.year, p.month, p.day, p.hour, p.minute);
        // Searched from ten days before.
        const double jd = solar_longitude_instant(p.longitude, expected - 10.0);
        EXPECT_NEAR((jd - expected) / kSecond, 0.0, 45.0) << p.year << "-" << p.month;
    }
}

TEST(SolarLongitudeInstant, SolvesToTheTargetAcrossTheCenturies) {
    // Every 15 degrees through years spread over 1901-2099: the longitude at the instant is
    // the target, the instants follow one another 14.7 to 15.8 days apart.
    for (int year : {1901, 1937, 1999, 2000, 2026, 2063, 2099}) {
        double previous = 0.0;
        for (int k = 0; k < 24; ++k) {
            const double target = 15.0 * k;
            const double jd = solar_longitude_instant(target, jd_of(year, 3, 21) + 15.22 * k);
            const double reached = sun_apparent_longitude(jd_tt_from_ut(jd));
            EXPECT_LT(std::fabs(signed_difference(reached, target)), 1e-7) << year << " " << target;
            if (k > 0) {
                EXPECT_GT(jd - previous, 14.7);
                EXPECT_LT(jd - previous, 15.8);
            }
            previous = jd;
        }
    }
}

TEST(SolarLongitudeInstant, TargetsBeyondOneTurnAndNearestCrossing) {
    const double near = jd_of(2026, 3, 20);
    const double equinox = solar_longitude_instant(0.0, near);
    EXPECT_EQ(solar_longitude_instant(360.0, near), equinox);
    EXPECT_EQ(solar_longitude_instant(-360.0, near), equinox);
    EXPECT_NEAR(solar_longitude_instant(-15.0, near), solar_longitude_instant(345.0, near), 1e-9);
    EXPECT_NEAR(solar_longitude_instant(359.9999999, near), equinox, 1e-3);
    // The same crossing from either side, up to 15 days away; the next year's from 200 days on.
    for (double offset : {-15.0, -1.0, 0.0, 0.4, 15.0}) {
        EXPECT_NEAR(solar_longitude_instant(0.0, equinox + offset), equinox, 1e-8) << offset;
    }
    EXPECT_NEAR(solar_longitude_instant(0.0, equinox + 200.0) - equinox, 365.24, 0.02);
    EXPECT_TRUE(std::isnan(solar_longitude_instant(NAN, near)));
    EXPECT_TRUE(std::isnan(solar_longitude_instant(0.0, INFINITY)));
}

// The apparent Moon is ELP/MPP02's geometric place where the light left it: behind by the Moon's
// motion over the light-time (its rate, taken here from the theory by a central difference, times
// distance / c), 0.6" to 0.8", plus the nutation in longitude. Across 1901-2099, every 9.1 days.
TEST(PreciseMoon, ApparentPlaceIsTheLightTimeBehindWithNutation) {
    constexpr double kLightKmPerDay = 299792.458 * 86400.0;
    int count = 0;
    for (double jd = jd_of(1901, 1, 1); jd < jd_of(2100, 1, 1); jd += 9.1, ++count) {
        const lunar_position apparent = moon_apparent(jd);
        const lunar_position geometric = moon_geocentric(jd);
        const double rate = signed_difference(moon_geocentric(jd + 0.01).longitude,
                                              moon_geocentric(jd - 0.01).longitude) /
                            0.02;
        const double light_time =
            signed_difference(apparent.longitude - nutation_iau2000b(jd).longitude,
                              geometric.longitude) /
            kArcsecond;
        ASSERT_GT(light_time, -0.85) << jd;
        ASSERT_LT(light_time, -0.55) << jd;
        EXPECT_NEAR(light_time, -rate * geometric.distance / kLightKmPerDay / kArcsecond, 0.002)
            << jd;
        EXPECT_NEAR(apparent.latitude, geometric.latitude, 0.1 * kArcsecond) << jd;
        EXPECT_NEAR(apparent.distance, geometric.distance, 1.0) << jd;
    }
    EXPECT_GT(count, 7900);
}

// The phases of 2026 to the minute (UT), as the National Astronomical Observatory of Japan and
// the U.S. Naval Observatory publish them. Allowed: the half minute of the rounding and 5 s, for
// the forecasts of Delta T, which differ by a few seconds (the full moons of 28 August and 24
// November fall 3 s and 4 s past a half minute here: PyEphem's Delta T, 5.3 s longer, puts them
// at 04:18:27 and 14:53:29, within a second of these in TT).
TEST(LunarPhaseInstant, PublishedPhasesOf2026) {
    const struct {
        int quarter, month, day, hour, minute;
    } published[] = {
        {2, 1, 3, 10, 3},   {0, 1, 18, 19, 52}, {2, 2, 1, 22, 9},    {0, 2, 17, 12, 1},
        {2, 3, 3, 11, 38},  {0, 3, 19, 1, 23},  {2, 4, 2, 2, 12},    {0, 4, 17, 11, 52},
        {2, 5, 1, 17, 23},  {0, 5, 16, 20, 1},  {2, 5, 31, 8, 45},   {0, 6, 15, 2, 54},
        {2, 6, 29, 23, 57}, {0, 7, 14, 9, 44},  {2, 7, 29, 14, 36},  {0, 8, 12, 17, 37},
        {2, 8, 28, 4, 18},  {0, 9, 11, 3, 27},  {2, 9, 26, 16, 49},  {0, 10, 10, 15, 50},
        {2, 10, 26, 4, 12}, {0, 11, 9, 7, 2},   {2, 11, 24, 14, 53}, {0, 12, 9, 0, 52},
        {2, 12, 24, 1, 28},
    };
    for (const auto& p : published) {
        const double expected = jd_of(2026, p.month, p.day, p.hour, p.minute);
        const double jd = lunar_phase_instant(p.quarter, expected + 3.0);
        EXPECT_NEAR((jd - expected) / kSecond, 0.0, 35.0) << p.month << "-" << p.day;
    }
}

TEST(LunarPhaseInstant, PhasesFollowInOrderAtTheirElongations) {
    // A run of 50 lunations from 1901, 2000 and 2090: each phase at its elongation (to 2e-8
    // degree, some 6 ms of the Moon's motion: the instant is solved to 0.01 s), the quarters
    // 6 to 9 days apart, new moons 29.2 to 29.9 days apart and 29.5306 days on average.
    for (int year : {1901, 2000, 2090}) {
        double guess = jd_of(year, 1, 1);
        double previous = 0.0;
        double first_new = 0.0;
        double last_new = 0.0;
        for (int n = 0; n < 200; ++n) {
            const int quarter = n % 4;
            const double jd = lunar_phase_instant(quarter, guess);
            const double elongation = moon_phase_at(jd).elongation;
            EXPECT_LT(std::fabs(signed_difference(elongation, 90.0 * quarter)), 2e-8);
            if (n > 0) {
                EXPECT_GT(jd - previous, 6.0);
                EXPECT_LT(jd - previous, 9.0);
            }
            if (quarter == 0) {
                if (n > 0) {
                    EXPECT_GT(jd - last_new, 29.2);
                    EXPECT_LT(jd - last_new, 29.9);
                } else {
                    first_new = jd;
                }
                last_new = jd;
            }
            previous = jd;
            guess = jd + 29.530589 / 4.0;
        }
        EXPECT_NEAR((last_new - first_new) / 49.0, 29.530589, 0.025) << year;
    }
}

// The short series' estimate of every phase of 1901-2099 against its precise instant: the
// margin that the dates of the calendar and of the day lean on (kPhaseEstimateError, 300 s) is
// more than three times the largest difference (81 s).
TEST(LunarPhaseInstant, EstimatesWithinTheirMargin) {
    double largest = 0.0;
    int count = 0;
    for (double guess = jd_of(1901, 1, 1); guess < jd_of(2100, 1, 1); guess += 29.530589) {
        for (int quarter = 0; quarter < 4; ++quarter, ++count) {
            const double near = guess + quarter * 29.530589 / 4.0;
            const double estimate = lunar_phase_estimate(quarter, near);
            largest = std::fmax(largest, std::fabs(estimate - lunar_phase_instant(quarter, near)));
        }
    }
    EXPECT_GT(count, 9800);
    EXPECT_LT(largest / kSecond, 90.0);
    EXPECT_LT(largest, kPhaseEstimateError / 3.0);
    EXPECT_GT(largest / kSecond, 30.0);  // the two are not the same computation
}

TEST(LunarPhaseInstant, RejectsQuartersOutsideTheFour) {
    const double near = jd_of(2026, 1, 1);
    for (int quarter : {-1, 4, 90}) EXPECT_TRUE(std::isnan(lunar_phase_instant(quarter, near)));
    EXPECT_TRUE(std::isnan(lunar_phase_instant(0, NAN)));
    EXPECT_TRUE(std::isnan(lunar_phase_estimate(4, near)));
    EXPECT_TRUE(std::isnan(lunar_phase_estimate(0, NAN)));
}

TEST(MoonPhaseAt, FractionThroughALunation) {
    const double full = lunar_phase_instant(kFullMoon, jd_of(2026, 1, 3));
    const double last = lunar_phase_instant(kLastQuarter, full + 7.4);
    const double fresh = lunar_phase_instant(kNewMoon, full + 14.8);
    const double first = lunar_phase_instant(kFirstQuarter, fresh + 7.4);

    const moon_phase at_full = moon_phase_at(full);
    EXPECT_NEAR(at_full.elongation, 180.0, 1e-6);
    EXPECT_LT(at_full.phase_angle, 5.5);  // the Moon's latitude keeps it off the shadow's axis
    EXPECT_GT(at_full.illuminated_fraction, 0.997);
    const moon_phase at_new = moon_phase_at(fresh);
    EXPECT_GT(at_new.phase_angle, 174.5);
    EXPECT_LT(at_new.illuminated_fraction, 0.003);
    // At the quarters the phase angle is a little under 90 (the Sun is not infinitely far).
    for (double jd : {first, last}) {
        const moon_phase q = moon_phase_at(jd);
        EXPECT_NEAR(q.phase_angle, 90.0 - 0.146, 0.02);
        EXPECT_NEAR(q.illuminated_fraction, 0.5 + 0.00127, 0.0003);
    }
    // Waxing from new to full, waning from full to new.
    double previous = moon_phase_at(fresh).illuminated_fraction;
    for (double jd = fresh + 0.5; jd < fresh + 14.0; jd += 0.5) {
        const double f = moon_phase_at(jd).illuminated_fraction;
        EXPECT_GT(f, previous);
        previous = f;
    }
}

}  // namespace
}  // namespace tsukihi
