// include/tsukihi.hpp against the C API it wraps: the same days, lists and calendar, the
// instants where the C results put them, the errors as std::error_code, and a date on a zone's
// clock at the zone's offset at local noon (zones from Howard Hinnant's date library, which
// reads the system's time zone files as std::chrono::tzdb would).
#include <date/tz.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "tsukihi.hpp"

namespace {

int failures = 0;

void check(bool ok, const std::string& what) {
    if (!ok) {
        std::printf("FAILED: %s\n", what.c_str());
        ++failures;
    }
}

using namespace std::chrono;

// The instant of an hour of a civil date, by the arithmetic of days since 1970 (not chrono's).
long long unix_seconds(int y, int m, int d, double hours, double offset_hours) {
    // Days from civil (proleptic Gregorian), Howard Hinnant's algorithm.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = era * 146097 + doe - 719468;
    return days * 86400 + std::llround(hours * 3600.0) - std::llround(offset_hours * 3600.0);
}

struct day_case {
    const char* label;
    tsukihi::place where;
    year_month_day date;
    seconds offset;
};

void same_day_as_c(const day_case& c) {
    const auto r = tsukihi::compute_day(c.where, c.date, c.offset);
    check(r.has_value(), std::string(c.label) + ": no value");
    if (!r) return;
    tsukihi_day d{};
    d.size = sizeof d;
    const int y = int(c.date.year()), m = int(unsigned(c.date.month())),
              dd = int(unsigned(c.date.day()));
    const double off = double(c.offset.count()) / 3600.0;
    check(tsukihi_compute_day(c.where.latitude, c.where.longitude, c.where.height, y, m, dd, off,
                              &d) == TSUKIHI_OK,
          c.label);
    const tsukihi::event* events[] = {&r->sunrise,          &r->sunset,           &r->sun_transit,
                                      &r->morning_twilight, &r->evening_twilight, &r->moonrise,
                                      &r->moonset,          &r->moon_transit};
    for (int i = 0; i < TSUKIHI_EVENT_COUNT; ++i) {
        const std::string what = std::string(c.label) + " event " + std::to_string(i);
        const tsukihi::event& e = *events[i];
        check(int(e.status) == d.events[i].status, what + " status");
        check(e.at.has_value() == (d.events[i].status == TSUKIHI_STATUS_OK), what + " at");
        if (e.at) {
            check(
                e.at->time_since_epoch().count() == unix_seconds(y, m, dd, d.events[i].hours, off),
                what + " instant");
            check(e.hours == d.events[i].hours && e.angle == d.events[i].angle, what + " values");
        }
    }
    check(unsigned(d.weekday) == r->weekday.c_encoding(), std::string(c.label) + " weekday");
    check(r->term.has_value() == (d.term >= 0), std::string(c.label) + " term");
    if (r->term)
        check(r->term->degree == d.term && r->term->at.time_since_epoch().count() ==
                                               unix_seconds(y, m, dd, d.term_hours, off),
              std::string(c.label) + " term instant");
    check(r->moon_phase.has_value() == (d.phase >= 0), std::string(c.label) + " phase");
    if (r->moon_phase)
        check(
            int(r->moon_phase->phase) == d.phase && r->moon_phase->at.time_since_epoch().count() ==
                                                        unix_seconds(y, m, dd, d.phase_hours, off),
            std::string(c.label) + " phase instant");
    check(r->moon_age == d.moon_age && r->illuminated == d.illuminated,
          std::string(c.label) + " age");
}

// A zone of two periods, with its change at an instant that the test chooses: the cases of a
// change around local noon that the real zones seldom have.
struct sys_info_like {
    sys_seconds begin, end;
    seconds offset;
};
struct two_period_zone {
    sys_seconds change;
    seconds before, after;
    sys_info_like get_info(sys_seconds t) const {
        if (t < change) return {sys_days{1900y / 1 / 1}, change, before};
        return {change, sys_days{2200y / 1 / 1}, after};
    }
};

}  // namespace

int main() {
    const tsukihi::place tokyo{35.6581, 139.7414, 0.0};
    const tsukihi::place london{51.5074, -0.1278, 0.0};
    const tsukihi::place tromso{69.6492, 18.9553, 0.0};
    const tsukihi::place st_johns{47.5615, -52.7126, 0.0};
    const day_case cases[] = {
        {"Tokyo 2026-03-20 (a term)", tokyo, 2026y / March / 20, hours{9}},
        {"London 2026-06-21", london, 2026y / June / 21, hours{1}},
        {"Tromso 2026-06-21 (midnight sun)", tromso, 2026y / June / 21, hours{2}},
        {"Tromso 2026-12-21 (polar night)", tromso, 2026y / December / 21, hours{1}},
        {"St. John's 2026-01-03 (-03:30, a full moon)", st_johns, 2026y / January / 3,
         -hours{3} - minutes{30}},
        {"Tokyo 1901-01-01", tokyo, 1901y / January / 1, hours{9}},
        {"Tokyo 2099-12-31", tokyo, 2099y / December / 31, hours{9}},
    };
    for (const day_case& c : cases) same_day_as_c(c);

    // The README's London day: sunrise at 4.7162 h of UTC+01:00.
    const auto summer = tsukihi::compute_day(london, 2026y / June / 21, hours{1});
    check(summer && summer->sunrise.at &&
              date::format("%F %T", *summer->sunrise.at) == "2026-06-21 03:42:58",
          "London sunrise at 03:42:58 UTC");
    check(summer && summer->term && summer->term->name() == "夏至" &&
              summer->term->name_en() == "Summer solstice",
          "London's term");

    // Zones: the offset of local noon, on ordinary days and on the days the clocks change.
    const date::time_zone* europe_london = date::locate_zone("Europe/London");
    const struct {
        const date::time_zone* zone;
        year_month_day date;
        seconds offset;
    } noon_cases[] = {
        {europe_london, 2026y / January / 15, hours{0}},
        {europe_london, 2026y / March / 29, hours{1}},    // to BST at 01:00 UTC
        {europe_london, 2026y / October / 25, hours{0}},  // back to GMT at 01:00 UTC
        {europe_london, 2026y / June / 21, hours{1}},
        {date::locate_zone("Asia/Tokyo"), 2026y / June / 21, hours{9}},
        {date::locate_zone("America/St_Johns"), 2026y / July / 1, -hours{2} - minutes{30}},
        {date::locate_zone("Pacific/Apia"), 2011y / December / 30, hours{14}},  // skipped date
        {date::locate_zone("Australia/Lord_Howe"), 2026y / April / 5, hours{10} + minutes{30}},
    };
    for (const auto& n : noon_cases) {
        const std::string what =
            std::string(n.zone->name()) + " " + date::format("%F", sys_days{n.date});
        check(tsukihi::offset_at_noon(*n.zone, n.date) == n.offset, what + " offset at noon");
        const auto by_zone = tsukihi::compute_day(tokyo, n.date, *n.zone);
        const auto by_offset = tsukihi::compute_day(tokyo, n.date, n.offset);
        check(by_zone && by_offset && by_zone->utc_offset == n.offset &&
                  by_zone->sunrise.at == by_offset->sunrise.at,
              what + " day on the zone's clock");
    }

    // Changes on 2026-06-01 near local noon (02:00 UTC on UTC+10, 01:00 UTC on UTC+11).
    const sys_seconds june1 = sys_days{2026y / June / 1};
    const struct {
        const char* label;
        two_period_zone zone;
        seconds offset;
    } change_cases[] = {
        {"change after local noon, before UTC noon",
         {june1 + hours{5}, hours{10}, hours{11}},
         hours{10}},
        {"change before local noon", {june1 + hours{1}, hours{10}, hours{11}}, hours{11}},
        {"noon skipped: the offset after", {june1 + minutes{90}, hours{10}, hours{11}}, hours{11}},
        {"noon repeated: the earlier", {june1 + minutes{90}, hours{11}, hours{10}}, hours{11}},
        {"change the day before", {june1 - hours{20}, hours{11}, hours{10}}, hours{10}},
    };
    for (const auto& c : change_cases)
        check(tsukihi::offset_at_noon(c.zone, 2026y / June / 1) == c.offset, c.label);

    // Errors: the C codes as std::error_code, with the library's texts; value() throws.
    const auto north = tsukihi::compute_day({91.0, 0.0, 0.0}, 2026y / 1 / 1, hours{0});
    check(!north && north.error() == tsukihi::errc::latitude &&
              north.error().message() == tsukihi_error_text(TSUKIHI_ERROR_LATITUDE) &&
              std::strcmp(north.error().category().name(), "tsukihi") == 0,
          "latitude 91");
    bool threw = false;
    try {
        (void)north.value();
    } catch (const std::system_error& e) {
        threw = e.code() == tsukihi::errc::latitude;
    }
    check(threw, "value() throws std::system_error");
    check(
        tsukihi::compute_day(tokyo, 2026y / February / 30, hours{9}).error() == tsukihi::errc::date,
        "2026-02-30");
    check(tsukihi::compute_day(tokyo, 2026y / February / 30, *europe_london).error() ==
              tsukihi::errc::date,
          "2026-02-30 on a zone's clock");
    check(tsukihi::compute_day(tokyo, 1900y / December / 31, hours{9}).error() ==
              tsukihi::errc::year_range,
          "1900");
    check(
        tsukihi::compute_day(tokyo, 2026y / 1 / 1, hours{15}).error() == tsukihi::errc::utc_offset,
        "+15 h");
    check(tsukihi::year_terms(2100y, hours{9}).error() == tsukihi::errc::year_range,
          "terms of 2100");

    // The year's lists, entry by entry against the C lists.
    for (const seconds offset : {seconds{hours{9}}, seconds{-hours{5}}}) {
        const auto terms = tsukihi::year_terms(2026y, offset);
        const auto phases = tsukihi::year_phases(2026y, offset);
        tsukihi_phenomenon ct[TSUKIHI_TERMS_PER_YEAR], cp[TSUKIHI_MAX_PHASES_PER_YEAR];
        int32_t nt = 0, np = 0;
        const double off = double(offset.count()) / 3600.0;
        tsukihi_year_terms(2026, off, ct, TSUKIHI_TERMS_PER_YEAR, &nt);
        tsukihi_year_phases(2026, off, cp, TSUKIHI_MAX_PHASES_PER_YEAR, &np);
        check(terms && terms->size() == std::size_t(nt) && nt == 30, "2026's terms");
        check(phases && phases->size() == std::size_t(np) && np >= 49, "2026's phases");
        for (std::size_t i = 0; terms && i < terms->size(); ++i) {
            const tsukihi::term& t = (*terms)[i];
            const tsukihi_instant& w = ct[i].when;
            check(t.degree == ct[i].what &&
                      t.at.time_since_epoch().count() ==
                          unix_seconds(w.year, w.month, w.day, w.hours, off) &&
                      t.date == year{w.year} / int(w.month) / int(w.day) && t.hours == w.hours,
                  "term " + std::to_string(i));
        }
        for (std::size_t i = 0; phases && i < phases->size(); ++i) {
            const tsukihi::moon_phase& p = (*phases)[i];
            const tsukihi_instant& w = cp[i].when;
            check(int(p.phase) == cp[i].what &&
                      p.at.time_since_epoch().count() ==
                          unix_seconds(w.year, w.month, w.day, w.hours, off),
                  "phase " + std::to_string(i));
        }
    }
    // The first term of 2026 on JST, as docs/c-api.md shows it: 2026-01-05 17.3860 h, 小寒.
    const auto terms = tsukihi::year_terms(2026y, hours{9});
    check(terms && terms->front().name() == "小寒" &&
              date::format("%F %R", terms->front().at + hours{9}) == "2026-01-05 17:23",
          "小寒 of 2026");

    // The calendar, against the C struct and the example of docs/c-api.md.
    const auto cal = tsukihi::calendar_of(2026y / May / 6);
    tsukihi_calendar cc{};
    tsukihi_calendar_days(2026, 5, 6, 1, &cc);
    check(cal && cal->lunisolar_month == 3 && cal->lunisolar_day == 20 && !cal->lunisolar_leap &&
              cal->lunisolar_year == cc.lunisolar_year && cal->day_kanshi == cc.day_kanshi &&
              cal->year_kanshi == cc.year_kanshi &&
              tsukihi::calendar_name(tsukihi::name_kind::rokuyo, cal->rokuyo) == "仏滅" &&
              tsukihi::calendar_name(tsukihi::name_kind::holiday, cal->holiday) == "振替休日",
          "calendar of 2026-05-06");
    const auto setsubun = tsukihi::calendar_of(2026y / February / 3);
    check(setsubun && setsubun->seasonal.size() == 1 &&
              tsukihi::calendar_name(tsukihi::name_kind::seasonal, setsubun->seasonal[0]) == "節分",
          "節分 of 2026");
    check(tsukihi::calendar_of(2026y / 13 / 1).error() == tsukihi::errc::date, "month 13");
    check(tsukihi::version() == TSUKIHI_VERSION_STRING, "version");

    if (failures == 0) std::printf("tsukihi.hpp: every check passed\n");
    return failures == 0 ? 0 : 1;
}
