#include "calendar.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "eclipses.h"
#include "io.h"
#include "tsukihi.h"

namespace tsukihi_cli {
namespace {

constexpr int kBatch = 366;  // the most dates the library fills in one call

std::string name_of(int32_t kind, int32_t value, bool english) {
    const char* name = tsukihi_calendar_name(kind, value, english ? 1 : 0);
    return name ? name : "";
}

void check(int32_t code, const Date& date) {
    if (code != TSUKIHI_OK) {
        throw UsageError{fmt::format("{}: the library refuses the arguments: {}", to_string(date),
                                     tsukihi_error_text(code))};
    }
}

// Meeus's lunation number of a principal phase: 0 for the new moon of 2000-01-06, counting one
// a synodic month; the phase's instant lies within a day of its mean one.
long lunation(double jd_ut, int phase) {
    constexpr double kNewMoon2000 = 2451550.09766;
    constexpr double kSynodicMonth = 29.530588861;
    return std::lround((jd_ut - kNewMoon2000) / kSynodicMonth - phase / 4.0);
}

constexpr const char* kPhaseKeys[] = {"new", "first_quarter", "full", "last_quarter"};

// The names of an eclipse as the Japanese almanac and the English catalogues call it.
std::pair<const char*, const char*> eclipse_names(bool solar, int32_t type) {
    switch (type) {
        case TSUKIHI_ECLIPSE_PENUMBRAL:
            return {"半影月食", "Penumbral lunar eclipse"};
        case TSUKIHI_ECLIPSE_PARTIAL:
            return solar ? std::pair{"部分日食", "Partial solar eclipse"}
                         : std::pair{"部分月食", "Partial lunar eclipse"};
        case TSUKIHI_ECLIPSE_ANNULAR:
            return {"金環日食", "Annular solar eclipse"};
        case TSUKIHI_ECLIPSE_TOTAL:
            return solar ? std::pair{"皆既日食", "Total solar eclipse"}
                         : std::pair{"皆既月食", "Total lunar eclipse"};
        case TSUKIHI_ECLIPSE_HYBRID:
            return {"金環皆既日食", "Hybrid solar eclipse"};
        default:
            return solar ? std::pair{"日食", "Solar eclipse"} : std::pair{"月食", "Lunar eclipse"};
    }
}

bool wanted(const std::vector<EntryKind>& kinds, EntryKind kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

const char* entry_kind_key(EntryKind kind) {
    switch (kind) {
        case EntryKind::kTerm:
            return "term";
        case EntryKind::kSeasonal:
            return "seasonal";
        case EntryKind::kPhase:
            return "phase";
        case EntryKind::kHoliday:
            return "holiday";
        case EntryKind::kEclipse:
            return "eclipse";
    }
    return "";
}

std::vector<CalendarDay> calendar_days(Date from, int count) {
    std::vector<CalendarDay> days;
    days.reserve(static_cast<std::size_t>(count));
    std::vector<tsukihi_calendar> buffer(kBatch);
    while (count > 0) {
        const int n = std::min(count, kBatch);
        check(tsukihi_calendar_days(from.year, from.month, from.day, n, buffer.data()), from);
        for (int i = 0; i < n; ++i) {
            const tsukihi_calendar& c = buffer[static_cast<std::size_t>(i)];
            CalendarDay day;
            day.lunisolar_year = c.lunisolar_year;
            day.lunisolar_month = c.lunisolar_month;
            day.lunisolar_leap = c.lunisolar_leap != 0;
            day.lunisolar_day = c.lunisolar_day;
            day.rokuyo = name_of(TSUKIHI_NAME_ROKUYO, c.rokuyo, false);
            day.rokuyo_en = name_of(TSUKIHI_NAME_ROKUYO, c.rokuyo, true);
            day.kanshi = name_of(TSUKIHI_NAME_KANSHI, c.day_kanshi, false);
            day.year_kanshi = name_of(TSUKIHI_NAME_KANSHI, c.year_kanshi, false);
            if (c.holiday != 0) {
                day.holiday = name_of(TSUKIHI_NAME_HOLIDAY, c.holiday, false);
                day.holiday_en = name_of(TSUKIHI_NAME_HOLIDAY, c.holiday, true);
            }
            for (int s = 0; s < std::clamp(c.seasonal_count, 0, 4); ++s) {
                day.seasonal.push_back(name_of(TSUKIHI_NAME_SEASONAL, c.seasonal[s], false));
                day.seasonal_en.push_back(name_of(TSUKIHI_NAME_SEASONAL, c.seasonal[s], true));
            }
            days.push_back(std::move(day));
            from = next_day(from);
        }
        count -= n;
    }
    return days;
}

std::vector<CalendarEntry> calendar_year(int year, const TimeZone& zone,
                                         const std::vector<EntryKind>& kinds, const Place* place) {
    std::vector<CalendarEntry> entries;
    if (wanted(kinds, EntryKind::kHoliday) || wanted(kinds, EntryKind::kSeasonal)) {
        std::vector<tsukihi_calendar_entry> buffer(TSUKIHI_MAX_CALENDAR_ENTRIES);
        int32_t count = 0;
        check(tsukihi_calendar_year(year, buffer.data(), TSUKIHI_MAX_CALENDAR_ENTRIES, &count),
              Date{year, 1, 1});
        std::map<std::pair<int, int>, int> occurrences;
        for (int i = 0; i < std::min<int>(count, TSUKIHI_MAX_CALENDAR_ENTRIES); ++i) {
            const tsukihi_calendar_entry& e = buffer[static_cast<std::size_t>(i)];
            const bool holiday = e.kind == TSUKIHI_ENTRY_HOLIDAY;
            const EntryKind kind = holiday ? EntryKind::kHoliday : EntryKind::kSeasonal;
            if (!wanted(kinds, kind)) continue;
            const int32_t names = holiday ? TSUKIHI_NAME_HOLIDAY : TSUKIHI_NAME_SEASONAL;
            const int n = ++occurrences[{e.kind, e.what}];
            entries.push_back({kind, Date{e.year, e.month, e.day}, std::nullopt,
                               name_of(names, e.what, false), name_of(names, e.what, true),
                               fmt::format("{}-{}-{}-{}", entry_kind_key(kind), year, e.what, n),
                               std::nullopt});
        }
    }
    if (wanted(kinds, EntryKind::kTerm)) {
        for (const TermInstant& t : year_terms(year, zone)) {
            // The 24 solar terms; the seasonal days among the instants (土用入り, 入梅, 半夏生)
            // are 雑節, listed by date with the others.
            if (t.term.degree % 15 != 0) continue;
            entries.push_back({EntryKind::kTerm, t.when.date, t.when, t.term.name, t.term.name_en,
                               fmt::format("term-{}-{}", year, t.term.degree), std::nullopt});
        }
    }
    if (wanted(kinds, EntryKind::kPhase)) {
        for (const PhaseInstant& p : year_phases(year, zone)) {
            const int phase = static_cast<int>(p.phase);
            const char* name = tsukihi_phase_name(phase);
            const char* name_en = tsukihi_phase_name_en(phase);
            entries.push_back({EntryKind::kPhase, p.when.date, p.when, name ? name : "",
                               name_en ? name_en : "",
                               fmt::format("phase-{}-lunation{}", kPhaseKeys[phase],
                                           lunation(p.when.jd_ut, phase)),
                               std::nullopt});
        }
    }
    if (wanted(kinds, EntryKind::kEclipse)) {
        for (const Eclipse& e : year_eclipses(year, zone, place)) {
            const int offset = utc_offset_at_instant(
                zone, static_cast<std::int64_t>(std::floor((e.greatest - 2440587.5) * 86400.0)));
            tsukihi_instant t{};
            check(tsukihi_civil_time(e.greatest, offset / 3600.0, &t), Date{year, 1, 1});
            const Instant when{Date{t.year, t.month, t.day}, t.hours, offset, e.greatest};
            const auto [name, name_en] = eclipse_names(e.solar, e.type);
            // The key names the eclipse by its date of greatest eclipse in UT, the same on
            // every clock.
            tsukihi_instant ut{};
            check(tsukihi_civil_time(e.greatest, 0.0, &ut), Date{year, 1, 1});
            CalendarEntry entry{EntryKind::kEclipse,
                                when.date,
                                when,
                                name,
                                name_en,
                                fmt::format("eclipse-{}-{:04}{:02}{:02}",
                                            e.solar ? "solar" : "lunar", ut.year, ut.month, ut.day),
                                std::nullopt};
            if (e.has_local) entry.visible = e.local.visible != 0;
            entries.push_back(std::move(entry));
        }
    }
    // By date; within a date the holidays and 雑節 (in the library's order) before the timed
    // entries in order of time.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        const auto rank = [](const CalendarEntry& e) {
            return std::tuple(e.date.year, e.date.month, e.date.day, e.when.has_value(),
                              e.when ? e.when->jd_ut : 0.0);
        };
        return rank(a) < rank(b);
    });
    return entries;
}

}  // namespace tsukihi_cli
