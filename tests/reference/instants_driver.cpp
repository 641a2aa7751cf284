// Prints the library's instants of a range of years, one a line, for the comparison with an
// independent ephemeris (compare_instants.py):
//   term  LONGITUDE JD_UT JD_TT   the Sun's apparent longitude at a multiple of 15 degrees
//   phase QUARTER   JD_UT JD_TT   a principal phase of the Moon, 0 new to 3 last quarter
//   fraction QUARTER JD_UT VALUE  the Moon's illuminated fraction three days after that phase
// Usage: instants_driver FIRST_YEAR LAST_YEAR. Every term whose instant falls in the years, and
// every phase whose instant falls in them, in order of time within each kind.
#include <cstdio>
#include <cstdlib>

#include "instants/instants.h"
#include "time/civil_date.h"
#include "time/delta_t.h"

namespace {

double jd_of(int year, int month, int day) {
    return tsukihi::julian_day_at_midnight(tsukihi::days_from_civil(year, month, day));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: instants_driver FIRST_YEAR LAST_YEAR\n");
        return 2;
    }
    const int first = std::atoi(argv[1]);
    const int last = std::atoi(argv[2]);
    const double start = jd_of(first, 1, 1);
    const double end = jd_of(last + 1, 1, 1);
    for (int year = first; year <= last; ++year) {
        // From 285 degrees (early January) round to 270 (the December solstice).
        for (int k = 0; k < 24; ++k) {
            const int longitude = (285 + 15 * k) % 360;
            const double guess = jd_of(year, 1, 5) + 15.2184 * k;
            const double jd = tsukihi::solar_longitude_instant(longitude, guess);
            if (jd < start || jd >= end) continue;
            std::printf("term %d %.9f %.9f\n", longitude, jd, tsukihi::jd_tt_from_ut(jd));
        }
    }
    // Mean lunations from the new moon of 2000-01-06 18:14 UT.
    constexpr double kSynodicMonth = 29.530588861;
    const double epoch = 2451550.26;
    const long n0 = static_cast<long>((start - epoch) / kSynodicMonth) - 1;
    for (long n = n0;; ++n) {
        bool past = false;
        for (int quarter = 0; quarter < 4; ++quarter) {
            const double guess = epoch + (static_cast<double>(n) + quarter / 4.0) * kSynodicMonth;
            const double jd = tsukihi::lunar_phase_instant(quarter, guess);
            if (jd >= end) past = true;
            if (jd < start || jd >= end) continue;
            std::printf("phase %d %.9f %.9f\n", quarter, jd, tsukihi::jd_tt_from_ut(jd));
            std::printf("fraction %d %.9f %.9f\n", quarter, jd + 3.0,
                        tsukihi::moon_phase_at(jd + 3.0).illuminated_fraction);
        }
        if (past) break;
    }
    return 0;
}
