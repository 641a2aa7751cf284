// Any argument a host can pass ends in bounded time with the documented kinds of result.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "almanac_properties.h"
#include "tsukihi.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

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

TEST(HostileInputs, EachArgumentAtItsExtremes) {
    const double reals[] = {kNaN, kInf, -kInf, 0.0, 1e308, -1e308, 5e-324};
    for (double v : reals) {
        check_everything(v, 139.7, 0.0, 2026, 6, 21);
        check_everything(35.7, v, 0.0, 2026, 6, 21);
        check_everything(35.7, 139.7, v, 2026, 6, 21);
    }
    const int32_t ints[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, 13, INT32_MAX - 1, INT32_MAX};
    for (int32_t v : ints) {
        check_everything(35.7, 139.7, 0.0, v, 6, 21);
        check_everything(35.7, 139.7, 0.0, 2026, v, 21);
        check_everything(35.7, 139.7, 0.0, 2026, 6, v);
    }
    check_everything(kNaN, kInf, -kInf, INT32_MAX, INT32_MIN, INT32_MAX);
}

TEST(HostileInputs, PolesHeightsAndFarYears) {
    for (double lat : {89.0, 90.0, 91.0, -90.0, -91.0, 180.0}) {
        for (int32_t month : {3, 6, 12}) check_everything(lat, 139.7, 0.0, 2026, month, 21);
    }
    for (double height : {-1000.0, 0.0, 1e7}) check_everything(35.7, 139.7, height, 2026, 1, 1);
    for (int32_t year : {-100000, 1, 4669, 100000, 1000000}) {
        for (int32_t month : {1, 3, 6, 9, 12}) check_everything(35.7, 139.7, 0.0, year, month, 1);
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

}  // namespace
