// One day of the almanac, read from the library through its public header.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "dates.h"
#include "places.h"

namespace tsukihi_cli {

// An event as the library gives it: hours of JST from 0h of the date and an angle in degrees
// (azimuth for rises, sets and twilights; altitude for transits).
struct Event {
    double hours = 0;
    double angle = 0;
    // False when the event does not fall on the date (a Moon time below 0 or of 24 and more) or
    // when the library's search failed (time and angle both exactly 0).
    bool on_date = false;
};

// The Sun's events in the order the day runs through them.
enum SunEvent { kMorningTwilight, kSunrise, kSunTransit, kSunset, kEveningTwilight, kSunEvents };
enum MoonEvent { kMoonrise, kMoonTransit, kMoonset, kMoonEvents };

struct SolarTerm {
    std::string name;  // UTF-8, e.g. "春分"
    double hours = 0;  // JST, 0 < hours <= 24
};

struct DayAlmanac {
    Date date;
    int weekday = 0;  // 0 Sunday .. 6 Saturday
    std::array<Event, kSunEvents> sun;
    std::array<Event, kMoonEvents> moon;
    std::optional<double> moon_age_noon;  // days; empty when the library did not settle
    std::optional<SolarTerm> term;
};

// Computes one date at one place. The library keeps one record for the whole process, so the
// program calls it from one thread only.
DayAlmanac compute_day(const Place& place, const Date& date);

// The Moon's age (days since new moon) at a whole hour of `date`, 24 being 0h of the next date;
// empty when the library did not settle. Leaves the day's other results alone.
std::optional<double> moon_age_at(const Place& place, const Date& date, int hour);

// Converts a term name from Shift-JIS (code page 932) to UTF-8.
std::string sjis_to_utf8(const char* sjis);

// Labels for angles: "az" for rises, sets and twilights, "alt" for transits.
bool is_transit(SunEvent e);
bool is_transit(MoonEvent e);

}  // namespace tsukihi_cli
