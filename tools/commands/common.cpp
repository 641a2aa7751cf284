#include <fmt/format.h>

#include <string>
#include <vector>

#include "../coordinates.h"
#include "../io.h"
#include "../text.h"
#include "command.h"

namespace tsukihi_cli {

Place resolve_place(const Context& c) {
    const Options& o = c.options;
    const Given& given = c.given;
    Place place;
    std::string why;
    if (given.coordinates) {
        const auto latitude = parse_coordinate(o.latitude, Axis::kLatitude, why);
        if (!latitude) {
            throw UsageError{fmt::format("--lat: '{}': {}; expected {}", shown(o.latitude), why,
                                         accepted_form(Axis::kLatitude))};
        }
        const auto longitude = parse_coordinate(o.longitude, Axis::kLongitude, why);
        if (!longitude) {
            throw UsageError{fmt::format("--lon: '{}': {}; expected {}", shown(o.longitude), why,
                                         accepted_form(Axis::kLongitude))};
        }
        place.latitude = *latitude;
        place.longitude = *longitude;
        place.name = fmt::format("{:.4f},{:.4f}", place.latitude, place.longitude);
        place.by_coordinates = true;
    } else {
        const std::string name = given.place ? o.place : "Tokyo";
        if (trim(name).empty()) {
            throw UsageError{
                "--place: the name is empty; expected a place name in romaji or kanji (see "
                "'tsukihi places')"};
        }
        if (!find_place(name, c.user, place)) {
            // Perhaps a place of the places file that could not be read.
            if (!c.places_error.empty()) {
                throw UsageError{fmt::format(
                    "--place: '{}' is not a built-in place, and your places file was skipped: {}",
                    shown(trim(name)), c.places_error)};
            }
            const std::vector<std::string> closest = closest_places(name);
            throw UsageError{fmt::format(
                "--place: unknown place '{}'; closest: {}; expected a built-in place in romaji "
                "or kanji (see 'tsukihi places') or a name from your places file",
                shown(trim(name)), fmt::join(closest, ", "))};
        }
    }
    if (given.height) {
        const auto height = parse_height(o.height, why);
        if (!height) {
            throw UsageError{fmt::format("--height: '{}': {}; expected {}", shown(o.height), why,
                                         accepted_height())};
        }
        place.height = *height;
    }
    return place;
}

Format resolve_format(const std::string& text, bool excel) {
    Format format = Format::kText;
    if (text == "csv") {
        format = Format::kCsv;
    } else if (text == "json") {
        format = Format::kJson;
    } else if (text == "ics") {
        format = Format::kIcs;
    } else if (!text.empty() && text != "text") {
        throw UsageError{fmt::format(
            "--format: '{}' is not a format; expected text, csv or json (or ics for 'calendar')",
            shown(text))};
    }
    if (excel) {
        if (!text.empty() && format != Format::kCsv) {
            throw UsageError{fmt::format("--excel: writes CSV; not used with --format {}", text)};
        }
        format = Format::kCsv;
    }
    return format;
}

Twilight resolve_twilight(const std::string& text) {
    if (text == "almanac") return Twilight::kAlmanac;
    if (text == "civil") return Twilight::kCivil;
    if (text == "nautical") return Twilight::kNautical;
    if (text == "astronomical") return Twilight::kAstronomical;
    throw UsageError{fmt::format(
        "--twilight: '{}' is not a twilight; expected almanac, civil, nautical or astronomical",
        shown(text))};
}

Date require_date(const char* what, const std::string& text) {
    std::string error;
    const auto date = parse_date(text, error);
    if (!date) {
        throw UsageError{fmt::format("{}: '{}': {}; expected YYYY-MM-DD, {} to {}", what,
                                     shown(text), error, kFirstYear, kLastYear)};
    }
    return *date;
}

Date require_month(const std::string& text) {
    std::string error;
    const auto month = parse_year_month(text, error);
    if (!month) {
        throw UsageError{fmt::format("MONTH: '{}': {}; expected YYYY-MM, {} to {}", shown(text),
                                     error, kFirstYear, kLastYear)};
    }
    return *month;
}

int require_year(const std::string& text) {
    std::string error;
    const auto year = parse_year(text, error);
    if (!year) {
        throw UsageError{fmt::format("YEAR: '{}': {}; expected YYYY, {} to {}", shown(text), error,
                                     kFirstYear, kLastYear)};
    }
    return *year;
}

// The clock of the almanac: --utc-offset, --tz, the time zone of a place of the user's, or JST.
TimeZone resolve_zone(const Options& o, const Given& given, const Place& place) {
    std::string why;
    if (given.utc_offset) {
        const auto zone = parse_utc_offset(trim(o.utc_offset), why);
        if (!zone) {
            throw UsageError{
                fmt::format("--utc-offset: '{}': {}; expected ±HH:MM, -14:00 to +14:00",
                            shown(o.utc_offset), why)};
        }
        return *zone;
    }
    if (given.tz) {
        const auto zone = find_time_zone(trim(o.tz), why);
        if (!zone) {
            throw UsageError{fmt::format(
                "--tz: '{}': {}; expected a zone name of the IANA database such as Asia/Tokyo, "
                "Europe/London or UTC",
                o.tz, why)};
        }
        return *zone;
    }
    if (!place.tz.empty()) {
        const auto zone = find_time_zone(place.tz, why);
        if (!zone)
            throw UsageError{fmt::format("{}: '{}': {}", shown(place.name), shown(place.tz), why)};
        return *zone;
    }
    return jst();
}

int year_of(const Context& c) {
    return c.options.year.empty() ? today_in(c.zone).year : require_year(c.options.year);
}

void write_output(const Context& c, const std::string& text) {
    write_stdout(c.format == Format::kCsv && c.options.excel ? for_excel(text) : text);
}

}  // namespace tsukihi_cli
