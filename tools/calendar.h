// The Japanese calendar from the library: the lunisolar date (旧暦), 六曜, 干支, the national
// holiday and the 雑節 of each date, and the year's list of solar terms, 雑節, principal phases
// and holidays. Every call into the library's calendar is made here. The calendar is Japan's:
// its dates are those of JST whatever clock the almanac's times are on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "almanac.h"
#include "dates.h"
#include "zones.h"

namespace tsukihi_cli {

// The calendar of `count` consecutive dates (DayAlmanac::calendar) from `from` (asked of the
// library a year at a time).
std::vector<CalendarDay> calendar_days(Date from, int count);

// What an entry of the year's list is.
enum class EntryKind { kTerm, kSeasonal, kPhase, kHoliday, kEclipse };
inline constexpr EntryKind kEntryKinds[] = {EntryKind::kTerm, EntryKind::kSeasonal,
                                            EntryKind::kPhase, EntryKind::kHoliday,
                                            EntryKind::kEclipse};
// "term", "seasonal", "phase", "holiday", "eclipse".
const char* entry_kind_key(EntryKind kind);

struct CalendarEntry {
    EntryKind kind = EntryKind::kTerm;
    Date date;
    std::optional<Instant> when;  // terms, phases and eclipses (greatest eclipse); holidays and
                                  // 雑節 are dates only
    std::string name;             // Japanese
    std::string name_en;
    // A key that names the same phenomenon in every run, for iCalendar UIDs: the term's degree
    // and year, the phase and its lunation, or the holiday's or 雑節's number and its occurrence
    // in the year.
    std::string key;
    // An eclipse with a place given: whether the place sees any of it (the Sun, or the Moon,
    // above its horizon during the eclipse).
    std::optional<bool> visible;
};

// The 24 solar terms, the principal phases and the eclipses (at greatest eclipse) of the year on
// the zone's clock, and the holidays and 雑節 of the year's Japanese dates, those of the kinds
// asked for: by date, a date's holidays and 雑節 first, then its timed entries in order of time.
// With a place, each eclipse says whether the place sees it.
std::vector<CalendarEntry> calendar_year(int year, const TimeZone& zone,
                                         const std::vector<EntryKind>& kinds,
                                         const Place* place = nullptr);

}  // namespace tsukihi_cli
