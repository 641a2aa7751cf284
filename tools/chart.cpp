#include "chart.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "almanac.h"
#include "dates.h"
#include "output.h"
#include "text.h"
#include "zones.h"

namespace tsukihi_cli {
namespace {

// Geometry of the picture, in SVG user units.
constexpr double kLeft = 56;        // room for the hour labels
constexpr double kTop = 92;         // room for the title and the solar-term labels
constexpr double kDayWidth = 2.5;   // one column per day
constexpr double kHourHeight = 20;  // 480 units for the 24 hours
constexpr double kBottomRoom = 90;  // month names and the legend
constexpr double kRightRoom = 24;

// Japanese fonts first, as each system names its own (Linux, macOS, Windows), then any sans-serif
// font: the kanji then show wherever a Japanese font is installed, and the rest reads anywhere.
constexpr const char* kFonts =
    "'Noto Sans CJK JP', 'Noto Sans JP', 'IPAexGothic', 'IPAGothic', 'Hiragino Sans', "
    "'Hiragino Kaku Gothic ProN', 'Yu Gothic', YuGothic, Meiryo, sans-serif";
// Beside 1月 .. 12月, for a reader without a Japanese font.
constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr const char* kNight = "#0d1b3a";
constexpr const char* kTwilight = "#4a6fa5";
constexpr const char* kDaylight = "#f7dc6f";
constexpr const char* kTransit = "#c0392b";

// Stretches of a date, in its hours, when the Sun is above an altitude: from the rising through
// it to the setting, as the events of the date and their statuses tell. Far from the zone's
// meridian the night can straddle noon, so a date can hold two stretches, one at each end.
using Stretches = std::vector<std::pair<double, double>>;

Stretches stretches_of(const Event& rising, const Event& setting, bool up_at_transit) {
    if (rising.status == Status::kAbove || setting.status == Status::kAbove) return {{0.0, 24.0}};
    if (rising.status == Status::kBelow || setting.status == Status::kBelow) return {};
    if (rising.ok() && setting.ok()) {
        if (rising.hours < setting.hours) return {{rising.hours, setting.hours}};
        return {{0.0, setting.hours}, {rising.hours, 24.0}};
    }
    if (rising.ok()) return {{rising.hours, 24.0}};
    if (setting.ok()) return {{0.0, setting.hours}};
    // Neither on the date, though both happen on neighbouring ones: up or down all the date.
    return up_at_transit ? Stretches{{0.0, 24.0}} : Stretches{};
}

// The altitudes of the Sun's centre at sunrise and at the end of twilight, near enough to tell
// whether the Sun at its transit is above them.
constexpr double kHorizonAltitude = -0.9;
constexpr double kTwilightAltitude = -7.36;

Stretches daylight_of(const DayAlmanac& day) {
    const Event& transit = day.sun[kSunTransit];
    return stretches_of(day.sun[kSunrise], day.sun[kSunset],
                        transit.ok() && transit.angle > kHorizonAltitude);
}

Stretches twilight_of(const DayAlmanac& day) {
    const Event& transit = day.sun[kSunTransit];
    return stretches_of(day.sun[kMorningTwilight], day.sun[kEveningTwilight],
                        transit.ok() && transit.angle > kTwilightAltitude);
}

// A new or full moon, placed by the day of the year (0 = 1 January) and the hour of that date.
struct Phase {
    int day_index;
    double hour;
    bool full;
};

// New and full moons, at the instants that the library gives for each date.
std::vector<Phase> find_phases(const std::vector<DayAlmanac>& days) {
    std::vector<Phase> phases;
    for (int i = 0; i < static_cast<int>(days.size()); ++i) {
        if (!days[i].phase) continue;
        const MoonPhase p = days[i].phase->phase;
        if (p == MoonPhase::kNew || p == MoonPhase::kFull) {
            phases.push_back({i, days[i].phase->hours, p == MoonPhase::kFull});
        }
    }
    return phases;
}

std::string points(const std::vector<std::pair<double, double>>& xy) {
    std::string out;
    for (const auto& [x, y] : xy) {
        if (!out.empty()) out += ' ';
        out += fmt::format("{:.1f},{:.1f}", x, y);
    }
    return out;
}

// The plot's frame: the year's dates across, the hours down.
struct Frame {
    int year;
    int n;  // dates in the year
    double plot_width;
    double plot_height;
    double x_of(double day_index) const { return kLeft + (day_index + 0.5) * kDayWidth; }
    static double y_of(double hours) { return kTop + hours * kHourHeight; }
};

std::vector<DayAlmanac> year_days(const Place& place, const TimeZone& zone, int year) {
    std::vector<int> offsets;
    for (Date d{year, 1, 1}; d.year == year; d = next_day(d)) {
        offsets.push_back(utc_offset_at_noon(zone, d));
    }
    return compute_dates(place, Date{year, 1, 1}, offsets);
}

// The zone's label, with every offset that its clock shows in the year for a named zone.
std::string clock_text(const TimeZone& zone, const std::vector<DayAlmanac>& days) {
    std::string clock = zone.label();
    if (zone.name.empty()) return clock;
    std::vector<int> offsets;
    for (const DayAlmanac& day : days) {
        if (std::find(offsets.begin(), offsets.end(), day.utc_offset) == offsets.end()) {
            offsets.push_back(day.utc_offset);
        }
    }
    std::vector<std::string> texts;
    for (int offset : offsets) texts.push_back("UTC" + offset_text(offset));
    clock += fmt::format(", {}", fmt::join(texts, " and "));
    return clock;
}

// The XML prologue, the background and the two lines of title.
std::string header_svg(const Place& place, const TimeZone& zone, const Frame& f,
                       const std::vector<DayAlmanac>& days) {
    const double width = kLeft + f.plot_width + kRightRoom;
    const double height = kTop + f.plot_height + kBottomRoom;
    std::string svg = fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0:.0f}\" height=\"{1:.0f}\" "
        "viewBox=\"0 0 {0:.0f} {1:.0f}\" font-family=\"{2}\" font-size=\"12\">\n",
        width, height, kFonts);
    svg +=
        fmt::format("<rect width=\"{:.0f}\" height=\"{:.0f}\" fill=\"white\"/>\n", width, height);
    const std::string place_name =
        place.name_ja.empty() ? place.name : fmt::format("{} {}", place.name, place.name_ja);
    svg += fmt::format(
        "<text x=\"{:.0f}\" y=\"22\" font-size=\"16\" font-weight=\"bold\">{} {}: daylight, "
        "twilight and night ({})</text>\n",
        kLeft, f.year, xml_escaped(place_name), xml_escaped(clock_text(zone, days)));
    svg += fmt::format(
        "<text x=\"{:.0f}\" y=\"40\" fill=\"#555\">{}. Hours of the day run down, days of the "
        "year across; solar terms above.</text>\n",
        kLeft, xml_escaped(coordinates_text(place)));
    return svg;
}

// Each date is a column, filled where the Sun is above the altitude of the band: a polar day
// fills the whole column, a polar night leaves it dark, and a night that straddles noon on a
// clock far from the place's meridian gives two pieces.
std::string band_svg(const char* cls, const char* fill, Stretches (*of)(const DayAlmanac&),
                     const std::vector<DayAlmanac>& days) {
    std::string path;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const double x0 = kLeft + static_cast<double>(i) * kDayWidth;
        for (const auto& [from, to] : of(days[i])) {
            if (!path.empty()) path += ' ';
            path += fmt::format("M{:.1f},{:.1f}H{:.1f}V{:.1f}H{:.1f}Z", x0, Frame::y_of(from),
                                x0 + kDayWidth, Frame::y_of(to), x0);
        }
    }
    return fmt::format("<path class=\"{}\" fill=\"{}\" shape-rendering=\"crispEdges\" d=\"{}\"/>\n",
                       cls, fill, path);
}

// Bands: night underneath, then twilight from dawn to dusk, then daylight from sunrise to
// sunset.
std::string bands_svg(const Frame& f, const std::vector<DayAlmanac>& days) {
    std::string svg = fmt::format(
        "<rect class=\"night\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" "
        "fill=\"{}\"/>\n",
        kLeft, kTop, f.plot_width, f.plot_height, kNight);
    svg += band_svg("twilight", kTwilight, twilight_of, days);
    svg += band_svg("daylight", kDaylight, daylight_of, days);
    return svg;
}

// The hour grid and labels, and the month boundaries and names.
std::string grid_svg(const Frame& f) {
    std::string svg;
    for (int h = 0; h <= 24; h += 3) {
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{2:.1f}\" y2=\"{1:.1f}\" stroke=\"#888\" "
            "stroke-opacity=\"0.5\" stroke-width=\"0.6\"/>\n",
            kLeft, Frame::y_of(h), kLeft + f.plot_width);
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\">{:02}:00</text>\n",
                           kLeft - 6, Frame::y_of(h) + 4, h);
    }
    for (int m = 1; m <= 12; ++m) {
        const int first = day_of_year(Date{f.year, m, 1}) - 1;
        const double x = kLeft + first * kDayWidth;
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{0:.1f}\" y2=\"{2:.1f}\" stroke=\"#888\" "
            "stroke-opacity=\"0.5\" stroke-width=\"0.6\"/>\n",
            x, kTop, kTop + f.plot_height);
        const double middle = x + days_in_month(f.year, m) * kDayWidth / 2;
        svg += fmt::format(
            "<text class=\"month\" x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">{}月 "
            "{}</text>\n",
            middle, kTop + f.plot_height + 18, m, kMonthNames[m - 1]);
    }
    return svg;
}

// The Sun's transit, one point a day; the line breaks where a date has none and where it wraps
// past midnight (a clock about 12 hours from the place's meridian).
std::string transit_svg(const Frame& f, const std::vector<DayAlmanac>& days) {
    std::vector<std::vector<std::pair<double, double>>> runs(1);
    double previous = -1;
    for (int i = 0; i < f.n; ++i) {
        const Event& transit = days[i].sun[kSunTransit];
        const bool breaks =
            !transit.ok() || (previous >= 0 && std::fabs(transit.hours - previous) > 12);
        if (breaks && !runs.back().empty()) runs.emplace_back();
        previous = transit.ok() ? transit.hours : -1;
        if (transit.ok()) runs.back().emplace_back(f.x_of(i), Frame::y_of(transit.hours));
    }
    std::string svg;
    for (const auto& run : runs) {
        if (run.empty()) continue;
        svg += fmt::format(
            "<polyline class=\"transit\" fill=\"none\" stroke=\"{}\" stroke-width=\"1.5\" "
            "points=\"{}\"/>\n",
            kTransit, points(run));
    }
    return svg;
}

// The 24 solar terms: a dotted line at the moment and the name above the plot, on two
// alternating rows so that neighbours do not collide.
std::string terms_svg(const Frame& f, const std::vector<DayAlmanac>& days) {
    std::string svg;
    int term_count = 0;
    for (int i = 0; i < f.n; ++i) {
        if (!days[i].term) continue;
        const TermInfo info = term_info(*days[i].term);
        if (std::string_view(info.kind) != "solar term") continue;
        const double x = kLeft + (i + days[i].term->hours / 24.0) * kDayWidth;
        const double label_y = kTop - (term_count % 2 == 0 ? 8 : 26);
        svg += fmt::format(
            "<line class=\"term\" x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{0:.1f}\" y2=\"{2:.1f}\" "
            "stroke=\"#444\" stroke-width=\"0.6\" stroke-dasharray=\"2,3\"/>\n",
            x, label_y + 3, kTop + f.plot_height);
        svg += fmt::format(
            "<text class=\"term-label\" x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\" "
            "font-size=\"11\">{}</text>\n",
            x, label_y, days[i].term->name);
        ++term_count;
    }
    return svg;
}

// New moons as dark discs and full moons as light ones, at their hour.
std::string phases_svg(const std::vector<DayAlmanac>& days) {
    std::string svg;
    for (const Phase& p : find_phases(days)) {
        const double x = kLeft + (p.day_index + p.hour / 24.0) * kDayWidth;
        svg += fmt::format(
            "<circle class=\"{}\" cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"4.5\" fill=\"{}\" "
            "stroke=\"{}\" stroke-width=\"1.2\"><title>{} {} {}</title></circle>\n",
            p.full ? "full-moon" : "new-moon", x, Frame::y_of(p.hour), p.full ? "#fffbe6" : "#222",
            p.full ? "#222" : "#fffbe6", phase_name_en(p.full ? MoonPhase::kFull : MoonPhase::kNew),
            to_string(days[p.day_index].date), hhmm(p.hour));
    }
    return svg;
}

// The legend under the plot: the three bands on one row, the transit and the phases below.
std::string legend_svg(const Frame& f) {
    std::string svg;
    const double ly = kTop + f.plot_height + 44;
    struct Key {
        const char* fill;
        const char* label;
    };
    double lx = kLeft;
    for (const Key& key : {Key{kDaylight, "daylight (sunrise to sunset)"},
                           Key{kTwilight, "twilight (Sun less than 7°22′ below the horizon)"},
                           Key{kNight, "night"}}) {
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"14\" height=\"10\" fill=\"{}\" "
            "stroke=\"#444\" stroke-width=\"0.5\"/>\n",
            lx, ly - 9, key.fill);
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\">{}</text>\n", lx + 20, ly, key.label);
        lx += 20 + 7.0 * std::string_view(key.label).size() * 0.9;
    }
    const double ly2 = ly + 22;
    svg += fmt::format(
        "<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{2:.1f}\" y2=\"{1:.1f}\" stroke=\"{3}\" "
        "stroke-width=\"2\"/>\n<text x=\"{4:.1f}\" y=\"{5:.1f}\">Sun's transit</text>\n",
        kLeft, ly2 - 4, kLeft + 14, kTransit, kLeft + 20, ly2);
    svg += fmt::format(
        "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"4.5\" fill=\"#222\" stroke=\"#fffbe6\"/>\n"
        "<text x=\"{:.1f}\" y=\"{:.1f}\">{}</text>\n",
        kLeft + 137, ly2 - 4, kLeft + 147, ly2, phase_name_en(MoonPhase::kNew));
    svg += fmt::format(
        "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"4.5\" fill=\"#fffbe6\" stroke=\"#222\"/>\n"
        "<text x=\"{:.1f}\" y=\"{:.1f}\">{}</text>\n",
        kLeft + 237, ly2 - 4, kLeft + 247, ly2, phase_name_en(MoonPhase::kFull));
    return svg;
}

}  // namespace

std::string chart_svg(const Place& place, const TimeZone& zone, int year) {
    const std::vector<DayAlmanac> days = year_days(place, zone, year);
    const int n = static_cast<int>(days.size());
    const Frame frame{year, n, n * kDayWidth, 24 * kHourHeight};
    std::string svg = header_svg(place, zone, frame, days);
    svg += bands_svg(frame, days);
    svg += grid_svg(frame);
    svg += transit_svg(frame, days);
    svg += terms_svg(frame, days);
    svg += phases_svg(days);
    svg += legend_svg(frame);
    svg += "</svg>\n";
    return svg;
}

}  // namespace tsukihi_cli
