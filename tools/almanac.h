// One day of the almanac, read from the library through its public header. Every call into the
// library is made here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "dates.h"
#include "places.h"
#include "zones.h"

namespace tsukihi_cli {

// What an event does on the civil date.
enum class Status {
    kOk,     // it happens on the date: hours and angle are set
    kNone,   // not on this date (it does on a neighbouring one)
    kAbove,  // the body stays above the event's altitude all day
    kBelow,  // it stays below it all day
};

// "ok", "none", "above", "below": the CSV and JSON word.
const char* status_key(Status status);

// An event: hours of the civil date (0 <= hours < 24) and an angle in degrees (azimuth for rises,
// sets and twilights; altitude with refraction for transits), both set when the status is kOk.
struct Event {
    Status status = Status::kNone;
    double hours = 0;
    double angle = 0;
    bool ok() const { return status == Status::kOk; }
};

// The Sun's events in the order the day runs through them.
enum SunEvent { kMorningTwilight, kSunrise, kSunTransit, kSunset, kEveningTwilight, kSunEvents };
enum MoonEvent { kMoonrise, kMoonTransit, kMoonset, kMoonEvents };

// The twilights of the rest of the world, in the library's order: the dawn and the dusk when the
// Sun's centre stands 6 (civil), 12 (nautical) or 18 (astronomical) degrees below the horizon.
enum WorldTwilight {
    kCivilDawn,
    kCivilDusk,
    kNauticalDawn,
    kNauticalDusk,
    kAstronomicalDawn,
    kAstronomicalDusk,
    kWorldTwilights
};

// Which dawn and dusk the text views show: the almanac's (the Sun's centre 7 deg 21' 40" below
// the horizon) or one of the world's.
enum class Twilight { kAlmanac, kCivil, kNautical, kAstronomical };

struct SolarTerm {
    int degree = 0;       // the Sun's longitude that names it (0 春分, 15 清明, ..., 27 土用)
    std::string name;     // UTF-8, e.g. "春分"
    std::string name_en;  // e.g. "Vernal equinox"
    double hours = 0;     // of the civil date
};

// The principal phases of the Moon.
enum class MoonPhase { kNew, kFirstQuarter, kFull, kLastQuarter };

// The phase's name in Japanese, from the library: 新月, 上弦, 満月, 下弦.
const char* phase_name(MoonPhase phase);

struct PhaseOnDate {
    MoonPhase phase = MoonPhase::kNew;
    double hours = 0;  // of the civil date
};

// The Japanese calendar of a date (JST): filled in from calendar.h.
struct CalendarDay {
    int lunisolar_year = 0;  // the year in which the lunisolar year's month 1 begins
    int lunisolar_month = 0;
    bool lunisolar_leap = false;  // a leap month (閏月)
    int lunisolar_day = 0;
    std::string rokuyo;       // 大安 ...
    std::string rokuyo_en;    // Taian ...
    std::string kanshi;       // the day's 干支
    std::string year_kanshi;  // the year's, changing at 立春
    std::string holiday;      // empty when the date is none
    std::string holiday_en;
    std::vector<std::string> seasonal;  // the 雑節 of the date
    std::vector<std::string> seasonal_en;
};

struct DayAlmanac {
    Date date;
    int utc_offset = 9 * 3600;  // seconds east of UTC of the date's clock
    int weekday = 0;            // 0 Sunday .. 6 Saturday
    std::array<Event, kSunEvents> sun;
    std::array<Event, kMoonEvents> moon;
    double moon_age_noon = 0;  // days since the new moon, at 12:00
    double illuminated = 0;    // the illuminated fraction of the Moon's disc at 12:00, 0 to 1
    std::optional<SolarTerm> term;
    std::optional<PhaseOnDate> phase;
    CalendarDay calendar;                          // of the same date in Japan
    std::array<Event, kWorldTwilights> twilights;  // by WorldTwilight; the angle an azimuth
    // The hours the Sun's upper limb is above the horizon on the date (24 midnight sun, 0 polar
    // night), and that less the day before's.
    double day_length = 0;
    double day_length_change = 0;
};

// The dawn and the dusk of a day by the chosen twilight.
const Event& dawn_of(const DayAlmanac& day, Twilight twilight);
const Event& dusk_of(const DayAlmanac& day, Twilight twilight);

// An instant on a clock: the civil date and hour at the UTC offset in force at that instant.
struct Instant {
    Date date;
    double hours = 0;    // of the civil date, [0, 24)
    int utc_offset = 0;  // seconds east of UTC
    double jd_ut = 0;    // the Julian Day (UT)
};

// A solar term or seasonal day with its instant.
struct TermInstant {
    SolarTerm term;  // its hours are those of `when`
    Instant when;
};

// A principal phase of the Moon with its instant.
struct PhaseInstant {
    MoonPhase phase = MoonPhase::kNew;
    Instant when;
};

// The solar terms and seasonal days (the Sun's longitude at 0, 15, ..., 345 degrees; 27, 117,
// 207, 297 doyo; 80 nyubai; 100 hangesho) and the principal phases of the Moon whose civil date on
// the zone's clock falls in `year`, in order of time. Each instant is read on the clock in force
// at that instant (in a zone with daylight saving, the offset of the moment, not of the date's
// noon).
std::vector<TermInstant> year_terms(int year, const TimeZone& zone);
std::vector<PhaseInstant> year_phases(int year, const TimeZone& zone);

// Computes one civil date at one place, on a clock `utc_offset` seconds east of UTC. An argument
// that the library refuses throws UsageError with the library's reason.
DayAlmanac compute_day(const Place& place, const Date& date, int utc_offset);

// Computes consecutive civil dates from `first`, one for each entry of `utc_offsets` (the clock of
// that date), with one library call for each run of dates on the same clock.
std::vector<DayAlmanac> compute_dates(const Place& place, Date first,
                                      const std::vector<int>& utc_offsets);

// One body's place at an instant: altitude with refraction and azimuth (degrees, from north
// through east), the distance (AU for the Sun, km for the Moon).
struct BodyPlace {
    double altitude = 0;
    double airless_altitude = 0;
    double azimuth = 0;
    double right_ascension = 0;  // geocentric apparent, of date, degrees
    double declination = 0;
    double distance = 0;
};

// The Sun and the Moon at an instant for a place (tsukihi_compute_position).
struct SkyAt {
    double jd_ut = 0;
    BodyPlace sun;
    BodyPlace moon;
    double moon_elongation = 0;  // degrees, 0 new, 180 full
    double moon_illuminated = 0;
    double moon_bright_limb = 0;  // position angle, degrees
    double equation_of_time = 0;  // minutes
};

// At an instant (Julian Day, UT), and at an hour of a civil date on a clock `utc_offset` seconds
// east of UTC. An argument that the library refuses throws UsageError with its reason.
SkyAt sky_at(const Place& place, double jd_ut);
SkyAt sky_at(const Place& place, const Date& date, int utc_offset, double hours);

// The Moon's age (days since the new moon, not rounded) at `hours` of a civil date.
double moon_age_at(const Date& date, int utc_offset, double hours);

// The raw results of the four exported functions for a date at a place (times in JST), for host
// authors who compare their own calls with the program.
struct RawEvent {
    int index = 0;  // the export's index: TSUKIHI_SUN_RISE ...
    const char* index_name = "";
    double time = 0;
    double angle = 0;
    const char* failure = nullptr;  // the failure value's name, when the time is one
};
struct RawExports {
    int weekday = 0;
    std::string term_sjis;  // the bytes set_data returned
    std::string term_utf8;
    double term_hour = 0;
    std::array<RawEvent, 5> sun;   // by index 1..5
    std::array<RawEvent, 3> moon;  // by index 1..3
    std::array<double, 2> age{};   // moon_age at 0h and at 12h
    std::array<const char*, 2> age_failure{};
};
RawExports read_raw_exports(const Place& place, const Date& date);

// The library's version, "1.1.0".
std::string library_version();

// Converts a term name from Shift-JIS (code page 932) to UTF-8.
std::string sjis_to_utf8(const std::string& sjis);

// Labels for angles: "az" for rises, sets and twilights, "alt" for transits.
bool is_transit(SunEvent e);
bool is_transit(MoonEvent e);

}  // namespace tsukihi_cli
