#include "output.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "tsukihi.h"

namespace tsukihi_cli {
namespace {

using nlohmann::ordered_json;

constexpr const char* kWeekdayJa[] = {"日", "月", "火", "水", "木", "金", "土"};
constexpr const char* kWeekdayEn[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

// Column and key names of the events, in the order of SunEvent and MoonEvent.
constexpr const char* kSunNames[] = {"morning_twilight", "sunrise", "sun_transit", "sunset",
                                     "evening_twilight"};
constexpr const char* kMoonNames[] = {"moonrise", "moon_transit", "moonset"};
constexpr const char* kSunKeys[] = {"morning_twilight", "rise", "transit", "set",
                                    "evening_twilight"};
constexpr const char* kMoonKeys[] = {"rise", "transit", "set"};
constexpr const char* kSunLabels[] = {"Morning twilight", "Sunrise", "Sun transit", "Sunset",
                                      "Evening twilight"};
constexpr const char* kMoonLabels[] = {"Moonrise", "Moon transit", "Moonset"};
// The world's twilights, in the order of WorldTwilight.
constexpr const char* kTwilightNames[] = {"civil_dawn",        "civil_dusk",
                                          "nautical_dawn",     "nautical_dusk",
                                          "astronomical_dawn", "astronomical_dusk"};

// The day view's labels and the table's column headings of the chosen dawn and dusk, and the
// table's note on them.
struct TwilightWords {
    const char* dawn_label;
    const char* dusk_label;
    const char* dawn_column;
    const char* dusk_column;
    const char* note;
};
TwilightWords twilight_words(Twilight twilight) {
    switch (twilight) {
        case Twilight::kCivil:
            return {"Civil dawn", "Civil dusk", "cdawn", "cdusk",
                    "cdawn/cdusk: civil twilight (the Sun's centre 6° below the horizon)"};
        case Twilight::kNautical:
            return {"Nautical dawn", "Nautical dusk", "ndawn", "ndusk",
                    "ndawn/ndusk: nautical twilight (the Sun's centre 12° below the horizon)"};
        case Twilight::kAstronomical:
            return {"Astronomical dawn", "Astronomical dusk", "adawn", "adusk",
                    "adawn/adusk: astronomical twilight (the Sun's centre 18° below the horizon)"};
        case Twilight::kAlmanac:
            break;
    }
    return {kSunLabels[kMorningTwilight], kSunLabels[kEveningTwilight], "dawn", "dusk",
            "dawn/dusk: morning/evening twilight"};
}

constexpr const char* kNoTime = "--:--";

// The HH:MM of an event at a time; "--:--" when it is not on the date; in the narrow columns of
// the table, "above" or "below" for a body that stays above or below all day.
std::string table_time(const Event& e) {
    switch (e.status) {
        case Status::kOk:
            return hhmm(e.hours);
        case Status::kAbove:
            return "above";
        case Status::kBelow:
            return "below";
        case Status::kNone:
            break;
    }
    return kNoTime;
}

std::string angle_text(const Event& e) {
    return e.ok() ? fmt::format("{:.1f}", e.angle) : "";
}

std::string place_heading(const Place& place) {
    if (place.by_coordinates) return coordinates_text(place);
    if (place.name_ja.empty()) return fmt::format("{}  {}", place.name, coordinates_text(place));
    return fmt::format("{} {}  {}", place.name, place.name_ja, coordinates_text(place));
}

// The clock of one date: "JST", "UTC+05:30", "Europe/London, UTC+01:00".
std::string clock_of_day(const TimeZone& zone, const DayAlmanac& day) {
    if (!zone.name.empty()) return fmt::format("{}, UTC{}", zone.name, offset_text(day.utc_offset));
    return zone.label();
}

// The clock of a range of dates, with every change of the offset in it: "Europe/London,
// UTC+00:00; UTC+01:00 from 2026-03-29; UTC+00:00 from 2026-10-25".
std::string clock_of_days(const TimeZone& zone, const std::vector<DayAlmanac>& days) {
    if (zone.name.empty() || days.empty()) return zone.label();
    std::string text = fmt::format("{}, UTC{}", zone.name, offset_text(days.front().utc_offset));
    for (std::size_t i = 1; i < days.size(); ++i) {
        if (days[i].utc_offset != days[i - 1].utc_offset) {
            text += fmt::format("; UTC{} from {}", offset_text(days[i].utc_offset),
                                to_string(days[i].date));
        }
    }
    return text;
}

// A CSV field, quoted when it holds a comma, a quote or a line end (RFC 4180).
std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The Moon's age as almanacs print it: days to a tenth.
std::string age_text(double age) {
    return fmt::format("{:.1f}", age);
}

// The full-precision number in its shortest form that reads back to the same double.
std::string number(double value) {
    return fmt::format("{}", value);
}

ordered_json place_json(const Place& place) {
    ordered_json j;
    j["name"] = place.name;
    j["name_ja"] = place.name_ja.empty() ? ordered_json(nullptr) : ordered_json(place.name_ja);
    j["latitude"] = place.latitude;
    j["longitude"] = place.longitude;
    j["height"] = place.height;
    return j;
}

ordered_json event_json(const Event& e, bool transit) {
    ordered_json j;
    j["status"] = status_key(e.status);
    const char* angle = transit ? "altitude" : "azimuth";
    if (e.ok()) {
        j["time"] = hhmm(e.hours);
        j["hours"] = e.hours;
        j[angle] = e.angle;
    } else {
        j["time"] = nullptr;
        j["hours"] = nullptr;
        j[angle] = nullptr;
    }
    return j;
}

ordered_json term_json(const SolarTerm& term) {
    const TermInfo info = term_info(term);
    ordered_json j;
    j["name"] = term.name;
    j["reading"] = info.reading;
    j["name_en"] = term.name_en;
    j["kind"] = info.kind;
    j["time"] = hhmm(term.hours);
    j["hours"] = term.hours;
    return j;
}

ordered_json phase_json(const PhaseOnDate& p) {
    ordered_json j;
    j["name"] = phase_name(p.phase);
    j["name_en"] = phase_name_en(p.phase);
    j["time"] = hhmm(p.hours);
    j["hours"] = p.hours;
    return j;
}

// "旧暦 11月27日", "旧暦 閏6月1日".
std::string lunisolar_text(const CalendarDay& c) {
    return fmt::format("旧暦 {}{}月{}日", c.lunisolar_leap ? "閏" : "", c.lunisolar_month,
                       c.lunisolar_day);
}

// The lunisolar date in the table's fixed width: "  11/27", "閏 6/1 ".
std::string lunisolar_cell(const CalendarDay& c) {
    return fmt::format("{}{:>2}/{:<2}", c.lunisolar_leap ? "閏" : "  ", c.lunisolar_month,
                       c.lunisolar_day);
}

std::string joined(const std::vector<std::string>& names, std::string_view separator) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += separator;
        text += name;
    }
    return text;
}

ordered_json calendar_day_json(const CalendarDay& c) {
    ordered_json j;
    j["lunisolar_year"] = c.lunisolar_year;
    j["lunisolar_month"] = c.lunisolar_month;
    j["lunisolar_leap"] = c.lunisolar_leap;
    j["lunisolar_day"] = c.lunisolar_day;
    j["rokuyo"] = c.rokuyo;
    j["kanshi"] = c.kanshi;
    j["year_kanshi"] = c.year_kanshi;
    j["holiday"] = c.holiday.empty() ? ordered_json(nullptr) : ordered_json(c.holiday);
    j["seasonal"] = c.seasonal;
    return j;
}

// The civil date on which the clock changed between two instants of a list that read different
// offsets: the change is found to the second between them and dated on the new clock (a change
// at 02:00 local time is named on its own date, not on that of the next instant listed).
Date date_of_change(const TimeZone& zone, double jd_before, double jd_after) {
    constexpr double kUnixEpochJd = 2440587.5;
    const auto unix_of = [](double jd) {
        return static_cast<std::int64_t>(std::floor((jd - kUnixEpochJd) * 86400.0));
    };
    std::int64_t lo = unix_of(jd_before);
    std::int64_t hi = unix_of(jd_after) + 1;
    const int before = utc_offset_at_instant(zone, lo);
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (utc_offset_at_instant(zone, mid) == before ? lo : hi) = mid;
    }
    const std::int64_t local = hi + utc_offset_at_instant(zone, hi);
    const std::int64_t day = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{day}}};
    return Date{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// The clock of a list of instants, each on the offset of its moment: "JST", "UTC+05:30",
// "America/New_York, UTC-05:00; UTC-04:00 from 2026-03-08; UTC-05:00 from 2026-11-01".
template <typename T>
std::string clock_of_instants(const TimeZone& zone, const std::vector<T>& list) {
    if (zone.name.empty() || list.empty()) return zone.label();
    std::string text =
        fmt::format("{}, UTC{}", zone.name, offset_text(list.front().when.utc_offset));
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i].when.utc_offset != list[i - 1].when.utc_offset) {
            text += fmt::format(
                "; UTC{} from {}", offset_text(list[i].when.utc_offset),
                to_string(date_of_change(zone, list[i - 1].when.jd_ut, list[i].when.jd_ut)));
        }
    }
    return text;
}

std::string weekday_short(const Date& date) {
    const int w = weekday(date);
    return fmt::format("{} {}", kWeekdayJa[w], std::string_view(kWeekdayEn[w]).substr(0, 3));
}

// "new", "first_quarter", "full", "last_quarter".
const char* phase_key(MoonPhase phase) {
    switch (phase) {
        case MoonPhase::kNew:
            return "new";
        case MoonPhase::kFirstQuarter:
            return "first_quarter";
        case MoonPhase::kFull:
            return "full";
        case MoonPhase::kLastQuarter:
            return "last_quarter";
    }
    return "";
}

// Whether a row of the table shows "above" or "below": a Sun event (with the chosen dawn and
// dusk) or a Moon event that does not cross its altitude on the date.
bool has_all_day_status(const std::vector<DayAlmanac>& days, Twilight twilight) {
    auto all_day = [](const Event& e) {
        return e.status == Status::kAbove || e.status == Status::kBelow;
    };
    for (const DayAlmanac& day : days) {
        if (all_day(dawn_of(day, twilight)) || all_day(dusk_of(day, twilight))) return true;
        for (const SunEvent e : {kSunrise, kSunTransit, kSunset}) {
            if (all_day(day.sun[e])) return true;
        }
        for (const Event& e : day.moon) {
            if (e.status == Status::kAbove || e.status == Status::kBelow) return true;
        }
    }
    return false;
}

}  // namespace

std::string coordinates_text(const Place& place) {
    return fmt::format("{:.4f}°{} {:.4f}°{}  {:g} m", std::fabs(place.latitude),
                       place.latitude < 0 ? 'S' : 'N', std::fabs(place.longitude),
                       place.longitude < 0 ? 'W' : 'E', place.height);
}

std::string hhmm(double hours) {
    const long minutes = std::lround(hours * 60.0);
    return fmt::format("{:02}:{:02}", minutes / 60, minutes % 60);
}

TermInfo term_info(const SolarTerm& term) {
    const char* reading = tsukihi_term_reading(term.degree);
    if (reading == nullptr) return {"", "unknown"};
    // The 24 solar terms lie every 15 degrees; the seasonal days (土用, 入梅, 半夏生) between.
    return {reading, term.degree % 15 == 0 ? "solar term" : "seasonal day"};
}

std::string phase_name_en(MoonPhase phase) {
    // The library's English ("Full moon") as words within a line ("full moon").
    const char* name = tsukihi_phase_name_en(static_cast<int32_t>(phase));
    std::string words = name != nullptr ? name : "";
    if (!words.empty() && words[0] >= 'A' && words[0] <= 'Z') words[0] += 'a' - 'A';
    return words;
}

std::string sun_event_text(SunEvent kind, const Event& e) {
    const bool twilight = kind == kMorningTwilight || kind == kEveningTwilight;
    switch (e.status) {
        case Status::kOk:
            return hhmm(e.hours);
        case Status::kAbove:
            // Twilight all day: the Sun never sinks far enough for night.
            return twilight ? "white night" : "midnight sun";
        case Status::kBelow:
            // The Sun never climbs to twilight: night all day.
            return twilight ? "dark all day" : "polar night";
        case Status::kNone:
            break;
    }
    return kNoTime;
}

std::string moon_event_text(MoonEvent, const Event& e) {
    switch (e.status) {
        case Status::kOk:
            return hhmm(e.hours);
        case Status::kAbove:
            return "up all day";
        case Status::kBelow:
            return "down all day";
        case Status::kNone:
            break;
    }
    return kNoTime;
}

std::string day_length_text(double hours) {
    const long minutes = std::lround(hours * 60.0);
    return fmt::format("{}h {:02}m", minutes / 60, minutes % 60);
}

std::string day_length_change_text(double hours) {
    const long seconds = std::lround(std::fabs(hours) * 3600.0);
    if (seconds == 0) return "the same as the day before";
    const std::string amount = seconds < 60 ? fmt::format("{}s", seconds)
                                            : fmt::format("{}m {:02}s", seconds / 60, seconds % 60);
    return fmt::format("{} {} than the day before", amount, hours > 0 ? "longer" : "shorter");
}

std::string day_text(const Place& place, const TimeZone& zone, const DayAlmanac& day,
                     Twilight twilight) {
    std::string out = place_heading(place) + "\n";
    out += fmt::format("{}  {}曜日 {}  ({})\n\n", to_string(day.date), kWeekdayJa[day.weekday],
                       kWeekdayEn[day.weekday], clock_of_day(zone, day));
    auto line = [&out](const char* label, const std::string& time, const Event& e, bool transit) {
        if (!e.ok()) {
            out += fmt::format("{:<18}{}\n", label, time);
        } else {
            out += fmt::format("{:<18}{}  {:<3} {:>5.1f}°\n", label, time, transit ? "alt" : "az",
                               e.angle);
        }
    };
    const TwilightWords words = twilight_words(twilight);
    for (int i = 0; i < kSunEvents; ++i) {
        const auto e = static_cast<SunEvent>(i);
        const Event& event = e == kMorningTwilight   ? dawn_of(day, twilight)
                             : e == kEveningTwilight ? dusk_of(day, twilight)
                                                     : day.sun[i];
        const char* label = e == kMorningTwilight   ? words.dawn_label
                            : e == kEveningTwilight ? words.dusk_label
                                                    : kSunLabels[i];
        line(label, sun_event_text(e, event), event, is_transit(e));
    }
    out += fmt::format("{:<18}{}  ({})\n", "Day length", day_length_text(day.day_length),
                       day_length_change_text(day.day_length_change));
    out += "\n";
    for (int i = 0; i < kMoonEvents; ++i) {
        const auto e = static_cast<MoonEvent>(i);
        line(kMoonLabels[i], moon_event_text(e, day.moon[i]), day.moon[i], is_transit(e));
    }
    out += fmt::format("{:<18}{}  (正午月齢)\n", "Moon age at noon", age_text(day.moon_age_noon));
    out += fmt::format("{:<18}{:.0f}%  (at noon)\n", "Moon illuminated", 100.0 * day.illuminated);
    if (day.phase) {
        out += fmt::format("{:<18}{}  {} {}\n", "Moon phase", hhmm(day.phase->hours),
                           phase_name(day.phase->phase), phase_name_en(day.phase->phase));
    }
    out += "\n";
    if (day.term) {
        const TermInfo info = term_info(*day.term);
        out += fmt::format("{:<18}{}  {} {} ({})\n", "Solar term", hhmm(day.term->hours),
                           day.term->name, info.reading, info.kind);
    } else {
        out += fmt::format("{:<18}none\n", "Solar term");
    }
    const CalendarDay& c = day.calendar;
    out += "\n";
    if (!zone.is_jst) out += "The Japanese calendar of the date (Japan's dates, JST):\n";
    out += fmt::format("{:<18}{}  (lunisolar year {})\n", "Lunisolar date", lunisolar_text(c),
                       c.lunisolar_year);
    out += fmt::format("{:<18}{} {}  (六曜)\n", "Rokuyo", c.rokuyo, c.rokuyo_en);
    out += fmt::format("{:<18}{} day, {} year  (干支; the year's from 立春)\n", "Kanshi", c.kanshi,
                       c.year_kanshi);
    out += fmt::format("{:<18}{}\n", "Holiday",
                       c.holiday.empty() ? "none" : fmt::format("{} {}", c.holiday, c.holiday_en));
    std::string seasonal;
    for (std::size_t i = 0; i < c.seasonal.size(); ++i) {
        if (i > 0) seasonal += "; ";
        seasonal += fmt::format("{} {}", c.seasonal[i], c.seasonal_en[i]);
    }
    out += fmt::format("{:<18}{}  (雑節)\n", "Seasonal days", seasonal.empty() ? "none" : seasonal);
    return out;
}

namespace {

// The notes of a row: the holiday, the 雑節, the solar term and the phase of the Moon.
std::string day_notes(const DayAlmanac& day) {
    std::vector<std::string> notes;
    if (!day.calendar.holiday.empty()) notes.push_back(day.calendar.holiday);
    if (!day.calendar.seasonal.empty()) notes.push_back(joined(day.calendar.seasonal, "・"));
    if (day.term) notes.push_back(fmt::format("{} {}", day.term->name, hhmm(day.term->hours)));
    if (day.phase) {
        notes.push_back(fmt::format("{} {}", phase_name(day.phase->phase), hhmm(day.phase->hours)));
    }
    return joined(notes, "  ");
}

// The columns a line takes on a terminal: a character of three or four bytes in UTF-8 from
// U+3000 on (kana, kanji, full-width forms) takes two, any other one.
std::size_t display_width(std::string_view line) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += n >= 3 && c >= 0xE3 ? 2 : 1;
        i += n;
    }
    return width;
}

}  // namespace

std::size_t table_width(std::string_view table) {
    std::size_t widest = 0;
    for (std::size_t start = 0; start < table.size();) {
        const std::size_t end = std::min(table.find('\n', start), table.size());
        const std::string_view line = table.substr(start, end - start);
        // The rows and the column headings; the notes above them wrap as prose does.
        if (line.starts_with("date") || (!line.empty() && line[0] >= '0' && line[0] <= '9')) {
            widest = std::max(widest, display_width(line));
        }
        start = end + 1;
    }
    return widest;
}

std::string days_compact_text(const Place& place, const TimeZone& zone,
                              const std::vector<DayAlmanac>& days, std::size_t columns) {
    std::string out =
        fmt::format("{}  (times {})\n", place_heading(place), clock_of_days(zone, days));
    out += fmt::format(
        "The main times only, to fit a terminal {} columns wide. Every column: a wider\n"
        "terminal, or output to a file or a pipe (| less -S); --format csv or json.\n"
        "rise, noon, set: the Sun's; mrise, mset: the Moon's; age: Moon's age at noon\n\n",
        columns);
    int month = 0;
    for (const DayAlmanac& day : days) {
        if (day.date.month != month) {
            if (month != 0) out += "\n";
            out += fmt::format("{:<10}  {:<3}  {:<5} {:<5} {:<5}  {:<5} {:<5}  {:>4}  {}\n", "date",
                               "day", "rise", "noon", "set", "mrise", "mset", "age", "notes");
            month = day.date.month;
        }
        const auto& s = day.sun;
        const auto& m = day.moon;
        out += fmt::format("{}  {}  {} {} {}  {} {}  {:>4}  {}", to_string(day.date),
                           std::string_view(kWeekdayEn[day.weekday]).substr(0, 3),
                           table_time(s[kSunrise]), table_time(s[kSunTransit]),
                           table_time(s[kSunset]), table_time(m[kMoonrise]),
                           table_time(m[kMoonset]), age_text(day.moon_age_noon), day_notes(day));
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += "\n";
    }
    return out;
}

std::string days_table_text(const Place& place, const TimeZone& zone,
                            const std::vector<DayAlmanac>& days, Twilight twilight) {
    std::string out = fmt::format("{}  (times {}, angles in degrees)\n", place_heading(place),
                                  clock_of_days(zone, days));
    const TwilightWords words = twilight_words(twilight);
    out += words.note;
    out +=
        "; az: azimuth from north; alt: altitude at transit; "
        "age: Moon's age at noon (正午月齢)\n"
        "旧暦: lunisolar month/day (閏 a leap month); 六曜; notes: holiday, 雑節, solar term and "
        "phase of the Moon (the calendar is Japan's, of the same dates in JST)\n";
    if (has_all_day_status(days, twilight)) {
        out +=
            "above/below: all day above/below the event's altitude (rise, set: midnight sun/polar "
            "night; dawn, dusk: white night/dark all day; mrise, mset: Moon up/down all day)\n";
    }
    out += "\n";
    const std::string header = fmt::format(
        "{:<10}  {:<6}  {:<7} {:<4}  {:<5} {:<5} {:>5} {:<5} {:>5} {:<5} {:>5} {:<5}   {:<5} {:>5} "
        "{:<5} {:>5} {:<5} {:>5}  {:>4}  {}\n",
        "date", "day", "旧暦", "六曜", words.dawn_column, "rise", "az", "noon", "alt", "set", "az",
        words.dusk_column, "mrise", "az", "mtran", "alt", "mset", "az", "age", "notes");
    int month = 0;
    for (const DayAlmanac& day : days) {
        if (day.date.month != month) {
            if (month != 0) out += "\n";
            out += header;
            month = day.date.month;
        }
        const auto& s = day.sun;
        const auto& m = day.moon;
        out += fmt::format(
            "{}  {} {}  {} {}  {} {} {:>5} {} {:>5} {} {:>5} {}   {} {:>5} {} {:>5} {} {:>5}  "
            "{:>4}  "
            "{}",
            to_string(day.date), kWeekdayJa[day.weekday],
            std::string_view(kWeekdayEn[day.weekday]).substr(0, 3), lunisolar_cell(day.calendar),
            day.calendar.rokuyo, table_time(dawn_of(day, twilight)), table_time(s[kSunrise]),
            angle_text(s[kSunrise]), table_time(s[kSunTransit]), angle_text(s[kSunTransit]),
            table_time(s[kSunset]), angle_text(s[kSunset]), table_time(dusk_of(day, twilight)),
            table_time(m[kMoonrise]), angle_text(m[kMoonrise]), table_time(m[kMoonTransit]),
            angle_text(m[kMoonTransit]), table_time(m[kMoonset]), angle_text(m[kMoonset]),
            age_text(day.moon_age_noon), day_notes(day));
        // No trailing blanks on days without a note.
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += "\n";
    }
    return out;
}

std::string days_csv(const Place& place, const std::vector<DayAlmanac>& days) {
    return days_csv_header() + days_csv_rows(place, days);
}

std::string days_csv_header() {
    std::string out = "date,weekday_ja,weekday_en,utc_offset";
    auto event_columns = [&out](const char* name, bool transit) {
        out += fmt::format(",{0},{0}_status,{0}_hours,{0}_{1}", name,
                           transit ? "altitude" : "azimuth");
    };
    for (int e = 0; e < kSunEvents; ++e) {
        event_columns(kSunNames[e], is_transit(static_cast<SunEvent>(e)));
    }
    for (int e = 0; e < kMoonEvents; ++e) {
        event_columns(kMoonNames[e], is_transit(static_cast<MoonEvent>(e)));
    }
    out +=
        ",moon_age_noon,moon_illuminated_noon,term,term_time,term_hours,phase,phase_time,"
        "phase_hours,place,latitude,longitude,height,lunisolar_year,lunisolar_month,lunisolar_leap,"
        "lunisolar_day,rokuyo,kanshi,year_kanshi,holiday,seasonal";
    for (const char* name : kTwilightNames) event_columns(name, false);
    out += ",day_length,day_length_hours,day_length_change_seconds\n";
    return out;
}

std::string days_csv_rows(const Place& place, const std::vector<DayAlmanac>& days) {
    std::string out;
    auto event_fields = [&out](const Event& e) {
        if (e.ok()) {
            out += fmt::format(",{},ok,{},{}", hhmm(e.hours), number(e.hours), number(e.angle));
        } else {
            out += fmt::format(",,{},,", status_key(e.status));
        }
    };
    for (const DayAlmanac& day : days) {
        out += fmt::format("{},{},{},{}", to_string(day.date), kWeekdayJa[day.weekday],
                           kWeekdayEn[day.weekday], offset_text(day.utc_offset));
        for (const Event& e : day.sun) event_fields(e);
        for (const Event& e : day.moon) event_fields(e);
        out += fmt::format(",{},{}", age_text(day.moon_age_noon), number(day.illuminated));
        if (day.term) {
            out += fmt::format(",{},{},{}", day.term->name, hhmm(day.term->hours),
                               number(day.term->hours));
        } else {
            out += ",,,";
        }
        if (day.phase) {
            out += fmt::format(",{},{},{}", phase_name(day.phase->phase), hhmm(day.phase->hours),
                               number(day.phase->hours));
        } else {
            out += ",,,";
        }
        out += fmt::format(",{},{},{},{}", csv_field(place.name), number(place.latitude),
                           number(place.longitude), number(place.height));
        const CalendarDay& c = day.calendar;
        out +=
            fmt::format(",{},{},{},{},{},{},{},{},{}", c.lunisolar_year, c.lunisolar_month,
                        c.lunisolar_leap ? 1 : 0, c.lunisolar_day, c.rokuyo, c.kanshi,
                        c.year_kanshi, csv_field(c.holiday), csv_field(joined(c.seasonal, "・")));
        for (const Event& e : day.twilights) event_fields(e);
        out += fmt::format(",{},{},{}\n", hhmm(day.day_length), number(day.day_length),
                           number(day.day_length_change * 3600.0));
    }
    return out;
}

namespace {

ordered_json day_json(const DayAlmanac& day) {
    ordered_json j;
    j["date"] = to_string(day.date);
    j["utc_offset"] = offset_text(day.utc_offset);
    j["weekday_ja"] = kWeekdayJa[day.weekday];
    j["weekday_en"] = kWeekdayEn[day.weekday];
    ordered_json sun, moon;
    for (int e = 0; e < kSunEvents; ++e) {
        sun[kSunKeys[e]] = event_json(day.sun[e], is_transit(static_cast<SunEvent>(e)));
    }
    for (int e = 0; e < kMoonEvents; ++e) {
        moon[kMoonKeys[e]] = event_json(day.moon[e], is_transit(static_cast<MoonEvent>(e)));
    }
    for (int t = 0; t < kWorldTwilights; ++t) {
        sun[kTwilightNames[t]] = event_json(day.twilights[t], false);
    }
    sun["day_length"] = hhmm(day.day_length);
    sun["day_length_hours"] = day.day_length;
    sun["day_length_change_seconds"] = day.day_length_change * 3600.0;
    moon["age_noon"] = day.moon_age_noon;
    moon["illuminated_noon"] = day.illuminated;
    moon["phase"] = day.phase ? phase_json(*day.phase) : ordered_json(nullptr);
    j["sun"] = sun;
    j["moon"] = moon;
    j["term"] = day.term ? term_json(*day.term) : ordered_json(nullptr);
    j["calendar"] = calendar_day_json(day.calendar);
    return j;
}

}  // namespace

DaysJsonFrame days_json_frame(const Place& place, const TimeZone& zone) {
    ordered_json root;
    root["place"] = place_json(place);
    root["time_zone"] = zone.label();
    root["days"] = ordered_json::array();
    const std::string whole = root.dump(2) + "\n";
    constexpr std::string_view kEmpty = "\"days\": []";
    const std::size_t at = whole.find(kEmpty);
    return {whole.substr(0, at + kEmpty.size() - 1), "\n  " + whole.substr(at + kEmpty.size() - 1)};
}

std::string days_json_items(const std::vector<DayAlmanac>& days, bool first) {
    std::string out;
    for (const DayAlmanac& day : days) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        // The object as it reads two levels into the document.
        for (char c : day_json(day).dump(2)) {
            out += c;
            if (c == '\n') out += "    ";
        }
    }
    return out;
}

std::string days_json(const Place& place, const TimeZone& zone,
                      const std::vector<DayAlmanac>& days) {
    const DaysJsonFrame frame = days_json_frame(place, zone);
    return frame.head + days_json_items(days, true) + frame.tail;
}

std::string terms_text(int year, const TimeZone& zone, const std::vector<TermInstant>& terms) {
    std::string out = fmt::format("Solar terms and seasonal days of {} ({})\n\n", year,
                                  clock_of_instants(zone, terms));
    for (const TermInstant& t : terms) {
        const TermInfo info = term_info(t.term);
        out += fmt::format("{}  {}  {}  {}  {:<10}{}\n", to_string(t.when.date),
                           weekday_short(t.when.date), hhmm(t.when.hours), t.term.name,
                           info.reading, info.kind);
    }
    return out;
}

std::string terms_csv(const std::vector<TermInstant>& terms) {
    std::string out = "date,weekday_ja,weekday_en,name,reading,kind,time,hours,utc_offset\n";
    for (const TermInstant& t : terms) {
        const TermInfo info = term_info(t.term);
        const int w = weekday(t.when.date);
        out += fmt::format("{},{},{},{},{},{},{},{},{}\n", to_string(t.when.date), kWeekdayJa[w],
                           kWeekdayEn[w], t.term.name, info.reading, info.kind, hhmm(t.when.hours),
                           number(t.when.hours), offset_text(t.when.utc_offset));
    }
    return out;
}

std::string terms_json(int year, const Place& place, const TimeZone& zone,
                       const std::vector<TermInstant>& terms) {
    ordered_json root;
    root["year"] = year;
    root["place"] = place_json(place);
    root["time_zone"] = zone.label();
    root["terms"] = ordered_json::array();
    for (const TermInstant& t : terms) {
        const int w = weekday(t.when.date);
        ordered_json j;
        j["date"] = to_string(t.when.date);
        j["utc_offset"] = offset_text(t.when.utc_offset);
        j["weekday_ja"] = kWeekdayJa[w];
        j["weekday_en"] = kWeekdayEn[w];
        j.update(term_json(t.term));
        root["terms"].push_back(j);
    }
    return root.dump(2) + "\n";
}

std::string phases_text(int year, const TimeZone& zone, const std::vector<PhaseInstant>& phases) {
    std::string out = fmt::format("Principal phases of the Moon in {} ({})\n\n", year,
                                  clock_of_instants(zone, phases));
    for (const PhaseInstant& p : phases) {
        out +=
            fmt::format("{}  {}  {}  {}  {}\n", to_string(p.when.date), weekday_short(p.when.date),
                        hhmm(p.when.hours), phase_name(p.phase), phase_name_en(p.phase));
    }
    return out;
}

std::string phases_csv(const std::vector<PhaseInstant>& phases) {
    std::string out = "date,time,hours,phase,name_ja,utc_offset\n";
    for (const PhaseInstant& p : phases) {
        out += fmt::format("{},{},{},{},{},{}\n", to_string(p.when.date), hhmm(p.when.hours),
                           number(p.when.hours), phase_key(p.phase), phase_name(p.phase),
                           offset_text(p.when.utc_offset));
    }
    return out;
}

std::string phases_json(int year, const TimeZone& zone, const std::vector<PhaseInstant>& phases) {
    ordered_json root;
    root["year"] = year;
    root["time_zone"] = zone.label();
    root["phases"] = ordered_json::array();
    for (const PhaseInstant& p : phases) {
        ordered_json j;
        j["date"] = to_string(p.when.date);
        j["time"] = hhmm(p.when.hours);
        j["hours"] = p.when.hours;
        j["utc_offset"] = offset_text(p.when.utc_offset);
        j["phase"] = phase_key(p.phase);
        j["name_ja"] = phase_name(p.phase);
        j["name_en"] = phase_name_en(p.phase);
        j["jd_ut"] = p.when.jd_ut;
        root["phases"].push_back(j);
    }
    return root.dump(2) + "\n";
}

std::string calendar_text(int year, const TimeZone& zone, const std::vector<CalendarEntry>& entries,
                          const Place* place) {
    std::string out = fmt::format(
        "The Japanese calendar of {}: solar terms, 雑節, principal phases of the Moon, national "
        "holidays and eclipses (times {}; eclipses at greatest eclipse{}; holidays and 雑節 on "
        "Japan's dates)\n\n",
        year, zone.label(), place ? fmt::format(", seen from {}", place->name) : "");
    for (const CalendarEntry& e : entries) {
        std::string line = fmt::format("{}  {}  {:<5}  {:<8}  {:<14}  {}", to_string(e.date),
                                       weekday_short(e.date), e.when ? hhmm(e.when->hours) : "",
                                       entry_kind_key(e.kind), e.name, e.name_en);
        if (e.visible) line += *e.visible ? " (visible)" : " (not visible)";
        out += line + "\n";
    }
    return out;
}

std::string calendar_csv(const std::vector<CalendarEntry>& entries) {
    std::string out = "date,time,hours,kind,name_ja,name_en,utc_offset,visible\n";
    for (const CalendarEntry& e : entries) {
        out += fmt::format("{},{},{},{},{},{},{},{}\n", to_string(e.date),
                           e.when ? hhmm(e.when->hours) : "", e.when ? number(e.when->hours) : "",
                           entry_kind_key(e.kind), csv_field(e.name), csv_field(e.name_en),
                           e.when ? offset_text(e.when->utc_offset) : "",
                           e.visible ? (*e.visible ? "yes" : "no") : "");
    }
    return out;
}

std::string calendar_json(int year, const TimeZone& zone, const std::vector<CalendarEntry>& entries,
                          const Place* place) {
    ordered_json root;
    root["year"] = year;
    root["time_zone"] = zone.label();
    if (place) {
        root["place"] = {{"name", place->name},
                         {"latitude", place->latitude},
                         {"longitude", place->longitude},
                         {"height", place->height}};
    }
    root["entries"] = ordered_json::array();
    for (const CalendarEntry& e : entries) {
        ordered_json j;
        j["date"] = to_string(e.date);
        j["time"] = e.when ? ordered_json(hhmm(e.when->hours)) : ordered_json(nullptr);
        j["hours"] = e.when ? ordered_json(e.when->hours) : ordered_json(nullptr);
        j["utc_offset"] =
            e.when ? ordered_json(offset_text(e.when->utc_offset)) : ordered_json(nullptr);
        j["kind"] = entry_kind_key(e.kind);
        j["name_ja"] = e.name;
        j["name_en"] = e.name_en;
        // An eclipse seen from a place: whether the place sees it.
        if (e.visible) j["visible"] = *e.visible;
        root["entries"].push_back(j);
    }
    return root.dump(2) + "\n";
}

std::string raw_exports_text(const Place& place, const Date& date, const RawExports& raw) {
    std::string out = place_heading(place) + "\n";
    out += fmt::format(
        "{}: the four exported functions as a host calls them (hours of JST; full-precision "
        "numbers)\n\n",
        to_string(date));
    std::string bytes;
    for (unsigned char c : raw.term_sjis)
        bytes += fmt::format("{}{:02x}", bytes.empty() ? "" : " ", c);
    out += fmt::format("set_data  weekday {} ({})\n", raw.weekday,
                       raw.weekday >= 0 && raw.weekday <= 6 ? kWeekdayEn[raw.weekday] : "?");
    if (raw.term_sjis.empty()) {
        out += "          term \"\" (no term on the date)\n";
    } else {
        out += fmt::format("          term \"{}\" (Shift-JIS bytes {})\n", raw.term_utf8, bytes);
    }
    out += fmt::format("          term_hour {}\n\n", number(raw.term_hour));
    auto event_line = [&out](const char* function, const RawEvent& e) {
        const std::string call = fmt::format("{}({} = {})", function, e.index_name, e.index);
        out += fmt::format("{:<42}time {:<20} angle {}{}\n", call, number(e.time), number(e.angle),
                           e.failure ? fmt::format("  ({})", e.failure) : "");
    };
    for (const RawEvent& e : raw.sun) event_line("sun_rs", e);
    for (const RawEvent& e : raw.moon) event_line("moon_rs", e);
    out += "\n";
    constexpr int kHours[] = {0, 12};
    for (std::size_t i = 0; i < raw.age.size(); ++i) {
        out += fmt::format("moon_age({:>2})  {}{}\n", kHours[i], number(raw.age[i]),
                           raw.age_failure[i] ? fmt::format("  ({})", raw.age_failure[i]) : "");
    }
    return out;
}

std::string places_text(const UserPlaces& user) {
    auto row = [](std::string_view name, std::string_view prefecture, std::string_view latitude,
                  std::string_view longitude, double height, std::string_view rest) {
        return fmt::format("  {:<11} {:<10} {:>8} {:>9} {:>5} m  {}\n", name, prefecture, latitude,
                           longitude, number(height), rest);
    };
    std::string out =
        "Built-in places: the prefectural offices of the 47 capitals and the city halls of other "
        "cities (WGS 84; degrees north and east, metres)\n";
    // The regions in their order, each with its places in the library's order.
    int regions = 0;
    for (int i = 0; i < tsukihi_place_count(); ++i) {
        tsukihi_place_info info{};
        tsukihi_place(i, &info);
        regions = std::max(regions, info.region + 1);
    }
    for (int region = 0; region < regions; ++region) {
        bool heading = false;
        for (int i = 0; i < tsukihi_place_count(); ++i) {
            tsukihi_place_info p{};
            tsukihi_place(i, &p);
            if (p.region != region) continue;
            auto called = [i](int form) { return tsukihi_place_name(i, form); };
            if (!std::exchange(heading, true)) {
                out += fmt::format("\n{} {}\n", called(TSUKIHI_PLACE_REGION),
                                   called(TSUKIHI_PLACE_REGION_JA));
            }
            // To the precision of the source: 0.0001 degree for the capitals, 0.001 for the
            // other cities (decimal points aligned).
            const char* form = p.capital ? "{:.4f}" : "{:.3f} ";
            out += row(called(TSUKIHI_PLACE_NAME), called(TSUKIHI_PLACE_PREFECTURE),
                       fmt::format(fmt::runtime(form), p.latitude),
                       fmt::format(fmt::runtime(form), p.longitude), p.height,
                       fmt::format("{} ({})", called(TSUKIHI_PLACE_NAME_JA),
                                   called(TSUKIHI_PLACE_PREFECTURE_JA)));
        }
    }
    if (!user.places.empty()) {
        out += fmt::format("\nYour places ({})\n", user.file);
        for (const UserPlace& p : user.places) {
            out += row(p.name, "", fmt::format("{:.4f}", p.latitude),
                       fmt::format("{:.4f}", p.longitude), p.height, p.tz);
        }
    }
    // No trailing blanks on rows without a time zone.
    std::string trimmed;
    for (std::size_t start = 0; start < out.size();) {
        const std::size_t end = out.find('\n', start);
        std::string_view line(out.data() + start, end - start);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        trimmed.append(line).append("\n");
        start = end + 1;
    }
    return trimmed;
}

std::string for_excel(std::string_view csv) {
    std::string out = "\xEF\xBB\xBF";
    for (char c : csv) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// ---- Positions: `sky` and `now` ---------------------------------------------------------------

std::string sky_text(const Place& place, const std::string& clock, const Date& date,
                     const std::vector<SkyRow>& rows) {
    std::string out = place_heading(place) + "\n";
    out += fmt::format(
        "{}  ({}; altitude with refraction, azimuth from north through east, in degrees)\n\n",
        to_string(date), clock);
    out += fmt::format("{:<7}{:>9}{:>9}{:>10}{:>9}{:>7}\n", "time", "Sun alt", "Sun az", "Moon alt",
                       "Moon az", "lit");
    for (const SkyRow& r : rows) {
        out += fmt::format("{:<7}{:>8.1f}°{:>8.1f}°{:>9.1f}°{:>8.1f}°{:>6.0f}%\n", hhmm(r.hours),
                           r.sky.sun.altitude, r.sky.sun.azimuth, r.sky.moon.altitude,
                           r.sky.moon.azimuth, 100.0 * r.sky.moon_illuminated);
    }
    return out;
}

std::string sky_csv(const Date& date, int utc_offset, const std::vector<SkyRow>& rows) {
    std::string out =
        "date,time,hours,utc_offset,sun_altitude,sun_azimuth,moon_altitude,moon_azimuth,"
        "moon_illuminated\n";
    for (const SkyRow& r : rows) {
        out += fmt::format("{},{},{},{},{},{},{},{},{}\n", to_string(date), hhmm(r.hours),
                           number(r.hours), offset_text(utc_offset), number(r.sky.sun.altitude),
                           number(r.sky.sun.azimuth), number(r.sky.moon.altitude),
                           number(r.sky.moon.azimuth), number(r.sky.moon_illuminated));
    }
    return out;
}

namespace {

ordered_json body_json(const BodyPlace& b, bool moon) {
    ordered_json j;
    j["altitude"] = (b.altitude);
    j["azimuth"] = (b.azimuth);
    if (moon) {
        j["distance_km"] = b.distance;
    } else {
        j["distance_au"] = b.distance;
    }
    return j;
}

}  // namespace

std::string sky_json(const Place& place, const std::string& clock, const Date& date, int utc_offset,
                     int every_minutes, const std::vector<SkyRow>& rows) {
    ordered_json root;
    root["place"] = place_json(place);
    root["time_zone"] = clock;
    root["date"] = to_string(date);
    root["utc_offset"] = offset_text(utc_offset);
    root["every_minutes"] = every_minutes;
    root["rows"] = ordered_json::array();
    for (const SkyRow& r : rows) {
        ordered_json row;
        row["time"] = hhmm(r.hours);
        row["hours"] = r.hours;
        row["sun"] = {{"altitude", (r.sky.sun.altitude)}, {"azimuth", (r.sky.sun.azimuth)}};
        row["moon"] = {{"altitude", (r.sky.moon.altitude)},
                       {"azimuth", (r.sky.moon.azimuth)},
                       {"illuminated", (r.sky.moon_illuminated)}};
        root["rows"].push_back(row);
    }
    return root.dump(2) + "\n";
}

const char* phase_words(double e) {
    // Bands of the elongation: the principal phases within 10 degrees of their own.
    if (e < 10.0 || e >= 350.0) return "new moon";
    if (e < 80.0) return "waxing crescent";
    if (e < 100.0) return "first quarter";
    if (e < 170.0) return "waxing gibbous";
    if (e < 190.0) return "full moon";
    if (e < 260.0) return "waning gibbous";
    if (e < 280.0) return "last quarter";
    return "waning crescent";
}

const char* compass_point(double azimuth) {
    static constexpr const char* kPoints[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                              "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    const int i = static_cast<int>(std::floor(azimuth / 22.5 + 0.5)) % 16;
    return kPoints[i < 0 ? i + 16 : i];
}

std::string now_text(const Place& place, const NowView& now) {
    std::string out = place_heading(place) + "\n";
    out += fmt::format("{} {}  ({})\n\n", to_string(now.date), hhmm(now.hours), now.clock);
    auto body = [&out](const char* label, const BodyPlace& b, const std::string& distance) {
        out += fmt::format("{:<6}altitude {:>5.1f}°  azimuth {:>5.1f}° {:<3}  distance {}\n", label,
                           b.altitude, b.azimuth, compass_point(b.azimuth), distance);
    };
    body("Sun", now.sky.sun, fmt::format("{:.5f} AU", now.sky.sun.distance));
    body("Moon", now.sky.moon, fmt::format("{:.0f} km", now.sky.moon.distance));
    out += fmt::format("{:<6}{}, {:.0f}% lit, age {:.1f} days\n\n", "",
                       phase_words(now.sky.moon_elongation), 100.0 * now.sky.moon_illuminated,
                       now.moon_age);
    out += "Next events\n";
    for (const NextEvent& e : now.next) {
        out += fmt::format("  {:<13}{} {}  {} {:>5.1f}°\n", e.name, to_string(e.date),
                           hhmm(e.hours), e.transit ? "alt" : "az ", e.angle);
    }
    return out;
}

std::string now_csv(const NowView& now) {
    return fmt::format(
        "date,time,hours,utc_offset,sun_altitude,sun_azimuth,sun_distance_au,moon_altitude,"
        "moon_azimuth,moon_distance_km,moon_illuminated,moon_age\n"
        "{},{},{},{},{},{},{},{},{},{},{},{}\n",
        to_string(now.date), hhmm(now.hours), number(now.hours), offset_text(now.utc_offset),
        number(now.sky.sun.altitude), number(now.sky.sun.azimuth), number(now.sky.sun.distance),
        number(now.sky.moon.altitude), number(now.sky.moon.azimuth), number(now.sky.moon.distance),
        number(now.sky.moon_illuminated), number(now.moon_age));
}

std::string now_json(const Place& place, const NowView& now) {
    ordered_json root;
    root["place"] = place_json(place);
    root["time_zone"] = now.clock;
    root["date"] = to_string(now.date);
    root["time"] = hhmm(now.hours);
    root["hours"] = now.hours;
    root["utc_offset"] = offset_text(now.utc_offset);
    root["sun"] = body_json(now.sky.sun, false);
    ordered_json moon = body_json(now.sky.moon, true);
    moon["illuminated"] = (now.sky.moon_illuminated);
    moon["phase"] = phase_words(now.sky.moon_elongation);
    moon["age"] = now.moon_age;
    root["moon"] = moon;
    root["next"] = ordered_json::array();
    for (const NextEvent& e : now.next) {
        ordered_json j;
        j["event"] = e.name;
        j["date"] = to_string(e.date);
        j["time"] = hhmm(e.hours);
        j[e.transit ? "altitude" : "azimuth"] = (e.angle);
        root["next"].push_back(j);
    }
    return root.dump(2) + "\n";
}

}  // namespace tsukihi_cli
