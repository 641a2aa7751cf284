#include "ics.h"

#include <date/date.h>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <string_view>

#include "output.h"

namespace tsukihi_cli {
namespace {

constexpr std::size_t kLineOctets = 75;  // the longest line, CRLF not counted

// A TEXT value with its backslashes, semicolons, commas and line ends escaped.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
            case ';':
            case ',':
                out += '\\';
                out += c;
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Appends a content line, folded into lines of at most 75 octets (a continuation line starts
// with one space), never inside a UTF-8 character, each ended by CRLF.
void add_line(std::string& out, std::string_view line) {
    std::size_t limit = kLineOctets;
    while (line.size() > limit) {
        std::size_t cut = limit;
        // Back up to the first byte of a UTF-8 character.
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out.append(line.substr(0, cut)).append("\r\n ");
        line.remove_prefix(cut);
        limit = kLineOctets - 1;  // the leading space counts
    }
    out.append(line).append("\r\n");
}

// A UTC date-time, "20260105T082300Z".
std::string utc_text(std::int64_t seconds) {
    const date::sys_seconds t{std::chrono::seconds{seconds}};
    const date::sys_days day = date::floor<date::days>(t);
    const date::year_month_day ymd{day};
    const date::hh_mm_ss<std::chrono::seconds> time{t - day};
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", static_cast<int>(ymd.year()),
                       unsigned{ymd.month()}, unsigned{ymd.day()}, time.hours().count(),
                       time.minutes().count(), time.seconds().count());
}

std::string date_value(const Date& d) {
    return fmt::format("{:04}{:02}{:02}", d.year, d.month, d.day);
}

const char* kind_description(EntryKind kind) {
    switch (kind) {
        case EntryKind::kTerm:
            return "solar term (二十四節気)";
        case EntryKind::kSeasonal:
            return "seasonal day of the Japanese calendar (雑節)";
        case EntryKind::kPhase:
            return "principal phase of the Moon";
        case EntryKind::kHoliday:
            return "national holiday of Japan (国民の祝日・休日)";
        case EntryKind::kEclipse:
            return "eclipse, at its greatest (食の最大)";
    }
    return "";
}

}  // namespace

std::string calendar_ics(int year, const TimeZone& zone, const std::vector<CalendarEntry>& entries,
                         const std::string& version, std::int64_t stamp, const Place* place) {
    std::string out;
    add_line(out, "BEGIN:VCALENDAR");
    add_line(out, "VERSION:2.0");
    add_line(out, fmt::format("PRODID:-//tsukihi//tsukihi {}//EN", version));
    add_line(out, "CALSCALE:GREGORIAN");
    add_line(out, "METHOD:PUBLISH");
    add_line(out, fmt::format("X-WR-CALNAME:{}", escaped(fmt::format("暦 {} (tsukihi)", year))));
    const std::string dtstamp = utc_text(stamp);
    for (const CalendarEntry& e : entries) {
        add_line(out, "BEGIN:VEVENT");
        add_line(out, fmt::format("UID:{}@tsukihi", e.key));
        add_line(out, "DTSTAMP:" + dtstamp);
        std::string description = fmt::format("{}: {}", e.name_en, kind_description(e.kind));
        if (e.when) {
            // The instant to the minute, as the almanac prints it; in UTC, which every calendar
            // program reads alike and shows on its user's clock.
            const double minutes = std::round((e.when->jd_ut - 2440587.5) * 1440.0);
            add_line(out, "DTSTART:" + utc_text(static_cast<std::int64_t>(minutes) * 60));
            const std::string clock =
                zone.is_jst ? "JST" : fmt::format("UTC{}", offset_text(e.when->utc_offset));
            description += fmt::format(", {} {} {}", to_string(e.date), hhmm(e.when->hours), clock);
            if (e.visible && place) {
                description += fmt::format(", {} from {}", *e.visible ? "visible" : "not visible",
                                           place->name);
            }
        } else {
            add_line(out, "DTSTART;VALUE=DATE:" + date_value(e.date));
            add_line(out, "DTEND;VALUE=DATE:" + date_value(next_day(e.date)));
        }
        add_line(out, "SUMMARY:" + escaped(e.name));
        add_line(out, "DESCRIPTION:" + escaped(description));
        add_line(out, fmt::format("CATEGORIES:{}", entry_kind_key(e.kind)));
        add_line(out, "TRANSP:TRANSPARENT");
        add_line(out, "END:VEVENT");
    }
    add_line(out, "END:VCALENDAR");
    return out;
}

}  // namespace tsukihi_cli
