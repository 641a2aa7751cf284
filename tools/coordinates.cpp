#include "coordinates.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <vector>

namespace tsukihi_cli {
namespace {

constexpr std::string_view kIdeographicSpace = "\u3000";

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The value of a number that from_chars found too large or too small for a double: infinity
// when a digit other than 0 comes before the point (the range checks then refuse it), else 0.
double out_of_range_value(std::string_view digits) {
    const bool negative = digits.starts_with('-');
    for (char c : digits) {
        if (c == '.' || c == 'e' || c == 'E') break;
        if (c >= '1' && c <= '9') return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return 0;
}

// A plain decimal number, the whole of `text` (a leading '+' allowed). A number past the range
// of a double reads as an infinity, for the caller's range check to refuse.
std::optional<double> decimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ptr != text.data() + text.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) return out_of_range_value(text);
    if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// An unsigned decimal number at the front of `text`: digits with at most one point.
std::optional<double> take_unsigned(std::string_view& text) {
    std::size_t n = 0;
    bool point = false, digits = false;
    while (n < text.size()) {
        const char c = text[n];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        ++n;
    }
    if (!digits) return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + n, value);
    if (ec == std::errc::result_out_of_range) value = out_of_range_value(text.substr(0, n));
    text.remove_prefix(n);
    return value;
}

bool take(std::string_view& text, std::string_view mark) {
    if (!text.starts_with(mark)) return false;
    text.remove_prefix(mark.size());
    return true;
}

// The mark after the degrees, the minutes and the seconds (or none, the last one may go
// without). Returns whether one of `marks` was taken; blanks count as a separator too.
bool take_mark(std::string_view& text, std::initializer_list<std::string_view> marks) {
    for (std::string_view mark : marks) {
        if (take(text, mark)) {
            while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
            return true;
        }
    }
    if (!text.empty() && text.front() == ' ') {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        return true;
    }
    return false;
}

double limit_of(Axis axis) {
    return axis == Axis::kLatitude ? 90.0 : 180.0;
}

std::optional<double> failure(std::string& error, const std::string& why) {
    error = why;
    return std::nullopt;
}

// Degrees, minutes and seconds ("35°41'22\"", "-35:41:22", "35 41 22.5"), each but the last a
// whole number; on failure, nothing and `error` set.
std::optional<double> degrees_minutes_seconds(std::string_view text, std::string& error) {
    std::string_view rest = text;
    double sign = 1;
    if (take(rest, "-")) {
        sign = -1;
    } else {
        take(rest, "+");
    }
    std::vector<double> parts;
    const std::initializer_list<std::string_view> marks[] = {
        {"°", "º", ":"}, {"'", "′", ":"}, {"\"", "″", "''"}};
    while (!rest.empty() && parts.size() < 3) {
        const auto number = take_unsigned(rest);
        if (!number) break;
        parts.push_back(*number);
        if (!take_mark(rest, marks[parts.size() - 1])) break;
    }
    if (parts.empty() || !rest.empty()) {
        return failure(error, "not a number or degrees-minutes-seconds");
    }
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] != std::floor(parts[i])) {
            return failure(error,
                           "only the last of degrees, minutes and seconds may have decimals");
        }
    }
    if (parts.size() > 1 && parts[1] >= 60) return failure(error, "minutes must be below 60");
    if (parts.size() > 2 && parts[2] >= 60) return failure(error, "seconds must be below 60");
    double value = parts[0];
    if (parts.size() > 1) value += parts[1] / 60.0;
    if (parts.size() > 2) value += parts[2] / 3600.0;
    return value * sign;
}

}  // namespace

std::string_view trim(std::string_view text) {
    for (;;) {
        if (!text.empty() && is_blank(text.front())) {
            text.remove_prefix(1);
        } else if (text.starts_with(kIdeographicSpace)) {
            text.remove_prefix(kIdeographicSpace.size());
        } else {
            break;
        }
    }
    for (;;) {
        if (!text.empty() && is_blank(text.back())) {
            text.remove_suffix(1);
        } else if (text.ends_with(kIdeographicSpace)) {
            text.remove_suffix(kIdeographicSpace.size());
        } else {
            break;
        }
    }
    return text;
}

std::string accepted_form(Axis axis) {
    return axis == Axis::kLatitude
               ? "degrees north from -90 to 90, decimal (35.6895) or degrees, minutes and "
                 "seconds (35°41'22\", 35:41:22, with N or S)"
               : "degrees east from -180 to 180, decimal (139.6917) or degrees, minutes and "
                 "seconds (139°41'30\", 139:41:30, with E or W)";
}

std::string accepted_height() {
    return fmt::format("metres above sea level from {:g} to {:g}", kLowestHeight, kHighestHeight);
}

std::optional<double> parse_coordinate(std::string_view input, Axis axis, std::string& error) {
    std::string_view text = trim(input);
    const double limit = limit_of(axis);
    auto fail = [&](const std::string& why) {
        error = why;
        return std::nullopt;
    };
    if (text.empty()) return fail("empty");

    // The hemisphere, as a letter before or after the number.
    // Capitals only: "135e" reads as a broken exponent, not as 135°E.
    const std::string_view positive = axis == Axis::kLatitude ? "N" : "E";
    const std::string_view negative = axis == Axis::kLatitude ? "S" : "W";
    const std::string_view other = axis == Axis::kLatitude ? "EW" : "NS";
    int hemisphere = 0;
    for (const bool front : {true, false}) {
        const char c = front ? text.front() : text.back();
        if (other.find(c) != std::string_view::npos) {
            return fail(fmt::format("'{}' is a {} letter", c,
                                    axis == Axis::kLatitude ? "longitude" : "latitude"));
        }
        const int sign = positive.find(c) != std::string_view::npos   ? 1
                         : negative.find(c) != std::string_view::npos ? -1
                                                                      : 0;
        if (sign == 0) continue;
        if (hemisphere != 0) return fail("two hemisphere letters");
        hemisphere = sign;
        if (front) {
            text.remove_prefix(1);
        } else {
            text.remove_suffix(1);
        }
        text = trim(text);
        if (text.empty()) return fail("no degrees");
    }

    double value = 0;
    if (const auto plain = decimal(text)) {
        value = *plain;
    } else {
        const auto dms = degrees_minutes_seconds(text, error);
        if (!dms) return std::nullopt;
        value = *dms;
    }
    if (hemisphere != 0) {
        if (text.starts_with('-') || text.starts_with('+')) {
            return fail("a sign and a hemisphere letter together");
        }
        value *= hemisphere;
    }
    if (std::isnan(value)) return fail("not a number");
    if (!(std::fabs(value) <= limit)) return fail("outside the range");
    return value;
}

std::optional<double> parse_height(std::string_view input, std::string& error) {
    const std::string_view text = trim(input);
    const auto value = decimal(text);
    if (!value) {
        error = "not a number";
        return std::nullopt;
    }
    if (!(*value >= kLowestHeight && *value <= kHighestHeight)) {
        error = "outside the range";
        return std::nullopt;
    }
    return value;
}

}  // namespace tsukihi_cli
