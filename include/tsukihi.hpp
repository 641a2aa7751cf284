// tsukihi.hpp: the reentrant tsukihi_ API of tsukihi.h for C++20, in std::chrono's types.
//
// Header-only, over the C functions of libtsukihi: dates in as std::chrono::year_month_day,
// instants out as std::chrono::sys_seconds (UTC, rounded to the second), the struct-size dance
// done here. A clock is a UTC offset (std::chrono::seconds, or hours and minutes, which convert
// to it) or a time zone: std::chrono::time_zone where the standard library has the time zone
// database, or any type with its get_info(sys_seconds) (Howard Hinnant's date::time_zone). A
// date on a zone's clock takes the zone's offset at the local noon of that date, as the tsukihi
// program's --tz does.
//
// Errors: every function returns tsukihi::result<T>, a value or a std::error_code of the category
// tsukihi::category() (the codes of tsukihi.h, with tsukihi_error_text as their messages).
// Nothing throws on an error unless asked: result<T>::value() throws std::system_error when
// there is no value; operator* and operator-> do not check. The results that hold a std::vector
// allocate, and so may throw std::bad_alloc.
#ifndef TSUKIHI_HPP
#define TSUKIHI_HPP

#include <array>
#include <chrono>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "tsukihi.h"

namespace tsukihi {

// ---- Errors --------------------------------------------------------------------------------

// The return codes of tsukihi.h.
enum class errc {
    null_pointer = TSUKIHI_ERROR_NULL_POINTER,
    struct_size = TSUKIHI_ERROR_STRUCT_SIZE,
    not_finite = TSUKIHI_ERROR_NOT_FINITE,
    latitude = TSUKIHI_ERROR_LATITUDE,
    longitude = TSUKIHI_ERROR_LONGITUDE,
    height = TSUKIHI_ERROR_HEIGHT,
    utc_offset = TSUKIHI_ERROR_UTC_OFFSET,
    date = TSUKIHI_ERROR_DATE,
    year_range = TSUKIHI_ERROR_YEAR_RANGE,
    hours = TSUKIHI_ERROR_HOURS,
    instant = TSUKIHI_ERROR_INSTANT,
    capacity = TSUKIHI_ERROR_CAPACITY,
    place = TSUKIHI_ERROR_PLACE,
};

// The category of the library's codes: name "tsukihi", messages from tsukihi_error_text.
inline const std::error_category& category() noexcept {
    struct tsukihi_category final : std::error_category {
        const char* name() const noexcept override { return "tsukihi"; }
        std::string message(int code) const override { return tsukihi_error_text(code); }
    };
    static const tsukihi_category instance;
    return instance;
}

inline std::error_code make_error_code(errc code) noexcept {
    return {static_cast<int>(code), category()};
}

}  // namespace tsukihi

template <>
struct std::is_error_code_enum<tsukihi::errc> : std::true_type {};

namespace tsukihi {

// A value or the error that stopped it.
template <class T>
class result {
  public:
    result(T value) : value_(std::move(value)) {}
    result(std::error_code error) : error_(error) {}
    result(errc error) : error_(make_error_code(error)) {}

    bool has_value() const noexcept { return value_.has_value(); }
    explicit operator bool() const noexcept { return has_value(); }
    // The error; an empty std::error_code when there is a value.
    std::error_code error() const noexcept { return error_; }

    // Unchecked access: the value must be there.
    const T& operator*() const& noexcept { return *value_; }
    T& operator*() & noexcept { return *value_; }
    const T* operator->() const noexcept { return &*value_; }
    T* operator->() noexcept { return &*value_; }

    // Checked access: throws std::system_error with the error when there is no value.
    const T& value() const& {
        if (!value_) throw std::system_error(error_);
        return *value_;
    }
    T& value() & {
        if (!value_) throw std::system_error(error_);
        return *value_;
    }

  private:
    std::optional<T> value_;
    std::error_code error_;
};

namespace detail {

inline std::error_code code(std::int32_t rc) noexcept {
    return rc == TSUKIHI_OK ? std::error_code{} : std::error_code{rc, category()};
}

inline double hours_of(std::chrono::seconds offset) noexcept {
    return static_cast<double>(offset.count()) / 3600.0;
}

// The instant of an hour of a civil date on the clock of a UTC offset, to the nearest second.
inline std::chrono::sys_seconds instant(std::int32_t year, std::int32_t month, std::int32_t day,
                                        double hours, std::chrono::seconds offset) noexcept {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / static_cast<unsigned>(month) /
                        static_cast<unsigned>(day)};
    return date + round<seconds>(duration<double>(hours * 3600.0)) - offset;
}

inline std::string_view text(const char* s) noexcept {
    return s ? std::string_view{s} : "";
}

}  // namespace detail

// ---- Clocks ---------------------------------------------------------------------------------

// A time zone as std::chrono::time_zone and date::time_zone are: get_info of an instant gives
// the period around it, with its UTC offset and its bounds.
template <class Zone>
concept time_zone = requires(const Zone& zone, std::chrono::sys_seconds t) {
    { zone.get_info(t).offset } -> std::convertible_to<std::chrono::seconds>;
    { zone.get_info(t).begin } -> std::convertible_to<std::chrono::sys_seconds>;
    { zone.get_info(t).end } -> std::convertible_to<std::chrono::sys_seconds>;
};

// The UTC offset of a date on a zone's clock: the offset at the local noon of the date. A noon
// that the clock skips takes the offset after the change; a noon that it repeats, the earlier.
template <time_zone Zone>
std::chrono::seconds offset_at_noon(const Zone& zone, std::chrono::year_month_day date) {
    using namespace std::chrono;
    // Local noon read as UTC; the true instant lies within 14 hours of it, which the periods
    // are walked through in order from before.
    const sys_seconds noon{sys_days{date} + hours{12}};
    auto period = zone.get_info(noon - hours{15});
    for (int i = 0; i < 16; ++i) {
        const sys_seconds at = noon - seconds{period.offset};
        // The first period that local noon on its own clock does not outlast: noon is in it, or
        // falls into the gap of a skip just before it.
        if (at < period.end) break;
        period = zone.get_info(sys_seconds{period.end});
    }
    return seconds{period.offset};
}

// ---- The day --------------------------------------------------------------------------------

// A place: degrees of WGS 84 (north and east positive), metres above sea level.
struct place {
    double latitude = 0.0;
    double longitude = 0.0;
    double height = 0.0;
};

enum class status {
    ok = TSUKIHI_STATUS_OK,        // the event happens on the date
    none = TSUKIHI_STATUS_NONE,    // not on this date (on a neighbouring one)
    above = TSUKIHI_STATUS_ABOVE,  // the body stays above the event's altitude all day
    below = TSUKIHI_STATUS_BELOW,  // the body stays below it all day
};

struct event {
    tsukihi::status status = status::none;
    std::optional<std::chrono::sys_seconds> at;  // the instant, when status is ok
    double hours = 0.0;  // the hour of the date on its clock, [0, 24), when ok
    double angle = 0.0;  // azimuth for rises, sets and twilight; altitude for a transit
};

enum class phase {
    new_moon = TSUKIHI_PHASE_NEW,
    first_quarter = TSUKIHI_PHASE_FIRST_QUARTER,
    full_moon = TSUKIHI_PHASE_FULL,
    last_quarter = TSUKIHI_PHASE_LAST_QUARTER,
};

// The names: UTF-8 Japanese, English, and the romanised reading of a term; empty for a value that
// names nothing.
inline std::string_view term_name(int degree) noexcept {
    return detail::text(tsukihi_term_name(degree));
}
inline std::string_view term_name_en(int degree) noexcept {
    return detail::text(tsukihi_term_name_en(degree));
}
inline std::string_view term_reading(int degree) noexcept {
    return detail::text(tsukihi_term_reading(degree));
}
inline std::string_view phase_name(phase p) noexcept {
    return detail::text(tsukihi_phase_name(static_cast<std::int32_t>(p)));
}
inline std::string_view phase_name_en(phase p) noexcept {
    return detail::text(tsukihi_phase_name_en(static_cast<std::int32_t>(p)));
}

// A solar term or seasonal day, by the Sun's longitude (0, 15, ..., 345; 27, 117, 207, 297 土用;
// 80 入梅; 100 半夏生), and its instant.
struct term {
    int degree = 0;
    std::chrono::sys_seconds at;
    std::chrono::year_month_day date{};  // the civil date on the clock asked for
    double hours = 0.0;                  // and the hour of that date
    std::string_view name() const noexcept { return term_name(degree); }
    std::string_view name_en() const noexcept { return term_name_en(degree); }
    std::string_view reading() const noexcept { return term_reading(degree); }
};

// A principal phase of the Moon and its instant.
struct moon_phase {
    tsukihi::phase phase = phase::new_moon;
    std::chrono::sys_seconds at;
    std::chrono::year_month_day date{};
    double hours = 0.0;
    std::string_view name() const noexcept { return phase_name(phase); }
    std::string_view name_en() const noexcept { return phase_name_en(phase); }
};

// The almanac of one civil date at one place.
struct almanac_day {
    std::chrono::year_month_day date{};
    std::chrono::seconds utc_offset{0};  // of the date's clock
    std::chrono::weekday weekday{};
    event morning_twilight, sunrise, sun_transit, sunset, evening_twilight;
    event moonrise, moon_transit, moonset;
    std::optional<tsukihi::term> term;              // the term or seasonal day on the date
    std::optional<tsukihi::moon_phase> moon_phase;  // the principal phase on the date
    double moon_age = 0.0;                          // days since the new moon, at 12:00 of the date
    double illuminated = 0.0;  // the illuminated fraction of the Moon's disc at 12:00, 0 to 1
};

// The almanac of a date on the clock of a UTC offset (+9 h for Japan, -14 h to +14 h).
inline result<almanac_day> compute_day(const place& where, std::chrono::year_month_day date,
                                       std::chrono::seconds utc_offset) {
    tsukihi_day d{};
    d.size = sizeof d;
    const int y = static_cast<int>(date.year());
    const auto m = static_cast<std::int32_t>(static_cast<unsigned>(date.month()));
    const auto dd = static_cast<std::int32_t>(static_cast<unsigned>(date.day()));
    const std::int32_t rc = tsukihi_compute_day(where.latitude, where.longitude, where.height, y, m,
                                                dd, detail::hours_of(utc_offset), &d);
    if (rc != TSUKIHI_OK) return detail::code(rc);

    almanac_day out;
    out.date = date;
    out.utc_offset = utc_offset;
    out.weekday = std::chrono::weekday{static_cast<unsigned>(d.weekday)};
    const auto convert = [&](int index) {
        const tsukihi_event& e = d.events[index];
        event r;
        r.status = static_cast<status>(e.status);
        if (r.status == status::ok) {
            r.at = detail::instant(y, m, dd, e.hours, utc_offset);
            r.hours = e.hours;
            r.angle = e.angle;
        }
        return r;
    };
    out.sunrise = convert(TSUKIHI_EVENT_SUNRISE);
    out.sunset = convert(TSUKIHI_EVENT_SUNSET);
    out.sun_transit = convert(TSUKIHI_EVENT_SUN_TRANSIT);
    out.morning_twilight = convert(TSUKIHI_EVENT_MORNING_TWILIGHT);
    out.evening_twilight = convert(TSUKIHI_EVENT_EVENING_TWILIGHT);
    out.moonrise = convert(TSUKIHI_EVENT_MOONRISE);
    out.moonset = convert(TSUKIHI_EVENT_MOONSET);
    out.moon_transit = convert(TSUKIHI_EVENT_MOON_TRANSIT);
    if (d.term >= 0)
        out.term = tsukihi::term{d.term, detail::instant(y, m, dd, d.term_hours, utc_offset), date,
                                 d.term_hours};
    if (d.phase >= 0)
        out.moon_phase = tsukihi::moon_phase{static_cast<phase>(d.phase),
                                             detail::instant(y, m, dd, d.phase_hours, utc_offset),
                                             date, d.phase_hours};
    out.moon_age = d.moon_age;
    out.illuminated = d.illuminated;
    return out;
}

// The almanac of a date on a zone's clock, at the zone's offset at local noon of the date.
template <time_zone Zone>
result<almanac_day> compute_day(const place& where, std::chrono::year_month_day date,
                                const Zone& zone) {
    if (!date.ok()) return errc::date;
    return compute_day(where, date, offset_at_noon(zone, date));
}

#if defined(__cpp_lib_chrono) && __cpp_lib_chrono >= 201907L
// The zone as std::chrono::locate_zone gives it; a null zone is errc::null_pointer.
inline result<almanac_day> compute_day(const place& where, std::chrono::year_month_day date,
                                       const std::chrono::time_zone* zone) {
    if (zone == nullptr) return errc::null_pointer;
    return compute_day(where, date, *zone);
}
#endif

// ---- The year's instants ----------------------------------------------------------------------

namespace detail {

template <class Out, class Make, class Fill>
result<std::vector<Out>> year_list(int year, std::chrono::seconds utc_offset, int capacity,
                                   Fill fill, Make make) {
    std::array<tsukihi_phenomenon, TSUKIHI_MAX_PHASES_PER_YEAR> found{};
    std::int32_t count = 0;
    const std::int32_t rc = fill(year, hours_of(utc_offset), found.data(), capacity, &count);
    if (rc != TSUKIHI_OK) return code(rc);
    std::vector<Out> out;
    out.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count && i < capacity; ++i) {
        const tsukihi_instant& w = found[static_cast<std::size_t>(i)].when;
        const std::chrono::year_month_day date{std::chrono::year{w.year} /
                                               static_cast<unsigned>(w.month) /
                                               static_cast<unsigned>(w.day)};
        out.push_back(make(found[static_cast<std::size_t>(i)].what,
                           instant(w.year, w.month, w.day, w.hours, utc_offset), date, w.hours));
    }
    return out;
}

}  // namespace detail

// The solar terms and seasonal days whose civil date on the clock of the offset falls in the
// year, in order of time.
inline result<std::vector<term>> year_terms(std::chrono::year year,
                                            std::chrono::seconds utc_offset) {
    return detail::year_list<term>(
        static_cast<int>(year), utc_offset, TSUKIHI_TERMS_PER_YEAR, tsukihi_year_terms,
        [](int what, std::chrono::sys_seconds at, std::chrono::year_month_day date, double h) {
            return term{what, at, date, h};
        });
}

// The principal phases of the Moon of the year, the same way.
inline result<std::vector<moon_phase>> year_phases(std::chrono::year year,
                                                   std::chrono::seconds utc_offset) {
    return detail::year_list<moon_phase>(
        static_cast<int>(year), utc_offset, TSUKIHI_MAX_PHASES_PER_YEAR, tsukihi_year_phases,
        [](int what, std::chrono::sys_seconds at, std::chrono::year_month_day date, double h) {
            return moon_phase{static_cast<phase>(what), at, date, h};
        });
}

// ---- The Japanese calendar --------------------------------------------------------------------

// The kinds of name of the calendar, as tsukihi_calendar_name takes them.
enum class name_kind {
    rokuyo = TSUKIHI_NAME_ROKUYO,
    kanshi = TSUKIHI_NAME_KANSHI,
    holiday = TSUKIHI_NAME_HOLIDAY,
    seasonal = TSUKIHI_NAME_SEASONAL,
};

// A name of the calendar in UTF-8 Japanese or in English; empty for a value out of range.
inline std::string_view calendar_name(name_kind kind, int value, bool english = false) noexcept {
    return detail::text(
        tsukihi_calendar_name(static_cast<std::int32_t>(kind), value, english ? 1 : 0));
}

// The Japanese calendar of a date of Japan (JST).
struct calendar {
    int lunisolar_year = 0;  // the year in which the lunisolar year's month 1 begins
    unsigned lunisolar_month = 0;
    bool lunisolar_leap = false;  // a leap month (閏月)
    unsigned lunisolar_day = 0;
    int rokuyo = 0;             // name_kind::rokuyo
    int day_kanshi = 0;         // name_kind::kanshi, the day's
    int year_kanshi = 0;        // name_kind::kanshi, the year's, changing at 立春
    int holiday = 0;            // name_kind::holiday, 0 when the date is none
    std::vector<int> seasonal;  // name_kind::seasonal, the 雑節 of the date
};

inline result<calendar> calendar_of(std::chrono::year_month_day date) {
    tsukihi_calendar c{};
    const std::int32_t rc = tsukihi_calendar_days(
        static_cast<int>(date.year()), static_cast<std::int32_t>(unsigned{date.month()}),
        static_cast<std::int32_t>(unsigned{date.day()}), 1, &c);
    if (rc != TSUKIHI_OK) return detail::code(rc);
    calendar out;
    out.lunisolar_year = c.lunisolar_year;
    out.lunisolar_month = static_cast<unsigned>(c.lunisolar_month);
    out.lunisolar_leap = c.lunisolar_leap != 0;
    out.lunisolar_day = static_cast<unsigned>(c.lunisolar_day);
    out.rokuyo = c.rokuyo;
    out.day_kanshi = c.day_kanshi;
    out.year_kanshi = c.year_kanshi;
    out.holiday = c.holiday;
    out.seasonal.assign(c.seasonal, c.seasonal + (c.seasonal_count < 4 ? c.seasonal_count : 4));
    return out;
}

// The library's version, "1.1.0".
inline std::string_view version() noexcept {
    return tsukihi_version();
}

}  // namespace tsukihi

#endif  // TSUKIHI_HPP
