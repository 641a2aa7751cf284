// The almanac of one civil date at one place, for any UTC offset, with every event solved to
// convergence and a status for each: the calculation behind the reentrant API. The conventions
// and the series are those of the day's searches (events.h); what differs is how the events are
// found: the positions of the Sun and the Moon are taken at a few nodes of the date and
// interpolated, the meridian passages split the date into arcs on which the altitude rises or
// falls, and each crossing of an event's altitude is bracketed on its arc and solved.
#pragma once

#include <cstdint>

#include "geometry/observer.h"

namespace tsukihi {

// The eight events of the reentrant day, indexed as the public header's TSUKIHI_EVENT_.
inline constexpr int kDayEvents = 8;

enum class event_status {
    ok,     // it happens on the date
    none,   // not on this date: on a neighbouring one
    above,  // the body stays above the event's altitude all day
    below,  // the body stays below it all day
};

struct day_event_result {
    event_status status;
    double hours;  // [0, 24) when ok, else 0
    double angle;  // azimuth, or altitude with refraction at transit; 0 unless ok
};

// A civil date: the day number K of its 0h (days of TT from J2000.0: the exported rules add a
// linear delta-T, this API the observed values and their extrapolation, time/delta_t.h) and the
// offset of its clock from Japan Standard Time. Built by civil_frame from the date and the UTC
// offset.
struct civil_day_frame {
    std::int64_t day;  // days from 2000-01-01 (time/civil_date.h)
    double utc_offset_hours;
    double k_day;      // K of 0h of the civil date
    double jst_shift;  // (9 - UTC offset) / 24: what turns a fraction of this date into one of
                       // the JST date whose day number the sidereal time formula counts from
    double equation_of_equinoxes;  // degrees, at noon: apparent minus mean sidereal time
};
civil_day_frame civil_frame(std::int32_t year, std::int32_t month, std::int32_t day,
                            double utc_offset_hours);

struct almanac_day {
    day_event_result events[kDayEvents];
    int term_degree;     // the boundary degree crossed on the date, or -1
    double term_hours;   // its instant, hours of the civil date
    int phase;           // the principal phase on the date (0 new to 3 last quarter), or -1
    double phase_hours;  // its instant, hours of the civil date
    double moon_age;     // days since the new moon, at 12:00 of the date
    double illuminated;  // illuminated fraction of the Moon's disc at 12:00
};

// The almanac of a date for an observer whose latitude and longitude are WGS 84 as given: the
// exported rules move a place to the Tokyo Datum first (about 10" in Japan, under a second of
// time), a convention of theirs that means nothing outside Japan and that a modern position,
// on the same datum as the ephemerides, does not need.
almanac_day compute_almanac_day(const observer& where, const civil_day_frame& frame);

// The Moon's age in days, unrounded, at the fraction f (days from 0h) of a civil date.
double moon_age_at(const civil_day_frame& frame, double f);

}  // namespace tsukihi
