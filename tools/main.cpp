// tsukihi: the daily almanac of the Sun and the Moon, in JST or on any clock, for any place.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <sstream>
#include <string>

#include "almanac.h"
#include "commands/command.h"
#include "coordinates.h"
#include "io.h"
#include "places.h"

namespace tsukihi_cli {
namespace {

constexpr int kFailureExit = 1;
constexpr int kUsageExit = 2;

constexpr const char* kFooter =
    "Years 1901 to 2099, any place on Earth. Times are JST unless --utc-offset, --tz or the "
    "place's time zone say otherwise, rounded to the minute; --:-- is an event that does not "
    "fall on the date; midnight sun, polar night, white night (twilight all night), dark all "
    "day, and the Moon up or down all day say what happens instead. The Japanese calendar (旧暦, "
    "六曜, 干支, holidays, 雑節) is Japan's, of the same dates in JST, whatever the clock.\n"
    "Your places: $XDG_CONFIG_HOME/tsukihi/places.csv (default ~/.config/tsukihi/places.csv) or "
    "--places-file, one place a line: name,latitude,longitude,height[,tz].\n"
    "\n"
    "Exit status: 0 success; 1 a failure while running (a file or standard output that cannot "
    "be written); 2 bad usage (a wrong argument or places file). Each failure is one line on "
    "standard error.\n"
    "\n"
    "Examples:\n"
    "  tsukihi day 2026-03-20 --place Osaka\n"
    "  tsukihi month 2026-06 --place 札幌\n"
    "  tsukihi days 2026-07-20 +7 --place hakodate\n"
    "  tsukihi day 2026-06-21 --lat 69.65 --lon 18.96 --tz Europe/Oslo\n"
    "  tsukihi month 2026-03 --lat 51.5074 --lon -0.1278 --tz Europe/London\n"
    "  tsukihi day 2026-03-20 --raw-exports\n"
    "  tsukihi year 2026 --lat 35:21:38 --lon 138:43:39 --height 3776 --format csv > fuji.csv\n"
    "  tsukihi year 2026 --excel > tokyo-2026.csv\n"
    "  tsukihi terms 2026\n"
    "  tsukihi phases 2026 --format csv\n"
    "  tsukihi eclipses 2026 --place Tokyo\n"
    "  tsukihi calendar 2026 --format ics > 2026.ics\n"
    "  tsukihi chart 2026 --place Naha -o naha-2026.svg\n"
    "  tsukihi now --place Osaka\n"
    "  tsukihi sky 2026-06-21 --place tokyo --every 30m";

constexpr const char* kCommonOptions =
    "Also (see 'tsukihi --help'): --place NAME, --lat DEGREES --lon DEGREES, --height METRES, "
    "--tz NAME, --utc-offset ±HH:MM, --format text|csv|json, --excel, --places-file FILE.";

// The options and subcommands of the parser, to ask after parsing which were given.
struct Parser {
    CLI::Option* place = nullptr;
    CLI::Option* lat = nullptr;
    CLI::Option* lon = nullptr;
    CLI::Option* height = nullptr;
    CLI::Option* format = nullptr;
    CLI::Option* excel = nullptr;
    CLI::Option* places_file = nullptr;
    CLI::Option* utc_offset = nullptr;
    CLI::Option* tz = nullptr;
    CLI::Option* raw_exports = nullptr;
    CLI::Option* kinds = nullptr;
    CLI::Option* twilight = nullptr;
    CLI::App* day_cmd = nullptr;
    CLI::App* days_cmd = nullptr;
    CLI::App* month_cmd = nullptr;
    CLI::App* year_cmd = nullptr;
    CLI::App* terms_cmd = nullptr;
    CLI::App* phases_cmd = nullptr;
    CLI::App* eclipses_cmd = nullptr;
    CLI::App* calendar_cmd = nullptr;
    CLI::App* chart_cmd = nullptr;
    CLI::App* places_cmd = nullptr;
    CLI::App* sky_cmd = nullptr;
    CLI::App* now_cmd = nullptr;
};

// The options that every command takes: the place, the clock, the format, the places file.
void add_global_options(CLI::App& app, Options& o, Parser& p) {
    p.place = app.add_option("--place", o.place,
                             "A built-in place (a prefectural capital or a city, see "
                             "'places') in romaji or kanji, or one of your places; default "
                             "Tokyo")
                  ->type_name("NAME");
    p.lat = app.add_option("--lat", o.latitude,
                           "Latitude, degrees north (-90 to 90), WGS 84: 35.6895, "
                           "35°41'22\", 35:41:22 or 35:41:22N")
                ->type_name("DEGREES");
    p.lon = app.add_option("--lon", o.longitude,
                           "Longitude, degrees east (-180 to 180), WGS 84: 139.6917, "
                           "139°41'30\" or 139:41:30E")
                ->type_name("DEGREES");
    p.height =
        app.add_option("--height", o.height,
                       "Height above sea level, metres, -500 to 10000 (default 0 with --lat)")
            ->type_name("METRES");
    p.format = app.add_option("--format", o.format,
                              "text, csv or json (day, days, month, year, terms, phases, "
                              "eclipses, calendar, now, sky); ics for calendar")
                   ->type_name("FORMAT");
    p.excel = app.add_flag("--excel", o.excel,
                           "CSV for Excel: UTF-8 with a byte-order mark and CRLF line ends");
    p.places_file =
        app.add_option("--places-file", o.places_file,
                       "Your places, name,latitude,longitude,height[,tz] a line (default "
                       "$XDG_CONFIG_HOME/tsukihi/places.csv)")
            ->type_name("FILE");
    p.utc_offset =
        app.add_option("--utc-offset", o.utc_offset,
                       "Times on a clock this far from UTC, -14:00 to +14:00 (default JST, "
                       "+09:00)")
            ->type_name("±HH:MM");
    p.tz = app.add_option("--tz", o.tz,
                          "Times in an IANA time zone with its daylight-saving rules "
                          "(Europe/London); each date takes the offset in force at its "
                          "local noon")
               ->type_name("NAME");
    p.twilight = app.add_option("--twilight", o.twilight,
                                "The dawn and dusk that day, days, month and year show as text: "
                                "almanac (the Sun's centre 7°21'40\" below the horizon, the "
                                "default), civil (6°), nautical (12°) or astronomical (18°); "
                                "CSV and JSON carry them all")
                     ->type_name("KIND");
    p.utc_offset->excludes(p.tz);
    p.lat->needs(p.lon);
    p.lon->needs(p.lat);
    p.place->excludes(p.lat);
    p.place->excludes(p.lon);
}

void add_subcommands(CLI::App& app, Options& o, Parser& p) {
    p.day_cmd = app.add_subcommand("day", "One date in full (default: today on the clock used)");
    p.day_cmd->add_option("DATE", o.date, "The date, default today")->type_name("YYYY-MM-DD");
    p.raw_exports = p.day_cmd->add_flag(
        "--raw-exports", o.raw_exports,
        "The raw results of the four exported functions (set_data, sun_rs, moon_rs, moon_age) "
        "for the date, in JST, for host authors");
    p.days_cmd =
        app.add_subcommand("days", "One row per date from FROM to TO, or N dates from FROM");
    p.days_cmd->add_option("FROM", o.from, "The first date")->type_name("YYYY-MM-DD")->required();
    p.days_cmd->add_option("TO", o.to, "The last date, or +N for N dates")
        ->type_name("YYYY-MM-DD|+N")
        ->required();
    p.month_cmd = app.add_subcommand("month", "One row per date of a month");
    p.month_cmd->add_option("MONTH", o.month, "The month, default this month on the clock used")
        ->type_name("YYYY-MM");
    p.year_cmd = app.add_subcommand("year", "One row per date of a year");
    p.year_cmd->add_option("YEAR", o.year, "The year, default this year on the clock used")
        ->type_name("YYYY");
    p.terms_cmd =
        app.add_subcommand("terms", "The solar terms and seasonal days of a year, with times");
    p.terms_cmd->add_option("YEAR", o.year, "The year, default this year on the clock used")
        ->type_name("YYYY");
    p.phases_cmd =
        app.add_subcommand("phases", "The principal phases of the Moon in a year, with times");
    p.phases_cmd->add_option("YEAR", o.year, "The year, default this year on the clock used")
        ->type_name("YYYY");
    p.eclipses_cmd = app.add_subcommand(
        "eclipses",
        "The solar and lunar eclipses of a year, with their contacts to the second; with "
        "--place or --lat/--lon, what the place sees of each");
    p.eclipses_cmd->add_option("YEAR", o.year, "The year, default this year on the clock used")
        ->type_name("YYYY");
    p.calendar_cmd = app.add_subcommand(
        "calendar",
        "The Japanese calendar of a year: solar terms, 雑節, principal phases, national "
        "holidays and eclipses in date order (--format ics for calendar programs; with a place, "
        "whether it sees each eclipse)");
    p.calendar_cmd->add_option("YEAR", o.year, "The year, default this year on the clock used")
        ->type_name("YYYY");
    p.kinds = p.calendar_cmd
                  ->add_option("--kinds", o.kinds,
                               "What to list, comma-separated: term, seasonal, phase, "
                               "holiday, eclipse (default all)")
                  ->type_name("LIST");
    p.chart_cmd = app.add_subcommand("chart", "An SVG picture of the year's days and nights");
    p.chart_cmd->add_option("YEAR", o.year, "The year")->type_name("YYYY")->required();
    p.chart_cmd
        ->add_option("-o,--output", o.output,
                     "The SVG file to write (replaced only once complete); - for stdout")
        ->type_name("FILE.svg")
        ->required();
    p.places_cmd = app.add_subcommand("places", "The built-in places by region, and your places");
    p.now_cmd = app.add_subcommand(
        "now",
        "Where the Sun and the Moon are now at the place, and their next rises, transits "
        "and sets");
    p.sky_cmd = app.add_subcommand(
        "sky",
        "The Sun's and the Moon's altitude and azimuth through a date, a row every hour "
        "or --every");
    p.sky_cmd->add_option("DATE", o.date, "The date, default today")->type_name("YYYY-MM-DD");
    p.sky_cmd
        ->add_option("--every", o.every,
                     "The step of the table: minutes or hours, 10m, 30m, 1h (default 1h)")
        ->type_name("STEP");
    // The options of the program go before or after the command; each command's help names them.
    for (CLI::App* command :
         {p.day_cmd, p.days_cmd, p.month_cmd, p.year_cmd, p.terms_cmd, p.phases_cmd, p.eclipses_cmd,
          p.calendar_cmd, p.chart_cmd, p.now_cmd, p.sky_cmd}) {
        command->footer(kCommonOptions);
    }
}

Given given_options(const Parser& p) {
    Given g;
    g.place = p.place->count() > 0;
    g.coordinates = p.lat->count() > 0 || p.lon->count() > 0;
    g.height = p.height->count() > 0;
    g.format = p.format->count() > 0;
    g.excel = p.excel->count() > 0;
    g.utc_offset = p.utc_offset->count() > 0;
    g.tz = p.tz->count() > 0;
    g.places_file = p.places_file->count() > 0;
    g.raw_exports = p.raw_exports->count() > 0;
    g.kinds = p.kinds->count() > 0;
    g.twilight = p.twilight->count() > 0;
    return g;
}

// The user's places. An explicit file must exist and read well; the default one may be absent,
// and when it cannot be read or is broken it is set aside (the reason kept in
// `c.places_error`), so that a command that needs no place of it still runs.
void load_user_places(Context& c) {
    const bool explicit_file = c.given.places_file;
    if (explicit_file && trim(c.options.places_file).empty()) {
        throw UsageError{"--places-file: the file name is empty"};
    }
    const std::string path = explicit_file ? c.options.places_file : default_places_file();
    std::string error;
    if (!path.empty() && !load_places_file(path, explicit_file, c.user, error)) {
        if (explicit_file) throw UsageError{error};
        c.user = UserPlaces{};
        c.places_error = error;
    }
}

// The default places file set aside: said once, on standard error.
void warn_of_places_file(const Context& c) {
    if (!c.places_error.empty()) {
        report(fmt::format("warning: your places file is skipped: {}", c.places_error));
    }
}

// The handler of the subcommand given (`day` when there is none).
void (*handler_of(const Parser& p))(const Context&) {
    const std::pair<const CLI::App*, void (*)(const Context&)> handlers[] = {
        {p.chart_cmd, run_chart},       {p.terms_cmd, run_terms}, {p.phases_cmd, run_phases},
        {p.calendar_cmd, run_calendar}, {p.year_cmd, run_year},   {p.month_cmd, run_month},
        {p.days_cmd, run_days},         {p.sky_cmd, run_sky},     {p.now_cmd, run_now},
        {p.eclipses_cmd, run_eclipses},
    };
    for (const auto& [command, handler] : handlers) {
        if (command->parsed()) return handler;
    }
    return run_day;
}

int run(int argc, char** argv) {
    CLI::App app{
        "The daily almanac of the Sun and the Moon, in Japan Standard Time or on any clock, for "
        "any place on Earth.\n"
        "With no command: today's almanac (the date on the clock used) at the place, Tokyo "
        "unless given.",
        "tsukihi"};
    app.set_version_flag("--version", "tsukihi " + library_version());
    app.fallthrough();
    app.require_subcommand(0, 1);
    app.footer(kFooter);
    Context c;
    Parser p;
    add_global_options(app, c.options, p);
    add_subcommands(app, c.options, p);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            // --help and --version: printed through the checked output like everything else.
            std::ostringstream out, err;
            app.exit(e, out, err);
            write_stdout(out.str());
            return 0;
        }
        throw UsageError{fmt::format("{} (see 'tsukihi --help')", e.what())};
    }
    c.given = given_options(p);
    load_user_places(c);
    if (p.places_cmd->parsed()) {
        warn_of_places_file(c);
        run_places(c);
        return 0;
    }

    // Every argument is checked before the first calculation.
    c.format = resolve_format(c.options.format, c.options.excel);
    if (c.format == Format::kIcs && !p.calendar_cmd->parsed()) {
        throw UsageError{"--format ics: for 'calendar' only; expected text, csv or json"};
    }
    if (c.given.twilight) {
        const bool of_days = p.days_cmd->parsed() || p.month_cmd->parsed() ||
                             p.year_cmd->parsed() || handler_of(p) == run_day;
        if (!of_days) throw UsageError{"--twilight: for day, days, month and year only"};
        c.twilight = resolve_twilight(c.options.twilight);
    }
    c.place = resolve_place(c);
    c.zone = resolve_zone(c.options, c.given, c.place);
    warn_of_places_file(c);
    handler_of(p)(c);
    return 0;
}

}  // namespace
}  // namespace tsukihi_cli

int main(int argc, char** argv) {
    using namespace tsukihi_cli;
    prepare_process();
    try {
        const int status = run(argc, argv);
        finish_stdout();
        return status;
    } catch (const UsageError& e) {
        report(e.message);
        return kUsageExit;
    } catch (const RuntimeFailure& e) {
        report(e.message);
        return kFailureExit;
    } catch (const std::exception& e) {
        report(e.what());
        return kFailureExit;
    } catch (...) {
        report("unexpected failure");
        return kFailureExit;
    }
}
