// `sky`: the Sun's and the Moon's altitude and azimuth through a date, a row every --every.
#include <fmt/format.h>

#include <charconv>
#include <string>
#include <vector>

#include "../almanac.h"
#include "../coordinates.h"
#include "../io.h"
#include "../text.h"
#include "command.h"

namespace tsukihi_cli {
namespace {

constexpr int kMinutesPerDay = 24 * 60;

// --every: a whole number of minutes (10m) or hours (1h), from 1 minute to 24 hours.
int require_every(const std::string& text) {
    const std::string_view t = trim(text);
    int count = 0;
    int unit = 0;
    if (t.size() >= 2) {
        if (t.back() == 'm') unit = 1;
        if (t.back() == 'h') unit = 60;
        const char* end = t.data() + t.size() - 1;
        const auto [ptr, ec] = std::from_chars(t.data(), end, count);
        if (ec != std::errc() || ptr != end) unit = 0;
    }
    if (unit == 0 || count < 1 || count * unit > kMinutesPerDay) {
        throw UsageError{fmt::format(
            "--every: '{}': expected minutes or hours such as 10m, 30m or 1h, from 1m to 24h",
            shown(text))};
    }
    return count * unit;
}

}  // namespace

void run_sky(const Context& c) {
    const Date date =
        c.options.date.empty() ? today_in(c.zone) : require_date("DATE", c.options.date);
    const int every = c.options.every.empty() ? 60 : require_every(c.options.every);
    const int offset = utc_offset_at_noon(c.zone, date);
    std::vector<SkyRow> rows;
    for (int minute = 0; minute < kMinutesPerDay; minute += every) {
        const double hours = minute / 60.0;
        rows.push_back({hours, sky_at(c.place, date, offset, hours)});
    }
    const std::string clock = c.zone.name.empty()
                                  ? c.zone.label()
                                  : fmt::format("{}, UTC{}", c.zone.name, offset_text(offset));
    switch (c.format) {
        case Format::kCsv:
            write_output(c, sky_csv(date, offset, rows));
            break;
        case Format::kJson:
            write_stdout(sky_json(c.place, clock, date, offset, every, rows));
            break;
        default:
            write_stdout(sky_text(c.place, clock, date, rows));
            break;
    }
}

}  // namespace tsukihi_cli
