// The subcommands of the program: what every handler receives, the checks of arguments that
// several of them share, and one handler per subcommand.
#pragma once

#include <string>

#include "../dates.h"
#include "../output.h"
#include "../places.h"
#include "../zones.h"

namespace tsukihi_cli {

// The arguments as written on the command line.
struct Options {
    std::string place;
    std::string latitude;
    std::string longitude;
    std::string height;
    std::string format;
    std::string places_file;
    std::string utc_offset;
    std::string tz;
    bool excel = false;
    bool raw_exports = false;
    std::string date;
    std::string month;
    std::string year;
    std::string from;
    std::string to;
    std::string output;
    std::string kinds;
    std::string every;
    std::string twilight;
};

// Which options were given at all (an option given empty differs from one not given).
struct Given {
    bool place = false;
    bool coordinates = false;  // --lat or --lon
    bool height = false;
    bool format = false;
    bool excel = false;
    bool utc_offset = false;
    bool tz = false;
    bool places_file = false;
    bool raw_exports = false;
    bool kinds = false;
    bool twilight = false;
};

// What a handler works from: the arguments, and the place, clock and format they resolve to.
struct Context {
    Options options;
    Given given;
    UserPlaces user;
    std::string places_error;  // why the default places file was set aside; empty when read
    Format format = Format::kText;
    Twilight twilight = Twilight::kAlmanac;  // the dawn and dusk of the text views
    Place place;
    TimeZone zone;
};

// Checks of arguments; each throws UsageError naming the argument and what it accepts.
Format resolve_format(const std::string& text, bool excel);
Twilight resolve_twilight(const std::string& text);
Place resolve_place(const Context& c);
TimeZone resolve_zone(const Options& o, const Given& given, const Place& place);
Date require_date(const char* what, const std::string& text);
Date require_month(const std::string& text);
int require_year(const std::string& text);
// The YEAR argument, or the current year on the chosen clock when none is given.
int year_of(const Context& c);

// Writes a list's output: CSV for Excel where --excel asks for it.
void write_output(const Context& c, const std::string& text);

// The handlers, one per subcommand (`day` is also the command run without one).
void run_day(const Context& c);
void run_days(const Context& c);
void run_month(const Context& c);
void run_year(const Context& c);
void run_terms(const Context& c);
void run_phases(const Context& c);
void run_eclipses(const Context& c);
void run_calendar(const Context& c);
void run_chart(const Context& c);
void run_places(const Context& c);
void run_sky(const Context& c);
void run_now(const Context& c);

}  // namespace tsukihi_cli
