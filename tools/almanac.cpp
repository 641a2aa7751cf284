#include "almanac.h"

#include <iconv.h>

#include <cstring>
#include <stdexcept>

#include "tsukihi.h"

namespace tsukihi_cli {
namespace {

// The library's indexes, in the order of SunEvent and MoonEvent.
constexpr std::array<int32_t, kSunEvents> kSunIndex = {4, 1, 3, 2, 5};
constexpr std::array<int32_t, kMoonEvents> kMoonIndex = {1, 3, 2};

Event make_event(double hours, double angle) {
    const bool failed = hours == 0.0 && angle == 0.0;
    return {hours, angle, !failed && hours >= 0.0 && hours < 24.0};
}

const char* set_date(const Place& place, const Date& date, int32_t& weekday, double& term_hour) {
    return set_data(place.latitude, place.longitude, place.height, date.year, date.month, date.day,
                    &weekday, &term_hour);
}

std::optional<double> read_moon_age(int hour) {
    double age = 0;
    moon_age(hour, &age);
    if (age == 99.0) return std::nullopt;
    return age;
}

}  // namespace

std::string sjis_to_utf8(const char* sjis) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no CP932");
    char in_buffer[16] = {};
    std::strncpy(in_buffer, sjis, sizeof in_buffer - 1);
    char out_buffer[64] = {};
    char* in = in_buffer;
    std::size_t in_left = std::strlen(in_buffer);
    char* out = out_buffer;
    std::size_t out_left = sizeof out_buffer - 1;
    const std::size_t result = iconv(cd, &in, &in_left, &out, &out_left);
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1)) throw std::runtime_error("bad Shift-JIS text");
    return std::string(out_buffer, out);
}

bool is_transit(SunEvent e) {
    return e == kSunTransit;
}
bool is_transit(MoonEvent e) {
    return e == kMoonTransit;
}

DayAlmanac compute_day(const Place& place, const Date& date) {
    DayAlmanac day;
    day.date = date;
    int32_t weekday = 0;
    double term_hour = 0;
    const char* term = set_date(place, date, weekday, term_hour);
    day.weekday = weekday;
    for (int e = 0; e < kSunEvents; ++e) {
        double hours = 0, angle = 0;
        sun_rs(kSunIndex[e], &hours, &angle);
        day.sun[e] = make_event(hours, angle);
    }
    for (int e = 0; e < kMoonEvents; ++e) {
        double hours = 0, angle = 0;
        moon_rs(kMoonIndex[e], &hours, &angle);
        day.moon[e] = make_event(hours, angle);
    }
    day.moon_age_noon = read_moon_age(12);
    if (term[0] != '\0') day.term = SolarTerm{sjis_to_utf8(term), term_hour};
    return day;
}

std::optional<double> moon_age_at(const Place& place, const Date& date, int hour) {
    int32_t weekday = 0;
    double term_hour = 0;
    set_date(place, date, weekday, term_hour);
    return read_moon_age(hour);
}

}  // namespace tsukihi_cli
