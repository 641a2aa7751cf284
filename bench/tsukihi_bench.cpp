// Benchmarks of the library's APIs on every date of 2026 at Tokyo (35.6581 N, 139.7414 E, 0 m,
// UTC+9): the exported day (set_data, the eight accessors, moon_age(12)), the reentrant day with
// the whole struct filled, a run of 365 dates, the solar terms and phases of a year, the calendar
// of a year, the reentrant day on 1 to 8 threads, and the costliest exported days. Each runs five
// times (unless --benchmark_repetitions says otherwise) and reports its median and spread.
//
// The unit of the summary is one sin-equivalent: one libm sin of an argument (1000 + 97.31 k)
// degrees in radians, k from 0 to 4095, the calls independent, timed in the same process. The
// floor of an API is its own trigonometric calls, counted on a counting build of the current
// sources (which must give the same bits as the library, or the benchmark stops), at one
// sin-equivalent each. Each workload is divided by the unit timed between its own iterations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

constexpr int kRepetitions = 5;
constexpr double kUtcOffset = 9.0;
std::vector<date> year_dates;

// One sin-equivalent: the arguments of the unit, formed once.
std::vector<double> unit_arguments() {
    std::vector<double> x(4096);
    for (int k = 0; k < 4096; ++k) x[k] = (1000.0 + 97.31 * k) * 0.017453292519943295;
    return x;
}

// The workloads, each over the year's dates, on either build.
struct reentrant_year {
    std::vector<tsukihi_day> days;
    std::vector<tsukihi_phenomenon> terms, phases;
    std::vector<tsukihi_calendar> calendar;
};

void reentrant_days(const almanac_library& library, std::vector<tsukihi_day>& out) {
    out.resize(year_dates.size());
    for (std::size_t i = 0; i < year_dates.size(); ++i) {
        const date& d = year_dates[i];
        std::memset(&out[i], 0, sizeof out[i]);
        out[i].size = sizeof out[i];
        library.compute_day(kTokyo.latitude, kTokyo.longitude, kTokyo.height, d.year, d.month,
                            d.day, kUtcOffset, &out[i]);
    }
}

// The year's dates in one call of the run of dates.
void run_of_dates(const almanac_library& library, std::vector<tsukihi_day>& out) {
    out.assign(year_dates.size(), tsukihi_day{});
    for (tsukihi_day& d : out) d.size = sizeof d;
    library.compute_days(kTokyo.latitude, kTokyo.longitude, kTokyo.height, kYear, 1, 1,
                         static_cast<std::int32_t>(out.size()), kUtcOffset, out.data());
}

void instants_of_year(const almanac_library& library, std::vector<tsukihi_phenomenon>& terms,
                      std::vector<tsukihi_phenomenon>& phases) {
    std::int32_t count = 0;
    terms.assign(TSUKIHI_TERMS_PER_YEAR, tsukihi_phenomenon{});
    phases.assign(TSUKIHI_MAX_PHASES_PER_YEAR, tsukihi_phenomenon{});
    library.year_terms(kYear, kUtcOffset, terms.data(), TSUKIHI_TERMS_PER_YEAR, &count);
    library.year_phases(kYear, kUtcOffset, phases.data(), TSUKIHI_MAX_PHASES_PER_YEAR, &count);
}

void calendar_of_year(const almanac_library& library, std::vector<tsukihi_calendar>& out) {
    out.assign(year_dates.size(), tsukihi_calendar{});
    library.calendar_days(kYear, 1, 1, static_cast<std::int32_t>(year_dates.size()), out.data());
}

reentrant_year reentrant_results(const almanac_library& library) {
    reentrant_year r;
    reentrant_days(library, r.days);
    instants_of_year(library, r.terms, r.phases);
    calendar_of_year(library, r.calendar);
    return r;
}

template <typename T>
bool same_bytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// The counting build gives the same bits as the library proper, or the benchmark stops: its
// counts are then the library's.
bool builds_agree() {
    for (const date& d : year_dates) {
        if (!same_bits(almanac_day(kCounted, kTokyo, d), almanac_day(kLibrary, kTokyo, d))) {
            std::fprintf(stderr, "the counting build differs on %d-%02d-%02d\n", d.year, d.month,
                         d.day);
            return false;
        }
    }
    for (const costly_day& c : costly_days()) {
        if (!same_bits(almanac_day(kCounted, c.where, c.when),
                       almanac_day(kLibrary, c.where, c.when))) {
            std::fprintf(stderr, "the counting build differs on %s\n", c.label);
            return false;
        }
    }
    const reentrant_year a = reentrant_results(kCounted);
    const reentrant_year b = reentrant_results(kLibrary);
    if (!same_bytes(a.days, b.days) || !same_bytes(a.terms, b.terms) ||
        !same_bytes(a.phases, b.phases) || !same_bytes(a.calendar, b.calendar)) {
        std::fprintf(stderr, "the counting build differs on the reentrant API\n");
        return false;
    }
    std::vector<tsukihi_day> run, counted_run;
    run_of_dates(kLibrary, run);
    run_of_dates(kCounted, counted_run);
    if (!same_bytes(run, counted_run)) {
        std::fprintf(stderr, "the counting build differs on the run of dates\n");
        return false;
    }
    return true;
}

// The trigonometric calls of one run of a workload on the counting build.
template <typename Work>
std::uint64_t calls_of(Work work) {
    trig_counter = {};
    work();
    return trig_counter.calls;
}

// What the summary needs of each benchmark: its items per iteration and its floor per item.
struct workload {
    double items;                // per iteration: days, or 1 for a year's list
    double trig_calls_per_item;  // counted on the counting build; 0 when not counted
};
std::map<std::string, workload> workloads;

// The unit: 4096 sines of independent arguments, their sum kept from the optimiser.
void unit_once() {
    static const std::vector<double> x = unit_arguments();
    double sum = 0.0;
    for (const double a : x) sum += std::sin(a);
    benchmark::DoNotOptimize(sum);
}

void unit_sine(benchmark::State& state) {
    for (auto _ : state) unit_once();
}

// A workload, one iteration of it after another, with the unit timed before each iteration (the
// workload's own timer paused meanwhile): the summary divides the workload by the unit timed
// among its own iterations (the counter sine_ns), so that the machine's speed, which moves from
// second to second on a shared machine, falls on both alike.
void beside_unit(benchmark::State& state, void (*once)()) {
    double unit_seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        unit_once();
        unit_seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
        once();
    }
    state.counters["sine_ns"] =
        unit_seconds * 1e9 / (static_cast<double>(state.iterations()) * 4096.0);
}

void register_workload(const std::string& name, double items, std::uint64_t calls, void (*once)()) {
    workloads[name] = {items, static_cast<double>(calls) / items};
    benchmark::RegisterBenchmark(name.c_str(), beside_unit, once);
}

// One iteration of each workload: every date of the year, or the year's lists.
void exported_days() {
    for (const date& d : year_dates) {
        day_results r = almanac_day(kLibrary, kTokyo, d);
        benchmark::DoNotOptimize(r);
    }
}

void reentrant_day_by_day() {
    tsukihi_day r{};
    for (const date& d : year_dates) {
        r.size = sizeof r;
        benchmark::DoNotOptimize(tsukihi_compute_day(kTokyo.latitude, kTokyo.longitude,
                                                     kTokyo.height, d.year, d.month, d.day,
                                                     kUtcOffset, &r));
    }
}

// The reentrant day with the first version's size (240 bytes): without the twilights and the day
// length, for comparison with the whole struct.
void reentrant_day_first_version() {
    tsukihi_day r{};
    for (const date& d : year_dates) {
        r.size = TSUKIHI_DAY_SIZE_V1;
        benchmark::DoNotOptimize(tsukihi_compute_day(kTokyo.latitude, kTokyo.longitude,
                                                     kTokyo.height, d.year, d.month, d.day,
                                                     kUtcOffset, &r));
    }
}

void run_of_365_dates() {
    static std::vector<tsukihi_day> days;
    run_of_dates(kLibrary, days);
    benchmark::DoNotOptimize(days.data());
}

void terms_and_phases_of_year() {
    static std::vector<tsukihi_phenomenon> terms, phases;
    instants_of_year(kLibrary, terms, phases);
    benchmark::DoNotOptimize(phases.data());
}

void calendar_year() {
    static std::vector<tsukihi_calendar> calendar;
    calendar_of_year(kLibrary, calendar);
    benchmark::DoNotOptimize(calendar.data());
}

// The reentrant day on several threads, each on its own dates; items_per_second is the total.
void reentrant_threads(benchmark::State& state) {
    tsukihi_day r{};
    std::size_t i = static_cast<std::size_t>(state.thread_index()) * 37;
    for (auto _ : state) {
        const date& d = year_dates[i++ % year_dates.size()];
        r.size = sizeof r;
        benchmark::DoNotOptimize(tsukihi_compute_day(kTokyo.latitude, kTokyo.longitude,
                                                     kTokyo.height, d.year, d.month, d.day,
                                                     kUtcOffset, &r));
    }
    state.SetItemsProcessed(state.iterations());
}

void costly(benchmark::State& state, const costly_day& c) {
    for (auto _ : state) {
        day_results r = almanac_day(kLibrary, c.where, c.when);
        benchmark::DoNotOptimize(r);
    }
}

// Prints as the console reporter does and keeps the median of each benchmark, in seconds per
// iteration, for the summary.
class summary_reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_name.function_name == "threads/reentrant_day") {
                const auto rate = run.counters.find("items_per_second");
                if (rate != run.counters.end()) {
                    threads_[static_cast<int>(run.threads)] = rate->second.value;
                }
            } else {
                median_[run.run_name.function_name] = seconds;
                const auto sine = run.counters.find("sine_ns");
                if (sine != run.counters.end()) {
                    sine_beside_[run.run_name.function_name] = sine->second.value * 1e-9;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void print_summary() const {
        const auto unit = median_.find("unit/sin_4096");
        if (unit == median_.end()) return;
        std::printf(
            "\none sin-equivalent: %.2f ns (median, the unit alone); each workload's "
            "ratios against the unit timed among its own iterations (sine)\n",
            unit->second / 4096.0 * 1e9);
        std::printf("%-32s %12s %9s %16s %14s %14s\n", "per item (median)", "time", "sine",
                    "sin-equivalents", "trig calls", "to floor");
        for (const auto& [name, w] : workloads) {
            const auto m = median_.find(name);
            if (m == median_.end()) continue;
            const auto beside = sine_beside_.find(name);
            const double sine =
                beside != sine_beside_.end() ? beside->second : unit->second / 4096.0;
            const double per_item = m->second / w.items;
            std::printf("%-32s %10.2f us %6.2f ns %16.0f", name.c_str(), per_item * 1e6, sine * 1e9,
                        per_item / sine);
            if (w.trig_calls_per_item > 0.0) {
                std::printf(" %14.0f %14.2f", w.trig_calls_per_item,
                            per_item / (w.trig_calls_per_item * sine));
            }
            std::printf("\n");
        }
        double one_thread = 0.0;
        for (const auto& [threads, days_per_second] : threads_) {
            if (threads == 1) one_thread = days_per_second;
            if (one_thread > 0.0) {
                std::printf("reentrant day, %d threads: %.0f days/s, %.2f x one thread\n", threads,
                            days_per_second, days_per_second / one_thread);
            }
        }
    }

  private:
    std::map<std::string, double> median_;
    std::map<std::string, double> sine_beside_;  // seconds a sine, timed among its iterations
    std::map<int, double> threads_;  // days a second, all threads together, by thread count
};

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    using namespace bench;
    // Five repetitions unless the command line asks for another number.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(kRepetitions);
    bool given = false;
    for (int i = 1; i < argc; ++i) {
        given = given || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    }
    if (!given) args.push_back(repetitions.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    argc = count;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    year_dates = dates_of_year(kYear);
    if (!builds_agree()) return 1;
    const double days = static_cast<double>(year_dates.size());
    std::vector<tsukihi_day> d;
    std::vector<tsukihi_phenomenon> t, p;
    std::vector<tsukihi_calendar> c;

    benchmark::RegisterBenchmark("unit/sin_4096", unit_sine);
    register_workload("exported_day", days, calls_of([&] {
                          for (const date& x : year_dates) almanac_day(kCounted, kTokyo, x);
                      }),
                      exported_days);
    register_workload("reentrant_day", days, calls_of([&] { reentrant_days(kCounted, d); }),
                      reentrant_day_by_day);
    register_workload("reentrant_day_first_version", days, 0, reentrant_day_first_version);
    register_workload("run_of_365_dates", days, calls_of([&] { run_of_dates(kCounted, d); }),
                      run_of_365_dates);
    register_workload("terms_and_phases_of_year", 1,
                      calls_of([&] { instants_of_year(kCounted, t, p); }),
                      terms_and_phases_of_year);
    register_workload("calendar_of_year", 1, calls_of([&] { calendar_of_year(kCounted, c); }),
                      calendar_year);
    benchmark::RegisterBenchmark("threads/reentrant_day", reentrant_threads)
        ->Threads(1)
        ->Threads(2)
        ->Threads(4)
        ->Threads(8)
        ->UseRealTime();
    for (const costly_day& x : costly_days()) {
        benchmark::RegisterBenchmark(("costly_day/" + std::string(x.label)).c_str(), costly, x);
    }

    summary_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_summary();
    benchmark::Shutdown();
    return 0;
}
