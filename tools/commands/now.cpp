// `now`: where the Sun and the Moon are at this moment at the place, and what they do next.
#include <date/date.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "../almanac.h"
#include "../io.h"
#include "command.h"

namespace tsukihi_cli {
namespace {

constexpr double kUnixEpochJd = 2440587.5;  // 1970-01-01 0h UT

// The rises, transits and sets of a date that come after (date, hours), on the date's clock.
void add_events_after(const DayAlmanac& day, const Date& date, double hours,
                      std::vector<NextEvent>& out) {
    struct Kind {
        const char* name;
        const Event& event;
        bool transit;
    };
    const Kind kinds[] = {
        {"sunrise", day.sun[kSunrise], false},
        {"sun transit", day.sun[kSunTransit], true},
        {"sunset", day.sun[kSunset], false},
        {"moonrise", day.moon[kMoonrise], false},
        {"moon transit", day.moon[kMoonTransit], true},
        {"moonset", day.moon[kMoonset], false},
    };
    const auto key = [](const Date& d, double h) {
        return std::make_tuple(d.year, d.month, d.day, h);
    };
    for (const Kind& k : kinds) {
        if (!k.event.ok() || key(day.date, k.event.hours) <= key(date, hours)) continue;
        const bool seen = std::any_of(out.begin(), out.end(), [&](const NextEvent& e) {
            return std::string_view(e.name) == k.name;
        });
        if (!seen) out.push_back({k.name, day.date, k.event.hours, k.event.angle, k.transit});
    }
}

}  // namespace

void run_now(const Context& c) {
    using std::chrono::seconds;
    const auto now = date::floor<seconds>(std::chrono::system_clock::now());
    const std::int64_t unix = now.time_since_epoch().count();
    NowView view;
    view.utc_offset = utc_offset_at_instant(c.zone, unix);
    const auto local = now + seconds{view.utc_offset};
    const auto day = date::floor<date::days>(local);
    const date::year_month_day ymd{day};
    view.date = {static_cast<int>(ymd.year()), static_cast<int>(unsigned{ymd.month()}),
                 static_cast<int>(unsigned{ymd.day()})};
    view.hours = std::chrono::duration<double>(local - day).count() / 3600.0;
    view.clock = c.zone.name.empty()
                     ? c.zone.label()
                     : fmt::format("{}, UTC{}", c.zone.name, offset_text(view.utc_offset));
    view.sky = sky_at(c.place, static_cast<double>(unix) / 86400.0 + kUnixEpochJd);
    view.moon_age = moon_age_at(view.date, view.utc_offset, view.hours);

    // The next of each event: today's after this moment, then tomorrow's.
    Date d = view.date;
    for (int i = 0; i < 2 && d.year <= kLastYear; ++i, d = next_day(d)) {
        add_events_after(compute_day(c.place, d, utc_offset_at_noon(c.zone, d)), view.date,
                         view.hours, view.next);
    }
    std::sort(view.next.begin(), view.next.end(), [](const NextEvent& a, const NextEvent& b) {
        return std::tie(a.date.year, a.date.month, a.date.day, a.hours) <
               std::tie(b.date.year, b.date.month, b.date.day, b.hours);
    });
    switch (c.format) {
        case Format::kCsv:
            write_output(c, now_csv(view));
            break;
        case Format::kJson:
            write_stdout(now_json(c.place, view));
            break;
        default:
            write_stdout(now_text(c.place, view));
            break;
    }
}

}  // namespace tsukihi_cli
