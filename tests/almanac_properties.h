// What a host may rely on after any call, whatever the arguments: shared by the table of
// hostile inputs and by the fuzzer. Each check returns an empty string, or what was wrong.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "names/term_names.h"
#include "tsukihi.h"

namespace almanac_properties {

struct snapshot {
    double sun_time[5], sun_angle[5], moon_time[3], moon_angle[3];
};

inline snapshot take_snapshot() {
    snapshot s{};
    for (int i = 0; i < 5; ++i) sun_rs(i + 1, &s.sun_time[i], &s.sun_angle[i]);
    for (int i = 0; i < 3; ++i) moon_rs(i + 1, &s.moon_time[i], &s.moon_angle[i]);
    return s;
}

inline bool same(const snapshot& a, const snapshot& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A time is the failure pair (0, 0), or finite and within reach of nine corrections from the
// start hour of its search: half a turn of hour angle at most per pass (a quarter at transit).
inline std::string check_event(const char* what, double time, double angle, double start,
                               double reach) {
    if (time == TSUKIHI_NO_EVENT_TIME && angle == TSUKIHI_NO_EVENT_ANGLE) return "";
    if (!std::isfinite(time) || !std::isfinite(angle)) return std::string(what) + " not finite";
    if (std::fabs(time - start) > reach + 1e-9) return std::string(what) + " out of reach";
    return "";
}

// Checks the results of a set_data call and the accessors that follow it.
inline std::string check_day(const char* name, int32_t weekday, double term_hour) {
    if (weekday < 0 || weekday > 6) return "weekday " + std::to_string(weekday);
    if (name[0] == '\0') {
        if (term_hour != 0.0) return "term hour without a name";
    } else {
        bool known = false;
        // Any entry but the placeholder that no degree selects.
        for (int i = 0; i < tsukihi::kTermNameCount; ++i) {
            known = known || std::strcmp(tsukihi::kTermNames[i].shift_jis, name) == 0;
        }
        if (!known) return "unknown term name";
        if (!(term_hour > 0.0 && term_hour <= 24.0)) return "term hour outside (0, 24]";
    }
    const snapshot s = take_snapshot();
    const double sun_start[5] = {3.5, 20.5, 12.0, 3.5, 20.5};
    for (int i = 0; i < 5; ++i) {
        const double reach = (i == 2 ? 0.25 : 0.5) * 24.0 * 9.0;
        std::string e =
            check_event("sun event", s.sun_time[i], s.sun_angle[i], sun_start[i], reach);
        if (!e.empty()) return e + " " + std::to_string(i + 1);
    }
    const double moon_day = 24.0 / 347.8;  // hours per degree of the Moon's hour angle
    for (int i = 0; i < 2; ++i) {
        std::string e = check_event("moon event", s.moon_time[i], s.moon_angle[i], 12.0,
                                    180.0 * moon_day * 9.0);
        if (!e.empty()) return e + " " + std::to_string(i + 1);
    }
    // The transit search starts from the moonrise: its whole hours plus 6, or 1 past 24.
    const double rise = s.moon_time[0];
    double start = std::trunc(rise) + 6.0;
    if (start > 24.0) start = 1.0;
    std::string e =
        check_event("moon transit", s.moon_time[2], s.moon_angle[2], start, 90.0 * moon_day * 9.0);
    if (!e.empty()) return e;
    for (int32_t index : {0, 6, -1, INT32_MIN, INT32_MAX}) {
        double t = 0.0, a = 0.0;
        sun_rs(index, &t, &a);
        if (t != TSUKIHI_BAD_INDEX_TIME || a != TSUKIHI_BAD_INDEX_ANGLE) return "sun_rs sentinel";
        if (index != 6) {
            moon_rs(index == 0 ? 4 : index, &t, &a);
            if (t != TSUKIHI_BAD_INDEX_TIME || a != TSUKIHI_BAD_INDEX_ANGLE) {
                return "moon_rs sentinel";
            }
        }
    }
    return "";
}

// The age is 99.0, or a whole number of tenths from 0 to 31.
inline std::string check_age(double age) {
    if (age == TSUKIHI_AGE_FAILED) return "";
    if (!(age >= 0.0 && age <= 31.0)) return "age " + std::to_string(age) + " outside [0, 31]";
    if (age != std::floor(age * 10.0 + 0.5) * 0.1) return "age not a whole number of tenths";
    return "";
}

// Calls the reentrant day and checks what a host may rely on: a return code and an untouched
// result, or a full result whose statuses are the four values, with a time in [0, 24) and finite
// angles exactly where the status is ok, and nothing elsewhere.
inline std::string check_reentrant_day(double lat, double lon, double height, int32_t year,
                                       int32_t month, int32_t day, double offset) {
    tsukihi_day r;
    std::memset(&r, 0x77, sizeof r);
    r.size = sizeof r;
    const tsukihi_day before = r;
    const int32_t code = tsukihi_compute_day(lat, lon, height, year, month, day, offset, &r);
    if (code != TSUKIHI_OK) {
        if (std::memcmp(&r, &before, sizeof r) != 0) return "result written on an error";
        if (std::strcmp(tsukihi_error_text(code), "unknown error code") == 0) return "bad code";
        return "";
    }
    if (r.size != sizeof r || r.weekday < 0 || r.weekday > 6) return "size or weekday";
    for (const tsukihi_event& e : r.events) {
        if (e.status == TSUKIHI_STATUS_OK) {
            if (!(e.hours >= 0.0 && e.hours < 24.0)) return "time outside [0, 24)";
            if (!std::isfinite(e.angle)) return "angle not finite";
        } else if (e.status == TSUKIHI_STATUS_NONE || e.status == TSUKIHI_STATUS_ABOVE ||
                   e.status == TSUKIHI_STATUS_BELOW) {
            if (e.hours != 0.0 || e.angle != 0.0) return "a time without an event";
        } else {
            return "status " + std::to_string(e.status);
        }
    }
    if (r.term >= 0 &&
        (tsukihi_term_name(r.term) == nullptr || !(r.term_hours >= 0.0 && r.term_hours < 24.0))) {
        return "term";
    }
    if (!(r.moon_age >= 0.0 && r.moon_age < 30.0)) return "moon age";
    if (!(r.illuminated >= 0.0 && r.illuminated <= 1.0)) return "illuminated fraction";
    return "";
}

// A date of a run against the single day of the same date: the same weekday, terms and phases;
// the instants within 2e-6 hour (7 ms), the angles within 1e-4 degree and the illuminated
// fraction within 1e-8, what sharing one
// expansion of each theory between two dates moves them by (bench/day_changes.c over
// 1901-2099 at a hundred places: 4.4 ms and 1.7e-5 degree at most), and so the day length and
// its change. That is where `strict` asks it. The fuzzer, on places and dates of every kind,
// reaches events that graze their altitude, where a change of 0.001" in a position moves the
// instant by up to seconds and may make or unmake the event: it lets the statuses differ there
// and compares the instants within a minute and the angles within a degree, which still
// catches a day of another date, place or clock.
inline std::string check_run_day(const tsukihi_day& run, const tsukihi_day& one, bool strict) {
    const double kHours = strict ? 2e-6 : 1.0 / 60.0, kDegrees = strict ? 1e-4 : 1.0;
    if (run.size != one.size || run.weekday != one.weekday) return "size or weekday";
    // A transit's angle is its altitude with the almanac's refraction, whose formula swings
    // without bound for an altitude between -4.4 and about -3 degrees (its tangent passes 0
    // and 90 degrees there) and turns a change of 1e-8 degree into any other: the fuzzer, which
    // reaches such places, compares a transit by its instant alone.
    const auto differ = [&](const tsukihi_event& a, const tsukihi_event& b, bool transit) {
        if (a.status != b.status) return strict;
        if (a.status != TSUKIHI_STATUS_OK) return false;
        const bool angles = strict || !transit;
        return !(std::fabs(a.hours - b.hours) <= kHours &&
                 (!angles || std::fabs(std::remainder(a.angle - b.angle, 360.0)) <= kDegrees));
    };
    for (int k = 0; k < TSUKIHI_EVENT_COUNT; ++k) {
        const bool transit = k == TSUKIHI_EVENT_SUN_TRANSIT || k == TSUKIHI_EVENT_MOON_TRANSIT;
        if (differ(run.events[k], one.events[k], transit)) return "event " + std::to_string(k);
    }
    if (run.term != one.term || run.phase != one.phase) return "term or phase";
    if (!(std::fabs(run.term_hours - one.term_hours) <= 2e-6 &&
          std::fabs(run.phase_hours - one.phase_hours) <= 2e-6)) {
        return "the term's or the phase's hour";
    }
    if (!(std::fabs(run.moon_age - one.moon_age) <= 1e-9 &&
          std::fabs(run.illuminated - one.illuminated) <= 1e-8)) {
        return "moon age or illuminated fraction";
    }
    if (one.size <= TSUKIHI_DAY_SIZE_V1) return "";
    for (int k = 0; k < TSUKIHI_TWILIGHT_COUNT; ++k) {
        if (differ(run.twilights[k], one.twilights[k], false)) {
            return "twilight " + std::to_string(k);
        }
    }
    if (!strict) return "";
    if (!(std::fabs(run.day_length - one.day_length) <= 2 * kHours &&
          std::fabs(run.day_length_change - one.day_length_change) <= 4 * kHours)) {
        return "day length or its change";
    }
    return "";
}

}  // namespace almanac_properties
