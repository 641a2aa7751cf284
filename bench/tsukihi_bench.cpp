// Benchmarks of the library: one day, the Moon's age and the accessors; a year of days at Tokyo,
// per day; the costliest inputs; and the floor, one platform sine per trigonometric call that
// the rules make for the same year. At the end it prints the year's cost per day and the ratio
// library / floor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "entry_points.h"
#include "trig_recorder.h"
#include "workloads.h"

namespace bench {

trig_recorder trig_counter;

namespace {

constexpr date kOneDay{2026, 5, 27};  // a Wednesday in late May

// The trigonometric calls that the rules make for the Tokyo year 2026 (365 days, each a
// set_data, the eight accessor calls and moon_age(12)) when every sine, cosine and tangent is
// taken as the formulas write it, one standard call each: 1,026,789, that is 2813.1 a day.
// Counted once, with the counting hook of time/degrees.h, on the straightforward evaluation
// that the library was before its speed work (the sources of release 1.0.0 before the shared
// first passes, the sincos pairs and the recurring sines); that evaluation gives the same bits
// as the library, so the count stays what the rules ask for.
constexpr std::uint64_t kRuleCallsTokyoYear = 1026789;

// The library's own trigonometric calls for the same year, with their arguments.
struct year_counts {
    std::uint64_t library_calls = 0;
    std::vector<double> arguments;  // radians, one per call the library makes, in order
};
year_counts counts;
std::vector<date> year_dates;

std::uint64_t count_calls(const almanac_library& counted, const std::vector<date>& dates,
                          std::vector<double>* arguments) {
    trig_counter = {0, arguments};
    for (const date& d : dates) almanac_day(counted, kTokyo, d);
    const std::uint64_t calls = trig_counter.calls;
    trig_counter = {};
    return calls;
}

// The counting build gives the same bits as the library proper, for the Tokyo year and for the
// costly days, or the benchmark stops: its counts are then the library's.
bool builds_agree() {
    bool agree = true;
    auto check = [&](const place& where, const date& when) {
        if (!same_bits(almanac_day(kCounted, where, when), almanac_day(kLibrary, where, when))) {
            std::fprintf(stderr, "the counting build differs on %d-%02d-%02d\n", when.year,
                         when.month, when.day);
            agree = false;
        }
    };
    for (const date& d : year_dates) check(kTokyo, d);
    for (const costly_day& c : costly_days()) check(c.where, c.when);
    return agree;
}

void set_per_day(benchmark::State& state, double days) {
    state.counters["per_day"] = benchmark::Counter(
        days, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void one_day(benchmark::State& state) {
    std::int32_t weekday = 0;
    double term_hour = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(set_data(kTokyo.latitude, kTokyo.longitude, kTokyo.height,
                                          kOneDay.year, kOneDay.month, kOneDay.day, &weekday,
                                          &term_hour));
    }
}

void moon_age_at_noon(benchmark::State& state) {
    std::int32_t weekday = 0;
    double term_hour = 0.0;
    set_data(kTokyo.latitude, kTokyo.longitude, kTokyo.height, kOneDay.year, kOneDay.month,
             kOneDay.day, &weekday, &term_hour);
    double age = 0.0;
    for (auto _ : state) {
        moon_age(12, &age);
        benchmark::DoNotOptimize(age);
    }
}

void accessors(benchmark::State& state) {
    std::int32_t weekday = 0;
    double term_hour = 0.0;
    set_data(kTokyo.latitude, kTokyo.longitude, kTokyo.height, kOneDay.year, kOneDay.month,
             kOneDay.day, &weekday, &term_hour);
    double time = 0.0;
    double angle = 0.0;
    for (auto _ : state) {
        for (std::int32_t i = 1; i <= 5; ++i) {
            sun_rs(i, &time, &angle);
            benchmark::DoNotOptimize(time);
            benchmark::DoNotOptimize(angle);
        }
        for (std::int32_t i = 1; i <= 3; ++i) {
            moon_rs(i, &time, &angle);
            benchmark::DoNotOptimize(time);
            benchmark::DoNotOptimize(angle);
        }
    }
}

// A year of days at Tokyo, each as a host asks for it; the time is reported per day.
void year_at_tokyo(benchmark::State& state, const almanac_library& library) {
    for (auto _ : state) {
        for (const date& d : year_dates) {
            day_results r = almanac_day(library, kTokyo, d);
            benchmark::DoNotOptimize(r);
        }
    }
    set_per_day(state, static_cast<double>(year_dates.size()));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(year_dates.size()));
    state.counters["trig_calls_per_day"] =
        static_cast<double>(counts.library_calls) / static_cast<double>(year_dates.size());
}

void costly(benchmark::State& state, const almanac_library& library, const costly_day& c) {
    for (auto _ : state) {
        day_results r = almanac_day(library, c.where, c.when);
        benchmark::DoNotOptimize(r);
    }
}

// The floor: one platform sine for every trigonometric call that the rules make for the Tokyo
// year. The sines are taken on the arguments of the library's own calls, the same kind of
// arguments as the rules', and the time is scaled to the rules' count.
void floor_of_year(benchmark::State& state) {
    for (auto _ : state) {
        double sum = 0.0;
        for (const double x : counts.arguments) sum += std::sin(x);
        benchmark::DoNotOptimize(sum);
    }
    const double scale =
        static_cast<double>(kRuleCallsTokyoYear) / static_cast<double>(counts.arguments.size());
    set_per_day(state, static_cast<double>(year_dates.size()) / scale);
    state.counters["sin_per_day"] =
        static_cast<double>(kRuleCallsTokyoYear) / static_cast<double>(year_dates.size());
}

// The reentrant API's day: every event to convergence, with statuses; with the struct's full size
// the six twilights and the day length too, with the first version's size (240 bytes) without
// them. With threads, each thread computes its own days; items_per_second is the total over the
// threads.
void reentrant_day(benchmark::State& state, std::uint32_t size) {
    tsukihi_day r{};
    r.size = size;
    std::size_t i = static_cast<std::size_t>(state.thread_index()) * 37;
    for (auto _ : state) {
        const date& d = year_dates[i++ % year_dates.size()];
        benchmark::DoNotOptimize(tsukihi_compute_day(
            kTokyo.latitude, kTokyo.longitude, kTokyo.height, d.year, d.month, d.day, 9.0, &r));
    }
    state.SetItemsProcessed(state.iterations());
}

// The exported day the same way, for comparison: set_data, the eight accessors, moon_age(12).
void exported_day(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        day_results r = almanac_day(kLibrary, kTokyo, year_dates[i++ % year_dates.size()]);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}

// Prints as the console reporter does and keeps the time per iteration of each benchmark, so
// that the ratio library / floor can be printed at the end.
class summary_reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            seconds_[run.run_name.function_name] =
                run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void print_summary(double days) const {
        const auto library = seconds_.find("year_at_tokyo/library");
        const auto floor = seconds_.find("floor/one_sin_per_rule_call");
        std::printf(
            "\nTokyo %d, %.0f days: %.0f trigonometric calls a day by the rules, %.0f made"
            " by the library\n",
            kYear, days, static_cast<double>(kRuleCallsTokyoYear) / days,
            static_cast<double>(counts.library_calls) / days);
        if (floor == seconds_.end()) return;
        const double scale =
            static_cast<double>(kRuleCallsTokyoYear) / static_cast<double>(counts.arguments.size());
        const double floor_us = floor->second * scale / days * 1e6;
        std::printf("floor (one sin per call of the rules): %8.2f us/day\n", floor_us);
        if (library != seconds_.end()) {
            const double us = library->second / days * 1e6;
            std::printf(
                "library:                               %8.2f us/day  ratio to floor %.3f\n", us,
                us / floor_us);
        }
    }

  private:
    std::map<std::string, double> seconds_;
};

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    using namespace bench;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    year_dates = dates_of_year(kYear);
    if (!builds_agree()) return 1;
    counts.library_calls = count_calls(kCounted, year_dates, &counts.arguments);

    benchmark::RegisterBenchmark("one_day/set_data", one_day);
    benchmark::RegisterBenchmark("one_day/moon_age", moon_age_at_noon);
    benchmark::RegisterBenchmark("one_day/accessors", accessors);
    benchmark::RegisterBenchmark("year_at_tokyo/library", year_at_tokyo, kLibrary)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("day_at_tokyo/exported", exported_day);
    for (const auto& [name, size] :
         {std::pair<const char*, std::uint32_t>{"day_at_tokyo/reentrant", sizeof(tsukihi_day)},
          {"day_at_tokyo/reentrant_first_version", TSUKIHI_DAY_SIZE_V1}}) {
        benchmark::RegisterBenchmark(name, reentrant_day, size)
            ->Threads(1)
            ->Threads(2)
            ->Threads(4)
            ->Threads(8)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("floor/one_sin_per_rule_call", floor_of_year)
        ->Unit(benchmark::kMillisecond);
    for (const costly_day& c : costly_days()) {
        benchmark::RegisterBenchmark(("costly_day/library/" + std::string(c.label)).c_str(), costly,
                                     kLibrary, c);
    }

    summary_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_summary(static_cast<double>(year_dates.size()));
    benchmark::Shutdown();
    return 0;
}
