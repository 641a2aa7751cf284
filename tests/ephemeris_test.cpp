// The Sun's and the Moon's series, and the formulas from ecliptic to horizontal coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "ephemeris/coordinates.h"
#include "ephemeris/earth_orientation.h"
#include "ephemeris/elpmpp02.h"
#include "ephemeris/precise_sun.h"
#include "ephemeris/series.h"
#include "geometry/horizon.h"
#include "math/polynomial_trig.h"
#include "time/time_scale.h"

namespace tsukihi {
namespace {

double sun_longitude_at(double k) {
    return sun_series(time_argument(k, 0.0)).longitude;
}

TEST(SunSeries, LongitudeRisesThroughTheEquinoxSeamUnwrapped) {
    // 2026: the equinox on 20 March; the stored longitude passes 360, goes on to nearly 362
    // and only falls to nearly 2 when the mean part wraps, about two days later.
    const double k = day_number(2026, 3, 19);
    const double lon[] = {sun_longitude_at(k), sun_longitude_at(k + 1), sun_longitude_at(k + 2),
                          sun_longitude_at(k + 3), sun_longitude_at(k + 4)};
    EXPECT_LT(lon[0], 360.0);
    EXPECT_LT(lon[1], 360.0);
    EXPECT_GT(lon[2], 360.0);
    EXPECT_GT(lon[3], lon[2]);
    EXPECT_LT(lon[3], 362.0);
    EXPECT_GT(lon[4], 1.0);  // wrapped, but never near 0
    EXPECT_LT(lon[4], 3.0);
}

TEST(SunSeries, SeasonsAndDistance) {
    const struct {
        int month, day;
        double longitude;
    } seasons[] = {{6, 21, 90.0}, {9, 23, 180.0}, {12, 22, 270.0}};
    for (const auto& s : seasons) {
        EXPECT_NEAR(sun_longitude_at(day_number(2026, s.month, s.day)), s.longitude, 1.0);
    }
    // Perihelion in early January, aphelion in early July.
    const sun_position january = sun_series(time_argument(day_number(2026, 1, 3), 0.0));
    EXPECT_NEAR(january.distance, 0.983, 0.002);
    EXPECT_DOUBLE_EQ(std::pow(10.0, january.log_distance), january.distance);
    EXPECT_NEAR(sun_series(time_argument(day_number(2026, 7, 6), 0.0)).distance, 1.017, 0.002);
    // Before 2000 the mean part stays within one turn.
    for (int year : {1900, 1950, 1999}) {
        const double lon = sun_longitude_at(day_number(year, 2, 1));
        EXPECT_GT(lon, 300.0);
        EXPECT_LT(lon, 320.0);
    }
}

TEST(MoonSeries, RangesOverTwoLunations) {
    // The stored longitude may leave [0, 360) by the periodic part (up to about 9.2 degrees),
    // the latitude stays within about 5.3 degrees, the parallax between 0.90 and 1.02.
    const double k = day_number(2026, 1, 1);
    for (double day = 0.0; day < 60.0; day += 0.25) {
        const double t = time_argument(k, day);
        const moon_position m = moon_series(t);
        EXPECT_GT(m.longitude, -9.3);
        EXPECT_LT(m.longitude, 369.3);
        EXPECT_LT(std::fabs(m.latitude), 5.3);
        EXPECT_GT(m.parallax, 0.90);
        EXPECT_LT(m.parallax, 1.02);
        EXPECT_LT(std::fabs(m.a_term), 0.0072);
        EXPECT_LT(std::fabs(m.b_term), 0.0381);
        // The shorter evaluations give the very same values.
        EXPECT_EQ(moon_longitude_series(t), m.longitude);
        EXPECT_EQ(moon_ecliptic_series(t).latitude, m.latitude);
        EXPECT_EQ(sun_longitude_series(t), sun_series(t).longitude);
    }
}

TEST(Coordinates, SunEquatorialQuadrants) {
    const double eps = obliquity(0.0);
    const double cardinal[][2] = {{0, 0}, {90, 90}, {180, 180}, {270, 270}};
    for (const auto& c : cardinal) {
        EXPECT_NEAR(sun_equatorial(c[0], eps).right_ascension, c[1], 1e-9) << c[0];
    }
    EXPECT_NEAR(sun_equatorial(90.0, eps).declination, eps, 1e-12);
    EXPECT_EQ(sun_equatorial(0.0, eps).declination, 0.0);
    EXPECT_NEAR(sun_equatorial(180.0, eps).declination, 0.0, 1e-12);
    // Every longitude keeps its quadrant; just past 180 stays just past 180.
    for (double lambda = 0.5; lambda < 360.0; lambda += 1.0) {
        const double alpha = sun_equatorial(lambda, eps).right_ascension;
        EXPECT_EQ(std::floor(alpha / 90.0), std::floor(lambda / 90.0)) << lambda;
    }
    const double just_past = sun_equatorial(180.0001, eps).right_ascension;
    EXPECT_GT(just_past, 180.0);
    EXPECT_LT(just_past, 180.001);
}

TEST(Coordinates, MoonOnTheEclipticMatchesTheSun) {
    const double eps = obliquity(0.26);
    for (double lambda = 5.0; lambda < 360.0; lambda += 30.0) {
        const equatorial_position sun = sun_equatorial(lambda, eps);
        const equatorial_position moon = moon_equatorial(lambda, 0.0, eps);
        EXPECT_NEAR(moon.declination, sun.declination, 1e-12);
        const double shift = lambda > 270.0 ? -360.0 : 0.0;  // the fourth quadrant lies below 0
        EXPECT_NEAR(moon.right_ascension, sun.right_ascension + shift, 1e-9) << lambda;
    }
}

TEST(Coordinates, SiderealTimeStaysWithinOneTurn) {
    EXPECT_DOUBLE_EQ(local_sidereal_time(0.0, 0.0, 0.0), 325.4606);
    for (double t : {-100.0, -1.7, 0.0, 0.3, 26.9, 100.0}) {
        for (double d : {0.0, 0.5, 1.2}) {
            const double theta = local_sidereal_time(t, d, 139.7);
            EXPECT_GE(theta, 0.0);
            EXPECT_LE(theta, 360.0);
        }
    }
}

TEST(Coordinates, AzimuthAltitudeAndRefraction) {
    for (double phi : {-60.0, 0.0, 35.0, 45.0, 80.0}) {
        EXPECT_NEAR(body_azimuth(0.0, -90.0, phi), 90.0, 1e-9) << phi;
        EXPECT_NEAR(body_azimuth(0.0, 90.0, phi), 270.0, 1e-9) << phi;
        EXPECT_NEAR(body_altitude(20.0, 0.0, phi), 90.0 - std::fabs(phi - 20.0), 1e-9) << phi;
    }
    EXPECT_NEAR(body_azimuth(-10.0, 0.0, 35.0), 180.0, 1e-9);  // on the meridian, south
    EXPECT_NEAR(transit_refraction(0.0), 0.49, 0.01);
    EXPECT_NEAR(transit_refraction(45.0), 1.0 / 60.0, 0.001);
    EXPECT_LT(transit_refraction(89.9), 0.0002);
    EXPECT_EQ(transit_refraction(-4.4), 0.0);
    EXPECT_EQ(transit_refraction(-10.0), 0.0);
}

TEST(Coordinates, HorizonDipAndHourAngle) {
    EXPECT_EQ(horizon_dip(0.0), 0.0);
    EXPECT_EQ(horizon_dip(-10.0), 0.0);  // below sea level: as at sea level
    EXPECT_NEAR(horizon_dip(100.0), 0.353333, 1e-12);
    // On the celestial equator the body is on the horizon a quarter turn from the meridian.
    EXPECT_NEAR(hour_angle_cosine(0.0, 0.0, 35.0), 0.0, 1e-15);
    // A body that never sets: the cosine leaves [-1, 1].
    EXPECT_LT(hour_angle_cosine(-0.8, 23.4, 80.0), -1.0);
}

// The largest difference of each coordinate (", ", km) between two sets of positions.
struct position_gap {
    double longitude = 0.0, latitude = 0.0, distance = 0.0;
    void add(const lunar_position& a, const lunar_position& b) {
        longitude = std::fmax(longitude,
                              std::fabs(std::remainder(a.longitude - b.longitude, 360.0)) * 3600.0);
        latitude = std::fmax(latitude, std::fabs(a.latitude - b.latitude) * 3600.0);
        distance = std::fmax(distance, std::fabs(a.distance - b.distance));
    }
};

// The spreads of ELP/MPP02 against the same terms summed at each instant, over 1901-2099: the
// whole table against moon_geocentric, the largest terms against their own sum at the instant
// (a spread with no steps), for the reentrant day's five nodes a quarter day apart and for two
// dates' nine, and with no steps (the whole table's sum there, in another order). Within 0.002"
// and 0.002 km. VSOP87 at three instants half a day apart within 1e-4".
TEST(Spreads, AgreeWithTheTheoriesAtEachInstant) {
    const struct {
        int each_side;
        moon_terms terms;
        double limit;
    } cases[] = {{0, moon_terms::all, 1e-8},
                 {2, moon_terms::all, 0.002},
                 {4, moon_terms::all, 0.002},
                 {2, moon_terms::largest, 0.002},
                 {4, moon_terms::largest, 0.002}};
    for (const auto& c : cases) {
        position_gap gap;
        for (double jd = 2415386.1; jd < 2488069.0; jd += 97.3) {
            lunar_position spread[9];
            moon_geocentric_spread(jd, 0.25, c.each_side, spread, c.terms);
            for (int k = 0; k <= 2 * c.each_side; ++k) {
                const double instant = jd + 0.25 * (k - c.each_side);
                lunar_position direct = moon_geocentric(instant);
                if (c.terms == moon_terms::largest) {
                    moon_geocentric_spread(instant, 0.25, 0, &direct, c.terms);
                }
                gap.add(direct, spread[k]);
            }
        }
        const int terms = static_cast<int>(c.terms);
        EXPECT_LT(gap.longitude, c.limit) << c.each_side << " " << terms;
        EXPECT_LT(gap.latitude, c.limit) << c.each_side << " " << terms;
        EXPECT_LT(gap.distance, c.limit) << c.each_side << " " << terms;
    }
    double sun = 0.0;
    for (double jd = 2415386.1; jd < 2488069.0; jd += 97.3) {
        double longitudes[3];
        sun_geometric_spread(jd, 0.5, longitudes);
        for (int k = 0; k < 3; ++k) {
            const double direct = sun_geometric_longitude(jd + 0.5 * (k - 1));
            sun = std::fmax(sun, std::fabs(std::remainder(direct - longitudes[k], 360.0)) * 3600.0);
        }
    }
    EXPECT_LT(sun, 1e-4);
}

// The Moon's spreads on the largest terms only, against the whole table, for the day's five
// nodes and two dates' nine: within the 0.82", 0.65" and 1.3 km that
// scripts/elpmpp02_truncate.py finds against the whole theory, and not within a tenth of that
// (the largest terms are a real truncation, not the whole table again).
TEST(Spreads, TheLargestTermsStayNearTheWholeTable) {
    for (const int each_side : {2, 4}) {
        position_gap gap;
        for (double jd = 2415386.1; jd < 2488069.0; jd += 13.7) {
            lunar_position spread[9];
            moon_geocentric_spread(jd, 0.25, each_side, spread, moon_terms::largest);
            for (int k = 0; k <= 2 * each_side; ++k) {
                gap.add(moon_geocentric(jd + 0.25 * (k - each_side)), spread[k]);
            }
        }
        EXPECT_LT(gap.longitude, 1.0) << each_side;
        EXPECT_LT(gap.latitude, 1.0) << each_side;
        EXPECT_LT(gap.distance, 1.5) << each_side;
        EXPECT_GT(gap.longitude, 0.1) << each_side;
    }
}

// A run of two-date spreads carried from one centre to the next against the fresh spread at
// each centre, over runs of 366 days (183 advances) that start from the first date of 1901 to
// the last of 2099: the first spread the same to the bit, every later one within 0.0005" and
// 0.0005 km.
TEST(Spreads, ARunCarriedAlongStaysWithTheFreshSpreads) {
    constexpr double kLight = 0.0014;  // about the Moon's light time, days
    const double starts[] = {2415385.5 - kLight, 2415386.5 - kLight, 2424151.5 - kLight,
                             2433283.5 - kLight, 2440588.5 - kLight, 2451544.5 - kLight,
                             2458850.5 - kLight, 2466154.5 - kLight, 2479303.5 - kLight,
                             2487703.5 - kLight, 2488068.5 - kLight};
    position_gap gap;
    for (const double start : starts) {
        moon_spread_run run(start, 0.25, 2.0);
        for (int advance = 0; advance <= 183; ++advance) {
            lunar_position carried[9], fresh[9];
            run.spread(carried);
            moon_geocentric_spread(start + 2.0 * advance, 0.25, 4, fresh, moon_terms::largest);
            for (int k = 0; k < 9; ++k) {
                if (advance == 0) {
                    EXPECT_EQ(carried[k].longitude, fresh[k].longitude);
                    EXPECT_EQ(carried[k].latitude, fresh[k].latitude);
                    EXPECT_EQ(carried[k].distance, fresh[k].distance);
                }
                gap.add(carried[k], fresh[k]);
            }
            run.advance();
        }
    }
    EXPECT_LT(gap.longitude, 0.0005);
    EXPECT_LT(gap.latitude, 0.0005);
    EXPECT_LT(gap.distance, 0.0005);
}

// The day's longitude of the whole table against moon_geocentric_longitude over 1901-2099: the
// same terms in another order, within 1e-7".
TEST(MoonSeries, TheDaysLongitudeIsTheWholeTables) {
    double gap = 0.0;
    for (double jd = 2415385.5; jd < 2488069.5; jd += 7.31) {
        gap =
            std::fmax(gap, std::fabs(std::remainder(
                               moon_longitude_for_day(jd) - moon_geocentric_longitude(jd), 360.0)));
    }
    EXPECT_LT(gap * 3600.0, 1e-7);
}

// The day's Sun, on the largest terms of the Earth's longitude, against the whole table: within
// 0.30" (0.35" allowed), and a real truncation.
TEST(Spreads, TheSunsLargestTermsStayNearTheWholeTable) {
    double worst = 0.0;
    for (double jd = 2415386.1; jd < 2488069.0; jd += 3.7) {
        double longitudes[3];
        sun_geometric_spread(jd, 0.5, longitudes, earth_terms::largest);
        for (int k = 0; k < 3; ++k) {
            const double whole = sun_geometric_longitude(jd + 0.5 * (k - 1));
            worst =
                std::fmax(worst, std::fabs(std::remainder(whole - longitudes[k], 360.0)) * 3600.0);
        }
    }
    EXPECT_LT(worst, 0.35);
    EXPECT_GT(worst, 0.03);
}

// The Sun's spreads over one date (0h, 12h, 24h from its noon) and over two (0h to 48h from
// their shared midnight) against the same terms of VSOP87 summed at each instant over
// 1901-2099: the whole table against sun_geometric_longitude and earth_radius, the largest terms
// against themselves at the instant (no steps each side). Measured: 5.5e-5" and 1.7e-10 AU for
// one date, 4.5e-6" and 4e-12 AU for two.
TEST(Spreads, TheSunOverOneOrTwoDatesAgreesAtEachInstant) {
    for (int each_side = 1; each_side <= kMostEachSide; ++each_side) {
        SCOPED_TRACE(each_side);
        double whole = 0.0, largest = 0.0, radius = 0.0;
        for (double jd = 2415385.5; jd < 2488069.5; jd += 9.7) {
            double all_terms[2 * kMostEachSide + 1], largest_terms[2 * kMostEachSide + 1],
                radii[2 * kMostEachSide + 1];
            sun_geometric_spread(jd, 0.5, all_terms, earth_terms::all, each_side);
            sun_geometric_spread(jd, 0.5, largest_terms, earth_terms::largest, each_side);
            earth_radius_spread(jd, 0.5, radii, each_side);
            for (int k = 0; k <= 2 * each_side; ++k) {
                const double instant = jd + 0.5 * (k - each_side);
                double at_instant;
                sun_geometric_spread(instant, 0.5, &at_instant, earth_terms::largest, 0);
                whole =
                    std::fmax(whole, std::fabs(std::remainder(
                                         sun_geometric_longitude(instant) - all_terms[k], 360.0)));
                largest = std::fmax(
                    largest, std::fabs(std::remainder(at_instant - largest_terms[k], 360.0)));
                radius = std::fmax(radius, std::fabs(earth_radius(instant) - radii[k]));
            }
        }
        EXPECT_LT(whole * 3600.0, 1e-4);
        EXPECT_LT(largest * 3600.0, 1e-4);
        EXPECT_LT(radius, 1e-9);
    }
}

// The day's orientation of the Earth, its nutation on the largest terms of IAU 2000B, against
// the whole series over 1901-2099: the nutation in longitude and in obliquity, the sidereal time
// and the true obliquity within 1 mas (measured every 0.173 day: 0.92, 0.42, 0.84 and 0.42 mas),
// the mean obliquity the same; and a real truncation.
TEST(Nutation, TheDaysLargestTermsStayWithinAMilliarcsecond) {
    constexpr double kMas = 1.0 / 3.6e6;  // degrees
    double longitude = 0.0, obliquity = 0.0, sidereal = 0.0, true_obliquity = 0.0;
    for (double jd = 2415385.5; jd < 2488069.5; jd += 0.71) {
        const double days = jd - kJ2000;
        const earth_orientation whole = earth_orientation_at(days - 0.0008, days);
        const earth_orientation day = earth_orientation_for_day(days - 0.0008, days);
        longitude =
            std::fmax(longitude, std::fabs(whole.nutation.longitude - day.nutation.longitude));
        obliquity =
            std::fmax(obliquity, std::fabs(whole.nutation.obliquity - day.nutation.obliquity));
        sidereal = std::fmax(
            sidereal, std::fabs(std::remainder(whole.sidereal_time - day.sidereal_time, 360.0)));
        true_obliquity =
            std::fmax(true_obliquity, std::fabs(whole.true_obliquity - day.true_obliquity));
        ASSERT_EQ(whole.mean_obliquity, day.mean_obliquity);
    }
    EXPECT_LT(longitude, kMas);
    EXPECT_LT(obliquity, kMas);
    EXPECT_LT(sidereal, kMas);
    EXPECT_LT(true_obliquity, kMas);
    EXPECT_GT(longitude, 0.5 * kMas);
}

// The runs of pairs of dates: the Sun carried from centre to centre against the fresh spreads at
// each shifted centre, over blocks of 16 advances (32 dates) from starts across 1901-2099, each
// centre shifted by a drift of up to 0.07 s: within 1e-5" and 1e-11 AU (measured: 8.9e-7" and
// 3.4e-14 AU).
TEST(Spreads, TheSunCarriedAlongARunStaysWithTheFreshSpreads) {
    const double starts[] = {2415385.5, 2415386.2, 2424151.5, 2433283.5, 2440588.5,
                             2451544.5, 2458850.5, 2466154.5, 2479303.5, 2488034.5};
    double longitude = 0.0, radius = 0.0;
    for (const double start : starts) {
        sun_spread_run run(start, 0.5, 2.0);
        for (int advance = 0; advance <= 16; ++advance) {
            const double shift = advance * 5e-8;  // days
            double carried[5], carried_radius[5], fresh[5], fresh_radius[5];
            run.spread(carried, carried_radius, shift);
            sun_geometric_spread(run.centre() + shift, 0.5, fresh, earth_terms::largest, 2);
            earth_radius_spread(run.centre() + shift, 0.5, fresh_radius, 2);
            for (int k = 0; k < 5; ++k) {
                longitude =
                    std::fmax(longitude, std::fabs(std::remainder(carried[k] - fresh[k], 360.0)));
                radius = std::fmax(radius, std::fabs(carried_radius[k] - fresh_radius[k]));
            }
            run.advance();
        }
    }
    EXPECT_LT(longitude * 3600.0, 1e-5);
    EXPECT_LT(radius, 1e-11);
}

// The Earth's orientation carried along a run of dates against earth_orientation_for_day at each
// date, over 32 advances from starts across 1901-2099, each date's TT off its step by up to
// 0.09 s (ΔT's drift): within 0.01 mas (measured: 4.9e-8 mas in the nutation in longitude,
// 2.6e-8 in the true obliquity, 1.0e-7 in the sidereal time); the first, on its step, the same
// to the bit.
TEST(Nutation, TheOrientationCarriedAlongARunStaysWithTheDays) {
    constexpr double kMas = 1.0 / 3.6e6;  // degrees
    const double starts[] = {2415385.5, 2424151.2, 2433283.5, 2440588.5, 2451544.5,
                             2458850.5, 2466154.5, 2479303.5, 2488036.5};
    double longitude = 0.0, obliquity = 0.0, sidereal = 0.0;
    for (const double start : starts) {
        const double first = start - kJ2000;
        orientation_run run(first - 0.0008, first, 1.0);
        for (int advance = 0; advance <= 32; ++advance) {
            const double tt = first + advance + (advance % 5) * 2.5e-7;
            const double ut = tt - 0.0008 - advance * 1e-8;
            const earth_orientation carried = run.at(ut, tt);
            const earth_orientation day = earth_orientation_for_day(ut, tt);
            if (advance == 0) {
                EXPECT_EQ(carried.nutation.longitude, day.nutation.longitude);
                EXPECT_EQ(carried.nutation.obliquity, day.nutation.obliquity);
                EXPECT_EQ(carried.sidereal_time, day.sidereal_time);
            }
            EXPECT_EQ(carried.mean_obliquity, day.mean_obliquity);
            longitude = std::fmax(longitude,
                                  std::fabs(carried.nutation.longitude - day.nutation.longitude));
            obliquity =
                std::fmax(obliquity, std::fabs(carried.true_obliquity - day.true_obliquity));
            sidereal = std::fmax(sidereal, std::fabs(std::remainder(
                                               carried.sidereal_time - day.sidereal_time, 360.0)));
            run.advance();
        }
    }
    EXPECT_LT(longitude, 0.01 * kMas);
    EXPECT_LT(obliquity, 0.01 * kMas);
    EXPECT_LT(sidereal, 0.01 * kMas);
}

// The day's orientation and the day before's from one set of sines: the day's the same to the
// bit, the day before's (its terms turned back a day, TT off by some milliseconds) within 0.01 mas
// of its own, over 1901-2099.
TEST(Nutation, TheDayBeforesOrientationIsItsOwn) {
    constexpr double kMas = 1.0 / 3.6e6;  // degrees
    double longitude = 0.0, obliquity = 0.0, sidereal = 0.0;
    for (double jd = 2415386.0; jd < 2488069.0; jd += 37.3) {
        const double tt = jd - kJ2000, ut = tt - 0.0008;
        const double tt_before = tt - 1.0 - 3e-8, ut_before = ut - 1.0;
        earth_orientation day, before;
        earth_orientation_for_day_and_before(ut, tt, ut_before, tt_before, day, before);
        const earth_orientation own_day = earth_orientation_for_day(ut, tt);
        EXPECT_EQ(day.nutation.longitude, own_day.nutation.longitude);
        EXPECT_EQ(day.sidereal_time, own_day.sidereal_time);
        const earth_orientation own = earth_orientation_for_day(ut_before, tt_before);
        longitude =
            std::fmax(longitude, std::fabs(before.nutation.longitude - own.nutation.longitude));
        obliquity = std::fmax(obliquity, std::fabs(before.true_obliquity - own.true_obliquity));
        sidereal = std::fmax(
            sidereal, std::fabs(std::remainder(before.sidereal_time - own.sidereal_time, 360.0)));
    }
    EXPECT_LT(longitude, 0.01 * kMas);
    EXPECT_LT(obliquity, 0.01 * kMas);
    EXPECT_LT(sidereal, 0.01 * kMas);
}

}  // namespace
}  // namespace tsukihi

// The library's own sines and cosines against the C library's: in radians over the arguments of
// the series, in degrees over the hour angles and declinations (against the C library's long
// double sine of the angle reduced exactly to one turn: a double's radians would round the angle
// by more than the polynomials err), at the quarter turns, and beyond their ranges.
TEST(PolynomialTrig, WithinTwoUlpOfTheCLibrary) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> radians(-2e4, 2e4), degrees(-2000.0, 2000.0);
    std::vector<double> degree_cases = {
        0.0, -0.0, 45.0, 90.0, 135.0, 180.0, 270.0, -90.0, 359.99999999999994, 1e-300, 1e12};
    for (int i = 0; i < 200000; ++i) degree_cases.push_back(degrees(random));
    for (const double x : degree_cases) {
        const tsukihi::sine_cosine v = tsukihi::sincos_degrees(x);
        const long double turn =
            static_cast<long double>(std::fmod(x, 360.0)) * 3.14159265358979323846264338L / 180.0L;
        ASSERT_NEAR(v.sine, static_cast<double>(std::sin(turn)), 2.3e-16) << x;
        ASSERT_NEAR(v.cosine, static_cast<double>(std::cos(turn)), 2.3e-16) << x;
        ASSERT_LE(std::fabs(v.sine), 1.0);
    }
    for (int i = 0; i < 200000; ++i) {
        const double x = i < 8 ? (i - 4) * 1.5707963267948966 : radians(random);
        const tsukihi::sine_cosine v = tsukihi::sincos_radians(x);
        ASSERT_NEAR(v.sine, std::sin(x), 2.3e-16) << x;
        ASSERT_NEAR(v.cosine, std::cos(x), 2.3e-16) << x;
    }
    // The loop of many angles (four at a time where the processor has AVX2, two elsewhere) gives
    // each angle's own values, and the C library's beyond the range.
    std::vector<double> angles, sines(1001), cosines(1001);
    for (int i = 0; i < 1001; ++i) angles.push_back(radians(random));
    for (const int n : {1001, 7, 0}) {
        tsukihi::sincos_radians(angles.data(), n, sines.data(), cosines.data());
        for (int i = 0; i < n; ++i) {
            const tsukihi::sine_cosine v = tsukihi::sincos_radians(angles[i]);
            ASSERT_EQ(sines[i], v.sine) << angles[i];
            ASSERT_EQ(cosines[i], v.cosine) << angles[i];
        }
    }
    angles[3] = 2e6;
    tsukihi::sincos_radians(angles.data(), 5, sines.data(), cosines.data());
    EXPECT_EQ(sines[3], std::sin(2e6));
    EXPECT_EQ(cosines[4], tsukihi::sincos_radians(angles[4]).cosine);
    // Small angles keep their relative precision; beyond the ranges the C library answers.
    EXPECT_NEAR(tsukihi::sincos_degrees(1e-9).sine / (1e-9 * tsukihi::kDegToRad), 1.0, 2.3e-16);
    EXPECT_EQ(tsukihi::sincos_radians(1e7).sine, std::sin(1e7));
    EXPECT_EQ(tsukihi::sincos_degrees(1e15).cosine, std::cos(1e15 * tsukihi::kDegToRad));
    EXPECT_TRUE(std::isnan(tsukihi::sincos_degrees(NAN).sine));
}
