#include "almanac.h"

#include <fmt/format.h>
#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <stdexcept>

#include "io.h"
#include "tsukihi.h"

namespace tsukihi_cli {
namespace {

static_assert(kFirstYear == TSUKIHI_MIN_YEAR && kLastYear == TSUKIHI_MAX_YEAR,
              "the program covers the years of the library");

// The library's event indexes, in the order of SunEvent and MoonEvent.
constexpr std::array<int, kSunEvents> kSunEventIndex = {
    TSUKIHI_EVENT_MORNING_TWILIGHT, TSUKIHI_EVENT_SUNRISE, TSUKIHI_EVENT_SUN_TRANSIT,
    TSUKIHI_EVENT_SUNSET, TSUKIHI_EVENT_EVENING_TWILIGHT};
constexpr std::array<int, kMoonEvents> kMoonEventIndex = {
    TSUKIHI_EVENT_MOONRISE, TSUKIHI_EVENT_MOON_TRANSIT, TSUKIHI_EVENT_MOONSET};

Status to_status(int32_t status) {
    switch (status) {
        case TSUKIHI_STATUS_OK:
            return Status::kOk;
        case TSUKIHI_STATUS_ABOVE:
            return Status::kAbove;
        case TSUKIHI_STATUS_BELOW:
            return Status::kBelow;
        default:
            return Status::kNone;
    }
}

Event to_event(const tsukihi_event& e) {
    Event event;
    event.status = to_status(e.status);
    if (event.ok()) {
        event.hours = e.hours;
        event.angle = e.angle;
    }
    return event;
}

double hours_of(int seconds) {
    return seconds / 3600.0;
}

void check(int32_t code, const Date& date) {
    if (code != TSUKIHI_OK) {
        throw UsageError{fmt::format("{}: the library refuses the arguments: {}", to_string(date),
                                     tsukihi_error_text(code))};
    }
}

const char* event_failure(double time, double angle) {
    if (time == TSUKIHI_BAD_INDEX_TIME && angle == TSUKIHI_BAD_INDEX_ANGLE) {
        return "TSUKIHI_BAD_INDEX_TIME";
    }
    if (time == TSUKIHI_NO_EVENT_TIME && angle == TSUKIHI_NO_EVENT_ANGLE) {
        return "TSUKIHI_NO_EVENT_TIME";
    }
    return nullptr;
}

// Seconds from 1970-01-01 0h UTC of a Julian Day.
int64_t unix_seconds(double jd) {
    return static_cast<int64_t>(std::floor((jd - 2440587.5) * 86400.0));
}

// The UTC offsets (seconds) that the zone's clock takes from the day before `year` to the day
// after it, sampled every six hours.
std::set<int> offsets_around(int year, const TimeZone& zone) {
    std::set<int> offsets;
    if (zone.name.empty()) {
        offsets.insert(zone.fixed_seconds);
        return offsets;
    }
    double jd = 0;
    check(tsukihi_julian_day(year, 1, 1, 0.0, 0.0, &jd), Date{year, 1, 1});
    const int64_t start = unix_seconds(jd - 1.0);
    for (int64_t t = start; t <= start + int64_t{368} * 86400; t += 6 * 3600) {
        offsets.insert(utc_offset_at_instant(zone, t));
    }
    return offsets;
}

// The phenomena of a year on the zone's clock: the library lists those of the year at each offset
// that the clock takes around the year; each instant is then read at the offset in force at that
// moment, and kept when its date falls in the year.
template <typename Lister>
std::vector<std::pair<int, Instant>> year_phenomena(int year, const TimeZone& zone, Lister list,
                                                    int capacity) {
    std::vector<tsukihi_phenomenon> buffer(static_cast<std::size_t>(capacity));
    std::vector<std::pair<int, Instant>> found;
    std::set<std::pair<int, double>> seen;
    for (const int offset : offsets_around(year, zone)) {
        int32_t count = 0;
        check(list(year, hours_of(offset), buffer.data(), capacity, &count), Date{year, 1, 1});
        for (int i = 0; i < std::min(count, capacity); ++i) {
            const tsukihi_phenomenon& p = buffer[static_cast<std::size_t>(i)];
            if (!seen.insert({p.what, p.when.jd_ut}).second) continue;
            const int actual = utc_offset_at_instant(zone, unix_seconds(p.when.jd_ut));
            tsukihi_instant civil = p.when;
            if (actual != offset) {
                const int32_t code = tsukihi_civil_time(p.when.jd_ut, hours_of(actual), &civil);
                if (code == TSUKIHI_ERROR_INSTANT) continue;  // a date outside 1901 to 2099
                check(code, Date{year, 1, 1});
            }
            if (civil.year != year) continue;
            found.push_back({p.what, Instant{Date{civil.year, civil.month, civil.day}, civil.hours,
                                             actual, civil.jd_ut}});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.second.jd_ut < b.second.jd_ut; });
    return found;
}

}  // namespace

std::vector<TermInstant> year_terms(int year, const TimeZone& zone) {
    std::vector<TermInstant> terms;
    for (const auto& [degree, when] :
         year_phenomena(year, zone, tsukihi_year_terms, TSUKIHI_TERMS_PER_YEAR)) {
        const char* name = tsukihi_term_name(degree);
        const char* name_en = tsukihi_term_name_en(degree);
        terms.push_back(
            {SolarTerm{degree, name ? name : "", name_en ? name_en : "", when.hours}, when});
    }
    return terms;
}

std::vector<PhaseInstant> year_phases(int year, const TimeZone& zone) {
    std::vector<PhaseInstant> phases;
    for (const auto& [phase, when] :
         year_phenomena(year, zone, tsukihi_year_phases, TSUKIHI_MAX_PHASES_PER_YEAR)) {
        if (phase < TSUKIHI_PHASE_NEW || phase > TSUKIHI_PHASE_LAST_QUARTER) continue;
        phases.push_back({static_cast<MoonPhase>(phase), when});
    }
    return phases;
}

const char* phase_name(MoonPhase phase) {
    const char* name = tsukihi_phase_name(static_cast<int32_t>(phase));
    return name != nullptr ? name : "";
}

const char* status_key(Status status) {
    switch (status) {
        case Status::kOk:
            return "ok";
        case Status::kAbove:
            return "above";
        case Status::kBelow:
            return "below";
        case Status::kNone:
            break;
    }
    return "none";
}

std::string sjis_to_utf8(const std::string& sjis) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no CP932");
    char in_buffer[16] = {};
    std::strncpy(in_buffer, sjis.c_str(), sizeof in_buffer - 1);
    char out_buffer[64] = {};
    char* in = in_buffer;
    std::size_t in_left = std::strlen(in_buffer);
    char* out = out_buffer;
    std::size_t out_left = sizeof out_buffer - 1;
    const std::size_t result = iconv(cd, &in, &in_left, &out, &out_left);
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1)) throw std::runtime_error("bad Shift-JIS text");
    return std::string(out_buffer, out);
}

bool is_transit(SunEvent e) {
    return e == kSunTransit;
}
bool is_transit(MoonEvent e) {
    return e == kMoonTransit;
}

static_assert(kCivilDawn == TSUKIHI_TWILIGHT_CIVIL_DAWN &&
                  kAstronomicalDusk == TSUKIHI_TWILIGHT_ASTRONOMICAL_DUSK &&
                  kWorldTwilights == TSUKIHI_TWILIGHT_COUNT,
              "the world's twilights in the library's order");

const Event& dawn_of(const DayAlmanac& day, Twilight twilight) {
    switch (twilight) {
        case Twilight::kCivil:
            return day.twilights[kCivilDawn];
        case Twilight::kNautical:
            return day.twilights[kNauticalDawn];
        case Twilight::kAstronomical:
            return day.twilights[kAstronomicalDawn];
        case Twilight::kAlmanac:
            break;
    }
    return day.sun[kMorningTwilight];
}

const Event& dusk_of(const DayAlmanac& day, Twilight twilight) {
    switch (twilight) {
        case Twilight::kCivil:
            return day.twilights[kCivilDusk];
        case Twilight::kNautical:
            return day.twilights[kNauticalDusk];
        case Twilight::kAstronomical:
            return day.twilights[kAstronomicalDusk];
        case Twilight::kAlmanac:
            break;
    }
    return day.sun[kEveningTwilight];
}

namespace {

// The program's form of one day that the library computed.
DayAlmanac day_almanac(const tsukihi_day& result, const Date& date, int utc_offset) {
    DayAlmanac day;
    day.date = date;
    day.utc_offset = utc_offset;
    day.weekday = result.weekday;
    for (int e = 0; e < kSunEvents; ++e) day.sun[e] = to_event(result.events[kSunEventIndex[e]]);
    for (int e = 0; e < kMoonEvents; ++e) {
        day.moon[e] = to_event(result.events[kMoonEventIndex[e]]);
    }
    day.moon_age_noon = result.moon_age;
    day.illuminated = result.illuminated;
    if (result.term >= 0) {
        const char* name = tsukihi_term_name(result.term);
        const char* name_en = tsukihi_term_name_en(result.term);
        day.term =
            SolarTerm{result.term, name ? name : "", name_en ? name_en : "", result.term_hours};
    }
    if (result.phase >= TSUKIHI_PHASE_NEW && result.phase <= TSUKIHI_PHASE_LAST_QUARTER) {
        day.phase = PhaseOnDate{static_cast<MoonPhase>(result.phase), result.phase_hours};
    }
    for (int t = 0; t < kWorldTwilights; ++t) day.twilights[t] = to_event(result.twilights[t]);
    day.day_length = result.day_length;
    day.day_length_change = result.day_length_change;
    return day;
}

tsukihi_day empty_day() {
    tsukihi_day result;
    std::memset(&result, 0, sizeof result);
    result.size = sizeof result;
    return result;
}

BodyPlace body_place(const tsukihi_body_position& b) {
    return {b.altitude,        b.airless_altitude, b.azimuth,
            b.right_ascension, b.declination,      b.distance};
}

SkyAt sky_of(const tsukihi_position& p) {
    SkyAt s;
    s.jd_ut = p.jd_ut;
    s.sun = body_place(p.sun);
    s.moon = body_place(p.moon);
    s.moon_elongation = p.moon_elongation;
    s.moon_illuminated = p.moon_illuminated;
    s.moon_bright_limb = p.moon_bright_limb;
    s.equation_of_time = p.equation_of_time;
    return s;
}

}  // namespace

// A run of one date: the very day that the runs of the other commands give for it.
DayAlmanac compute_day(const Place& place, const Date& date, int utc_offset) {
    tsukihi_day result = empty_day();
    check(tsukihi_compute_days(place.latitude, place.longitude, place.height, date.year, date.month,
                               date.day, 1, hours_of(utc_offset), &result),
          date);
    return day_almanac(result, date, utc_offset);
}

std::vector<DayAlmanac> compute_dates(const Place& place, Date first,
                                      const std::vector<int>& utc_offsets) {
    std::vector<DayAlmanac> days;
    days.reserve(utc_offsets.size());
    std::vector<tsukihi_day> results;
    // One library call for each run of dates on one offset, at most the longest run it takes.
    for (std::size_t i = 0; i < utc_offsets.size();) {
        std::size_t n = 1;
        while (i + n < utc_offsets.size() && n < TSUKIHI_MAX_CALENDAR_DAYS &&
               utc_offsets[i + n] == utc_offsets[i]) {
            ++n;
        }
        results.assign(n, empty_day());
        check(tsukihi_compute_days(place.latitude, place.longitude, place.height, first.year,
                                   first.month, first.day, static_cast<std::int32_t>(n),
                                   hours_of(utc_offsets[i]), results.data()),
              first);
        for (std::size_t k = 0; k < n; ++k, first = next_day(first)) {
            days.push_back(day_almanac(results[k], first, utc_offsets[i]));
        }
        i += n;
    }
    return days;
}

SkyAt sky_at(const Place& place, double jd_ut) {
    tsukihi_position result;
    std::memset(&result, 0, sizeof result);
    result.size = sizeof result;
    const int32_t code =
        tsukihi_compute_position(place.latitude, place.longitude, place.height, jd_ut, &result);
    if (code != TSUKIHI_OK) {
        throw UsageError{fmt::format("JD {:.5f}: the library refuses the arguments: {}", jd_ut,
                                     tsukihi_error_text(code))};
    }
    return sky_of(result);
}

SkyAt sky_at(const Place& place, const Date& date, int utc_offset, double hours) {
    tsukihi_position result;
    std::memset(&result, 0, sizeof result);
    result.size = sizeof result;
    check(
        tsukihi_compute_position_civil(place.latitude, place.longitude, place.height, date.year,
                                       date.month, date.day, hours_of(utc_offset), hours, &result),
        date);
    return sky_of(result);
}

double moon_age_at(const Date& date, int utc_offset, double hours) {
    double age = 0;
    check(tsukihi_moon_age(date.year, date.month, date.day, hours_of(utc_offset), hours, &age),
          date);
    return age;
}

RawExports read_raw_exports(const Place& place, const Date& date) {
    RawExports raw;
    int32_t weekday = 0;
    double term_hour = 0;
    const char* term = set_data(place.latitude, place.longitude, place.height, date.year,
                                date.month, date.day, &weekday, &term_hour);
    raw.weekday = weekday;
    raw.term_sjis = term;
    raw.term_utf8 = sjis_to_utf8(raw.term_sjis);
    raw.term_hour = term_hour;
    struct Index {
        int32_t value;
        const char* name;
    };
    constexpr Index kSun[] = {{TSUKIHI_SUN_RISE, "TSUKIHI_SUN_RISE"},
                              {TSUKIHI_SUN_SET, "TSUKIHI_SUN_SET"},
                              {TSUKIHI_SUN_TRANSIT, "TSUKIHI_SUN_TRANSIT"},
                              {TSUKIHI_SUN_MORNING_TWILIGHT, "TSUKIHI_SUN_MORNING_TWILIGHT"},
                              {TSUKIHI_SUN_EVENING_TWILIGHT, "TSUKIHI_SUN_EVENING_TWILIGHT"}};
    constexpr Index kMoon[] = {{TSUKIHI_MOON_RISE, "TSUKIHI_MOON_RISE"},
                               {TSUKIHI_MOON_SET, "TSUKIHI_MOON_SET"},
                               {TSUKIHI_MOON_TRANSIT, "TSUKIHI_MOON_TRANSIT"}};
    for (std::size_t i = 0; i < raw.sun.size(); ++i) {
        RawEvent& e = raw.sun[i];
        e.index = kSun[i].value;
        e.index_name = kSun[i].name;
        sun_rs(e.index, &e.time, &e.angle);
        e.failure = event_failure(e.time, e.angle);
    }
    for (std::size_t i = 0; i < raw.moon.size(); ++i) {
        RawEvent& e = raw.moon[i];
        e.index = kMoon[i].value;
        e.index_name = kMoon[i].name;
        moon_rs(e.index, &e.time, &e.angle);
        e.failure = event_failure(e.time, e.angle);
    }
    constexpr int32_t kAgeHours[] = {0, 12};
    for (std::size_t i = 0; i < raw.age.size(); ++i) {
        moon_age(kAgeHours[i], &raw.age[i]);
        raw.age_failure[i] = raw.age[i] == TSUKIHI_AGE_FAILED ? "TSUKIHI_AGE_FAILED" : nullptr;
    }
    return raw;
}

std::string library_version() {
    return tsukihi_version();
}

}  // namespace tsukihi_cli
