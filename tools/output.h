// Presentation of the almanac as text, CSV and JSON.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "almanac.h"
#include "calendar.h"
#include "places.h"
#include "zones.h"

namespace tsukihi_cli {

enum class Format { kText, kCsv, kJson, kIcs };

// Hours of the civil date as HH:MM rounded to the nearest minute; the minute carries into the
// hour, so 6:59:45 reads 07:00 and a time in the last half minute of the day reads 24:00.
std::string hhmm(double hours);

// Reading (the library's, tsukihi_term_reading) and kind of a solar term or seasonal day
// ("Shunbun", "solar term").
struct TermInfo {
    const char* reading;
    const char* kind;
};
TermInfo term_info(const SolarTerm& term);

// The English words for a principal phase of the Moon, as the program prints them: the
// library's name in lower case, "full moon" (the Japanese name is phase_name in almanac.h).
std::string phase_name_en(MoonPhase phase);

// What the text views print for a Sun event that does not happen at a time of the date:
// "--:--" (not on this date), "midnight sun", "polar night", "white night", "dark all day".
std::string sun_event_text(SunEvent kind, const Event& e);
// The same for the Moon: "--:--", "up all day", "down all day".
std::string moon_event_text(MoonEvent kind, const Event& e);

// The day length as the day view prints it, "16h 38m", and its change from the day before,
// "2m 10s longer than the day before", "4s shorter ...", "the same as the day before".
std::string day_length_text(double hours);
std::string day_length_change_text(double hours);

// One date in full (the `day` command and the default one), with the chosen dawn and dusk.
std::string day_text(const Place& place, const TimeZone& zone, const DayAlmanac& day,
                     Twilight twilight = Twilight::kAlmanac);
// One row per date (the `month` and `year` commands; `day` with --format csv or json), with the
// chosen dawn and dusk.
std::string days_table_text(const Place& place, const TimeZone& zone,
                            const std::vector<DayAlmanac>& days,
                            Twilight twilight = Twilight::kAlmanac);
// The columns that the widest row or column heading of a table takes on a terminal.
std::size_t table_width(std::string_view table);
// The table with the main times only (Sun's rise, transit and set, Moon's rise and set, age,
// notes), for a terminal `columns` wide that the whole table does not fit, saying how to get
// every column.
std::string days_compact_text(const Place& place, const TimeZone& zone,
                              const std::vector<DayAlmanac>& days, std::size_t columns);
std::string days_csv(const Place& place, const std::vector<DayAlmanac>& days);
std::string days_json(const Place& place, const TimeZone& zone,
                      const std::vector<DayAlmanac>& days);
// The same CSV and JSON in pieces, for a long range written as it is computed: the CSV header,
// then the rows of each run of dates; the JSON document's head (up to the opening of the list of
// days), the items of each run (`first` for the run that opens the list), then its tail.
std::string days_csv_header();
std::string days_csv_rows(const Place& place, const std::vector<DayAlmanac>& days);
struct DaysJsonFrame {
    std::string head;
    std::string tail;
};
DaysJsonFrame days_json_frame(const Place& place, const TimeZone& zone);
std::string days_json_items(const std::vector<DayAlmanac>& days, bool first);

// The solar terms and seasonal days of a year, each on the clock of its moment.
std::string terms_text(int year, const TimeZone& zone, const std::vector<TermInstant>& terms);
std::string terms_csv(const std::vector<TermInstant>& terms);
std::string terms_json(int year, const Place& place, const TimeZone& zone,
                       const std::vector<TermInstant>& terms);

// The principal phases of the Moon in a year (CSV: date,time,hours,phase,name_ja,utc_offset).
std::string phases_text(int year, const TimeZone& zone, const std::vector<PhaseInstant>& phases);
std::string phases_csv(const std::vector<PhaseInstant>& phases);
std::string phases_json(int year, const TimeZone& zone, const std::vector<PhaseInstant>& phases);

// The Sun's and the Moon's altitude and azimuth through a date (`sky`): one row per hour of
// the date on its clock.
struct SkyRow {
    double hours = 0;  // of the civil date
    SkyAt sky;
};
std::string sky_text(const Place& place, const std::string& clock, const Date& date,
                     const std::vector<SkyRow>& rows);
std::string sky_csv(const Date& date, int utc_offset, const std::vector<SkyRow>& rows);
std::string sky_json(const Place& place, const std::string& clock, const Date& date, int utc_offset,
                     int every_minutes, const std::vector<SkyRow>& rows);

// Where the Sun and the Moon are now, and their next rises, transits and sets (`now`).
struct NextEvent {
    const char* name = "";  // "sunrise", "sun transit", ...
    Date date;
    double hours = 0;
    double angle = 0;  // azimuth, or the altitude of a transit
    bool transit = false;
};
struct NowView {
    Date date;
    double hours = 0;  // of the civil date on the clock
    int utc_offset = 0;
    std::string clock;  // "JST", "Europe/London, UTC+00:00"
    SkyAt sky;
    double moon_age = 0;
    std::vector<NextEvent> next;
};
// The Moon's phase in words from its elongation: "waxing crescent", "full moon", ...
const char* phase_words(double elongation);
// A 16-point compass direction of an azimuth: "N", "NNE", ..., "NNW".
const char* compass_point(double azimuth);
std::string now_text(const Place& place, const NowView& now);
std::string now_csv(const NowView& now);
std::string now_json(const Place& place, const NowView& now);

// The year's list of the calendar (CSV: date,time,hours,kind,name_ja,name_en,utc_offset,visible;
// the offset empty for an entry without a time; visible, yes or no, for an eclipse with a place
// given, empty otherwise). `place`, where given, is the place the eclipses are seen from.
std::string calendar_text(int year, const TimeZone& zone, const std::vector<CalendarEntry>& entries,
                          const Place* place = nullptr);
std::string calendar_csv(const std::vector<CalendarEntry>& entries);
std::string calendar_json(int year, const TimeZone& zone, const std::vector<CalendarEntry>& entries,
                          const Place* place = nullptr);

// The raw results of the four exports for a date (`day --raw-exports`).
std::string raw_exports_text(const Place& place, const Date& date, const RawExports& raw);

// The built-in places by region, then the user's own.
std::string places_text(const UserPlaces& user);

// CSV for Excel: a UTF-8 byte-order mark first (which Excel needs to read UTF-8), CRLF line ends.
std::string for_excel(std::string_view csv);

// "35.6895°N 139.6917°E  40 m".
std::string coordinates_text(const Place& place);

}  // namespace tsukihi_cli
