// Turns its input into any sequence of calls of the exported functions (the four entry points of
// the almanac and every tsukihi_ function), with any argument values (reals from raw bits, so that
// NaN, infinities and subnormals come up, or ordinary values near Japan and near the edges of the
// ranges so that the searches run deep), and checks after each call what a host may rely on.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "almanac_properties.h"
#include "tsukihi.h"

namespace {

// The arguments of the last set_data: the library keeps its state from one input to the next,
// so a report names the date it was working on.
char last_call[200] = "no set_data yet";

void fail(const std::string& what) {
    std::fprintf(stderr, "property violated: %s after %s\n", what.c_str(), last_call);
    std::abort();
}

double any_real(FuzzedDataProvider& in, double low, double high) {
    if (in.ConsumeBool()) return std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>());
    return in.ConsumeFloatingPointInRange(low, high);
}

std::int32_t any_int(FuzzedDataProvider& in, std::int32_t low, std::int32_t high) {
    if (in.ConsumeBool()) return in.ConsumeIntegral<std::int32_t>();
    return in.ConsumeIntegralInRange(low, high);
}

// A Julian Day of UT: raw bits, or within a few days of either end of the range of instants, or
// anywhere in it.
double any_instant(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>());
        case 1:
            return in.ConsumeFloatingPointInRange(TSUKIHI_FIRST_INSTANT - 3.0,
                                                  TSUKIHI_FIRST_INSTANT + 3.0);
        case 2:
            return in.ConsumeFloatingPointInRange(TSUKIHI_END_INSTANT - 3.0,
                                                  TSUKIHI_END_INSTANT + 3.0);
        default:
            return in.ConsumeFloatingPointInRange(TSUKIHI_FIRST_INSTANT, TSUKIHI_END_INSTANT);
    }
}

// A year at either end of the range, or any.
std::int32_t any_edge_year(FuzzedDataProvider& in) {
    return in.ConsumeBool() ? (in.ConsumeBool() ? TSUKIHI_MIN_YEAR : TSUKIHI_MAX_YEAR)
                            : any_int(in, 1890, 2110);
}

// A name is NULL or non-empty text of printable UTF-8 (no control bytes).
bool sound_name(const char* name) {
    if (name == nullptr) return true;
    if (name[0] == '\0') return false;
    const auto* p = reinterpret_cast<const unsigned char*>(name);
    for (; *p != 0; ++p) {
        if (*p < 0x20 || *p == 0x7F) return false;
        if (*p < 0x80) continue;
        const int more = *p >= 0xF0 ? 3 : *p >= 0xE0 ? 2 : *p >= 0xC2 ? 1 : -1;
        if (more < 0 || *p > 0xF4) return false;
        for (int k = 0; k < more; ++k) {
            if ((p[1] & 0xC0) != 0x80) return false;
            ++p;
        }
    }
    return true;
}

// The Moon's phase at an instant: a code, or three values within their ranges.
std::int32_t checked_moon_phase(double jd) {
    double elongation = -1.0, angle = -1.0, lit = -1.0;
    const std::int32_t code = tsukihi_moon_phase(jd, &elongation, &angle, &lit);
    if (code == TSUKIHI_OK) {
        if (!(elongation >= 0.0 && elongation < 360.0) || !(angle >= 0.0 && angle <= 180.0) ||
            !(lit >= 0.0 && lit <= 1.0)) {
            fail("moon phase out of range");
        }
    } else if (elongation != -1.0 || angle != -1.0 || lit != -1.0) {
        fail("moon phase written on an error");
    }
    return code;
}

// The civil time of an instant: a code, or a date within the years and an hour in [0, 24).
std::int32_t checked_civil_time(double jd, double offset, tsukihi_instant* out) {
    tsukihi_instant t;
    t.year = -1;
    const std::int32_t code = tsukihi_civil_time(jd, offset, &t);
    if (code != TSUKIHI_OK) {
        if (t.year != -1) fail("civil time written on an error");
        return code;
    }
    if (t.year < TSUKIHI_MIN_YEAR || t.year > TSUKIHI_MAX_YEAR || t.month < 1 || t.month > 12 ||
        t.day < 1 || t.day > 31 || !(t.hours >= 0.0 && t.hours < 24.0) || t.jd_ut != jd ||
        t.reserved != 0) {
        fail("civil time out of range");
    }
    // The one range of instants: what one function takes, the others take.
    if (checked_moon_phase(jd) != TSUKIHI_OK) fail("a civil time whose moon phase is refused");
    *out = t;
    return code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    bool costly_done = false;
    while (in.remaining_bytes() > 0) {
        // The calendar and the year's lists cost milliseconds where a day costs microseconds:
        // they come up one time in ten, and once an input at most, so that a minute of fuzzing
        // still reaches everything.
        const int choice = in.ConsumeIntegralInRange(0, 59);
        const bool costly = choice >= 54 && !costly_done;
        costly_done = costly_done || costly;
        constexpr int kCheap[] = {0, 1, 2, 3, 4, 5, 9, 10};
        switch (costly ? 6 + choice % 3 : kCheap[choice % 8]) {
            case 0: {
                const double lat = any_real(in, 20.0, 50.0);
                const double lon = any_real(in, 120.0, 160.0);
                const double height = any_real(in, -100.0, 4000.0);
                const std::int32_t year = any_int(in, 1800, 2200);
                const std::int32_t month = any_int(in, 1, 12);
                const std::int32_t day = any_int(in, 1, 31);
                std::snprintf(last_call, sizeof last_call, "set_data(%a, %a, %a, %d, %d, %d)", lat,
                              lon, height, year, month, day);
                std::int32_t weekday = -1;
                double term_hour = -1.0;
                const char* name =
                    set_data(lat, lon, height, year, month, day, &weekday, &term_hour);
                const std::string problem = almanac_properties::check_day(name, weekday, term_hour);
                if (!problem.empty()) fail(problem);
                break;
            }
            case 1:
            case 2: {
                // Accessors with any index: a copy of a result, or the sentinels.
                const std::int32_t index = any_int(in, 0, 6);
                double time = 0.0, angle = 0.0;
                (in.ConsumeBool() ? sun_rs : moon_rs)(index, &time, &angle);
                break;
            }
            case 3: {
                const almanac_properties::snapshot before = almanac_properties::take_snapshot();
                double age = -1.0;
                const std::int32_t hour = any_int(in, -48, 72);
                moon_age(hour, &age);
                const std::string problem =
                    almanac_properties::check_age(age) + " at hour " + std::to_string(hour);
                if (age != TSUKIHI_AGE_FAILED && !almanac_properties::check_age(age).empty()) {
                    fail(problem);
                }
                if (!almanac_properties::same(before, almanac_properties::take_snapshot())) {
                    fail("moon_age changed the results");
                }
                break;
            }
            case 4: {
                // The reentrant day anywhere: a return code, or a full result.
                const double lat = any_real(in, -90.0, 90.0);
                const double lon = any_real(in, -180.0, 180.0);
                const double height = any_real(in, -500.0, 10000.0);
                const std::int32_t year = any_int(in, 1901, 2099);
                const std::int32_t month = any_int(in, 1, 12);
                const std::int32_t day = any_int(in, 1, 31);
                const double offset = any_real(in, -14.0, 14.0);
                std::snprintf(last_call, sizeof last_call,
                              "tsukihi_compute_day(%a, %a, %a, %d, %d, %d, %a)", lat, lon, height,
                              year, month, day, offset);
                const std::string problem = almanac_properties::check_reentrant_day(
                    lat, lon, height, year, month, day, offset);
                if (!problem.empty()) fail(problem);
                // A short run of dates from there: each entry its date's single day, within the
                // run's tolerance. A count the library refuses (below 1, above its most), or one
                // the four entries below hold: never a count that promises entries the array does
                // not have.
                std::int32_t count = any_int(in, 0, 4);
                if (count > 4 && count <= TSUKIHI_MAX_CALENDAR_DAYS) count %= 5;
                tsukihi_day run[4];
                for (tsukihi_day& d : run) {
                    std::memset(&d, 0, sizeof d);
                    d.size = sizeof d;
                }
                if (tsukihi_compute_days(lat, lon, height, year, month, day, count, offset, run) ==
                    TSUKIHI_OK) {
                    double jd = 0.0;
                    for (std::int32_t i = 0; i < count; ++i) {
                        tsukihi_instant date;
                        tsukihi_julian_day(year, month, day, offset, 12.0, &jd);
                        if (tsukihi_civil_time(jd + i, offset, &date) != TSUKIHI_OK) continue;
                        tsukihi_day one;
                        std::memset(&one, 0, sizeof one);
                        one.size = sizeof one;
                        tsukihi_compute_day(lat, lon, height, date.year, date.month, date.day,
                                            offset, &one);
                        const std::string differs =
                            almanac_properties::check_run_day(run[i], one, false);
                        if (!differs.empty()) {
                            fail("a run of dates differs from its single days: " + differs);
                        }
                    }
                }
                break;
            }
            case 5: {
                // The age and the Julian Day of an hour of a date: one check of the arguments
                // and of the range of instants, so both take or both refuse them; the instant
                // then reads back on its clock.
                const std::int32_t year = any_edge_year(in);
                const std::int32_t month = any_int(in, 1, 12);
                const std::int32_t day = any_int(in, 1, 31);
                const double offset = any_real(in, -14.0, 14.0);
                const double hours = any_real(in, -48.0, 72.0);
                double age = -1.0, jd = -1.0;
                const std::int32_t code = tsukihi_moon_age(year, month, day, offset, hours, &age);
                if (code == TSUKIHI_OK && !(age >= 0.0 && age < 30.0)) fail("reentrant age");
                if (code != TSUKIHI_OK && age != -1.0) fail("age written on an error");
                if (tsukihi_julian_day(year, month, day, offset, hours, &jd) != code) {
                    fail("moon age and julian day disagree on the arguments");
                }
                if (code != TSUKIHI_OK) {
                    if (jd != -1.0) fail("julian day written on an error");
                    break;
                }
                tsukihi_instant t;
                if (checked_civil_time(jd, offset, &t) != TSUKIHI_OK) {
                    fail("a julian day whose civil time is refused");
                }
                double back = 0.0;
                if (tsukihi_julian_day(t.year, t.month, t.day, offset, t.hours, &back) !=
                        TSUKIHI_OK ||
                    !(std::fabs(back - jd) < 1e-8)) {
                    fail("civil time does not read back");
                }
                break;
            }
            case 8: {
                // The holidays and seasonal days of a year, with any room for them.
                const std::int32_t year = any_edge_year(in);
                const std::int32_t capacity = any_int(in, -1, TSUKIHI_MAX_CALENDAR_ENTRIES);
                tsukihi_calendar_entry list[TSUKIHI_MAX_CALENDAR_ENTRIES];
                const bool room = capacity >= 0 && capacity <= TSUKIHI_MAX_CALENDAR_ENTRIES;
                std::int32_t count = -1;
                const std::int32_t code = tsukihi_calendar_year(
                    year, room && capacity > 0 ? list : nullptr, room ? capacity : -1, &count);
                if (code != TSUKIHI_OK) {
                    if (count != -1) fail("calendar year count written on an error");
                    break;
                }
                if (count < 1 || count > TSUKIHI_MAX_CALENDAR_ENTRIES) fail("calendar year count");
                for (int i = 0; i < count && i < capacity; ++i) {
                    const tsukihi_calendar_entry& e = list[i];
                    const bool holiday = e.kind == TSUKIHI_ENTRY_HOLIDAY;
                    if ((!holiday && e.kind != TSUKIHI_ENTRY_SEASONAL) || e.year != year ||
                        e.month < 1 || e.month > 12 || e.day < 1 || e.day > 31 ||
                        tsukihi_calendar_name(
                            holiday ? TSUKIHI_NAME_HOLIDAY : TSUKIHI_NAME_SEASONAL, e.what, 0) ==
                            nullptr ||
                        (i > 0 &&
                         (list[i - 1].month * 32 + list[i - 1].day > e.month * 32 + e.day))) {
                        fail("an entry of the calendar year");
                    }
                }
                break;
            }
            case 9: {
                // Any instant on any clock: the civil time and the Moon's phase agree on the
                // range (what the civil time takes on some clock, the phase takes).
                const double jd = any_instant(in);
                const double offset = any_real(in, -14.0, 14.0);
                tsukihi_instant t;
                checked_civil_time(jd, offset, &t);
                checked_moon_phase(jd);
                break;
            }
            case 10: {
                // The names and texts: NULL or sound UTF-8 for any value.
                const std::int32_t value = any_int(in, -2, 400);
                const std::int32_t kind = any_int(in, 0, 5);
                const std::int32_t english = any_int(in, 0, 1);
                if (!sound_name(tsukihi_term_name(value)) ||
                    !sound_name(tsukihi_term_name_en(value)) ||
                    !sound_name(tsukihi_phase_name(value)) ||
                    !sound_name(tsukihi_phase_name_en(value)) ||
                    !sound_name(tsukihi_calendar_name(kind, value, english))) {
                    fail("a name that is not text");
                }
                const char* text = tsukihi_error_text(value);
                if (text == nullptr || !sound_name(text)) fail("error text");
                if (std::strcmp(tsukihi_version(), TSUKIHI_VERSION_STRING) != 0) fail("version");
                break;
            }
            case 6: {
                // The calendar of a run of dates: a return code, or fields within their ranges.
                const std::int32_t year = any_int(in, 1901, 2099);
                const std::int32_t month = any_int(in, 1, 12);
                const std::int32_t day = any_int(in, 1, 31);
                const std::int32_t count = any_int(in, 1, 40);
                tsukihi_calendar c[40];
                if (count < 1 || count > 40) break;
                if (tsukihi_calendar_days(year, month, day, count, c) != TSUKIHI_OK) break;
                for (int i = 0; i < count; ++i) {
                    const tsukihi_calendar& x = c[i];
                    if (x.lunisolar_month < 1 || x.lunisolar_month > 12 || x.lunisolar_day < 1 ||
                        x.lunisolar_day > 30 || x.rokuyo < 0 || x.rokuyo > 5 || x.day_kanshi < 0 ||
                        x.day_kanshi > 59 || x.year_kanshi < 0 || x.year_kanshi > 59 ||
                        x.seasonal_count < 0 || x.seasonal_count > 4 ||
                        (x.holiday != 0 &&
                         tsukihi_calendar_name(TSUKIHI_NAME_HOLIDAY, x.holiday, 0) == nullptr)) {
                        fail("calendar field out of range");
                    }
                }
                break;
            }
            case 7: {
                // A year's terms and phases: the counts, in order of time, on the year's dates.
                const std::int32_t year = any_int(in, 1901, 2099);
                const double offset = any_real(in, -14.0, 14.0);
                tsukihi_phenomenon list[TSUKIHI_MAX_PHASES_PER_YEAR];
                std::int32_t count = -1;
                const bool terms = in.ConsumeBool();
                const std::int32_t code =
                    terms ? tsukihi_year_terms(year, offset, list, TSUKIHI_MAX_PHASES_PER_YEAR,
                                               &count)
                          : tsukihi_year_phases(year, offset, list, TSUKIHI_MAX_PHASES_PER_YEAR,
                                                &count);
                if (code != TSUKIHI_OK) break;
                if (terms ? count != TSUKIHI_TERMS_PER_YEAR : (count < 48 || count > 51)) {
                    fail("count of the year's list");
                }
                for (int i = 0; i < count; ++i) {
                    if (list[i].when.year != year || !(list[i].when.hours >= 0.0) ||
                        !(list[i].when.hours < 24.0) ||
                        (i > 0 && list[i].when.jd_ut <= list[i - 1].when.jd_ut)) {
                        fail("an instant of the year's list");
                    }
                    tsukihi_instant t;
                    if (checked_civil_time(list[i].when.jd_ut, offset, &t) != TSUKIHI_OK ||
                        t.year != year || t.month != list[i].when.month ||
                        t.day != list[i].when.day) {
                        fail("an instant of the year's list does not read back");
                    }
                }
                break;
            }
        }
    }
    return 0;
}
