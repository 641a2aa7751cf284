// The truncated ELP/MPP02 Moon against the whole theory (a fixture written by
// scripts/elpmpp02_truncate.py) and against the check values that its authors publish.
#include "ephemeris/elpmpp02.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tsukihi {
namespace {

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

}  // namespace
}  // namespace tsukihi
