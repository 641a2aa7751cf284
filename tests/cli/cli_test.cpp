// End-to-end tests of the `tsukihi` program: each test runs the built binary and reads back what
// it prints. Where CSV and JSON carry numbers, they are compared with the library's own results
// (its reentrant API, on the clock of JST).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "tsukihi.h"

namespace {

using nlohmann::json;

using cli_test::read_file;
using cli_test::Result;
using cli_test::split;

Result run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    cli_test::RunOptions options;
    // No places file of the machine's user plays a part.
    options.env = {"XDG_CONFIG_HOME=/nonexistent-tsukihi-config"};
    options.env.insert(options.env.end(), env.begin(), env.end());
    return cli_test::run(args, options);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines = split(text, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::string jst_date_now() {
    const std::time_t t =
        std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + 9 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

// One day straight from the library, in the event order of the CSV columns.
struct LibraryDay {
    int status[8];
    double hours[8];
    double angles[8];
    double age_noon;
    int twilight_status[TSUKIHI_TWILIGHT_COUNT];
    double twilight_hours[TSUKIHI_TWILIGHT_COUNT];
    double twilight_azimuths[TSUKIHI_TWILIGHT_COUNT];
    double day_length;
    double day_length_change;
};

const char* status_word(int status) {
    switch (status) {
        case TSUKIHI_STATUS_OK:
            return "ok";
        case TSUKIHI_STATUS_NONE:
            return "none";
        case TSUKIHI_STATUS_ABOVE:
            return "above";
        case TSUKIHI_STATUS_BELOW:
            return "below";
    }
    return "?";
}

// The library's day of a date as the program takes it: from a run of dates (a run of one gives
// a date the same day as every run that holds it).
LibraryDay library_day(double lat, double lon, double height, int y, int m, int d) {
    tsukihi_day result{};
    result.size = sizeof result;
    EXPECT_EQ(tsukihi_compute_days(lat, lon, height, y, m, d, 1, 9.0, &result), TSUKIHI_OK);
    const int order[] = {TSUKIHI_EVENT_MORNING_TWILIGHT, TSUKIHI_EVENT_SUNRISE,
                         TSUKIHI_EVENT_SUN_TRANSIT,      TSUKIHI_EVENT_SUNSET,
                         TSUKIHI_EVENT_EVENING_TWILIGHT, TSUKIHI_EVENT_MOONRISE,
                         TSUKIHI_EVENT_MOON_TRANSIT,     TSUKIHI_EVENT_MOONSET};
    LibraryDay day{};
    for (int i = 0; i < 8; ++i) {
        day.status[i] = result.events[order[i]].status;
        day.hours[i] = result.events[order[i]].hours;
        day.angles[i] = result.events[order[i]].angle;
    }
    day.age_noon = result.moon_age;
    for (int t = 0; t < TSUKIHI_TWILIGHT_COUNT; ++t) {
        day.twilight_status[t] = result.twilights[t].status;
        day.twilight_hours[t] = result.twilights[t].hours;
        day.twilight_azimuths[t] = result.twilights[t].angle;
    }
    day.day_length = result.day_length;
    day.day_length_change = result.day_length_change;
    return day;
}

// The CSV columns as the program documents them.
std::vector<std::string> csv_columns() {
    std::vector<std::string> columns = {"date", "weekday_ja", "weekday_en", "utc_offset"};
    for (const char* event : {"morning_twilight", "sunrise", "sun_transit", "sunset",
                              "evening_twilight", "moonrise", "moon_transit", "moonset"}) {
        const std::string name = event;
        const bool transit = name.ends_with("transit");
        for (const std::string suffix :
             {"", "_status", "_hours", transit ? "_altitude" : "_azimuth"}) {
            columns.push_back(name + suffix);
        }
    }
    for (const char* rest : {"moon_age_noon",  "moon_illuminated_noon",
                             "term",           "term_time",
                             "term_hours",     "phase",
                             "phase_time",     "phase_hours",
                             "place",          "latitude",
                             "longitude",      "height",
                             "lunisolar_year", "lunisolar_month",
                             "lunisolar_leap", "lunisolar_day",
                             "rokuyo",         "kanshi",
                             "year_kanshi",    "holiday",
                             "seasonal"}) {
        columns.push_back(rest);
    }
    // The world's twilights and the day length follow every column of the first version.
    for (const char* twilight : {"civil_dawn", "civil_dusk", "nautical_dawn", "nautical_dusk",
                                 "astronomical_dawn", "astronomical_dusk"}) {
        for (const char* suffix : {"", "_status", "_hours", "_azimuth"}) {
            columns.push_back(std::string(twilight) + suffix);
        }
    }
    for (const char* rest : {"day_length", "day_length_hours", "day_length_change_seconds"}) {
        columns.push_back(rest);
    }
    return columns;
}

TEST(TextOutput, DayMatchesExpectation) {
    const Result r = run({"day", "2026-03-20", "--place", "Osaka"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, read_file(TSUKIHI_CLI_DATA "/osaka-2026-03-20.txt"));
}

// January 2026 at Tokyo: a date without moonrise (the 10th), Moon transits just after midnight
// (00:00 on the 4th, 01:02 on the 5th: the Moon crosses the meridian on every date but the
// 3rd), two solar terms and a seasonal day.
TEST(TextOutput, MonthMatchesExpectation) {
    const Result r = run({"month", "2026-01"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, read_file(TSUKIHI_CLI_DATA "/tokyo-2026-01.txt"));
}

TEST(TextOutput, DateWithoutMoonriseShowsDashes) {
    const LibraryDay lib = library_day(35.6895, 139.6917, 40, 2026, 1, 10);
    ASSERT_EQ(lib.status[5], TSUKIHI_STATUS_NONE);

    const Result r = run({"day", "2026-01-10", "--place", "tokyo"});
    ASSERT_EQ(r.status, 0);
    bool found = false;
    for (const std::string& line : lines_of(r.out)) {
        if (line.starts_with("Moonrise")) {
            EXPECT_EQ(line, "Moonrise          --:--");
            found = true;
        }
    }
    EXPECT_TRUE(found) << r.out;
}

TEST(Places, NamesInRomajiAndKanji) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"kochi", "Kochi 高知"},
        {"KOUCHI", "Kochi 高知"},
        {"Kōchi", "Kochi 高知"},
        {"高知", "Kochi 高知"},
        {"高知県", "Kochi 高知"},
        {"京都", "Kyoto 京都"},
        {"kyoto", "Kyoto 京都"},
        {"東京都", "Tokyo 東京"},
        {"hokkaido", "Sapporo 札幌"},
        {"北海道", "Sapporo 札幌"},
        {"aichi", "Nagoya 名古屋"},
        {"naha", "Naha 那覇"},
        // Blanks around the name and the romaji suffixes of 都, 道, 府, 県 and 市.
        {"  tokyo ", "Tokyo 東京"},
        {"\u3000東京\u3000", "Tokyo 東京"},
        {"tokyo-to", "Tokyo 東京"},
        {"Tokyo To", "Tokyo 東京"},
        {"osaka-fu", "Osaka 大阪"},
        {"hokkai-do", "Sapporo 札幌"},
        {"kochi-ken", "Kochi 高知"},
        {"Kyoto-fu", "Kyoto 京都"},
        {"hakodate-shi", "Hakodate 函館"},
        // The cities beyond the capitals.
        {"函館", "Hakodate 函館"},
        {"旭川市", "Asahikawa 旭川"},
        {"kushiro", "Kushiro 釧路"},
        {"稚内", "Wakkanai 稚内"},
        {"Nemuro", "Nemuro 根室"},
        {"北九州市", "Kitakyushu 北九州"},
        {"Kitakyuushuu", "Kitakyushu 北九州"},
        {"浜松", "Hamamatsu 浜松"},
        {"石垣", "Ishigaki 石垣"},
        {"miyakojima", "Miyakojima 宮古島"},
        {"父島", "Chichijima 父島"},
    };
    for (const auto& [name, heading] : cases) {
        const Result r = run({"day", "2026-03-20", "--place", name});
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_TRUE(r.out.starts_with(heading + "  ")) << name << ": " << r.out;
    }
}

// The list: every region once, in order, each place under its region, and the cities beyond the
// capitals there.
TEST(Places, ListedByRegion) {
    const Result r = run({"places"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> regions = {
        "Hokkaido 北海道", "Tohoku 東北",  "Kanto 関東",   "Chubu 中部",
        "Kinki 近畿",      "Chugoku 中国", "Shikoku 四国", "Kyushu-Okinawa 九州・沖縄"};
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Sapporo", "Hokkaido 北海道"},
        {"Hakodate", "Hokkaido 北海道"},
        {"Asahikawa", "Hokkaido 北海道"},
        {"Kushiro", "Hokkaido 北海道"},
        {"Wakkanai", "Hokkaido 北海道"},
        {"Nemuro", "Hokkaido 北海道"},
        {"Sendai", "Tohoku 東北"},
        {"Tokyo", "Kanto 関東"},
        {"Chichijima", "Kanto 関東"},
        {"Hamamatsu", "Chubu 中部"},
        {"Nagoya", "Chubu 中部"},
        {"Osaka", "Kinki 近畿"},
        {"Hiroshima", "Chugoku 中国"},
        {"Kochi", "Shikoku 四国"},
        {"Kitakyushu", "Kyushu-Okinawa 九州・沖縄"},
        {"Ishigaki", "Kyushu-Okinawa 九州・沖縄"},
        {"Miyakojima", "Kyushu-Okinawa 九州・沖縄"},
        {"Naha", "Kyushu-Okinawa 九州・沖縄"},
    };
    std::vector<std::string> seen_regions;
    std::map<std::string, std::string> region_of;
    int rows = 0;
    for (const std::string& line : lines_of(r.out)) {
        if (line.starts_with("  ")) {
            ASSERT_FALSE(seen_regions.empty()) << line;
            const std::string name = line.substr(2, line.find(' ', 2) - 2);
            region_of[name] = seen_regions.back();
            ++rows;
        } else if (std::find(regions.begin(), regions.end(), line) != regions.end()) {
            seen_regions.push_back(line);
        }
    }
    EXPECT_EQ(seen_regions, regions);
    EXPECT_EQ(rows, 57);  // the 47 capitals and 10 other cities
    for (const auto& [name, region] : expected) EXPECT_EQ(region_of[name], region) << name;
}

// A year as CSV: one header row, one row per date, each HH:MM the rounded hours, and the
// numbers exactly the library's.
TEST(CsvOutput, YearParsesBack) {
    for (const auto& [year, days] : {std::pair{2024, 366}, std::pair{2026, 365}}) {
        const Result r =
            run({"year", std::to_string(year), "--format", "csv", "--place", "Sendai"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = lines_of(r.out);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(days) + 1);
        const std::vector<std::string> columns = csv_columns();
        ASSERT_EQ(split(lines[0], ','), columns);

        int terms = 0;
        for (int i = 1; i <= days; ++i) {
            const std::vector<std::string> f = split(lines[i], ',');
            ASSERT_EQ(f.size(), columns.size()) << lines[i];
            const int y = std::stoi(f[0].substr(0, 4));
            const int m = std::stoi(f[0].substr(5, 2));
            const int d = std::stoi(f[0].substr(8, 2));
            EXPECT_EQ(y, year);
            if (i == 1) {
                EXPECT_EQ(f[0], std::to_string(year) + "-01-01");
            }
            if (i == days) {
                EXPECT_EQ(f[0], std::to_string(year) + "-12-31");
            }
            EXPECT_EQ(f[3], "+09:00");
            const double lat = std::stod(f[45]), lon = std::stod(f[46]), height = std::stod(f[47]);
            const LibraryDay lib = library_day(lat, lon, height, y, m, d);
            for (int e = 0; e < 8; ++e) {
                const std::string& time = f[4 + 4 * e];
                const std::string& status = f[5 + 4 * e];
                const std::string& hours = f[6 + 4 * e];
                const std::string& angle = f[7 + 4 * e];
                EXPECT_EQ(status, status_word(lib.status[e])) << f[0] << " event " << e;
                if (lib.status[e] != TSUKIHI_STATUS_OK) {
                    EXPECT_EQ(time + hours + angle, "") << f[0] << " event " << e;
                    continue;
                }
                EXPECT_EQ(std::strtod(hours.c_str(), nullptr), lib.hours[e]) << f[0];
                EXPECT_EQ(std::strtod(angle.c_str(), nullptr), lib.angles[e]) << f[0];
                EXPECT_EQ(time, cli_test::hhmm(lib.hours[e])) << f[0];
                EXPECT_LT(std::stoi(time.substr(3)), 60) << f[0];
            }
            // The age in days, with one decimal as almanacs print it.
            char age[16];
            std::snprintf(age, sizeof age, "%.1f", lib.age_noon);
            EXPECT_EQ(f[36], age) << f[0];
            if (!f[38].empty()) {
                ++terms;
                EXPECT_EQ(f[39], cli_test::hhmm(std::stod(f[40])));
            }
            for (int t = 0; t < TSUKIHI_TWILIGHT_COUNT; ++t) {
                const std::size_t at = 57 + 4 * static_cast<std::size_t>(t);
                EXPECT_EQ(f[at + 1], status_word(lib.twilight_status[t])) << f[0] << " " << t;
                if (lib.twilight_status[t] != TSUKIHI_STATUS_OK) {
                    EXPECT_EQ(f[at] + f[at + 2] + f[at + 3], "") << f[0] << " " << t;
                    continue;
                }
                EXPECT_EQ(std::strtod(f[at + 2].c_str(), nullptr), lib.twilight_hours[t]) << f[0];
                EXPECT_EQ(std::strtod(f[at + 3].c_str(), nullptr), lib.twilight_azimuths[t])
                    << f[0];
                EXPECT_EQ(f[at], cli_test::hhmm(lib.twilight_hours[t])) << f[0];
            }
            EXPECT_EQ(f[81], cli_test::hhmm(lib.day_length)) << f[0];
            EXPECT_EQ(std::strtod(f[82].c_str(), nullptr), lib.day_length) << f[0];
            EXPECT_NEAR(std::strtod(f[83].c_str(), nullptr), lib.day_length_change * 3600.0, 1e-9)
                << f[0];
        }
        EXPECT_EQ(terms, 30) << year;  // 24 solar terms, four 土用, 入梅 and 半夏
    }
}

// The fields of a CSV line, a quoted field (a place given by coordinates) as one.
std::vector<std::string> csv_fields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// London at the June solstice: civil dawn and dusk as PyEphem finds them (the Sun's centre 6
// degrees below the horizon, no refraction: 03:55:20 and 22:09:19 BST), shown in place of the
// almanac's twilight with --twilight civil, and the day length in the day view.
TEST(Twilights, LondonCivilDawnAndDusk) {
    const std::vector<std::string> london = {"day",   "2026-06-21", "--lat", "51.5074",
                                             "--lon", "-0.1278",    "--tz",  "Europe/London"};
    std::vector<std::string> args = london;
    args.insert(args.end(), {"--twilight", "civil"});
    Result r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Civil dawn        03:55  az   39.2°\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Civil dusk        22:09  az  320.8°\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Day length        16h 39m  (2s longer than the day before)\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Morning twilight"), std::string::npos);

    args = london;
    args.insert(args.end(), {"--format", "csv"});
    r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<std::string> f = csv_fields(lines[1]);
    ASSERT_EQ(f.size(), csv_columns().size());
    EXPECT_EQ(f[58], "ok");
    EXPECT_NEAR(std::stod(f[59]) * 3600.0, 3 * 3600 + 55 * 60 + 20, 2.0);  // civil dawn
    EXPECT_NEAR(std::stod(f[63]) * 3600.0, 22 * 3600 + 9 * 60 + 19, 2.0);  // civil dusk
    // The day length is sunset less sunrise on an ordinary date.
    EXPECT_NEAR(std::stod(f[82]), std::stod(f[18]) - std::stod(f[10]), 1e-9);
}

// Each kind of twilight in the text views, and the statuses of polar dates (PyEphem: at Tromso
// on 2026-06-21 the Sun's centre stays above +3.1 degrees; at Longyearbyen on 2026-12-21 it
// climbs no higher than -11.66 degrees, so civil twilight never comes but nautical does).
TEST(Twilights, PolarStatusesAndLabels) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> statuses;  // civil, nautical, astronomical dawn
        std::string day_length;
    };
    const std::vector<Case> cases = {
        {{"2026-06-21", "--lat", "69.65", "--lon", "18.96"}, {"above", "above", "above"}, "24:00"},
        {{"2026-12-21", "--lat", "78.22", "--lon", "15.65"}, {"below", "ok", "ok"}, "00:00"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"day"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--tz", "Europe/Oslo", "--format", "csv"});
        const Result r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> f = csv_fields(lines_of(r.out).at(1));
        ASSERT_EQ(f.size(), csv_columns().size());
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(f[58 + 8 * k], c.statuses[k]) << c.args[0] << " dawn " << k;
            EXPECT_EQ(f[62 + 8 * k], c.statuses[k]) << c.args[0] << " dusk " << k;
        }
        EXPECT_EQ(f[81], c.day_length);
    }
    // The chosen twilight's rows and columns are named for it.
    const std::vector<std::string> polar = {"--lat", "78.22", "--lon",
                                            "15.65", "--tz",  "Europe/Oslo"};
    std::vector<std::string> args = {"day", "2026-12-21", "--twilight", "civil"};
    args.insert(args.end(), polar.begin(), polar.end());
    Result r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Civil dawn        dark all day\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Day length        0h 00m  (the same as the day before)\n"),
              std::string::npos)
        << r.out;
    args = {"days", "2026-12-21", "+1", "--twilight", "nautical"};
    args.insert(args.end(), polar.begin(), polar.end());
    r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("ndawn/ndusk: nautical twilight"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" ndawn rise "), std::string::npos) << r.out;
    args = {"month", "2026-12", "--twilight", "astronomical"};
    r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(" adawn rise "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" adusk "), std::string::npos) << r.out;
}

TEST(JsonOutput, MonthParsesBack) {
    const Result r = run({"month", "2026-01", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = json::parse(r.out);
    EXPECT_EQ(j["place"]["name"], "Tokyo");
    EXPECT_EQ(j["place"]["name_ja"], "東京");
    const double lat = j["place"]["latitude"], lon = j["place"]["longitude"],
                 height = j["place"]["height"];
    ASSERT_EQ(j["days"].size(), 31u);
    for (int d = 1; d <= 31; ++d) {
        const json& day = j["days"][d - 1];
        EXPECT_EQ(day["date"], cli_test::date_text(2026, 1, d));
        const LibraryDay lib = library_day(lat, lon, height, 2026, 1, d);
        const json* events[] = {&day["sun"]["morning_twilight"], &day["sun"]["rise"],
                                &day["sun"]["transit"],          &day["sun"]["set"],
                                &day["sun"]["evening_twilight"], &day["moon"]["rise"],
                                &day["moon"]["transit"],         &day["moon"]["set"]};
        EXPECT_EQ(day["utc_offset"], "+09:00");
        for (int e = 0; e < 8; ++e) {
            const json& ev = *events[e];
            EXPECT_EQ(ev["status"], status_word(lib.status[e])) << d << " " << e;
            if (lib.status[e] != TSUKIHI_STATUS_OK) {
                EXPECT_TRUE(ev["time"].is_null() && ev["hours"].is_null()) << d << " " << e;
                continue;
            }
            EXPECT_EQ(ev["hours"].get<double>(), lib.hours[e]);
            EXPECT_EQ(ev["time"], cli_test::hhmm(lib.hours[e]));
            const bool transit = e == 2 || e == 6;
            EXPECT_EQ(ev[transit ? "altitude" : "azimuth"].get<double>(), lib.angles[e]);
        }
        EXPECT_EQ(day["moon"]["age_noon"].get<double>(), lib.age_noon);
        const char* twilights[] = {"civil_dawn",    "civil_dusk",        "nautical_dawn",
                                   "nautical_dusk", "astronomical_dawn", "astronomical_dusk"};
        for (int t = 0; t < TSUKIHI_TWILIGHT_COUNT; ++t) {
            const json& ev = day["sun"][twilights[t]];
            ASSERT_EQ(ev["status"], "ok") << d << " " << twilights[t];
            EXPECT_EQ(ev["hours"].get<double>(), lib.twilight_hours[t]);
            EXPECT_EQ(ev["time"], cli_test::hhmm(lib.twilight_hours[t]));
            EXPECT_EQ(ev["azimuth"].get<double>(), lib.twilight_azimuths[t]);
        }
        EXPECT_EQ(day["sun"]["day_length_hours"].get<double>(), lib.day_length);
        EXPECT_EQ(day["sun"]["day_length"], cli_test::hhmm(lib.day_length));
        EXPECT_NEAR(day["sun"]["day_length_change_seconds"].get<double>(),
                    lib.day_length_change * 3600.0, 1e-9);
    }
    EXPECT_EQ(j["days"][9]["moon"]["rise"]["status"], "none");  // 10 January
    EXPECT_EQ(j["days"][3]["moon"]["transit"]["time"], "00:00");
    EXPECT_EQ(j["days"][4]["moon"]["transit"]["time"], "01:02");
    EXPECT_EQ(j["days"][0]["weekday_ja"], "木");
    EXPECT_EQ(j["days"][0]["weekday_en"], "Thursday");
    EXPECT_TRUE(j["days"][0]["term"].is_null());
    const json& shokan = j["days"][4]["term"];
    EXPECT_EQ(shokan["name"], "小寒");
    EXPECT_EQ(shokan["kind"], "solar term");
    EXPECT_EQ(shokan["time"], cli_test::hhmm(shokan["hours"].get<double>()));
}

// The equinoxes and solstices, with the times published for them (JST, to the minute within
// the library's few minutes).
TEST(Terms, EquinoxesAndSolsticesOnTheirDates) {
    const std::vector<std::pair<int, std::vector<std::pair<std::string, std::string>>>> years = {
        {2024,
         {{"春分", "2024-03-20"},
          {"夏至", "2024-06-21"},
          {"秋分", "2024-09-22"},
          {"冬至", "2024-12-21"}}},
        {2026,
         {{"春分", "2026-03-20"},
          {"夏至", "2026-06-21"},
          {"秋分", "2026-09-23"},
          {"冬至", "2026-12-22"}}},
    };
    for (const auto& [year, expected] : years) {
        const Result csv = run({"terms", std::to_string(year), "--format", "csv"});
        ASSERT_EQ(csv.status, 0) << csv.err;
        const std::vector<std::string> lines = lines_of(csv.out);

        int solar_terms = 0;
        std::string previous;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> f = split(lines[i], ',');
            ASSERT_EQ(f.size(), 9u) << lines[i];
            EXPECT_LT(previous, f[0]) << "calendar order";
            previous = f[0];
            solar_terms += f[5] == "solar term";
            for (const auto& [name, date] : expected) {
                if (f[3] == name) {
                    EXPECT_EQ(f[0], date) << name;
                }
            }
        }
        EXPECT_EQ(solar_terms, 24);
        EXPECT_EQ(lines.size(), 31u);
        EXPECT_EQ(lines[0], "date,weekday_ja,weekday_en,name,reading,kind,time,hours,utc_offset");

        const Result text = run({"terms", std::to_string(year)});
        for (const auto& [name, date] : expected) {
            EXPECT_NE(text.out.find(date), std::string::npos);
            EXPECT_NE(text.out.find(name), std::string::npos);
        }
        const json j = json::parse(run({"terms", std::to_string(year), "--format", "json"}).out);
        EXPECT_EQ(j["terms"].size(), 30u);
    }
}

// `day --raw-exports`: every number exactly what the four exports return to a host for that
// date and place, the failure values named, the term's Shift-JIS bytes shown beside its UTF-8.
TEST(RawExports, AreTheExportsOwnResults) {
    struct Case {
        std::vector<std::string> args;
        double lat, lon, height;
        int y, m, d;
        std::vector<std::string> expected_parts;
    };
    const std::vector<Case> cases = {
        {{"day", "2026-03-20", "--raw-exports", "--place", "Osaka"},
         34.6863,
         135.5197,
         20,
         2026,
         3,
         20,
         {"weekday 5 (Friday)", "term \"春分\" (Shift-JIS bytes 8f 74 95 aa)"}},
        // The midnight sun: the exports' rise and set searches find nothing.
        {{"day", "2026-06-21", "--raw-exports", "--lat", "69.65", "--lon", "18.96"},
         69.65,
         18.96,
         0,
         2026,
         6,
         21,
         {"term \"夏至\"", "time 0                    angle 0  (TSUKIHI_NO_EVENT_TIME)"}},
        {{"day", "2026-01-10", "--raw-exports"},
         35.6895,
         139.6917,
         40,
         2026,
         1,
         10,
         {"term \"\" (no term on the date)", "term_hour 0\n"}},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        for (const std::string& part : c.expected_parts) {
            EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
        }
        int32_t weekday = 0;
        double term_hour = 0;
        set_data(c.lat, c.lon, c.height, c.y, c.m, c.d, &weekday, &term_hour);
        int lines = 0;
        for (const std::string& line : lines_of(r.out)) {
            const bool sun = line.starts_with("sun_rs("), moon = line.starts_with("moon_rs(");
            if (!sun && !moon) continue;
            const int index = std::stoi(line.substr(line.find(" = ") + 3));
            double time = 0, angle = 0;
            (sun ? sun_rs : moon_rs)(index, &time, &angle);
            const std::size_t t = line.find("time ") + 5, a = line.find("angle ") + 6;
            EXPECT_EQ(std::strtod(line.c_str() + t, nullptr), time) << line;
            EXPECT_EQ(std::strtod(line.c_str() + a, nullptr), angle) << line;
            ++lines;
        }
        EXPECT_EQ(lines, 8);
        for (int hour : {0, 12}) {
            double age = 0;
            moon_age(hour, &age);
            const std::string label = hour == 0 ? "moon_age( 0)  " : "moon_age(12)  ";
            const std::size_t at = r.out.find(label);
            ASSERT_NE(at, std::string::npos) << r.out;
            EXPECT_EQ(std::strtod(r.out.c_str() + at + label.size(), nullptr), age);
        }
        EXPECT_NE(r.out.find("weekday " + std::to_string(weekday)), std::string::npos);
    }
}

// Bad input: exit status 2, one line on stderr naming the argument and the accepted form, and
// nothing on stdout.
// `sky`: a row every step from 00:00, in CSV the numbers of the library's positions; `now`: the
// Sun's and the Moon's altitude and azimuth with the degree sign, and the next events.
TEST(Positions, SkyRowsEveryStepAndNowRuns) {
    struct Case {
        const char* every;
        std::size_t rows;
        const char* last;
    } const cases[] = {{"1h", 24, "23:00"}, {"10m", 144, "23:50"}, {"7m", 206, "23:55"}};
    for (const Case& c : cases) {
        const Result r =
            run({"sky", "2026-06-21", "--place", "tokyo", "--every", c.every, "--format", "csv"});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> lines;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), c.rows + 1) << c.every;
        EXPECT_TRUE(lines.back().starts_with(std::string("2026-06-21,") + c.last)) << lines.back();
    }
    const Result now = run({"now", "--place", "tokyo"});
    ASSERT_EQ(now.status, 0) << now.err;
    for (const char* part : {"Sun   altitude", "Moon  altitude", "azimuth", "°", "Next events"}) {
        EXPECT_NE(now.out.find(part), std::string::npos) << part << "\n" << now.out;
    }
    const Result json = run({"now", "--lat", "-77.85", "--lon", "166.67", "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"altitude\""), std::string::npos);
}

TEST(BadInput, ExitsTwoWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> message_parts;
    };
    const std::vector<Case> cases = {
        {{"day", "2026-02-30"}, {"DATE", "2026-02-30", "YYYY-MM-DD"}},
        {{"day", "2025-02-29"}, {"DATE", "YYYY-MM-DD"}},
        {{"day", "2026-3-5"}, {"DATE", "YYYY-MM-DD"}},
        {{"month", "2026-13"}, {"MONTH", "YYYY-MM"}},
        {{"month", "2026-00"}, {"MONTH", "YYYY-MM"}},
        {{"year", "26"}, {"YEAR", "YYYY"}},
        {{"year", "2100"}, {"YEAR", "1901 to 2099"}},
        {{"terms", "abcd"}, {"YEAR", "YYYY"}},
        {{"--lat", "90.5", "--lon", "135"}, {"--lat", "-90 to 90"}},
        {{"--lat", "-91", "--lon", "135"}, {"--lat", "-90 to 90"}},
        {{"--lat", "35", "--lon", "180.01"}, {"--lon", "-180 to 180"}},
        {{"--lat", "north", "--lon", "135"}, {"--lat", "not a number"}},
        {{"--lat", "35", "--lon", "135e"}, {"--lon", "not a number"}},
        {{"--lat", "35", "--lon", "nan"}, {"--lon", "not a number"}},
        {{"--lat", "35", "--lon", "135", "--height", "high"}, {"--height", "not a number"}},
        {{"--lat", "35"}, {"--lat", "--lon"}},
        {{"--place", "Tokio"}, {"--place", "Tokio", "Tokyo"}},
        {{"--place", "大坂"}, {"--place", "Osaka"}},
        {{"--format", "xml"}, {"--format", "text, csv or json"}},
        {{"--twilight", "dusk"}, {"--twilight", "dusk", "civil, nautical or astronomical"}},
        {{"terms", "2026", "--twilight", "civil"}, {"--twilight", "day, days, month and year"}},
        {{"day", "--raw-exports", "--twilight", "civil"}, {"--raw-exports", "--twilight"}},
        {{"chart", "2026", "-o", "/nonexistent-dir/chart.svg"}, {"--output", "/nonexistent-dir"}},
        {{"chart", "2026"}, {"--output"}},
        {{"moon"}, {"moon"}},
        {{"sky", "2026-06-21", "--every", "0m"}, {"--every", "10m"}},
        {{"sky", "2026-06-21", "--every", "25h"}, {"--every", "24h"}},
        {{"sky", "2026-06-21", "--every", "1.5h"}, {"--every", "1h"}},
        {{"sky", "2100-01-01"}, {"DATE", "1901 to 2099"}},
        {{"day", "--place", ""}, {"--place", "empty"}},
        {{"day", "--place", "   "}, {"--place", "empty"}},
        {{"--place", "hokkaido-ken-x"}, {"--place", "unknown"}},
        {{"--lat", "", "--lon", "135"}, {"--lat", "empty"}},
        {{"--place", "Tokyo", "--height", "1e9"}, {"--height", "-500 to 10000"}},
        {{"--place", "Tokyo", "--height", "-501"}, {"--height", "-500 to 10000"}},
        {{"--lat", "35", "--lon", "135", "--height", "10000.5"}, {"--height", "-500 to 10000"}},
        {{"--lat", "35:60:00", "--lon", "135"}, {"--lat", "minutes"}},
        {{"--lat", "35:30:60", "--lon", "135"}, {"--lat", "seconds"}},
        {{"--lat", "35.5:30", "--lon", "135"}, {"--lat", "decimals"}},
        {{"--lat", "35N", "--lon", "135N"}, {"--lon", "latitude letter"}},
        {{"--lat", "-35N", "--lon", "135"}, {"--lat", "sign"}},
        {{"--lat", "91:00:00N", "--lon", "135"}, {"--lat", "-90 to 90"}},
        {{"--lat", "35", "--lon", "139°41'30\"X"}, {"--lon", "degrees-minutes-seconds"}},
        {{"days", "2026-03-01"}, {"TO"}},
        {{"days", "2026-03-01", "2026-02-28"}, {"TO", "before"}},
        {{"days", "2026-03-01", "+0"}, {"TO", "+N"}},
        {{"days", "2026-03-01", "+x"}, {"TO", "+N"}},
        {{"days", "2099-12-30", "+3"}, {"TO", "1 to 2"}},
        {{"days", "2026-03-01", "2100-01-01"}, {"TO", "1901 to 2099"}},
        {{"month", "2026-01", "--excel", "--format", "json"}, {"--excel"}},
        {{"chart", "2026", "-o", "x.svg", "--excel"}, {"--excel"}},
        {{"--places-file", "/nonexistent-dir/places.csv"},
         {"/nonexistent-dir/places.csv", "No such file"}},
        {{"--utc-offset", "+14:30"}, {"--utc-offset", "-14:00 to +14:00"}},
        {{"--utc-offset", "+9:75"}, {"--utc-offset", "minutes"}},
        {{"--utc-offset", "0900"}, {"--utc-offset", "±HH:MM"}},
        {{"--utc-offset", ""}, {"--utc-offset", "±HH:MM"}},
        {{"--tz", "Mars/Olympus_Mons"}, {"--tz", "unknown time zone", "Asia/Tokyo"}},
        {{"--tz", "../../etc/passwd"}, {"--tz", "unknown time zone"}},
        {{"--tz", "UTC", "--utc-offset", "+01:00"}, {"--tz", "--utc-offset"}},
        {{"day", "2026-03-20", "--raw-exports", "--format", "json"}, {"--raw-exports"}},
        {{"day", "--raw-exports", "--tz", "UTC"}, {"--raw-exports", "JST"}},
        {{"month", "2026-01", "--raw-exports"}, {"--raw-exports"}},
        {{"calendar", "2026", "--kinds", "term,moon"}, {"--kinds", "moon", "holiday"}},
        {{"calendar", "2026", "--kinds", ""}, {"--kinds", "empty"}},
        {{"month", "2026-01", "--format", "ics"}, {"--format ics", "calendar"}},
        {{"calendar", "2026", "--format", "ics", "--excel"}, {"--excel"}},
        {{"phases", "2100"}, {"YEAR", "1901 to 2099"}},
        {{"calendar", "2026-01"}, {"YEAR", "YYYY"}},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        EXPECT_EQ(r.status, 2) << joined;
        EXPECT_EQ(r.out, "") << joined;
        ASSERT_FALSE(r.err.empty()) << joined;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << joined << ": " << r.err;
        for (const std::string& part : c.message_parts) {
            EXPECT_NE(r.err.find(part), std::string::npos) << joined << ": " << r.err;
        }
    }
}

// A place outside Japan is computed like any other: no warning, since the results hold
// anywhere (the times are still JST unless a clock is given).
TEST(BadInput, PlaceOutsideJapanNeedsNoWarning) {
    const Result r = run({"--lat", "51.48", "--lon", "-0.0015", "day", "2026-06-21"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("2026-06-21  日曜日 Sunday  (JST)"), std::string::npos) << r.out;
}

// "Today" is the date in JST whatever the host's zone: compare with the UTC clock plus nine
// hours, read just before and just after the run.
TEST(Today, IsTheJapaneseDateInEveryZone) {
    for (const char* tz :
         {"UTC", "America/Los_Angeles", "Pacific/Kiritimati", "Asia/Tokyo", "Etc/GMT+12"}) {
        const std::string before = jst_date_now();
        const Result r = run({"--format", "json"}, {std::string("TZ=") + tz});
        const std::string after = jst_date_now();
        ASSERT_EQ(r.status, 0) << tz << ": " << r.err;
        const std::string date = json::parse(r.out)["days"][0]["date"];
        EXPECT_TRUE(date == before || date == after) << tz << ": " << date << " vs " << before;
        EXPECT_EQ(json::parse(r.out)["place"]["name"], "Tokyo");
    }
}

TEST(Usage, HelpAndVersion) {
    const Result version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("tsukihi ") + TSUKIHI_VERSION_STRING + "\n");
    const Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* word :
         {"day", "month", "year", "terms", "phases", "calendar", "chart", "places", "--place",
          "--lat", "--lon", "--height", "--format", "--utc-offset", "--tz"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
}

// The eclipses of a year as CSV, with a place: one row per eclipse, every row as wide as the
// header, the instants and local circumstances the library's own.
TEST(Eclipses, CsvRowsWithAPlace) {
    const Result r = run({"eclipses", "2012", "--place", "Tokyo", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = lines_of(r.out);
    ASSERT_EQ(rows.size(), 5u);  // the header and the four eclipses of 2012
    const std::vector<std::string> header = split(rows[0], ',');
    std::map<std::string, std::string> annular;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string> cells = split(rows[i], ',');
        ASSERT_EQ(cells.size(), header.size()) << rows[i];
        if (cells[1] == "annular") {
            for (std::size_t k = 0; k < header.size(); ++k) annular[header[k]] = cells[k];
        }
    }
    EXPECT_EQ(annular["kind"], "solar");
    EXPECT_EQ(annular["greatest_utc"], "2012-05-20T23:52:47Z");
    EXPECT_EQ(annular["local_type"], "annular");
    EXPECT_EQ(annular["visible"], "1");
    EXPECT_EQ(annular["local_magnitude"], "0.9681");
    EXPECT_EQ(annular["u1_status"], "none");
    EXPECT_EQ(annular["first_status"], "above");

    tsukihi_local_eclipse local;
    local.size = sizeof local;
    ASSERT_EQ(tsukihi_local_solar_eclipse(35.6895, 139.6917, 40, 2456068.4950, 9.0, &local),
              TSUKIHI_OK);
    const tsukihi_instant& m = local.contacts[TSUKIHI_CONTACT_GREATEST].when;
    const int s = static_cast<int>(std::lround(m.hours * 3600.0));
    char expected[64];
    std::snprintf(expected, sizeof expected, "%04d-%02d-%02dT%02d:%02d:%02d+09:00", m.year, m.month,
                  m.day, s / 3600, s / 60 % 60, s % 60);
    EXPECT_EQ(annular["maximum_local"], expected);
}

// JSON without a place: no local circumstances; the lunar contacts by name; another clock.
TEST(Eclipses, JsonOnAnotherClock) {
    const Result r = run({"eclipses", "2026", "--utc-offset", "+00:00", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = json::parse(r.out);
    ASSERT_EQ(j["eclipses"].size(), 4u);
    const json& total = j["eclipses"][1];
    EXPECT_EQ(total["kind"], "lunar");
    EXPECT_EQ(total["type"], "total");
    EXPECT_EQ(total["greatest"]["utc"], "2026-03-03T11:33:42Z");
    EXPECT_EQ(total["greatest"]["local"], "2026-03-03T11:33:42+00:00");
    EXPECT_TRUE(total["contacts"].contains("u2"));
    EXPECT_FALSE(j["eclipses"][3]["contacts"].contains("u2"));  // August's is partial
    EXPECT_FALSE(total.contains("local"));
}

// An eclipse at New Year on a clock with daylight saving: the penumbral eclipse of 2066-12-31
// 14:28 UTC falls at 00:58 on 1 January 2067 in Adelaide (UTC+10:30 in summer; 23:58 on the 31st
// at the winter offset). It belongs to 2067 there, once, and not to 2066.
TEST(Eclipses, NewYearOnASummerClock) {
    const Result in2066 =
        run({"eclipses", "2066", "--tz", "Australia/Adelaide", "--format", "json"});
    const Result in2067 =
        run({"eclipses", "2067", "--tz", "Australia/Adelaide", "--format", "json"});
    ASSERT_EQ(in2066.status, 0) << in2066.err;
    ASSERT_EQ(in2067.status, 0) << in2067.err;
    const json year2066 = json::parse(in2066.out);
    const json year2067 = json::parse(in2067.out);
    for (const json& e : year2066["eclipses"]) {
        EXPECT_EQ(e["greatest"]["local"].get<std::string>().substr(0, 4), "2066");
    }
    const json& first = year2067["eclipses"][0];
    EXPECT_EQ(first["type"], "penumbral");
    EXPECT_EQ(first["greatest"]["local"].get<std::string>().substr(0, 16), "2067-01-01T00:58");
}

}  // namespace
