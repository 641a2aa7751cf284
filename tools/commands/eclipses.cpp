// `eclipses`: the solar and lunar eclipses of a year, globally, and with a place given, what the
// place sees of each. Every instant is given in UTC and on the chosen clock, to the second.
#include "../eclipses.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../almanac.h"
#include "../coordinates.h"
#include "../io.h"
#include "command.h"
#include "tsukihi.h"

namespace tsukihi_cli {
namespace {

using nlohmann::ordered_json;

constexpr int kContacts = TSUKIHI_CONTACT_COUNT;
// The contacts' names: of a lunar eclipse, and of a solar eclipse seen from a place.
constexpr const char* kLunarContactKeys[kContacts] = {"p1", "u1", "u2", "greatest",
                                                      "u3", "u4", "p4"};
constexpr const char* kSolarContactKeys[kContacts] = {"first", "", "second", "maximum",
                                                      "third", "", "last"};

const char* type_key(int32_t type) {
    return eclipse_type_key(type);
}

}  // namespace

const char* eclipse_type_key(int32_t type) {
    switch (type) {
        case TSUKIHI_ECLIPSE_PENUMBRAL:
            return "penumbral";
        case TSUKIHI_ECLIPSE_PARTIAL:
            return "partial";
        case TSUKIHI_ECLIPSE_ANNULAR:
            return "annular";
        case TSUKIHI_ECLIPSE_TOTAL:
            return "total";
        case TSUKIHI_ECLIPSE_HYBRID:
            return "hybrid";
        default:
            return "none";
    }
}

namespace {

const char* contact_status_key(int32_t status) {
    switch (status) {
        case TSUKIHI_STATUS_OK:
            return "above";
        case TSUKIHI_STATUS_BELOW:
            return "below";
        default:
            return "none";
    }
}

// An instant (JD UT) in UTC and on the chosen clock, to the second: "2026-03-03T11:33:42Z" and
// "2026-03-03T20:33:42+09:00". Empty for none (0).
struct Stamp {
    std::string utc;
    std::string local;
};

std::string iso(const tsukihi_instant& t, int offset_seconds) {
    // Rounded to the second, the carry taken into the date by the library.
    const double seconds = std::round(t.hours * 3600.0);
    tsukihi_instant r = t;
    if (seconds >= 86400.0) {
        if (tsukihi_civil_time(t.jd_ut + 1.0 / 86400.0, offset_seconds / 3600.0, &r) !=
            TSUKIHI_OK) {
            r = t;
        }
    }
    const int s = static_cast<int>(std::round(r.hours * 3600.0)) % 86400;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", r.year, r.month, r.day, s / 3600,
                       s / 60 % 60, s % 60);
}

// The offset (seconds) of the zone's clock at an instant.
int offset_at(const TimeZone& zone, double jd_ut) {
    return utc_offset_at_instant(
        zone, static_cast<std::int64_t>(std::floor((jd_ut - 2440587.5) * 86400.0)));
}

Stamp stamp_of(double jd_ut, const TimeZone& zone) {
    if (jd_ut == 0.0) return {};
    const int offset = offset_at(zone, jd_ut);
    tsukihi_instant utc{}, local{};
    // The eclipses of 1901 and 2099 may have contacts just outside the range on one clock.
    if (tsukihi_civil_time(jd_ut, 0.0, &utc) != TSUKIHI_OK ||
        tsukihi_civil_time(jd_ut, offset / 3600.0, &local) != TSUKIHI_OK) {
        return {};
    }
    return {iso(utc, 0) + "Z", iso(local, offset) + offset_text(offset)};
}

void check_code(int32_t code) {
    if (code != TSUKIHI_OK) {
        throw UsageError{
            fmt::format("the library refuses the arguments: {}", tsukihi_error_text(code))};
    }
}

// Whether the instant's civil date, on the clock in force at it, falls in the year.
bool in_year(double jd_ut, int year, const TimeZone& zone) {
    tsukihi_instant t{};
    return tsukihi_civil_time(jd_ut, offset_at(zone, jd_ut) / 3600.0, &t) == TSUKIHI_OK &&
           t.year == year;
}

}  // namespace

std::vector<Eclipse> year_eclipses(int year, const TimeZone& zone, const Place* place) {
    // The lists are read on the clocks in force at the year's ends and its middle (a zone with
    // daylight saving may change its offset at New Year), merged, and each eclipse kept when
    // its greatest eclipse falls in the year on the clock in force at that instant.
    std::vector<Eclipse> found;
    auto seen = [&found](double jd_ut) {
        return std::any_of(found.begin(), found.end(), [jd_ut](const Eclipse& e) {
            return std::fabs(e.greatest - jd_ut) < 1.0;
        });
    };
    for (const Date& d : {Date{year, 1, 1}, Date{year, 7, 1}, Date{year, 12, 31}}) {
        const double hours = utc_offset_at_noon(zone, d) / 3600.0;
        tsukihi_solar_eclipse solar[TSUKIHI_MAX_ECLIPSES_PER_YEAR];
        solar[0].size = sizeof solar[0];
        int32_t count = 0;
        check_code(
            tsukihi_year_solar_eclipses(year, hours, solar, TSUKIHI_MAX_ECLIPSES_PER_YEAR, &count));
        for (int i = 0; i < std::min<int32_t>(count, TSUKIHI_MAX_ECLIPSES_PER_YEAR); ++i) {
            const double jd = solar[i].greatest.jd_ut;
            if (seen(jd) || !in_year(jd, year, zone)) continue;
            Eclipse e;
            e.solar = true;
            e.type = solar[i].type;
            e.greatest = jd;
            e.magnitude = solar[i].magnitude;
            e.gamma = solar[i].gamma;
            e.latitude = solar[i].latitude;
            e.longitude = solar[i].longitude;
            found.push_back(e);
        }
        tsukihi_lunar_eclipse lunar[TSUKIHI_MAX_ECLIPSES_PER_YEAR];
        lunar[0].size = sizeof lunar[0];
        check_code(
            tsukihi_year_lunar_eclipses(year, hours, lunar, TSUKIHI_MAX_ECLIPSES_PER_YEAR, &count));
        for (int i = 0; i < std::min<int32_t>(count, TSUKIHI_MAX_ECLIPSES_PER_YEAR); ++i) {
            const double jd = lunar[i].contacts[TSUKIHI_CONTACT_GREATEST].jd_ut;
            if (seen(jd) || !in_year(jd, year, zone)) continue;
            Eclipse e;
            e.type = lunar[i].type;
            e.greatest = jd;
            e.magnitude = lunar[i].umbral_magnitude;
            e.penumbral_magnitude = lunar[i].penumbral_magnitude;
            e.gamma = lunar[i].gamma;
            for (int k = 0; k < kContacts; ++k) e.contacts[k] = lunar[i].contacts[k].jd_ut;
            found.push_back(e);
        }
    }
    if (place != nullptr) {
        for (Eclipse& e : found) {
            e.local.size = sizeof e.local;
            const auto call = e.solar ? tsukihi_local_solar_eclipse : tsukihi_local_lunar_eclipse;
            check_code(call(place->latitude, place->longitude, place->height, e.greatest,
                            offset_at(zone, e.greatest) / 3600.0, &e.local));
            e.has_local = true;
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Eclipse& a, const Eclipse& b) { return a.greatest < b.greatest; });
    return found;
}

namespace {

const char* contact_key(const Eclipse& e, int k) {
    return e.solar ? kSolarContactKeys[k] : kLunarContactKeys[k];
}

std::string place_text(double latitude, double longitude) {
    return fmt::format("{:.1f}°{} {:.1f}°{}", std::fabs(latitude), latitude < 0 ? 'S' : 'N',
                       std::fabs(longitude), longitude < 0 ? 'W' : 'E');
}

std::string eclipses_text(int year, const Context& c, const std::vector<Eclipse>& list,
                          bool with_place) {
    std::string out = fmt::format("Eclipses of {} ({})", year, c.zone.label());
    if (with_place) out += fmt::format(", seen from {}", c.place.name);
    out += "\n";
    for (const Eclipse& e : list) {
        const Stamp g = stamp_of(e.greatest, c.zone);
        out += fmt::format("\n{} {} eclipse, greatest {} ({})\n", e.solar ? "Solar" : "Lunar",
                           type_key(e.type), g.local, g.utc);
        if (e.solar) {
            out += fmt::format("  magnitude {:.4f}  gamma {:+.4f}  greatest at {}\n", e.magnitude,
                               e.gamma, place_text(e.latitude, e.longitude));
        } else {
            out += fmt::format("  umbral magnitude {:.4f}  penumbral {:.4f}  gamma {:+.4f}\n",
                               e.magnitude, e.penumbral_magnitude, e.gamma);
            for (int k = 0; k < kContacts; ++k) {
                if (e.contacts[k] == 0.0 || k == TSUKIHI_CONTACT_GREATEST) continue;
                out += fmt::format("  {:<9}{}\n", contact_key(e, k),
                                   stamp_of(e.contacts[k], c.zone).local);
            }
        }
        if (!e.has_local) continue;
        const tsukihi_local_eclipse& l = e.local;
        if (l.type == TSUKIHI_ECLIPSE_NONE) {
            out += fmt::format("  {}: no eclipse there\n", c.place.name);
            continue;
        }
        if (e.solar) {
            out += fmt::format("  {}: {}, magnitude {:.3f}, obscuration {:.1f}%, {}\n",
                               c.place.name, type_key(l.type), l.magnitude, 100.0 * l.obscuration,
                               l.visible ? "visible" : "not visible");
        } else {
            out += fmt::format("  {}: {}\n", c.place.name,
                               l.visible ? "visible" : "not visible (the Moon is down)");
        }
        for (int k = 0; k < kContacts; ++k) {
            const tsukihi_eclipse_contact& t = l.contacts[k];
            if (t.status == TSUKIHI_STATUS_NONE) continue;
            const Stamp s = stamp_of(t.when.jd_ut, c.zone);
            out += fmt::format(
                "    {:<9}{:<25} altitude {:+5.1f}°{}\n", contact_key(e, k),
                s.local.empty() ? "(below the horizon)" : s.local, t.altitude,
                t.status == TSUKIHI_STATUS_BELOW && !s.local.empty() ? " below the horizon" : "");
        }
    }
    return out;
}

std::string eclipses_csv(const Context& c, const std::vector<Eclipse>& list, bool with_place) {
    std::string out =
        "kind,type,date,greatest_utc,greatest_local,magnitude,penumbral_magnitude,gamma,"
        "latitude,longitude";
    for (int k = 0; k < kContacts; ++k) {
        if (k != TSUKIHI_CONTACT_GREATEST)
            out += fmt::format(",{0}_utc,{0}_local", kLunarContactKeys[k]);
    }
    constexpr const char* kLocalKeys[kContacts] = {"first", "u1", "second", "maximum",
                                                   "third", "u4", "last"};
    if (with_place) {
        out += ",local_type,visible,local_magnitude,obscuration";
        for (const char* k : kLocalKeys)
            out += fmt::format(",{0}_utc,{0}_local,{0}_altitude,{0}_status", k);
    }
    out += "\n";
    for (const Eclipse& e : list) {
        const Stamp g = stamp_of(e.greatest, c.zone);
        out += fmt::format("{},{},{},{},{},{:.4f},{},{:.4f},{},{}", e.solar ? "solar" : "lunar",
                           type_key(e.type), g.local.substr(0, 10), g.utc, g.local, e.magnitude,
                           e.solar ? "" : fmt::format("{:.4f}", e.penumbral_magnitude), e.gamma,
                           e.solar ? fmt::format("{:.2f}", e.latitude) : "",
                           e.solar ? fmt::format("{:.2f}", e.longitude) : "");
        for (int k = 0; k < kContacts; ++k) {
            if (k == TSUKIHI_CONTACT_GREATEST) continue;
            const Stamp s = stamp_of(e.contacts[k], c.zone);
            out += fmt::format(",{},{}", s.utc, s.local);
        }
        if (with_place) {
            const tsukihi_local_eclipse& l = e.local;
            out += fmt::format(",{},{},{:.4f},{:.4f}", type_key(l.type), l.visible, l.magnitude,
                               l.obscuration);
            for (const tsukihi_eclipse_contact& t : l.contacts) {
                const Stamp s = stamp_of(t.when.jd_ut, c.zone);
                const bool none = t.status == TSUKIHI_STATUS_NONE;
                out += fmt::format(",{},{},{},{}", s.utc, s.local,
                                   none ? "" : fmt::format("{:.2f}", t.altitude),
                                   contact_status_key(t.status));
            }
        }
        out += "\n";
    }
    return out;
}

ordered_json stamp_json(const Stamp& s, double jd_ut) {
    if (s.utc.empty()) return nullptr;
    return ordered_json{{"utc", s.utc}, {"local", s.local}, {"jd_ut", jd_ut}};
}

std::string eclipses_json(int year, const Context& c, const std::vector<Eclipse>& list,
                          bool with_place) {
    ordered_json root;
    root["year"] = year;
    root["time_zone"] = c.zone.label();
    if (with_place) {
        root["place"] = {{"name", c.place.name},
                         {"latitude", c.place.latitude},
                         {"longitude", c.place.longitude},
                         {"height", c.place.height}};
    }
    root["eclipses"] = ordered_json::array();
    for (const Eclipse& e : list) {
        ordered_json j;
        j["kind"] = e.solar ? "solar" : "lunar";
        j["type"] = type_key(e.type);
        j["greatest"] = stamp_json(stamp_of(e.greatest, c.zone), e.greatest);
        j["gamma"] = e.gamma;
        if (e.solar) {
            j["magnitude"] = e.magnitude;
            j["latitude"] = e.latitude;
            j["longitude"] = e.longitude;
        } else {
            j["umbral_magnitude"] = e.magnitude;
            j["penumbral_magnitude"] = e.penumbral_magnitude;
            ordered_json contacts = ordered_json::object();
            for (int k = 0; k < kContacts; ++k) {
                if (e.contacts[k] != 0.0 && k != TSUKIHI_CONTACT_GREATEST) {
                    contacts[kLunarContactKeys[k]] =
                        stamp_json(stamp_of(e.contacts[k], c.zone), e.contacts[k]);
                }
            }
            j["contacts"] = contacts;
        }
        if (with_place) {
            const tsukihi_local_eclipse& l = e.local;
            ordered_json local;
            local["type"] = type_key(l.type);
            local["visible"] = l.visible != 0;
            if (e.solar) {
                local["magnitude"] = l.magnitude;
                local["obscuration"] = l.obscuration;
            }
            ordered_json contacts = ordered_json::object();
            for (int k = 0; k < kContacts; ++k) {
                const tsukihi_eclipse_contact& t = l.contacts[k];
                if (t.status == TSUKIHI_STATUS_NONE) continue;
                ordered_json x = stamp_json(stamp_of(t.when.jd_ut, c.zone), t.when.jd_ut);
                if (x.is_null()) x = ordered_json::object();
                x["altitude"] = t.altitude;
                x["status"] = contact_status_key(t.status);
                contacts[contact_key(e, k)] = x;
            }
            local["contacts"] = contacts;
            j["local"] = local;
        }
        root["eclipses"].push_back(j);
    }
    return root.dump(2) + "\n";
}

}  // namespace

void run_eclipses(const Context& c) {
    const int year = year_of(c);
    // The local circumstances come with a place named: --place or --lat/--lon.
    const bool with_place = c.given.place || c.given.coordinates;
    const std::vector<Eclipse> list = year_eclipses(year, c.zone, with_place ? &c.place : nullptr);
    switch (c.format) {
        case Format::kText:
        case Format::kIcs:
            write_output(c, eclipses_text(year, c, list, with_place));
            return;
        case Format::kCsv:
            write_output(c, eclipses_csv(c, list, with_place));
            return;
        case Format::kJson:
            write_output(c, eclipses_json(year, c, list, with_place));
            return;
    }
}

}  // namespace tsukihi_cli
