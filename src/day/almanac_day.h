// The almanac of one civil date at one place, for any UTC offset, with every event solved to
// convergence and a status for each: the calculation behind the reentrant API. The conventions
// are those of the day's searches (events.h); the positions are the precise ones, the Sun's of
// VSOP87 and the Moon's of ELP/MPP02 made apparent as the instants take them (precise_sun.h,
// precise_moon.h), and seen from the observer on the WGS 84 ellipsoid. The positions are taken
// at a few nodes of the date and interpolated, the meridian passages split the date into arcs on
// which the altitude rises or falls, and each crossing of an event's altitude is bracketed on its
// arc and solved.
#pragma once

#include <cstdint>
#include <optional>

#include "day/new_moons.h"
#include "ephemeris/earth_orientation.h"
#include "ephemeris/elpmpp02.h"
#include "ephemeris/precise_sun.h"
#include "geometry/observer.h"

namespace tsukihi {

// The eight events of the reentrant day, indexed as the public header's TSUKIHI_EVENT_, and its
// six twilights of the Sun's centre 6, 12 and 18 degrees down (dawn, dusk; civil first), indexed
// as TSUKIHI_TWILIGHT_.
inline constexpr int kDayEvents = 8;
inline constexpr int kDayTwilights = 6;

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

// A civil date: its 0h as days from J2000.0 on both time scales: TT for the positions (the
// exported rules add a linear delta-T, this API the observed values and their extrapolation,
// time/delta_t.h), UT for the Earth's rotation. Built by civil_frame from the date and the UTC
// offset.
struct civil_day_frame {
    std::int64_t day;  // days from 2000-01-01 (time/civil_date.h)
    double utc_offset_hours;
    double k_day;   // TT, days from J2000.0, of 0h of the civil date
    double ut_day;  // UT, days from J2000.0, of the same instant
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
    // Filled only when compute_almanac_day is asked for them:
    day_event_result twilights[kDayTwilights];  // azimuths as angles
    double day_length;         // hours of the date with the Sun's upper limb above the horizon
    double day_length_change;  // hours: day_length less the day before's
};

// The almanac of a date for an observer whose latitude and longitude are WGS 84 as given: the
// exported rules move a place to the Tokyo Datum first (about 10" in Japan, under a second of
// time), a convention of theirs that means nothing outside Japan and that a modern position,
// on the same datum as the ephemerides, does not need.
// With twilights, the six twilights and the day length too.
//
// The Moon's age counts from the new moon of the date's lunation, a function of the lunation
// alone; a run of dates passes one memo from date to date, so that each lunation's new moon is
// searched for once, and every result stays the very one of the date alone.
almanac_day compute_almanac_day(const observer& where, const civil_day_frame& frame,
                                bool twilights = false, new_moon_memo* memo = nullptr);

// A run of consecutive dates at one place on one clock, taken in pairs of dates, each pair
// starting on an even day count (civil_day_frame::day) and sharing one expansion of each theory:
// the Moon's nine nodes every six hours and the Sun's five every twelve, from the midnight
// between the pair's dates. The expansions and the Earth's orientation are carried from pair to
// pair within blocks of 32 dates that start on a day count divisible by 32, each block from
// fresh ones at its first pair (within 1e-6" of fresh expansions at every pair). So a date's day
// is the same in every run that holds it, and within some milliseconds of its single day
// (compute_almanac_day). Each date's change of the day length is the difference of its own day
// length and the date before's. Allocates nothing; some 43 KB, to be kept on the stack.
class almanac_run {
  public:
    almanac_run(const observer& where, double utc_offset_hours, bool twilights);

    // The days of the pair that starts on pair_day (even), the pairs taken in increasing order:
    // out[d] for the dates that `wanted` asks for.
    void pair(std::int64_t pair_day, const bool wanted[2], almanac_day out[2]);

    // The pair's expansions: the Moon's nine nodes (geocentric, at the light-time of 384400 km),
    // the Sun's five geometric longitudes and radii, the Earth's orientation at each date's
    // noon; the carried expansions then stand at the next pair.
    void expansions(std::int64_t pair_day, const civil_day_frame frames[2], lunar_position moon[9],
                    double geometric[5], double radius[5], earth_orientation sky[2]);

  private:
    // Made in place (43 KB): the Moon's expansions from the block's first midnight less the
    // light-time, the Sun's from that midnight, the Earth's orientation from the first noon.
    struct carried {
        carried(double moon_midnight, double midnight, double ut_noon, double tt_noon)
            : moon(moon_midnight, 0.25, 2.0), sun(midnight, 0.5, 2.0), sky(ut_noon, tt_noon, 1.0) {}
        moon_spread_run moon;
        sun_spread_run sun;
        orientation_run sky;
    };
    void stand_at(std::int64_t pair_day);

    static constexpr std::int64_t kBlockDays = 32;
    observer where_;
    double utc_offset_hours_;
    bool twilights_;
    new_moon_memo memo_;
    std::optional<carried> carried_;
    std::int64_t block_ = 0;
    std::int64_t next_pair_ = 0;  // the pair at which the carried expansions stand
    double sunlight_ = 0.0;       // the Sun's time above the horizon on sunlight_day_
    std::int64_t sunlight_day_ = INT64_MIN;
};

// The altitudes that the day's events reach, for the body's centre seen from the place, without
// refraction: the almanac's (the refraction of 35'08" and the dip of the horizon in the target)
// and the twilights of the rest of the world (the centre 6, 12 and 18 degrees down, with no
// refraction and no dip).
enum class day_target {
    sun_upper_limb,  // the upper limb on the refracted horizon, with the dip
    sun_twilight,    // the centre 7 deg 21' 40" below the horizon, with the dip
    moon_centre,     // the centre on the refracted horizon, with the dip
    civil,
    nautical,
    astronomical,
};

// Where the body stands relative to an event's altitude (degrees above it, negative below) at
// the fraction f of a civil date, the Sun (sun true) or the Moon seen from the place, from the
// precise positions taken at that instant itself, with the nutation, obliquity and sidereal time
// of the instant: the reference that the day's interpolated crossings are checked against.
double direct_height(bool sun, day_target target, const observer& where,
                     const civil_day_frame& frame, double f);

// The Moon's age in days, unrounded, at the fraction f (days from 0h) of a civil date.
double moon_age_at(const civil_day_frame& frame, double f);

}  // namespace tsukihi
