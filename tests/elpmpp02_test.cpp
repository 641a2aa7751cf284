// The truncated ELP/MPP02 Moon against the whole theory (a fixture written by
// scripts/elpmpp02_truncate.py), against the check values that its authors publish, and the fast
// evaluation against a direct one of the same table.
#include "ephemeris/elpmpp02.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tsukihi {
namespace {

#include "ephemeris/elpmpp02_terms.inc"

constexpr double kPi = 3.14159265358979323846;

struct full_series_row {
    double jd, longitude, latitude, distance;
};

std::vector<full_series_row> full_series_rows() {
    std::ifstream in(std::string(TSUKIHI_TEST_DATA) + "/elpmpp02_full.csv");
    std::vector<full_series_row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        full_series_row row{};
        char comma = 0;
        fields >> row.jd >> comma >> row.longitude >> comma >> row.latitude >> comma >>
            row.distance;
        rows.push_back(row);
    }
    return rows;
}

// The truncation's tolerances over 1901-2099: 0.2" in longitude and latitude, 0.5 km in distance.
TEST(Elpmpp02, TruncatedSeriesStaysWithinItsTolerancesOfTheFullTheory) {
    const std::vector<full_series_row> rows = full_series_rows();
    ASSERT_EQ(rows.size(), 14u);
    for (const full_series_row& row : rows) {
        SCOPED_TRACE(row.jd);
        const lunar_position moon = moon_geocentric(row.jd);
        EXPECT_GE(moon.longitude, 0.0);
        EXPECT_LT(moon.longitude, 360.0);
        const double dlon = std::remainder(moon.longitude - row.longitude, 360.0) * 3600.0;
        EXPECT_LT(std::abs(dlon), 0.2);
        EXPECT_LT(std::abs(moon.latitude - row.latitude) * 3600.0, 0.2);
        EXPECT_LT(std::abs(moon.distance - row.distance), 0.5);
    }
}

// The authors' rectangular coordinates in the inertial mean ecliptic and equinox of J2000, from
// the position of date: the longitude goes back by their p_A + dp t to the theory's departure
// point, then Laskar's P and Q turn the ecliptic of date to that of J2000 (their section 5.1).
void j2000_rectangular(double jd, const lunar_position& moon, double (&xyz)[3]) {
    const double t = (jd - 2451545.0) / 36525.0;
    const double precession = (5029.0966 - 0.29965) * t + 1.1120 * t * t + 0.000077 * t * t * t -
                              0.00002353 * t * t * t * t;
    const double v = (moon.longitude - precession / 3600.0) * kPi / 180.0;
    const double u = moon.latitude * kPi / 180.0;
    const double x = moon.distance * std::cos(v) * std::cos(u);
    const double y = moon.distance * std::sin(v) * std::cos(u);
    const double z = moon.distance * std::sin(u);
    const double p =
        t * (0.10180391e-4 +
             t * (0.47020439e-6 + t * (-0.5417367e-9 + t * (-0.2507948e-11 + t * 0.463486e-14))));
    const double q =
        t * (-0.113469002e-3 +
             t * (0.12372674e-6 + t * (0.12654170e-8 + t * (-0.1371808e-11 - t * 0.320334e-14))));
    const double s = 2.0 * std::sqrt(1.0 - p * p - q * q);
    xyz[0] = (1.0 - 2.0 * p * p) * x + 2.0 * p * q * y + p * s * z;
    xyz[1] = 2.0 * p * q * x + (1.0 - 2.0 * q * q) * y - q * s * z;
    xyz[2] = -p * s * x + q * s * y + (1.0 - 2.0 * p * p - 2.0 * q * q) * z;
}

// The check values of the authors' note (table 8, fit to DE405 with the corrections of the
// secular terms), the nearest two to the years the table is truncated for: 2132 and 1585. Though
// the terms left out grow beyond 1900-2100, both stay within the truncation's 0.2" (about 0.03"
// and 0.06" of the Moon's direction).
TEST(Elpmpp02, AgreesWithTheAuthorsCheckValues) {
    struct check {
        double jd;
        double xyz[3];
    };
    const check checks[] = {
        {2500000.5, {274034.59103, 252067.53689, -18998.75519}},
        {2300000.5, {353104.31359, -195254.11808, 34943.54592}},
    };
    for (const check& c : checks) {
        SCOPED_TRACE(c.jd);
        double xyz[3];
        j2000_rectangular(c.jd, moon_geocentric(c.jd), xyz);
        const double miss = std::hypot(xyz[0] - c.xyz[0], xyz[1] - c.xyz[1], xyz[2] - c.xyz[2]);
        const double radius = std::hypot(c.xyz[0], c.xyz[1], c.xyz[2]);
        EXPECT_LT(miss / radius * 206264.8, 0.2) << miss << " km";
    }
}

// The table evaluated term by term, the way the series are written: each term's phase a
// polynomial in t (its integer combination of the fundamental arguments' polynomials, read off the
// tree, plus atan2(C, S)) and one libm sine of it, A t^n sin(phase) with A = hypot(S, C).
class direct_series {
  public:
    direct_series()
        : longitude_(terms(kMoonLongitude, kMoonLongitudeEnd)),
          latitude_(terms(kMoonLatitude, kMoonLatitudeEnd)),
          distance_(terms(kMoonDistance, kMoonDistanceEnd)) {}

    lunar_position at(double jd) const {
        const double t = (jd - 2451545.0) / 36525.0;
        const double* w = kMoonMeanLongitudeOfDate;
        // The mean longitude as the library forms it: at 1.7e9" one rounding is 2.4e-7".
        const double mean =
            w[0] + w[1] * t + w[2] * (t * t) + w[3] * (t * t * t) + w[4] * (t * t * t * t);
        const double turns = std::floor(mean / 1296000.0);
        const double longitude = (mean - turns * 1296000.0 + sum(longitude_, t)) / 3600.0;
        return {std::fmod(longitude, 360.0), sum(latitude_, t) / 3600.0, sum(distance_, t)};
    }

  private:
    struct term {
        double amplitude;
        int power;
        double phase[5];
    };

    static std::vector<term> terms(const elp_term* table, const unsigned short (&end)[4]) {
        constexpr int nodes = static_cast<int>(sizeof kElpSteps / sizeof kElpSteps[0]) + 1;
        std::vector<std::vector<int>> combination(nodes, std::vector<int>(kElpArgumentCount, 0));
        for (int i = 1; i < nodes; ++i) {
            const elp_step& step = kElpSteps[i - 1];
            combination[i] = combination[step.parent];
            combination[i][step.argument] += step.multiple;
        }
        std::vector<term> out;
        for (int i = 0; i < end[3]; ++i) {
            term row{std::hypot(table[i].sine, table[i].cosine),
                     static_cast<int>(std::upper_bound(end, end + 4, i) - end),
                     {std::atan2(table[i].cosine, table[i].sine), 0.0, 0.0, 0.0, 0.0}};
            for (int j = 0; j < kElpArgumentCount; ++j) {
                for (int k = 0; k < 5; ++k) {
                    row.phase[k] += combination[table[i].combination][j] * kElpArguments[j][k];
                }
            }
            out.push_back(row);
        }
        return out;
    }

    static double sum(const std::vector<term>& terms, double t) {
        double total = 0.0;
        for (const term& row : terms) {
            const double* c = row.phase;
            const double angle = c[0] + t * (c[1] + t * (c[2] + t * (c[3] + t * c[4])));
            total += row.amplitude * std::pow(t, row.power) * std::sin(angle);
        }
        return total;
    }

    std::vector<term> longitude_, latitude_, distance_;
};

// The sines and cosines by products of the arguments' rotations change the position by rounding
// only: within 1e-6" and 1e-6 km of the direct evaluation, every 2.9 days over 1901-2099.
TEST(Elpmpp02, FastEvaluationEqualsTheDirectOneOver1901To2099) {
    const direct_series direct;
    double worst[4] = {0.0, 0.0, 0.0, 0.0};
    for (double jd = 2415385.5; jd < 2488069.5; jd += 2.9) {
        const lunar_position fast = moon_geocentric(jd);
        const lunar_position slow = direct.at(jd);
        worst[0] = std::max(
            worst[0], std::abs(std::remainder(fast.longitude - slow.longitude, 360.0)) * 3600.0);
        worst[1] = std::max(worst[1], std::abs(fast.latitude - slow.latitude) * 3600.0);
        worst[2] = std::max(worst[2], std::abs(fast.distance - slow.distance));
        worst[3] = std::max(worst[3], std::abs(std::remainder(
                                          moon_geocentric_longitude(jd) - fast.longitude, 360.0)) *
                                          3600.0);
    }
    std::printf(
        "fast - direct, 1901-2099: longitude %.3g\", latitude %.3g\", distance %.3g km; "
        "longitude alone - longitude %.3g\"\n",
        worst[0], worst[1], worst[2], worst[3]);
    EXPECT_LT(worst[0], 1e-6);
    EXPECT_LT(worst[1], 1e-6);
    EXPECT_LT(worst[2], 1e-6);
    EXPECT_LT(worst[3], 1e-6);
}

}  // namespace
}  // namespace tsukihi
