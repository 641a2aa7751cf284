// tsukihi: the daily almanac of the Sun and the Moon for an observer in Japan, in JST.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "almanac.h"
#include "chart.h"
#include "dates.h"
#include "output.h"
#include "places.h"

namespace tsukihi_cli {
namespace {

// Bad input on the command line: reported on one line with exit status 2, before any
// calculation and with nothing on stdout.
struct UsageError {
    std::string message;
};

constexpr int kUsageExit = 2;

struct Options {
    std::string place;
    std::string latitude;
    std::string longitude;
    std::string height;
    std::string format;
    std::string date;
    std::string month;
    std::string year;
    std::string output;
};

double parse_number(const std::string& option, const std::string& text, const char* accepted) {
    double value = 0;
    const char* end = text.data() + text.size();
    const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
        throw UsageError{
            fmt::format("{}: '{}' is not a number; expected {}", option, text, accepted)};
    }
    return value;
}

double parse_angle(const std::string& option, const std::string& text, double limit,
                   const char* what) {
    const std::string accepted = fmt::format("{} from -{} to {}", what, limit, limit);
    const double value = parse_number(option, text, accepted.c_str());
    if (std::fabs(value) > limit) {
        throw UsageError{
            fmt::format("{}: {} is outside the range; expected {}", option, text, accepted)};
    }
    return value;
}

Place resolve_place(const Options& o) {
    Place place;
    if (!o.latitude.empty() || !o.longitude.empty()) {
        place.latitude = parse_angle("--lat", o.latitude, 90, "degrees north");
        place.longitude = parse_angle("--lon", o.longitude, 180, "degrees east");
        place.name = fmt::format("{:.4f},{:.4f}", place.latitude, place.longitude);
    } else {
        const std::string name = o.place.empty() ? "Tokyo" : o.place;
        const BuiltinPlace* builtin = find_place(name);
        if (builtin == nullptr) {
            const std::vector<std::string> closest = closest_places(name);
            throw UsageError{fmt::format(
                "--place: unknown place '{}'; closest: {}; expected one of the 47 prefectural "
                "capitals in romaji or kanji (see 'tsukihi places')",
                name, fmt::join(closest, ", "))};
        }
        place = to_place(*builtin);
    }
    if (!o.height.empty()) {
        place.height = parse_number("--height", o.height, "metres above sea level");
    }
    return place;
}

Format resolve_format(const std::string& text) {
    if (text.empty() || text == "text") return Format::kText;
    if (text == "csv") return Format::kCsv;
    if (text == "json") return Format::kJson;
    throw UsageError{
        fmt::format("--format: '{}' is not a format; expected text, csv or json", text)};
}

Date require_date(const std::string& text) {
    std::string error;
    const auto date = parse_date(text, error);
    if (!date) {
        throw UsageError{fmt::format("DATE: '{}': {}; expected YYYY-MM-DD, {} to {}", text, error,
                                     kFirstYear, kLastYear)};
    }
    return *date;
}

Date require_month(const std::string& text) {
    std::string error;
    const auto month = parse_year_month(text, error);
    if (!month) {
        throw UsageError{fmt::format("MONTH: '{}': {}; expected YYYY-MM, {} to {}", text, error,
                                     kFirstYear, kLastYear)};
    }
    return *month;
}

int require_year(const std::string& text) {
    std::string error;
    const auto year = parse_year(text, error);
    if (!year) {
        throw UsageError{fmt::format("YEAR: '{}': {}; expected YYYY, {} to {}", text, error,
                                     kFirstYear, kLastYear)};
    }
    return *year;
}

std::vector<DayAlmanac> compute_days(const Place& place, Date from, int count) {
    std::vector<DayAlmanac> days;
    for (int i = 0; i < count; ++i, from = next_day(from)) days.push_back(compute_day(place, from));
    return days;
}

std::string days_output(Format format, const Place& place, const std::vector<DayAlmanac>& days) {
    switch (format) {
        case Format::kCsv:
            return days_csv(place, days);
        case Format::kJson:
            return days_json(place, days);
        case Format::kText:
            break;
    }
    return days.size() == 1 ? day_text(place, days.front()) : days_table_text(place, days);
}

void warn_if_outside_japan(const Place& place) {
    if (!is_in_japan(place.latitude, place.longitude)) {
        fmt::print(stderr,
                   "tsukihi: warning: {:.4f},{:.4f} lies outside Japan; the results assume an "
                   "observer in Japan and are given in JST\n",
                   place.latitude, place.longitude);
    }
}

int run(int argc, char** argv) {
    CLI::App app{
        "The daily almanac of the Sun and the Moon for an observer in Japan (JST).\n"
        "With no command: today's almanac (the date in JST) at the place, Tokyo unless "
        "given.",
        "tsukihi"};
    app.set_version_flag("--version", "tsukihi 1.0.0");
    app.fallthrough();
    app.require_subcommand(0, 1);
    app.footer(
        "Years 1901 to 2099. Times are JST rounded to the minute; --:-- is an event that does "
        "not fall on the date.\n"
        "Examples:\n"
        "  tsukihi day 2026-03-20 --place Osaka\n"
        "  tsukihi month 2026-06 --place 札幌\n"
        "  tsukihi year 2026 --lat 35.36 --lon 138.73 --height 3776 --format csv > fuji.csv\n"
        "  tsukihi terms 2026\n"
        "  tsukihi chart 2026 --place Naha -o naha-2026.svg");

    Options o;
    auto* place = app.add_option("--place", o.place,
                                 "A prefectural capital in romaji or kanji (see 'places'); "
                                 "default Tokyo")
                      ->type_name("NAME");
    auto* lat = app.add_option("--lat", o.latitude, "Latitude, degrees north (-90 to 90), WGS 84")
                    ->type_name("DEGREES");
    auto* lon =
        app.add_option("--lon", o.longitude, "Longitude, degrees east (-180 to 180), WGS 84")
            ->type_name("DEGREES");
    app.add_option("--height", o.height, "Height above sea level, metres (default 0 with --lat)")
        ->type_name("METRES");
    auto* format =
        app.add_option("--format", o.format, "text, csv or json (day, month, year, terms)")
            ->type_name("FORMAT");
    lat->needs(lon);
    lon->needs(lat);
    place->excludes(lat);
    place->excludes(lon);

    auto* day_cmd = app.add_subcommand("day", "One date in full (default: today in JST)");
    day_cmd->add_option("DATE", o.date, "The date, default today in JST")->type_name("YYYY-MM-DD");
    auto* month_cmd = app.add_subcommand("month", "One row per date of a month");
    month_cmd->add_option("MONTH", o.month, "The month")->type_name("YYYY-MM")->required();
    auto* year_cmd = app.add_subcommand("year", "One row per date of a year");
    year_cmd->add_option("YEAR", o.year, "The year")->type_name("YYYY")->required();
    auto* terms_cmd =
        app.add_subcommand("terms", "The solar terms and seasonal days of a year, with times");
    terms_cmd->add_option("YEAR", o.year, "The year")->type_name("YYYY")->required();
    auto* chart_cmd = app.add_subcommand("chart", "An SVG picture of the year's days and nights");
    chart_cmd->add_option("YEAR", o.year, "The year")->type_name("YYYY")->required();
    chart_cmd->add_option("-o,--output", o.output, "The SVG file to write")
        ->type_name("FILE.svg")
        ->required();
    auto* places_cmd = app.add_subcommand("places", "The built-in places");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
        throw UsageError{fmt::format("{} (see 'tsukihi --help')", e.what())};
    }

    if (places_cmd->parsed()) {
        if (format->count() > 0) throw UsageError{"--format: not used by 'places'"};
        fmt::print("{}", places_text());
        return 0;
    }

    // Every argument is checked before the first calculation.
    const Format fmt_choice = resolve_format(o.format);
    const Place where = resolve_place(o);

    if (chart_cmd->parsed()) {
        if (format->count() > 0) throw UsageError{"--format: not used by 'chart' (always SVG)"};
        const int year = require_year(o.year);
        std::ofstream file(o.output, std::ios::binary | std::ios::trunc);
        if (!file) {
            throw UsageError{
                fmt::format("--output: cannot write '{}' ({}); expected a writable "
                            "path for the SVG file",
                            o.output, std::strerror(errno))};
        }
        warn_if_outside_japan(where);
        file << chart_svg(where, year);
        if (!file.flush()) {
            fmt::print(stderr, "tsukihi: --output: writing '{}' failed\n", o.output);
            return 1;
        }
        return 0;
    }

    std::vector<DayAlmanac> days;
    if (terms_cmd->parsed()) {
        const int year = require_year(o.year);
        warn_if_outside_japan(where);
        days = compute_days(where, Date{year, 1, 1}, days_in_year(year));
        switch (fmt_choice) {
            case Format::kText:
                fmt::print("{}", terms_text(year, days));
                break;
            case Format::kCsv:
                fmt::print("{}", terms_csv(days));
                break;
            case Format::kJson:
                fmt::print("{}", terms_json(year, where, days));
                break;
        }
        return 0;
    }

    if (year_cmd->parsed()) {
        const int year = require_year(o.year);
        warn_if_outside_japan(where);
        days = compute_days(where, Date{year, 1, 1}, days_in_year(year));
    } else if (month_cmd->parsed()) {
        const Date first = require_month(o.month);
        warn_if_outside_japan(where);
        days = compute_days(where, first, days_in_month(first.year, first.month));
    } else {
        const Date date = o.date.empty() ? today_in_japan() : require_date(o.date);
        warn_if_outside_japan(where);
        days = compute_days(where, date, 1);
    }
    fmt::print("{}", days_output(fmt_choice, where, days));
    return 0;
}

}  // namespace
}  // namespace tsukihi_cli

int main(int argc, char** argv) {
    try {
        return tsukihi_cli::run(argc, argv);
    } catch (const tsukihi_cli::UsageError& e) {
        fmt::print(stderr, "tsukihi: {}\n", e.message);
        return tsukihi_cli::kUsageExit;
    } catch (const std::exception& e) {
        fmt::print(stderr, "tsukihi: {}\n", e.what());
        return 1;
    }
}
