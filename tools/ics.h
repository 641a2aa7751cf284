// The year's calendar as an iCalendar file (RFC 5545) for calendar programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calendar.h"
#include "zones.h"

namespace tsukihi_cli {

// One VEVENT per entry: holidays and 雑節 as all-day events of their Japanese date; solar terms,
// phases and eclipses (at greatest eclipse; with `place`, saying whether it is seen there) as
// events at their instant in UTC, rounded to the minute as the almanac prints
// them. UIDs come from the entries' keys, so that importing the file again updates the events
// instead of adding them twice. `stamp` (seconds from 1970-01-01 0h UTC) is the DTSTAMP of
// every event; `version` goes into PRODID. Lines end in CRLF and are folded at 75 octets.
std::string calendar_ics(int year, const TimeZone& zone, const std::vector<CalendarEntry>& entries,
                         const std::string& version, std::int64_t stamp,
                         const Place* place = nullptr);

}  // namespace tsukihi_cli
