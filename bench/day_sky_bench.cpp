// Benchmarks of the pieces of the reentrant day's sky taken once a date: the Sun's spreads (the
// largest terms of the Earth's longitude and the radius) over one date and over two from one
// expansion, and the orientation of the Earth, whole and on the largest terms of the nutation;
// and both carried along runs of dates (sun_spread_run, orientation_run)
// (run as build/bench/day_sky_bench; --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true for medians of interleaved rounds).
#include <benchmark/benchmark.h>

#include <new>

#include "ephemeris/earth_orientation.h"
#include "ephemeris/precise_sun.h"
#include "ephemeris/vsop87_earth.h"
#include "time/civil_date.h"
#include "time/epochs.h"

namespace {

const double kYearStart = tsukihi::julian_day_at_midnight(tsukihi::days_from_civil(2026, 1, 1));

// The dates run through ten years from 2026 and start again, however many rounds the benchmark
// takes (beyond 1901-2099 the series' arguments would leave the range of the library's sines).
double next_date(double date) {
    return date + 1.0 < kYearStart + 3652.0 ? date + 1.0 : kYearStart;
}

// The day's Sun at 0h, 12h and 24h from noon (each_side 1), or two dates' 0h to 48h from their
// shared midnight (each_side 2).
void sun_spreads(benchmark::State& state) {
    const int each_side = static_cast<int>(state.range(0));
    double jd = kYearStart;
    for (auto _ : state) {
        double longitude[2 * tsukihi::kMostEachSide + 1], radius[2 * tsukihi::kMostEachSide + 1];
        tsukihi::sun_geometric_spread(jd, 0.5, longitude, tsukihi::earth_terms::largest, each_side);
        tsukihi::earth_radius_spread(jd, 0.5, radius, each_side);
        benchmark::DoNotOptimize(longitude);
        benchmark::DoNotOptimize(radius);
        jd = next_date(jd);
    }
}
BENCHMARK(sun_spreads)->Arg(1)->Arg(2);

// The same two dates along a run of pairs (sun_spread_run): a fresh run at each block of 16
// pairs (32 dates), then its spread and advance a pair, each centre shifted by a few ms.
void sun_spread_run_pairs(benchmark::State& state) {
    double jd = kYearStart;
    int pair = 0;
    alignas(tsukihi::sun_spread_run) unsigned char room[sizeof(tsukihi::sun_spread_run)];
    tsukihi::sun_spread_run* run = new (room) tsukihi::sun_spread_run(jd, 0.5, 2.0);
    for (auto _ : state) {
        if (pair == 16) {
            jd = jd + 32.0 < kYearStart + 3650.0 ? jd + 32.0 : kYearStart;
            run = new (room) tsukihi::sun_spread_run(jd, 0.5, 2.0);
            pair = 0;
        }
        double longitude[5], radius[5];
        run->spread(longitude, radius, pair * 3e-8);
        benchmark::DoNotOptimize(longitude);
        benchmark::DoNotOptimize(radius);
        run->advance();
        ++pair;
    }
}
BENCHMARK(sun_spread_run_pairs);

void earth_orientation_at(benchmark::State& state) {
    double jd = kYearStart;
    for (auto _ : state) {
        const double days = jd - tsukihi::kJ2000;
        benchmark::DoNotOptimize(tsukihi::earth_orientation_at(days, days + 0.0008));
        jd = next_date(jd);
    }
}
BENCHMARK(earth_orientation_at);

void earth_orientation_for_day(benchmark::State& state) {
    double jd = kYearStart;
    for (auto _ : state) {
        const double days = jd - tsukihi::kJ2000;
        benchmark::DoNotOptimize(tsukihi::earth_orientation_for_day(days, days + 0.0008));
        jd = next_date(jd);
    }
}
BENCHMARK(earth_orientation_for_day);

// The same along a run of dates (orientation_run): a fresh run at each block of 32 dates, then
// its orientation and advance a date.
void orientation_run_dates(benchmark::State& state) {
    double days = kYearStart - tsukihi::kJ2000;
    int date = 0;
    alignas(tsukihi::orientation_run) unsigned char room[sizeof(tsukihi::orientation_run)];
    tsukihi::orientation_run* run = new (room) tsukihi::orientation_run(days, days + 0.0008, 1.0);
    for (auto _ : state) {
        if (date == 32) {
            days = days + 32.0 < kYearStart - tsukihi::kJ2000 + 3650.0
                       ? days + 32.0
                       : kYearStart - tsukihi::kJ2000;
            run = new (room) tsukihi::orientation_run(days, days + 0.0008, 1.0);
            date = 0;
        }
        benchmark::DoNotOptimize(run->at(days + date, days + date + 0.0008 + date * 3e-8));
        run->advance();
        ++date;
    }
}
BENCHMARK(orientation_run_dates);

}  // namespace

BENCHMARK_MAIN();
