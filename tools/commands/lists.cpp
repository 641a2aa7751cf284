// `terms`, `phases` and `calendar`: the instants of a year, one line each.
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "../almanac.h"
#include "../calendar.h"
#include "../coordinates.h"
#include "../ics.h"
#include "../io.h"
#include "command.h"

namespace tsukihi_cli {
namespace {

// --kinds: a comma-separated list of term, seasonal, phase, holiday and eclipse; all of them by
// default.
std::vector<EntryKind> require_kinds(const std::string& text, bool given) {
    if (!given) return {std::begin(kEntryKinds), std::end(kEntryKinds)};
    std::vector<EntryKind> kinds;
    std::istringstream in(text);
    std::string word;
    while (std::getline(in, word, ',')) {
        const std::string name(trim(word));
        bool known = false;
        for (EntryKind kind : kEntryKinds) {
            if (name == entry_kind_key(kind)) {
                known = true;
                if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
                    kinds.push_back(kind);
                }
            }
        }
        if (!known) {
            throw UsageError{fmt::format(
                "--kinds: '{}' is not a kind; expected a comma-separated list of term, seasonal, "
                "phase, holiday and eclipse",
                name)};
        }
    }
    if (kinds.empty()) {
        throw UsageError{
            "--kinds: the list is empty; expected a comma-separated list of term, seasonal, "
            "phase, holiday and eclipse"};
    }
    return kinds;
}

// The DTSTAMP of an iCalendar file: now, or SOURCE_DATE_EPOCH (seconds since 1970) where it is
// set, for output that is the same on every run.
std::int64_t ics_stamp() {
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch) {
        std::int64_t value = 0;
        const char* end = epoch + std::strlen(epoch);
        const auto [ptr, ec] = std::from_chars(epoch, end, value);
        // Within the years a calendar program accepts.
        if (ec == std::errc() && ptr == end && value >= 0 && value < 253402300800) return value;
        throw UsageError{fmt::format(
            "SOURCE_DATE_EPOCH: '{}' is not a time; expected seconds since 1970-01-01 UTC", epoch)};
    }
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void run_terms(const Context& c) {
    const int year = year_of(c);
    const std::vector<TermInstant> terms = year_terms(year, c.zone);
    switch (c.format) {
        case Format::kText:
        case Format::kIcs:
            write_output(c, terms_text(year, c.zone, terms));
            return;
        case Format::kCsv:
            write_output(c, terms_csv(terms));
            return;
        case Format::kJson:
            write_output(c, terms_json(year, c.place, c.zone, terms));
            return;
    }
}

void run_phases(const Context& c) {
    const int year = year_of(c);
    const std::vector<PhaseInstant> phases = year_phases(year, c.zone);
    switch (c.format) {
        case Format::kText:
        case Format::kIcs:
            write_output(c, phases_text(year, c.zone, phases));
            return;
        case Format::kCsv:
            write_output(c, phases_csv(phases));
            return;
        case Format::kJson:
            write_output(c, phases_json(year, c.zone, phases));
            return;
    }
}

void run_calendar(const Context& c) {
    const int year = year_of(c);
    const std::vector<EntryKind> chosen = require_kinds(c.options.kinds, c.given.kinds);
    const std::int64_t stamp = c.format == Format::kIcs ? ics_stamp() : 0;
    // With a place named (--place or --lat/--lon), each eclipse says whether the place sees it.
    const Place* place = c.given.place || c.given.coordinates ? &c.place : nullptr;
    const std::vector<CalendarEntry> entries = calendar_year(year, c.zone, chosen, place);
    switch (c.format) {
        case Format::kText:
            write_output(c, calendar_text(year, c.zone, entries, place));
            return;
        case Format::kCsv:
            write_output(c, calendar_csv(entries));
            return;
        case Format::kJson:
            write_output(c, calendar_json(year, c.zone, entries, place));
            return;
        case Format::kIcs:
            write_output(c, calendar_ics(year, c.zone, entries, library_version(), stamp, place));
            return;
    }
}

}  // namespace tsukihi_cli
