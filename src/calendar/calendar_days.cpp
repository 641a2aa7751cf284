#include "calendar/calendar_days.h"

#include <cmath>

#include "calendar/holidays.h"
#include "calendar/kanshi.h"
#include "calendar/seasonal_days.h"
#include "constants.h"
#include "ephemeris/precise_sun.h"
#include "instants/instants.h"
#include "instants/phenomena.h"
#include "time/civil_date.h"
#include "time/delta_t.h"

namespace tsukihi {
namespace {

constexpr double kJapan = 9.0;  // the calendar is Japan's: dates on JST

// The JST date of an instant.
std::int64_t jst_day(double jd_ut) {
    const civil_instant c = civil_time_of(jd_ut, kJapan);
    return days_from_civil(c.year, c.month, c.day);
}

// The dates of one calendar year's solar longitudes that the holidays, the 雑節 and the year's
// 干支 hang on.
struct year_terms {
    std::int32_t year;
    equinox_days equinoxes;
    seasonal_terms seasonal;
};

year_terms terms_of(std::int32_t year) {
    timed_phenomenon terms[kTermsPerYear];
    const int n = solar_terms_of_year(year, kJapan, terms, kTermsPerYear);
    year_terms y{};
    y.year = year;
    for (int i = 0; i < n; ++i) {
        const std::int64_t d =
            days_from_civil(terms[i].when.year, terms[i].when.month, terms[i].when.day);
        switch (terms[i].what) {
            case 297:
                y.seasonal.winter_doyo = d;
                break;
            case 315:
                y.seasonal.risshun = d;
                break;
            case 0:
                y.seasonal.vernal_equinox = y.equinoxes.vernal = d;
                y.seasonal.vernal_equinox_hour = terms[i].when.hours;
                break;
            case 27:
                y.seasonal.spring_doyo = d;
                break;
            case 45:
                y.seasonal.rikka = d;
                break;
            case 80:
                y.seasonal.nyubai = d;
                break;
            case 100:
                y.seasonal.hangesho = d;
                break;
            case 117:
                y.seasonal.summer_doyo = d;
                break;
            case 135:
                y.seasonal.risshu = d;
                break;
            case 180:
                y.seasonal.autumnal_equinox = y.equinoxes.autumnal = d;
                y.seasonal.autumnal_equinox_hour = terms[i].when.hours;
                break;
            case 207:
                y.seasonal.autumn_doyo = d;
                break;
            case 225:
                y.seasonal.ritto = d;
                break;
            default:
                break;
        }
    }
    return y;
}

// A new moon near jd_ut_near for its JST date: the estimate of the short series, or the precise
// instant where the estimate lies near a JST midnight, so that the date is the precise one's.
double new_moon_for_date(double jd_ut_near) {
    const double estimate = lunar_phase_estimate(kNewMoon, jd_ut_near);
    const double local = estimate + 0.5 + kJapan / 24.0;
    const double into_day = local - std::floor(local);
    if (into_day < kPhaseEstimateError || into_day > 1.0 - kPhaseEstimateError) {
        return lunar_phase_instant(kNewMoon, jd_ut_near);
    }
    return estimate;
}

// Every new moon and 中気 whose JST date falls in [from, to], ascending.
bool lunisolar_inputs_for(std::int64_t from, std::int64_t to, lunisolar_inputs& in) {
    in.new_moon_count = 0;
    in.term_count = 0;
    const double start = julian_day_at_midnight(from) - kJapan / 24.0;
    const double end = julian_day_at_midnight(to + 1) - kJapan / 24.0;
    // New moons: from the one before the span, a lunation at a time.
    double jd = new_moon_for_date(start);
    if (jd > start) jd = new_moon_for_date(jd - kSynodicMonth);
    for (; jd < end; jd = new_moon_for_date(jd + kSynodicMonth)) {
        if (!std::isfinite(jd)) return false;
        if (jd < start) continue;
        if (in.new_moon_count == lunisolar_inputs::kCapacity) return false;
        in.new_moons[in.new_moon_count++] = jst_day(jd);
    }
    // 中気: the Sun at each multiple of 30 degrees, a month of the Sun at a time.
    double term = std::floor(sun_apparent_longitude(jd_tt_from_ut(start)) / 30.0) * 30.0;
    jd = solar_longitude_instant(term, start);
    for (int guard = 0; jd < end && guard < 80; ++guard) {
        if (!std::isfinite(jd)) return false;
        if (jd >= start) {
            if (in.term_count == lunisolar_inputs::kCapacity) return false;
            in.terms[in.term_count++] = {jst_day(jd), static_cast<std::int32_t>(term)};
        }
        term = std::fmod(term + 30.0, 360.0);
        jd = solar_longitude_instant(term, jd + 30.44);
    }
    return true;
}

}  // namespace

bool calendar_days(std::int64_t first, int count, calendar_day* out) {
    if (count < 1 || count > kMaxCalendarRun) return false;
    const std::int64_t last = first + count - 1;
    lunisolar_inputs inputs;
    if (!lunisolar_inputs_for(first - kLunisolarSpanBefore, last + kLunisolarSpanAfter, inputs)) {
        return false;
    }
    lunisolar_month months[lunisolar_inputs::kCapacity];
    const int month_count = label_lunisolar_months(inputs, months, lunisolar_inputs::kCapacity);
    year_terms year = terms_of(civil_from_days(first).year);
    for (int i = 0; i < count; ++i) {
        const std::int64_t d = first + i;
        const std::int32_t y = civil_from_days(d).year;
        if (y != year.year) year = terms_of(y);
        calendar_day& c = out[i];
        c = {};
        if (!lunisolar_date_in(d, months, month_count, &c.lunisolar)) return false;
        c.six_day = rokuyo_of(c.lunisolar.month, c.lunisolar.day);
        c.day_kanshi = kanshi_of_day(d);
        c.year_kanshi = kanshi_of_year(d, year.seasonal.risshun);
        c.national = national_holiday(d, year.equinoxes);
        c.seasonal_count = seasonal_days_on(d, year.seasonal, c.seasonal, 4);
        if (c.seasonal_count > 4) c.seasonal_count = 4;
    }
    return true;
}

int calendar_entries_of_year(std::int32_t year, calendar_entry* out, int capacity) {
    const year_terms terms = terms_of(year);
    dated_holiday holidays[kMaxHolidaysPerYear];
    const int nh = national_holidays_of_year(year, terms.equinoxes, holidays, kMaxHolidaysPerYear);
    dated_seasonal_day seasonal[kMaxSeasonalDaysPerYear];
    const int ns = seasonal_days_of_year(terms.seasonal, seasonal, kMaxSeasonalDaysPerYear);
    // Merge by date, holidays first within a date.
    int count = 0, h = 0, s = 0;
    const int total_h = nh < kMaxHolidaysPerYear ? nh : kMaxHolidaysPerYear;
    const int total_s = ns < kMaxSeasonalDaysPerYear ? ns : kMaxSeasonalDaysPerYear;
    while (h < total_h || s < total_s) {
        calendar_entry e;
        if (s >= total_s || (h < total_h && holidays[h].day <= seasonal[s].day)) {
            e = {true, static_cast<std::int32_t>(holidays[h].kind), holidays[h].day};
            ++h;
        } else {
            e = {false, static_cast<std::int32_t>(seasonal[s].kind), seasonal[s].day};
            ++s;
        }
        if (count < capacity) out[count] = e;
        ++count;
    }
    return count;
}

}  // namespace tsukihi
