// Benchmarks of the precise instants: one apparent longitude of the Sun, the Moon's phase at an
// instant, one position (and one longitude) of the ELP/MPP02 Moon, its spreads on the largest
// terms (the reentrant day's five positions, two dates' nine, a year of two dates' nine fresh
// or carried along a run), a year's solar terms and
// seasonal days, a year's principal phases, and the calendar of a year (the lunisolar dates from
// the new moons and 中気); and the positions of the Sun and the Moon at an instant for a place
// (tsukihi_compute_position).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "calendar/calendar_days.h"
#include "ephemeris/elpmpp02.h"
#include "ephemeris/precise_sun.h"
#include "instants/instants.h"
#include "time/civil_date.h"
#include "tsukihi.h"

namespace {

const double kYearStart = tsukihi::julian_day_at_midnight(tsukihi::days_from_civil(2026, 1, 1));

void sun_apparent_longitude(benchmark::State& state) {
    double jd = kYearStart;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tsukihi::sun_apparent_longitude(jd));
        jd += 0.37;
    }
}
BENCHMARK(sun_apparent_longitude);

void moon_phase_at(benchmark::State& state) {
    double jd = kYearStart;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tsukihi::moon_phase_at(jd));
        jd += 0.37;
    }
}
BENCHMARK(moon_phase_at);

// One position of the Moon from the truncated ELP/MPP02 (2,199 terms), and its longitude alone
// (1,087 terms), also as the day takes it.
void moon_geocentric(benchmark::State& state) {
    double jd = kYearStart;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tsukihi::moon_geocentric(jd));
        jd += 0.37;
    }
}
BENCHMARK(moon_geocentric);

void moon_geocentric_longitude(benchmark::State& state) {
    double jd = kYearStart;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tsukihi::moon_geocentric_longitude(jd));
        jd += 0.37;
    }
}
BENCHMARK(moon_geocentric_longitude);

// The same longitude as the day takes it, its terms laid out as the day's largest are.
void moon_longitude_for_day(benchmark::State& state) {
    double jd = kYearStart;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tsukihi::moon_longitude_for_day(jd));
        jd += 0.37;
    }
}
BENCHMARK(moon_longitude_for_day);

// The Moon on the largest terms from one expansion: at the reentrant day's five instants (two
// steps of a quarter day either side of noon) and at two dates' nine (four steps either side of
// their shared midnight).
void moon_spread_largest(benchmark::State& state) {
    const int each_side = static_cast<int>(state.range(0));
    double jd = kYearStart + 0.5;
    tsukihi::lunar_position out[9];
    for (auto _ : state) {
        tsukihi::moon_geocentric_spread(jd, 0.25, each_side, out, tsukihi::moon_terms::largest);
        benchmark::DoNotOptimize(out);
        jd += 1.0;
    }
}
BENCHMARK(moon_spread_largest)->Arg(2)->Arg(4);

// A year of two dates' spreads (183 pairs, 366 days, nine positions each from their shared
// midnight): fresh at each pair (0), or carried along one run from the year's first (1), the
// run's three trees of products included.
void moon_spread_year_of_pairs(benchmark::State& state) {
    const bool carried = state.range(0) != 0;
    tsukihi::lunar_position out[9];
    for (auto _ : state) {
        if (carried) {
            tsukihi::moon_spread_run run(kYearStart, 0.25, 2.0);
            for (int pair = 0; pair < 183; ++pair) {
                run.spread(out);
                benchmark::DoNotOptimize(out);
                run.advance();
            }
        } else {
            for (int pair = 0; pair < 183; ++pair) {
                tsukihi::moon_geocentric_spread(kYearStart + 2.0 * pair, 0.25, 4, out,
                                                tsukihi::moon_terms::largest);
                benchmark::DoNotOptimize(out);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 183);
}
BENCHMARK(moon_spread_year_of_pairs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The 24 terms (from 285 degrees, early January, every 15 degrees) and the seasonal days by
// longitude: the four 土用入り (27, 117, 207, 297), 入梅 (80) and 半夏生 (100).
void year_of_terms(benchmark::State& state) {
    constexpr double kSeasonal[] = {297.0, 27.0, 80.0, 100.0, 117.0, 207.0};
    for (auto _ : state) {
        for (int k = 0; k < 24; ++k) {
            const double longitude = 285.0 + 15.0 * k;
            benchmark::DoNotOptimize(
                tsukihi::solar_longitude_instant(longitude, kYearStart + 4.0 + 15.2184 * k));
        }
        for (double longitude : kSeasonal) {
            const double days = (longitude < 285.0 ? longitude + 75.0 : longitude - 285.0);
            benchmark::DoNotOptimize(
                tsukihi::solar_longitude_instant(longitude, kYearStart + 4.0 + days * 1.0146));
        }
    }
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(year_of_terms)->Unit(benchmark::kMicrosecond);

// The principal phases of 2026: 50 of them, each searched from the mean phase.
void year_of_phases(benchmark::State& state) {
    constexpr double kSynodicMonth = 29.530588861;
    const double first_new = 2461059.33;  // about the new moon of 18 January 2026
    for (auto _ : state) {
        for (int n = -1; n < 12; ++n) {
            for (int quarter = 0; quarter < 4; ++quarter) {
                const double guess = first_new + (n + quarter / 4.0) * kSynodicMonth;
                if (guess < kYearStart || guess > kYearStart + 365.0) continue;
                benchmark::DoNotOptimize(tsukihi::lunar_phase_instant(quarter, guess));
            }
        }
    }
}
BENCHMARK(year_of_phases)->Unit(benchmark::kMicrosecond);

// The calendar of the 365 dates of 2026 in one run, as tsukihi_calendar_days gives it: the new
// moons and 中気 of the lunisolar months about the year, then each date's names.
void calendar_of_year(benchmark::State& state) {
    const std::int64_t first = tsukihi::days_from_civil(2026, 1, 1);
    static tsukihi::calendar_day days[365];
    for (auto _ : state) {
        benchmark::DoNotOptimize(tsukihi::calendar_days(first, 365, days));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(calendar_of_year)->Unit(benchmark::kMicrosecond);

}  // namespace

// Where the Sun and the Moon stand at one instant at Tokyo, through the public entry point: the
// precise Sun, the ELP/MPP02 Moon, nutation, sidereal time, parallax and refraction.
void position_at_instant(benchmark::State& state) {
    double jd = kYearStart;
    tsukihi_position p{};
    for (auto _ : state) {
        p.size = sizeof p;
        benchmark::DoNotOptimize(tsukihi_compute_position(35.6895, 139.6917, 40.0, jd, &p));
        benchmark::DoNotOptimize(p.moon.altitude);
        jd += 0.0137;
    }
}
BENCHMARK(position_at_instant);

BENCHMARK_MAIN();
