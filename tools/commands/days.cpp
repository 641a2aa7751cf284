// `days`, `month` and `year`: one row per date; and `day`, one date in full.
#include <fmt/format.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../almanac.h"
#include "../calendar.h"
#include "../io.h"
#include "../text.h"
#include "command.h"

namespace tsukihi_cli {
namespace {

bool before(const Date& a, const Date& b) {
    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

// The number of dates of `days FROM TO` (TO included) or `days FROM +N` (N dates from FROM).
int require_range(const Date& from, const std::string& to_text) {
    const Date last{kLastYear, 12, 31};
    int available = 1;  // dates from FROM to the last date the almanac covers
    for (Date d = from; before(d, last); d = next_day(d)) ++available;
    if (to_text.starts_with('+')) {
        int count = 0;
        const char* begin = to_text.data() + 1;
        const char* end = to_text.data() + to_text.size();
        const auto [ptr, ec] = std::from_chars(begin, end, count);
        if (begin == end || ec != std::errc() || ptr != end || count < 1 || count > available) {
            throw UsageError{fmt::format(
                "TO: '{}': expected YYYY-MM-DD or +N, N from 1 to {} (the dates up to {}-12-31)",
                shown(to_text), available, kLastYear)};
        }
        return count;
    }
    std::string error;
    const auto to = parse_date(to_text, error);
    if (!to) {
        throw UsageError{
            fmt::format("TO: '{}': {}; expected YYYY-MM-DD ({} to {}) or +N for N dates",
                        shown(to_text), error, kFirstYear, kLastYear)};
    }
    if (before(*to, from)) {
        throw UsageError{fmt::format("TO: {} comes before FROM {}; expected a later date or +N",
                                     to_string(*to), to_string(from))};
    }
    int count = 1;
    for (Date d = from; before(d, *to); d = next_day(d)) ++count;
    return count;
}

// Each date on the clock in force at its local noon, with the Japanese calendar of the date.
std::vector<DayAlmanac> compute_days(const Place& place, const TimeZone& zone, Date from,
                                     int count) {
    std::vector<int> offsets;
    offsets.reserve(static_cast<std::size_t>(count));
    Date d = from;
    for (int i = 0; i < count; ++i, d = next_day(d)) offsets.push_back(utc_offset_at_noon(zone, d));
    std::vector<DayAlmanac> days = compute_dates(place, from, offsets);
    std::vector<CalendarDay> calendar = calendar_days(from, count);
    for (std::size_t i = 0; i < days.size(); ++i) days[i].calendar = std::move(calendar[i]);
    return days;
}

// The width of the terminal that standard output is, or 0 when it is not one.
std::size_t terminal_columns() {
    struct winsize size {};
    if (isatty(STDOUT_FILENO) == 0 || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

// The dates computed at a time in CSV and JSON, so that the memory a range takes does not grow
// with its length.
constexpr int kDatesAtATime = 366;

// CSV or JSON of `count` dates from `from`, written a run of dates at a time.
void stream_days(const Context& c, Date from, int count) {
    bool first = true;
    auto emit = [&](const std::string& text) {
        // For Excel the byte-order mark opens the output once; every line ends in CRLF.
        write_stdout(c.options.excel ? for_excel(text).substr(first ? 0 : 3) : text);
        first = false;
    };
    const bool csv = c.format == Format::kCsv;
    const DaysJsonFrame frame = csv ? DaysJsonFrame{} : days_json_frame(c.place, c.zone);
    emit(csv ? days_csv_header() : frame.head);
    for (int done = 0; done < count;) {
        const int n = std::min(kDatesAtATime, count - done);
        const std::vector<DayAlmanac> days = compute_days(c.place, c.zone, from, n);
        emit(csv ? days_csv_rows(c.place, days) : days_json_items(days, done == 0));
        from = next_day(days.back().date);
        done += n;
    }
    if (!csv) emit(frame.tail);
}

// The rows of `count` dates from `from`, in the chosen format; a single date of the `day`
// command in full when the format is text.
void write_days(const Context& c, const Date& from, int count, bool one_day_in_full) {
    if (c.format == Format::kCsv || c.format == Format::kJson) {
        stream_days(c, from, count);
        return;
    }
    const std::vector<DayAlmanac> days = compute_days(c.place, c.zone, from, count);
    if (one_day_in_full) {
        write_output(c, day_text(c.place, c.zone, days.front(), c.twilight));
        return;
    }
    const std::string table = days_table_text(c.place, c.zone, days, c.twilight);
    const std::size_t columns = terminal_columns();
    if (columns > 0 && table_width(table) > columns) {
        write_output(c, days_compact_text(c.place, c.zone, days, columns));
        return;
    }
    write_output(c, table);
}

// `day --raw-exports`: the four exports know one clock, JST, and one date form.
void write_raw_exports(const Context& c) {
    if (c.given.format || c.given.excel) {
        throw UsageError{"--raw-exports: prints text; not used with --format or --excel"};
    }
    if (c.given.twilight) {
        throw UsageError{
            "--raw-exports: the four exports know the almanac's twilight only; "
            "not used with --twilight"};
    }
    if (c.given.utc_offset || c.given.tz) {
        throw UsageError{
            "--raw-exports: the four exports give hours of JST only; not used with "
            "--utc-offset or --tz"};
    }
    const Date date =
        c.options.date.empty() ? today_in(jst()) : require_date("DATE", c.options.date);
    write_stdout(raw_exports_text(c.place, date, read_raw_exports(c.place, date)));
}

}  // namespace

void run_day(const Context& c) {
    if (c.given.raw_exports) {
        write_raw_exports(c);
        return;
    }
    const Date date =
        c.options.date.empty() ? today_in(c.zone) : require_date("DATE", c.options.date);
    write_days(c, date, 1, true);
}

void run_days(const Context& c) {
    const Date from = require_date("FROM", c.options.from);
    write_days(c, from, require_range(from, c.options.to), false);
}

void run_month(const Context& c) {
    Date first = today_in(c.zone);
    first.day = 1;
    if (!c.options.month.empty()) first = require_month(c.options.month);
    write_days(c, first, days_in_month(first.year, first.month), false);
}

void run_year(const Context& c) {
    const int year = year_of(c);
    write_days(c, Date{year, 1, 1}, days_in_year(year), false);
}

}  // namespace tsukihi_cli
