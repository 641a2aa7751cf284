// Eclipses against the published figures of the Five Millennium Canon (Espenak & Meeus, NASA):
// the catalogues' instants of greatest eclipse in TT, their magnitudes and gamma, and the
// local circumstances at the built-in Tokyo. The whole of 1901-2099 is compared with
// astronomy-engine by tests/reference/compare_eclipses.mjs.
#include "eclipses/eclipses.h"

#include <gtest/gtest.h>

#include <cmath>

#include "time/clock.h"
#include "time/delta_t.h"
#include "time/epochs.h"
#include "tsukihi.h"

namespace tsukihi {
namespace {

constexpr double kOneSecond = 1.0 / 86400.0;

// The Julian Day of a calendar instant (proleptic Gregorian), for the catalogue's figures.
double jd(int year, int month, int day, int h, int m, double s) {
    return julian_day_of(year, month, day, 0.0, h + m / 60.0 + s / 3600.0);
}

// A Julian Day of TT from a calendar instant read as TT.
double jd_tt(int year, int month, int day, int h, int m, double s) {
    return jd(year, month, day, h, m, s);
}

struct solar_case {
    const char* what;
    double greatest_tt;  // the catalogue's instant of greatest eclipse, TD
    solar_eclipse_type type;
    double magnitude, gamma, latitude, longitude;
    double magnitude_tolerance;
};

// NASA's Besselian elements pages (eclipse.gsfc.nasa.gov/SEbeselm): 2012 May 20 from JPL DE405
// (greatest eclipse 23:53:53.6 TD); 1924 Jul 31 from VSOP87/ELP2000-82 (k1 = 0.272488), whose
// partial-eclipse magnitude is taken at the limb as here; the hybrid of 2023 Apr 20 as Wikipedia
// quotes the Canon (greatest eclipse 04:17:56 TD, to the second). The catalogue rounds the place
// to 0.1 degree.
TEST(SolarEclipses, AgreeWithTheCanon) {
    const solar_case cases[] = {
        {"2012-05-20 annular", jd_tt(2012, 5, 20, 23, 53, 53.6), solar_eclipse_type::annular,
         0.9439, 0.4828, 49.1, 176.3, 0.0006},
        {"2023-04-20 hybrid", jd_tt(2023, 4, 20, 4, 17, 56.0), solar_eclipse_type::hybrid, 1.0132,
         -0.3952, -9.6, 125.8, 0.0006},
        {"1924-07-31 partial", jd_tt(1924, 7, 31, 19, 58, 20.0), solar_eclipse_type::partial,
         0.1920, -1.4459, -69.6, -146.0, 0.0015},
    };
    for (const solar_case& c : cases) {
        SCOPED_TRACE(c.what);
        const solar_eclipse e = solar_eclipse_near(c.greatest_tt);
        EXPECT_EQ(e.type, c.type);
        EXPECT_NEAR(e.greatest_tt, c.greatest_tt, 5.0 * kOneSecond);
        EXPECT_NEAR(e.magnitude, c.magnitude, c.magnitude_tolerance);
        EXPECT_NEAR(e.gamma, c.gamma, 0.0006);
        EXPECT_NEAR(e.latitude, c.latitude, 0.15);
        EXPECT_NEAR(e.longitude, c.longitude, 0.15);
    }
}

TEST(LunarEclipses, AgreeWithTheCanon) {
    // 2026 Mar 03, total: NASA's figures as Wikipedia's "March 2026 lunar eclipse" quotes them,
    // in UT: contacts 08:44:22, 09:50:00, 11:04:26, greatest 11:33:37, 12:02:45, 13:17:10,
    // 14:22:59; umbral magnitude 1.1507 (1.1526 in later copies), gamma -0.3765. The catalogue
    // reaches UT with its predicted Delta T, 75.2 s for 2026 from the polynomial of Espenak &
    // Meeus (62.92 + 0.32217 t + 0.005589 t^2, t years from 2000), so the instants go back to TT
    // with it and are compared in TT; the library's Delta T (69 s) puts its UT 6 s later.
    constexpr double kCatalogueDeltaT = 75.2 * kOneSecond;
    const double expected_ut[kLunarContacts] = {
        jd(2026, 3, 3, 8, 44, 22),  jd(2026, 3, 3, 9, 50, 0),  jd(2026, 3, 3, 11, 4, 26),
        jd(2026, 3, 3, 11, 33, 37), jd(2026, 3, 3, 12, 2, 45), jd(2026, 3, 3, 13, 17, 10),
        jd(2026, 3, 3, 14, 22, 59)};
    const lunar_eclipse e = lunar_eclipse_near(expected_ut[kGreatest] + kCatalogueDeltaT);
    ASSERT_EQ(e.type, lunar_eclipse_type::total);
    for (int i = 0; i < kLunarContacts; ++i) {
        SCOPED_TRACE(i);
        // The penumbra's edge is crossed at a shallow angle: its contacts within 4 s.
        const double tolerance = (i == kP1 || i == kP4 ? 4.0 : 2.0) * kOneSecond;
        EXPECT_NEAR(e.contacts_tt[i], expected_ut[i] + kCatalogueDeltaT, tolerance);
    }
    EXPECT_NEAR(e.umbral_magnitude, 1.1507, 0.002);
    EXPECT_NEAR(e.gamma, -0.3765, 0.0005);
}

// The traditional 1/50 enlargement widens both shadows: the umbral magnitude grows by about
// 0.01 pi_moon over the Moon's diameter, the contacts move outwards, greatest eclipse stays.
TEST(LunarEclipses, ShadowRuleMovesContactsAndMagnitudes) {
    const double near = jd_tt_from_ut(jd(2026, 3, 3, 11, 33, 37));
    const lunar_eclipse danjon = lunar_eclipse_near(near, shadow_rule::danjon);
    const lunar_eclipse chauvenet = lunar_eclipse_near(near, shadow_rule::chauvenet);
    EXPECT_NEAR(chauvenet.contacts_tt[kGreatest], danjon.contacts_tt[kGreatest], 0.5 * kOneSecond);
    const double umbral = chauvenet.umbral_magnitude - danjon.umbral_magnitude;
    const double penumbral = chauvenet.penumbral_magnitude - danjon.penumbral_magnitude;
    EXPECT_GT(umbral, 0.005);
    EXPECT_LT(umbral, 0.02);
    EXPECT_GT(penumbral, 0.02);
    EXPECT_LT(penumbral, 0.06);
    for (int i = kP1; i < kGreatest; ++i)
        EXPECT_LT(chauvenet.contacts_tt[i], danjon.contacts_tt[i]);
    for (int i = kU3; i <= kP4; ++i) EXPECT_GT(chauvenet.contacts_tt[i], danjon.contacts_tt[i]);
}

// A year's lists through the C API: 2026 has two solar eclipses (Feb 17 annular, Aug 12 total)
// and two lunar (Mar 3 total, Aug 28 partial).
TEST(EclipseApi, YearLists) {
    tsukihi_solar_eclipse solar[TSUKIHI_MAX_ECLIPSES_PER_YEAR];
    solar[0].size = sizeof solar[0];
    int32_t count = -1;
    ASSERT_EQ(tsukihi_year_solar_eclipses(2026, 9.0, solar, TSUKIHI_MAX_ECLIPSES_PER_YEAR, &count),
              TSUKIHI_OK);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(solar[0].type, TSUKIHI_ECLIPSE_ANNULAR);
    EXPECT_EQ(solar[0].greatest.month, 2);
    EXPECT_EQ(solar[1].type, TSUKIHI_ECLIPSE_TOTAL);
    EXPECT_EQ(solar[1].greatest.month, 8);
    EXPECT_EQ(solar[1].size, sizeof solar[1]);

    tsukihi_lunar_eclipse lunar[TSUKIHI_MAX_ECLIPSES_PER_YEAR];
    lunar[0].size = sizeof lunar[0];
    ASSERT_EQ(tsukihi_year_lunar_eclipses(2026, 9.0, lunar, TSUKIHI_MAX_ECLIPSES_PER_YEAR, &count),
              TSUKIHI_OK);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(lunar[0].type, TSUKIHI_ECLIPSE_TOTAL);
    EXPECT_EQ(lunar[1].type, TSUKIHI_ECLIPSE_PARTIAL);
    EXPECT_EQ(lunar[1].contacts[TSUKIHI_CONTACT_SECOND].jd_ut, 0.0);  // no totality

    // Counting only, and the errors.
    EXPECT_EQ(tsukihi_year_lunar_eclipses(2026, 9.0, nullptr, 0, &count), TSUKIHI_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(tsukihi_year_lunar_eclipses(2100, 9.0, nullptr, 0, &count), TSUKIHI_ERROR_YEAR_RANGE);
    EXPECT_EQ(tsukihi_year_lunar_eclipses(2026, 9.0, nullptr, 1, &count),
              TSUKIHI_ERROR_NULL_POINTER);
    lunar[0].size = 8;
    EXPECT_EQ(tsukihi_year_lunar_eclipses(2026, 9.0, lunar, 1, &count), TSUKIHI_ERROR_STRUCT_SIZE);
    EXPECT_EQ(tsukihi_year_solar_eclipses(2026, 15.0, nullptr, 0, &count),
              TSUKIHI_ERROR_UTC_OFFSET);
}

// The local calls check their arguments first and leave the result untouched on an error.
TEST(EclipseApi, LocalArguments) {
    tsukihi_local_eclipse local;
    local.size = sizeof local;
    local.type = 99;
    const double jd = 2456068.0;  // 2012-05-20
    const double nan = std::nan("");
    struct bad_case {
        double latitude, longitude, height, jd_ut, offset;
        int32_t code;
    };
    const bad_case cases[] = {
        {nan, 139.0, 0.0, jd, 9.0, TSUKIHI_ERROR_NOT_FINITE},
        {35.0, 139.0, 0.0, nan, 9.0, TSUKIHI_ERROR_NOT_FINITE},
        {91.0, 139.0, 0.0, jd, 9.0, TSUKIHI_ERROR_LATITUDE},
        {35.0, 181.0, 0.0, jd, 9.0, TSUKIHI_ERROR_LONGITUDE},
        {35.0, 139.0, 20000.0, jd, 9.0, TSUKIHI_ERROR_HEIGHT},
        {35.0, 139.0, 0.0, jd, 15.0, TSUKIHI_ERROR_UTC_OFFSET},
        {35.0, 139.0, 0.0, TSUKIHI_END_INSTANT + 1.0, 9.0, TSUKIHI_ERROR_INSTANT},
        {35.0, 139.0, 0.0, TSUKIHI_FIRST_INSTANT - 1.0, 9.0, TSUKIHI_ERROR_INSTANT},
    };
    for (const bad_case& c : cases) {
        EXPECT_EQ(tsukihi_local_solar_eclipse(c.latitude, c.longitude, c.height, c.jd_ut, c.offset,
                                              &local),
                  c.code);
        EXPECT_EQ(tsukihi_local_lunar_eclipse(c.latitude, c.longitude, c.height, c.jd_ut, c.offset,
                                              &local),
                  c.code);
    }
    EXPECT_EQ(local.type, 99);
    EXPECT_EQ(tsukihi_local_solar_eclipse(35.0, 139.0, 0.0, jd, 9.0, nullptr),
              TSUKIHI_ERROR_NULL_POINTER);
    local.size = 100;
    EXPECT_EQ(tsukihi_local_lunar_eclipse(35.0, 139.0, 0.0, jd, 9.0, &local),
              TSUKIHI_ERROR_STRUCT_SIZE);

    // No eclipse at the new moon nearest the instant: type none, the rest zero.
    local.size = sizeof local;
    ASSERT_EQ(tsukihi_local_solar_eclipse(35.0, 139.0, 0.0, 2456097.5, 9.0, &local), TSUKIHI_OK);
    EXPECT_EQ(local.type, TSUKIHI_ECLIPSE_NONE);  // 2012-06-19: no solar eclipse
    for (const tsukihi_eclipse_contact& c : local.contacts) {
        EXPECT_EQ(c.status, TSUKIHI_STATUS_NONE);
        EXPECT_EQ(c.when.jd_ut, 0.0);
    }
}

// Every year of the range has two to five solar eclipses and at most five lunar ones, each
// once: the lists hold what TSUKIHI_MAX_ECLIPSES_PER_YEAR promises. (Sampled years: the full
// range runs in the comparison with astronomy-engine.)
TEST(EclipseApi, CountsPerYear) {
    for (int32_t year : {1901, 1917, 1935, 1982, 2000, 2011, 2029, 2038, 2094, 2099}) {
        SCOPED_TRACE(year);
        int32_t solar = 0, lunar = 0;
        ASSERT_EQ(tsukihi_year_solar_eclipses(year, 0.0, nullptr, 0, &solar), TSUKIHI_OK);
        ASSERT_EQ(tsukihi_year_lunar_eclipses(year, 0.0, nullptr, 0, &lunar), TSUKIHI_OK);
        EXPECT_GE(solar, 2);
        EXPECT_LE(solar, TSUKIHI_MAX_ECLIPSES_PER_YEAR);
        EXPECT_LE(lunar, TSUKIHI_MAX_ECLIPSES_PER_YEAR);
        EXPECT_LE(solar + lunar, 7);
    }
}

// Local circumstances at the built-in Tokyo (the Tokyo Metropolitan Government office), the
// figures of the reference, in JST: the annular eclipse of 2012-05-21 (maximum
// 07:34:33, magnitude 0.968), the total lunar eclipse of 2026-03-03 (greatest 20:33:42) and the
// partial eclipse of 2030-06-01 (maximum 17:07:53).
TEST(LocalEclipses, Tokyo) {
    tsukihi_place_info tokyo;
    ASSERT_EQ(tsukihi_place(tsukihi_find_place("Tokyo"), &tokyo), TSUKIHI_OK);
    tsukihi_local_eclipse local;
    local.size = sizeof local;

    double greatest = 0.0;
    ASSERT_EQ(tsukihi_julian_day(2012, 5, 21, 9.0, 7.5, &greatest), TSUKIHI_OK);
    ASSERT_EQ(tsukihi_local_solar_eclipse(tokyo.latitude, tokyo.longitude, tokyo.height, greatest,
                                          9.0, &local),
              TSUKIHI_OK);
    EXPECT_EQ(local.type, TSUKIHI_ECLIPSE_ANNULAR);
    EXPECT_EQ(local.visible, 1);
    const tsukihi_instant& maximum = local.contacts[TSUKIHI_CONTACT_GREATEST].when;
    EXPECT_EQ(maximum.day, 21);
    EXPECT_NEAR(maximum.hours * 3600.0, 7 * 3600 + 34 * 60 + 33, 3.0);
    EXPECT_NEAR(local.magnitude, 0.968, 0.001);
    for (int k : {TSUKIHI_CONTACT_FIRST, TSUKIHI_CONTACT_SECOND, TSUKIHI_CONTACT_THIRD,
                  TSUKIHI_CONTACT_LAST}) {
        EXPECT_EQ(local.contacts[k].status, TSUKIHI_STATUS_OK);
    }
    EXPECT_EQ(local.contacts[TSUKIHI_CONTACT_U1].status, TSUKIHI_STATUS_NONE);

    ASSERT_EQ(tsukihi_julian_day(2030, 6, 1, 9.0, 17.0, &greatest), TSUKIHI_OK);
    ASSERT_EQ(tsukihi_local_solar_eclipse(tokyo.latitude, tokyo.longitude, tokyo.height, greatest,
                                          9.0, &local),
              TSUKIHI_OK);
    EXPECT_EQ(local.type, TSUKIHI_ECLIPSE_PARTIAL);
    EXPECT_NEAR(local.contacts[TSUKIHI_CONTACT_GREATEST].when.hours * 3600.0,
                17 * 3600 + 7 * 60 + 53, 3.0);
    EXPECT_EQ(local.contacts[TSUKIHI_CONTACT_SECOND].status, TSUKIHI_STATUS_NONE);

    ASSERT_EQ(tsukihi_julian_day(2026, 3, 3, 9.0, 20.5, &greatest), TSUKIHI_OK);
    ASSERT_EQ(tsukihi_local_lunar_eclipse(tokyo.latitude, tokyo.longitude, tokyo.height, greatest,
                                          9.0, &local),
              TSUKIHI_OK);
    EXPECT_EQ(local.type, TSUKIHI_ECLIPSE_TOTAL);
    EXPECT_EQ(local.visible, 1);
    EXPECT_NEAR(local.contacts[TSUKIHI_CONTACT_GREATEST].when.hours * 3600.0,
                20 * 3600 + 33 * 60 + 42, 5.0);
    EXPECT_EQ(local.contacts[TSUKIHI_CONTACT_GREATEST].status, TSUKIHI_STATUS_OK);
}

// A solar eclipse seen from the night side: the penumbra passes the place on the far side of
// the Earth, every contact below the horizon, left empty; not visible.
TEST(LocalEclipses, BelowTheHorizon) {
    tsukihi_local_eclipse local;
    local.size = sizeof local;
    double greatest = 0.0;
    // 2024-04-08, total over North America, in Tokyo's night.
    ASSERT_EQ(tsukihi_julian_day(2024, 4, 8, 0.0, 18.3, &greatest), TSUKIHI_OK);
    ASSERT_EQ(tsukihi_local_solar_eclipse(35.6895, 139.6917, 40.0, greatest, 9.0, &local),
              TSUKIHI_OK);
    EXPECT_EQ(local.type, TSUKIHI_ECLIPSE_PARTIAL);
    EXPECT_EQ(local.visible, 0);
    for (int k : {TSUKIHI_CONTACT_FIRST, TSUKIHI_CONTACT_GREATEST, TSUKIHI_CONTACT_LAST}) {
        EXPECT_EQ(local.contacts[k].status, TSUKIHI_STATUS_BELOW);
        EXPECT_LT(local.contacts[k].altitude, -20.0);
        EXPECT_EQ(local.contacts[k].when.jd_ut, 0.0);
    }
}

// Places just inside the edge of an annular or total path, where the second and third contacts
// lie seconds either side of the maximum: each found on its own side (a search that started
// from a guess a minute wide once found the third contact twice).
TEST(LocalEclipses, ContactsInOrderNearTheEdgeOfThePath) {
    struct edge_case {
        double jd_tt_near, latitude, longitude;
    };
    const edge_case cases[] = {
        {2459021.78, 0.0, 15.0},      // 2020-06-21 annular
        {2459552.82, -67.5, -135.0},  // 2021-12-04 total
        {2460232.25, 0.0, 0.0},       // 2023-10-14 annular
        {2461089.01, -67.5, 135.0},   // 2026-02-17 annular
        {2461443.17, -30.0, -45.0},   // 2027-02-06 annular
        {2461619.92, 0.0, -120.0},    // 2027-08-02 total
    };
    for (const edge_case& c : cases) {
        SCOPED_TRACE(c.jd_tt_near);
        const local_solar_eclipse e =
            local_solar_eclipse_near({c.latitude, c.longitude, 0.0}, c.jd_tt_near);
        ASSERT_NE(e.type, solar_eclipse_type::partial);
        ASSERT_NE(e.type, solar_eclipse_type::none);
        EXPECT_LT(e.contacts_tt[kFirst], e.contacts_tt[kSecond]);
        EXPECT_LT(e.contacts_tt[kSecond], e.contacts_tt[kMaximum]);
        EXPECT_LT(e.contacts_tt[kMaximum], e.contacts_tt[kThird]);
        EXPECT_LT(e.contacts_tt[kThird], e.contacts_tt[kLast]);
    }
}

TEST(Refraction, SaemundssonNearTheHorizon) {
    EXPECT_NEAR(apparent_altitude(0.0) * 60.0, 28.9, 0.2);  // 29' at true altitude 0
    EXPECT_NEAR(apparent_altitude(-0.575), 0.0, 0.01);      // the Sun's centre just rising
    EXPECT_NEAR(apparent_altitude(45.0) - 45.0, 1.0 / 60.0, 0.001);
    EXPECT_LT(apparent_altitude(-2.0), apparent_altitude(-1.0));  // no jump below -1 degree
}

}  // namespace
}  // namespace tsukihi
