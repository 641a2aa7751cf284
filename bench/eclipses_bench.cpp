// Benchmarks of the eclipses through the C API: a year's solar and lunar eclipses globally, and
// the same year's eclipses with what Tokyo sees of each (run as build/bench/eclipses_bench).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "tsukihi.h"

namespace {

constexpr double kTokyoLatitude = 35.6895, kTokyoLongitude = 139.6917, kTokyoHeight = 40.0;

// The years taken in turn, so that no one year's eclipses are timed alone.
int32_t next_year(int32_t& year) {
    year = year >= 2099 ? 1901 : year + 1;
    return year;
}

// The global list: the year's solar eclipses (type, greatest eclipse, magnitude, gamma, place)
// and lunar eclipses (type, the seven contacts, magnitudes).
void year_eclipses_global(benchmark::State& state) {
    int32_t year = 2025;
    tsukihi_solar_eclipse solar[TSUKIHI_MAX_ECLIPSES_PER_YEAR];
    tsukihi_lunar_eclipse lunar[TSUKIHI_MAX_ECLIPSES_PER_YEAR];
    int32_t count = 0;
    for (auto _ : state) {
        next_year(year);
        solar[0].size = sizeof solar[0];
        lunar[0].size = sizeof lunar[0];
        benchmark::DoNotOptimize(
            tsukihi_year_solar_eclipses(year, 9.0, solar, TSUKIHI_MAX_ECLIPSES_PER_YEAR, &count));
        benchmark::DoNotOptimize(
            tsukihi_year_lunar_eclipses(year, 9.0, lunar, TSUKIHI_MAX_ECLIPSES_PER_YEAR, &count));
    }
}
BENCHMARK(year_eclipses_global);

// The global list and, for each eclipse, the local circumstances at Tokyo.
void year_eclipses_at_a_place(benchmark::State& state) {
    int32_t year = 2025;
    tsukihi_solar_eclipse solar[TSUKIHI_MAX_ECLIPSES_PER_YEAR];
    tsukihi_lunar_eclipse lunar[TSUKIHI_MAX_ECLIPSES_PER_YEAR];
    tsukihi_local_eclipse local;
    for (auto _ : state) {
        next_year(year);
        solar[0].size = sizeof solar[0];
        lunar[0].size = sizeof lunar[0];
        int32_t solar_count = 0, lunar_count = 0;
        tsukihi_year_solar_eclipses(year, 9.0, solar, TSUKIHI_MAX_ECLIPSES_PER_YEAR, &solar_count);
        tsukihi_year_lunar_eclipses(year, 9.0, lunar, TSUKIHI_MAX_ECLIPSES_PER_YEAR, &lunar_count);
        for (int32_t i = 0; i < solar_count; ++i) {
            local.size = sizeof local;
            benchmark::DoNotOptimize(
                tsukihi_local_solar_eclipse(kTokyoLatitude, kTokyoLongitude, kTokyoHeight,
                                            solar[i].greatest.jd_ut, 9.0, &local));
        }
        for (int32_t i = 0; i < lunar_count; ++i) {
            local.size = sizeof local;
            benchmark::DoNotOptimize(tsukihi_local_lunar_eclipse(
                kTokyoLatitude, kTokyoLongitude, kTokyoHeight,
                lunar[i].contacts[TSUKIHI_CONTACT_GREATEST].jd_ut, 9.0, &local));
        }
    }
}
BENCHMARK(year_eclipses_at_a_place);

}  // namespace

BENCHMARK_MAIN();
