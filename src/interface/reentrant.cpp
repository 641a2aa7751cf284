// The reentrant API: arguments checked first, then the calculation of day/almanac_day.h, its
// results copied into the caller's struct. Nothing here is static but constant tables.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "calendar/calendar_days.h"
#include "day/almanac_day.h"
#include "instants/instants.h"
#include "instants/phenomena.h"
#include "interface/checks.h"
#include "interface/errors.h"
#include "names/term_names.h"
#include "positions/positions.h"
#include "time/civil_date.h"
#include "tsukihi.h"

namespace tsukihi {
namespace {

// The size of tsukihi_day in its first version: a host's struct must hold at least that.
constexpr std::uint32_t kFirstDaySize = TSUKIHI_DAY_SIZE_V1;
static_assert(offsetof(tsukihi_day, twilights) == kFirstDaySize);
static_assert(sizeof(tsukihi_day) == TSUKIHI_DAY_SIZE_V2);
static_assert(sizeof(tsukihi_event) == 24 && offsetof(tsukihi_day, events) == 8 &&
                  offsetof(tsukihi_day, term_hours) == 208,
              "the layout of the public structs is part of the ABI");

std::int32_t check_day(double latitude, double longitude, double height, std::int32_t year,
                       std::int32_t month, std::int32_t day, double utc_offset_hours,
                       const tsukihi_day* result) {
    if (result == nullptr) return TSUKIHI_ERROR_NULL_POINTER;
    if (result->size < kFirstDaySize) return TSUKIHI_ERROR_STRUCT_SIZE;
    if (const std::int32_t code = check_place(latitude, longitude, height); code != TSUKIHI_OK) {
        return code;
    }
    if (const std::int32_t code = check_offset(utc_offset_hours); code != TSUKIHI_OK) return code;
    return check_date(year, month, day);
}

// An event of the day as the public struct holds it (its reserved field 0).
tsukihi_event public_event(const day_event_result& e) {
    return {static_cast<int32_t>(e.status), 0, e.hours, e.angle};
}

// The entry of the name table for a degree of tsukihi_day.term (0 to 359), or -1.
int term_entry(std::int32_t degree) {
    return degree >= 0 && degree < 360 ? boundary_entry(degree) : -1;
}

}  // namespace
}  // namespace tsukihi

namespace tsukihi {
namespace {

tsukihi_instant public_instant(const tsukihi::civil_instant& c) {
    return {c.year, c.month, c.day, 0, c.hours, c.jd_ut};
}

template <typename Solver>
int32_t year_list(int32_t year, double utc_offset_hours, tsukihi_phenomenon* out, int32_t capacity,
                  int32_t* count, Solver solver) {
    using namespace tsukihi;
    if (count == nullptr || (out == nullptr && capacity > 0)) return TSUKIHI_ERROR_NULL_POINTER;
    if (capacity < 0) return TSUKIHI_ERROR_CAPACITY;
    if (const int32_t code = check_offset(utc_offset_hours); code != TSUKIHI_OK) return code;
    if (year < TSUKIHI_MIN_YEAR || year > TSUKIHI_MAX_YEAR) return TSUKIHI_ERROR_YEAR_RANGE;
    timed_phenomenon found[kMaxPhasesPerYear];
    const int n = solver(year, utc_offset_hours, found, kMaxPhasesPerYear);
    for (int i = 0; i < n && i < capacity; ++i) {
        out[i] = {found[i].what, 0, public_instant(found[i].when)};
    }
    *count = n;
    return TSUKIHI_OK;
}

// The range of instants (TSUKIHI_FIRST_INSTANT in tsukihi.h): on the clock of a UTC offset, an
// instant is within it when its civil date on that clock lies in the supported years. The date
// is the one civil_time_of gives, so that tsukihi_civil_time can never give a year outside them
// and an instant that tsukihi_julian_day gives is one that tsukihi_civil_time takes.
bool instant_on_clock(double jd_ut, double utc_offset_hours) {
    // A day of margin on the widest clocks first, so that the day count stays small.
    if (!(jd_ut > TSUKIHI_FIRST_INSTANT - 2.0 && jd_ut < TSUKIHI_END_INSTANT + 2.0)) return false;
    const std::int32_t year = civil_time_of(jd_ut, utc_offset_hours).year;
    return year >= TSUKIHI_MIN_YEAR && year <= TSUKIHI_MAX_YEAR;
}

// An instant without a clock: within the range on some clock from -14 to +14 hours. The range
// of a clock moves with its offset, so the two extreme clocks cover all the others.
bool instant_on_some_clock(double jd_ut) {
    return instant_on_clock(jd_ut, 14.0) || instant_on_clock(jd_ut, -14.0);
}

// The checks of an hour of a civil date on a clock, common to tsukihi_julian_day and
// tsukihi_moon_age: the instant reached must lie within the range on that clock.
std::int32_t check_hour_of_date(std::int32_t year, std::int32_t month, std::int32_t day,
                                double utc_offset_hours, double hours) {
    if (!std::isfinite(hours)) return TSUKIHI_ERROR_NOT_FINITE;
    if (const std::int32_t code = check_offset(utc_offset_hours); code != TSUKIHI_OK) return code;
    if (const std::int32_t code = check_date(year, month, day); code != TSUKIHI_OK) return code;
    if (!(hours >= TSUKIHI_MIN_HOURS && hours <= TSUKIHI_MAX_HOURS)) return TSUKIHI_ERROR_HOURS;
    if (!instant_on_clock(julian_day_of(year, month, day, utc_offset_hours, hours),
                          utc_offset_hours)) {
        return TSUKIHI_ERROR_INSTANT;
    }
    return TSUKIHI_OK;
}

// The size of tsukihi_position in its first version.
constexpr std::uint32_t kFirstPositionSize = 264;
static_assert(sizeof(tsukihi_body_position) == 96 &&
                  sizeof(tsukihi_position) == kFirstPositionSize &&
                  offsetof(tsukihi_position, sun) == 40 && offsetof(tsukihi_position, moon) == 136,
              "the layout of the public structs is part of the ABI");

tsukihi_body_position public_body(const body_place& b) {
    return {b.altitude,
            b.airless_altitude,
            b.azimuth,
            b.right_ascension,
            b.declination,
            b.topocentric_right_ascension,
            b.topocentric_declination,
            b.hour_angle,
            b.parallactic_angle,
            b.distance,
            b.topocentric_distance,
            b.semidiameter};
}

// Fills as much of the caller's struct as its size holds.
void write_position(const sky_position& p, tsukihi_position* result) {
    tsukihi_position out;
    std::memset(&out, 0, sizeof out);
    const std::uint32_t size =
        result->size < sizeof out ? result->size : static_cast<std::uint32_t>(sizeof out);
    out.size = size;
    out.jd_ut = p.jd_ut;
    out.delta_t = p.delta_t;
    out.sidereal_time = p.sidereal_time;
    out.equation_of_time = p.equation_of_time;
    out.sun = public_body(p.sun);
    out.moon = public_body(p.moon);
    out.moon_elongation = p.moon_elongation;
    out.moon_phase_angle = p.moon_phase_angle;
    out.moon_illuminated = p.moon_illuminated;
    out.moon_bright_limb = p.moon_bright_limb;
    std::memcpy(result, &out, size);
}

// The day of a date into result, whose size is checked: the twilights and the day length only
// for a host whose struct reaches them.
void fill_day(const almanac_day& a, std::int64_t days, tsukihi_day* result) {
    const bool twilights = result->size > TSUKIHI_DAY_SIZE_V1;
    tsukihi_day out;
    std::memset(&out, 0, sizeof out);
    const std::uint32_t size =
        result->size < sizeof out ? result->size : static_cast<std::uint32_t>(sizeof out);
    out.size = size;
    out.weekday = weekday_from_days(days);
    for (int i = 0; i < kDayEvents; ++i) out.events[i] = public_event(a.events[i]);
    out.term = a.term_degree;
    out.term_hours = a.term_hours;
    out.phase = a.phase;
    out.phase_hours = a.phase_hours;
    out.moon_age = a.moon_age;
    out.illuminated = a.illuminated;
    if (twilights) {
        for (int i = 0; i < kDayTwilights; ++i) out.twilights[i] = public_event(a.twilights[i]);
        out.day_length = a.day_length;
        out.day_length_change = a.day_length_change;
    }
    std::memcpy(result, &out, size);
}

}  // namespace
}  // namespace tsukihi

extern "C" {

int32_t TSUKIHI_CALL tsukihi_compute_day(double latitude, double longitude, double height,
                                         int32_t year, int32_t month, int32_t day,
                                         double utc_offset_hours, tsukihi_day* result) {
    using namespace tsukihi;
    const int32_t code =
        check_day(latitude, longitude, height, year, month, day, utc_offset_hours, result);
    if (code != TSUKIHI_OK) return code;
    const civil_day_frame frame = civil_frame(year, month, day, utc_offset_hours);
    fill_day(compute_almanac_day(observer{latitude, longitude, height}, frame,
                                 result->size > TSUKIHI_DAY_SIZE_V1),
             frame.day, result);
    return TSUKIHI_OK;
}

int32_t TSUKIHI_CALL tsukihi_compute_days(double latitude, double longitude, double height,
                                          int32_t year, int32_t month, int32_t day, int32_t count,
                                          double utc_offset_hours, tsukihi_day* out) {
    using namespace tsukihi;
    if (out == nullptr) return TSUKIHI_ERROR_NULL_POINTER;
    if (count < 1 || count > TSUKIHI_MAX_CALENDAR_DAYS) return TSUKIHI_ERROR_CAPACITY;
    const int32_t code =
        check_day(latitude, longitude, height, year, month, day, utc_offset_hours, out);
    if (code != TSUKIHI_OK) return code;
    const std::int64_t first = days_from_civil(year, month, day);
    if (civil_from_days(first + count - 1).year > TSUKIHI_MAX_YEAR) {
        return TSUKIHI_ERROR_YEAR_RANGE;
    }
    // The entries lie out[0].size bytes apart: the caller's sizeof(tsukihi_day), which is not the
    // library's when the two were built with different versions of the header. Every entry
    // carries the same size, a whole number of doubles.
    const std::uint32_t stride = out->size;
    if (stride % alignof(tsukihi_day) != 0) return TSUKIHI_ERROR_STRUCT_SIZE;
    auto* const base = reinterpret_cast<unsigned char*>(out);
    const auto entry = [&](int32_t i) {
        return reinterpret_cast<tsukihi_day*>(base + static_cast<std::size_t>(i) * stride);
    };
    for (int32_t i = 1; i < count; ++i) {
        if (entry(i)->size != stride) return TSUKIHI_ERROR_STRUCT_SIZE;
    }
    // Every date is now one that tsukihi_compute_day accepts. They are taken two at a time, in
    // the pairs that start on an even day count, each pair sharing what two consecutive dates
    // can (day/almanac_day.h), so that a date's day does not depend on where its run starts.
    almanac_run run(observer{latitude, longitude, height}, utc_offset_hours,
                    stride > TSUKIHI_DAY_SIZE_V1);
    const std::int64_t last = first + count - 1;
    for (std::int64_t pair = first - (first & 1); pair <= last; pair += 2) {
        const bool wanted[2] = {pair >= first, pair + 1 <= last};
        almanac_day days[2];
        run.pair(pair, wanted, days);
        for (int k = 0; k < 2; ++k) {
            if (wanted[k])
                fill_day(days[k], pair + k, entry(static_cast<int32_t>(pair + k - first)));
        }
    }
    return TSUKIHI_OK;
}

int32_t TSUKIHI_CALL tsukihi_moon_age(int32_t year, int32_t month, int32_t day,
                                      double utc_offset_hours, double hours, double* age_days) {
    using namespace tsukihi;
    if (age_days == nullptr) return TSUKIHI_ERROR_NULL_POINTER;
    if (const int32_t code = check_hour_of_date(year, month, day, utc_offset_hours, hours);
        code != TSUKIHI_OK) {
        return code;
    }
    *age_days = moon_age_at(civil_frame(year, month, day, utc_offset_hours), hours / 24.0);
    return TSUKIHI_OK;
}

int32_t TSUKIHI_CALL tsukihi_year_terms(int32_t year, double utc_offset_hours,
                                        tsukihi_phenomenon* out, int32_t capacity, int32_t* count) {
    return tsukihi::year_list(year, utc_offset_hours, out, capacity, count,
                              tsukihi::solar_terms_of_year);
}

int32_t TSUKIHI_CALL tsukihi_year_phases(int32_t year, double utc_offset_hours,
                                         tsukihi_phenomenon* out, int32_t capacity,
                                         int32_t* count) {
    return tsukihi::year_list(year, utc_offset_hours, out, capacity, count,
                              tsukihi::lunar_phases_of_year);
}

int32_t TSUKIHI_CALL tsukihi_civil_time(double jd_ut, double utc_offset_hours,
                                        tsukihi_instant* out) {
    using namespace tsukihi;
    if (out == nullptr) return TSUKIHI_ERROR_NULL_POINTER;
    if (!std::isfinite(jd_ut)) return TSUKIHI_ERROR_NOT_FINITE;
    if (const int32_t code = check_offset(utc_offset_hours); code != TSUKIHI_OK) return code;
    if (!tsukihi::instant_on_clock(jd_ut, utc_offset_hours)) return TSUKIHI_ERROR_INSTANT;
    *out = tsukihi::public_instant(civil_time_of(jd_ut, utc_offset_hours));
    return TSUKIHI_OK;
}

int32_t TSUKIHI_CALL tsukihi_julian_day(int32_t year, int32_t month, int32_t day,
                                        double utc_offset_hours, double hours, double* jd_ut) {
    using namespace tsukihi;
    if (jd_ut == nullptr) return TSUKIHI_ERROR_NULL_POINTER;
    if (const int32_t code = check_hour_of_date(year, month, day, utc_offset_hours, hours);
        code != TSUKIHI_OK) {
        return code;
    }
    *jd_ut = julian_day_of(year, month, day, utc_offset_hours, hours);
    return TSUKIHI_OK;
}

int32_t TSUKIHI_CALL tsukihi_moon_phase(double jd_ut, double* elongation, double* phase_angle,
                                        double* illuminated) {
    using namespace tsukihi;
    if (elongation == nullptr || phase_angle == nullptr || illuminated == nullptr) {
        return TSUKIHI_ERROR_NULL_POINTER;
    }
    if (!std::isfinite(jd_ut)) return TSUKIHI_ERROR_NOT_FINITE;
    if (!tsukihi::instant_on_some_clock(jd_ut)) return TSUKIHI_ERROR_INSTANT;
    const moon_phase p = moon_phase_at(jd_ut);
    *elongation = p.elongation;
    *phase_angle = p.phase_angle;
    *illuminated = p.illuminated_fraction;
    return TSUKIHI_OK;
}

const char* TSUKIHI_CALL tsukihi_phase_name(int32_t phase) {
    static const char* const kNames[] = {"新月", "上弦", "満月", "下弦"};
    return phase >= 0 && phase < 4 ? kNames[phase] : nullptr;
}

const char* TSUKIHI_CALL tsukihi_phase_name_en(int32_t phase) {
    static const char* const kNames[] = {"New moon", "First quarter", "Full moon", "Last quarter"};
    return phase >= 0 && phase < 4 ? kNames[phase] : nullptr;
}

int32_t TSUKIHI_CALL tsukihi_calendar_days(int32_t year, int32_t month, int32_t day, int32_t count,
                                           tsukihi_calendar* out) {
    using namespace tsukihi;
    if (out == nullptr) return TSUKIHI_ERROR_NULL_POINTER;
    if (count < 1 || count > kMaxCalendarRun) return TSUKIHI_ERROR_CAPACITY;
    if (const int32_t code = check_date(year, month, day); code != TSUKIHI_OK) return code;
    const std::int64_t first = days_from_civil(year, month, day);
    const civil_date last = civil_from_days(first + count - 1);
    if (last.year > TSUKIHI_MAX_YEAR) return TSUKIHI_ERROR_YEAR_RANGE;
    calendar_day days[kMaxCalendarRun];
    if (!calendar_days(first, count, days)) return TSUKIHI_ERROR_YEAR_RANGE;
    for (int i = 0; i < count; ++i) {
        const calendar_day& c = days[i];
        tsukihi_calendar& o = out[i];
        std::memset(&o, 0, sizeof o);
        o.lunisolar_year = c.lunisolar.year;
        o.lunisolar_month = c.lunisolar.month;
        o.lunisolar_leap = c.lunisolar.leap ? 1 : 0;
        o.lunisolar_day = c.lunisolar.day;
        o.rokuyo = static_cast<int32_t>(c.six_day);
        o.day_kanshi = c.day_kanshi;
        o.year_kanshi = c.year_kanshi;
        o.holiday = static_cast<int32_t>(c.national);
        o.seasonal_count = c.seasonal_count;
        for (int k = 0; k < c.seasonal_count; ++k)
            o.seasonal[k] = static_cast<int32_t>(c.seasonal[k]);
    }
    return TSUKIHI_OK;
}

int32_t TSUKIHI_CALL tsukihi_calendar_year(int32_t year, tsukihi_calendar_entry* out,
                                           int32_t capacity, int32_t* count) {
    using namespace tsukihi;
    if (count == nullptr || (out == nullptr && capacity > 0)) return TSUKIHI_ERROR_NULL_POINTER;
    if (capacity < 0) return TSUKIHI_ERROR_CAPACITY;
    if (year < TSUKIHI_MIN_YEAR || year > TSUKIHI_MAX_YEAR) return TSUKIHI_ERROR_YEAR_RANGE;
    calendar_entry entries[kMaxCalendarEntriesPerYear];
    const int n = calendar_entries_of_year(year, entries, kMaxCalendarEntriesPerYear);
    for (int i = 0; i < n && i < capacity && i < kMaxCalendarEntriesPerYear; ++i) {
        const civil_date d = civil_from_days(entries[i].day);
        out[i] = {entries[i].is_holiday ? TSUKIHI_ENTRY_HOLIDAY : TSUKIHI_ENTRY_SEASONAL,
                  entries[i].what,
                  d.year,
                  d.month,
                  d.day,
                  0};
    }
    *count = n;
    return TSUKIHI_OK;
}

const char* TSUKIHI_CALL tsukihi_calendar_name(int32_t kind, int32_t value, int32_t english) {
    using namespace tsukihi;
    calendar_name name{nullptr, nullptr};
    switch (kind) {
        case TSUKIHI_NAME_ROKUYO:
            if (value >= 0 && value < kRokuyoCount) name = rokuyo_name(static_cast<rokuyo>(value));
            break;
        case TSUKIHI_NAME_KANSHI:
            if (value >= 0 && value < kKanshiCount) name = kanshi_name(value);
            break;
        case TSUKIHI_NAME_HOLIDAY:
            if (value > 0 && value < kHolidayKinds)
                name = holiday_name(static_cast<holiday>(value));
            break;
        case TSUKIHI_NAME_SEASONAL:
            if (value >= 0 && value < kSeasonalDayKinds) {
                name = seasonal_day_name(static_cast<seasonal_day>(value));
            }
            break;
        default:
            break;
    }
    return english != 0 ? name.en : name.ja;
}

const char* TSUKIHI_CALL tsukihi_term_name(int32_t degree) {
    const int entry = tsukihi::term_entry(degree);
    return entry < 0 ? nullptr : tsukihi::kTermNames[entry].utf8;
}

const char* TSUKIHI_CALL tsukihi_term_name_en(int32_t degree) {
    const int entry = tsukihi::term_entry(degree);
    return entry < 0 ? nullptr : tsukihi::kTermNames[entry].english;
}

const char* TSUKIHI_CALL tsukihi_term_reading(int32_t degree) {
    const int entry = tsukihi::term_entry(degree);
    return entry < 0 ? nullptr : tsukihi::kTermNames[entry].reading;
}

const char* TSUKIHI_CALL tsukihi_error_text(int32_t code) {
    return tsukihi::error_text(code);
}

const char* TSUKIHI_CALL tsukihi_version(void) {
    return TSUKIHI_VERSION_STRING;
}

int32_t TSUKIHI_CALL tsukihi_compute_position(double latitude, double longitude, double height,
                                              double jd_ut, tsukihi_position* result) {
    using namespace tsukihi;
    if (result == nullptr) return TSUKIHI_ERROR_NULL_POINTER;
    if (result->size < kFirstPositionSize) return TSUKIHI_ERROR_STRUCT_SIZE;
    if (const int32_t code = check_place(latitude, longitude, height); code != TSUKIHI_OK) {
        return code;
    }
    if (!std::isfinite(jd_ut)) return TSUKIHI_ERROR_NOT_FINITE;
    if (!instant_on_some_clock(jd_ut)) return TSUKIHI_ERROR_INSTANT;
    write_position(compute_sky(observer{latitude, longitude, height}, jd_ut), result);
    return TSUKIHI_OK;
}

int32_t TSUKIHI_CALL tsukihi_compute_position_civil(double latitude, double longitude,
                                                    double height, int32_t year, int32_t month,
                                                    int32_t day, double utc_offset_hours,
                                                    double hours, tsukihi_position* result) {
    using namespace tsukihi;
    if (result == nullptr) return TSUKIHI_ERROR_NULL_POINTER;
    if (result->size < kFirstPositionSize) return TSUKIHI_ERROR_STRUCT_SIZE;
    if (const int32_t code = check_place(latitude, longitude, height); code != TSUKIHI_OK) {
        return code;
    }
    if (const int32_t code = check_hour_of_date(year, month, day, utc_offset_hours, hours);
        code != TSUKIHI_OK) {
        return code;
    }
    write_position(compute_sky(observer{latitude, longitude, height},
                               julian_day_of(year, month, day, utc_offset_hours, hours)),
                   result);
    return TSUKIHI_OK;
}

}  // extern "C"
