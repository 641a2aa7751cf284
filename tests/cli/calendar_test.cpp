// The solar terms, the Moon's phases and the Japanese calendar through the program: `terms`,
// `phases`, `calendar` and the calendar fields of `day`, checked against published dates and
// against the library's own lists.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "tsukihi.h"

namespace {

using cli_test::date_text;
using cli_test::hhmm;
using cli_test::joined;
using cli_test::Result;
using cli_test::split;
using nlohmann::json;

Result run(const std::vector<std::string>& args) {
    cli_test::RunOptions options;
    options.env = {"XDG_CONFIG_HOME=/nonexistent-tsukihi-config"};
    return cli_test::run(args, options);
}

// The rows of a CSV without quoted fields, each as column name -> value.
std::vector<std::map<std::string, std::string>> csv_rows(const std::string& text) {
    std::vector<std::string> lines = split(text, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::vector<std::map<std::string, std::string>> rows;
    if (lines.empty()) return rows;
    const std::vector<std::string> header = split(lines[0], ',');
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = split(lines[i], ',');
        EXPECT_EQ(fields.size(), header.size()) << lines[i];
        std::map<std::string, std::string> row;
        for (std::size_t c = 0; c < header.size() && c < fields.size(); ++c) {
            row[header[c]] = fields[c];
        }
        rows.push_back(row);
    }
    return rows;
}

// The published instants of 2026 to the minute (JST): 小寒 at 17:23 (reference 17:22:55), the
// first full moon at 19:03 (19:02:51).
TEST(TermsAndPhases, TheYear2026) {
    const Result terms = run({"terms", "2026"});
    ASSERT_EQ(terms.status, 0) << terms.err;
    EXPECT_NE(terms.out.find("\n2026-01-05  月 Mon  17:23  小寒  Shōkan    solar term\n"),
              std::string::npos)
        << terms.out;

    const Result phases = run({"phases", "2026", "--format", "csv"});
    ASSERT_EQ(phases.status, 0) << phases.err;
    EXPECT_TRUE(phases.out.starts_with("date,time,hours,phase,name_ja,utc_offset\n")) << phases.out;
    const auto rows = csv_rows(phases.out);
    const std::map<std::string, std::string> names = {
        {"new", "新月"}, {"first_quarter", "上弦"}, {"full", "満月"}, {"last_quarter", "下弦"}};
    std::map<std::string, int> counts;
    std::string first_full;
    for (const auto& row : rows) {
        ++counts[row.at("phase")];
        EXPECT_EQ(row.at("utc_offset"), "+09:00");
        EXPECT_EQ(row.at("name_ja"), names.at(row.at("phase")));
        EXPECT_EQ(row.at("time"), hhmm(std::stod(row.at("hours"))));
        if (row.at("phase") == "full" && first_full.empty()) {
            first_full = row.at("date") + " " + row.at("time");
        }
    }
    for (const auto& [phase, name] : names) {
        EXPECT_TRUE(counts[phase] == 12 || counts[phase] == 13) << phase << " " << counts[phase];
    }
    EXPECT_EQ(first_full, "2026-01-03 19:03");
}

// On a fixed offset the lists are the library's for that offset, number for number; in a zone
// with daylight saving each instant is read on the clock in force at that moment.
TEST(TermsAndPhases, OnAnyClock) {
    for (const auto& [offset_text, offset] :
         {std::pair{"-10:00", -10.0}, std::pair{"+05:45", 5.75}}) {
        const Result r = run({"phases", "2030", "--utc-offset", offset_text, "--format", "csv"});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto rows = csv_rows(r.out);
        tsukihi_phenomenon list[TSUKIHI_MAX_PHASES_PER_YEAR];
        int32_t count = 0;
        ASSERT_EQ(tsukihi_year_phases(2030, offset, list, TSUKIHI_MAX_PHASES_PER_YEAR, &count),
                  TSUKIHI_OK);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(count)) << offset_text;
        for (int i = 0; i < count; ++i) {
            const tsukihi_instant& w = list[i].when;
            EXPECT_EQ(rows[i].at("date"), date_text(w.year, w.month, w.day));
            EXPECT_EQ(std::stod(rows[i].at("hours")), w.hours) << rows[i].at("date");
        }
    }

    // New York in 2026: EST (-05:00) to 2026-03-08 07:00 UTC, EDT (-04:00) to 2026-11-01 06:00
    // UTC. Every instant of the year's terms and phases in UTC, read on that clock.
    for (const char* command : {"terms", "phases"}) {
        const Result r = run({command, "2026", "--tz", "America/New_York", "--format", "json"});
        ASSERT_EQ(r.status, 0) << r.err;
        const json j = json::parse(r.out);
        const json& list = j[std::string(command)];
        std::set<std::string> offsets;
        int previous_day = 0;
        for (const json& e : list) {
            const std::string date = e["date"];
            const std::string offset = e["utc_offset"];
            offsets.insert(offset);
            const bool summer = date >= "2026-03-09" && date <= "2026-10-31";
            if (date != "2026-03-08" && date != "2026-11-01") {
                EXPECT_EQ(offset, summer ? "-04:00" : "-05:00") << command << " " << date;
            }
            // The instant again from its date and hour, through the library.
            double jd = 0;
            ASSERT_EQ(
                tsukihi_julian_day(std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)),
                                   std::stoi(date.substr(8, 2)), std::stoi(offset.substr(0, 3)),
                                   e["hours"].get<double>(), &jd),
                TSUKIHI_OK);
            tsukihi_instant utc{};
            ASSERT_EQ(tsukihi_civil_time(jd, 0.0, &utc), TSUKIHI_OK);
            const int day = utc.year * 400 + utc.month * 32 + utc.day;
            EXPECT_LE(previous_day, day) << "order of time";
            previous_day = day;
        }
        EXPECT_EQ(offsets, (std::set<std::string>{"-05:00", "-04:00"})) << command;
    }
}

// In a zone with daylight saving, a list's heading names each change of the clock on its own date
// (in the United States from 2007 on: the second Sunday of March and the first Sunday of
// November, 2026-03-08 and 2026-11-01), and each CSV row carries the offset of its moment.
TEST(TermsAndPhases, ClockChangesOnTheirDates) {
    for (const char* command : {"terms", "phases"}) {
        const Result r = run({command, "2026", "--tz", "America/New_York"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string heading = r.out.substr(0, r.out.find('\n'));
        EXPECT_NE(heading.find("America/New_York, UTC-05:00; UTC-04:00 from 2026-03-08; "
                               "UTC-05:00 from 2026-11-01)"),
                  std::string::npos)
            << heading;
    }
    const Result csv = run({"phases", "2026", "--tz", "America/New_York", "--format", "csv"});
    for (const auto& row : csv_rows(csv.out)) {
        const bool summer = row.at("date") >= "2026-03-08" && row.at("date") < "2026-11-01";
        EXPECT_EQ(row.at("utc_offset"), summer ? "-04:00" : "-05:00") << row.at("date");
    }
}

// The year's list: 2026's national holidays as the Cabinet Office publishes them (内閣府, 令和8年
// の国民の祝日), among them the substitute holiday of 5月6日 and the citizens' holiday of 9月22日
// between 敬老の日 and 秋分の日; 雑節 of the 2026 almanac (暦要項); every term and phase.
TEST(CalendarList, Year2026) {
    const Result r = run({"calendar", "2026", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("date,time,hours,kind,name_ja,name_en,utc_offset,visible\n"));
    for (const auto& row : csv_rows(r.out)) {
        // The offset of the clock beside every time; none beside a date without one.
        EXPECT_EQ(row.at("utc_offset"), row.at("time").empty() ? "" : "+09:00") << row.at("date");
    }
    const auto rows = csv_rows(r.out);
    const std::vector<std::pair<std::string, std::string>> holidays = {
        {"2026-01-01", "元日"},         {"2026-01-12", "成人の日"},
        {"2026-02-11", "建国記念の日"}, {"2026-02-23", "天皇誕生日"},
        {"2026-03-20", "春分の日"},     {"2026-04-29", "昭和の日"},
        {"2026-05-03", "憲法記念日"},   {"2026-05-04", "みどりの日"},
        {"2026-05-05", "こどもの日"},   {"2026-05-06", "振替休日"},
        {"2026-07-20", "海の日"},       {"2026-08-11", "山の日"},
        {"2026-09-21", "敬老の日"},     {"2026-09-22", "国民の休日"},
        {"2026-09-23", "秋分の日"},     {"2026-10-12", "スポーツの日"},
        {"2026-11-03", "文化の日"},     {"2026-11-23", "勤労感謝の日"},
    };
    const std::vector<std::pair<std::string, std::string>> seasonal = {
        {"2026-02-03", "節分"},     {"2026-03-17", "彼岸入り"}, {"2026-05-02", "八十八夜"},
        {"2026-06-11", "入梅"},     {"2026-07-02", "半夏生"},   {"2026-07-20", "土用入り"},
        {"2026-09-01", "二百十日"}, {"2026-09-20", "彼岸入り"},
    };
    std::vector<std::pair<std::string, std::string>> seen_holidays;
    std::set<std::pair<std::string, std::string>> seen_seasonal;
    std::map<std::string, int> kinds;
    std::string previous;
    for (const auto& row : rows) {
        const std::string& kind = row.at("kind");
        ++kinds[kind];
        EXPECT_LE(previous, row.at("date")) << "date order";
        previous = row.at("date");
        EXPECT_FALSE(row.at("name_en").empty()) << row.at("name_ja");
        const bool timed = kind == "term" || kind == "phase" || kind == "eclipse";
        EXPECT_EQ(row.at("visible"), "") << "no place given";
        EXPECT_EQ(row.at("time").empty(), !timed) << row.at("date") << " " << row.at("name_ja");
        if (timed) {
            EXPECT_EQ(row.at("time"), hhmm(std::stod(row.at("hours"))));
        }
        if (kind == "holiday") seen_holidays.push_back({row.at("date"), row.at("name_ja")});
        if (kind == "seasonal") seen_seasonal.insert({row.at("date"), row.at("name_ja")});
    }
    EXPECT_EQ(seen_holidays, holidays);
    for (const auto& s : seasonal)
        EXPECT_TRUE(seen_seasonal.count(s)) << s.first << " " << s.second;
    EXPECT_EQ(kinds["term"], 24);  // the seasonal days at 27°, 80°, ... are listed as 雑節
    EXPECT_EQ(kinds["phase"], 50);
    EXPECT_EQ(kinds["eclipse"], 4);
    EXPECT_EQ(kinds.size(), 5u);

    // --kinds keeps those asked for, in every format.
    const Result only = run({"calendar", "2026", "--kinds", "holiday,phase", "--format", "json"});
    ASSERT_EQ(only.status, 0) << only.err;
    std::map<std::string, int> only_kinds;
    const json only_json = json::parse(only.out);
    for (const json& e : only_json["entries"]) ++only_kinds[e["kind"]];
    EXPECT_EQ(only_kinds, (std::map<std::string, int>{{"holiday", 18}, {"phase", 50}}));
}

// The eclipse entries: each eclipse of the year at its greatest eclipse, the same eclipses and
// instants as `tsukihi eclipses` gives (to the minute), named as the almanac names them; with a
// place, whether it sees each. 2026 as seen from Tokyo: the total lunar eclipse of 3 March
// (greatest 20:33:42 JST) is seen; the annular eclipse of 17 February (Antarctica), the total
// eclipse of 12 August (Greenland, Iceland, Spain; after midnight in Japan) and the partial lunar
// eclipse of 28 August (at 13:13 JST, the Moon down) are not.
TEST(CalendarList, Eclipses) {
    struct Case {
        std::vector<std::string> clock;
        std::vector<std::vector<std::string>> rows;  // date, time, name_ja, name_en, visible
    };
    const std::vector<Case> cases = {
        {{"--place", "tokyo"},
         {{"2026-02-17", "21:12", "金環日食", "Annular solar eclipse", "no"},
          {"2026-03-03", "20:34", "皆既月食", "Total lunar eclipse", "yes"},
          {"2026-08-13", "02:46", "皆既日食", "Total solar eclipse", "no"},
          {"2026-08-28", "13:13", "部分月食", "Partial lunar eclipse", "no"}}},
        // On New York's clock (daylight saving from 8 March) the total eclipse falls on 12 August;
        // the lunar eclipse of 28 August at greatest is seen there before dawn (00:13 EDT).
        {{"--tz", "America/New_York", "--lat", "40.71", "--lon", "-74.01"},
         {{"2026-02-17", "07:12", "金環日食", "Annular solar eclipse", "no"},
          {"2026-03-03", "06:34", "皆既月食", "Total lunar eclipse", "yes"},
          {"2026-08-12", "13:46", "皆既日食", "Total solar eclipse", "yes"},
          {"2026-08-28", "00:13", "部分月食", "Partial lunar eclipse", "yes"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"calendar", "2026",     "--kinds",
                                         "eclipse",  "--format", "csv"};
        args.insert(args.end(), c.clock.begin(), c.clock.end());
        const Result r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto rows = csv_rows(r.out);
        ASSERT_EQ(rows.size(), c.rows.size()) << r.out;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            EXPECT_EQ(row.at("kind"), "eclipse");
            EXPECT_EQ((std::vector<std::string>{row.at("date"), row.at("time"), row.at("name_ja"),
                                                row.at("name_en"), row.at("visible")}),
                      c.rows[i]);
        }
        // The same instants as the eclipses' own list, to the minute.
        args[0] = "eclipses";
        args.erase(args.begin() + 2, args.begin() + 4);
        const Result list = run(args);
        ASSERT_EQ(list.status, 0) << list.err;
        const auto eclipses = csv_rows(list.out);
        ASSERT_EQ(eclipses.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string& local = eclipses[i].at("greatest_local");  // ...T20:33:42+09:00
            const int seconds = std::stoi(local.substr(11, 2)) * 3600 +
                                std::stoi(local.substr(14, 2)) * 60 +
                                std::stoi(local.substr(17, 2));
            const int minutes = (seconds + 30) / 60;
            EXPECT_EQ(rows[i].at("time"), hhmm(minutes / 60.0)) << local;
            EXPECT_EQ(rows[i].at("visible"), eclipses[i].at("visible") == "1" ? "yes" : "no");
        }
    }

    // JSON: the place, and `visible` on the eclipse entries only.
    const Result j = run(
        {"calendar", "2026", "--kinds", "eclipse,holiday", "--place", "tokyo", "--format", "json"});
    ASSERT_EQ(j.status, 0) << j.err;
    const json root = json::parse(j.out);
    EXPECT_EQ(root["place"]["name"], "Tokyo");
    int seen = 0;
    for (const json& e : root["entries"]) {
        EXPECT_EQ(e.contains("visible"), e["kind"] == "eclipse") << e.dump();
        if (e["kind"] == "eclipse" && e["visible"] == true) ++seen;
    }
    EXPECT_EQ(seen, 1);
}

// The calendar of a date in the day view and in its CSV and JSON: 旧正月 (the published dates of
// the lunar new year), the leap months of 2020, 2023 and 2025 (their first days), 六曜 (the first
// of a month is 先勝 in months 1 and 7, 友引 in 2 and 8, ...: (month + day) mod 6), the 干支 of
// 2000-01-01 (戊午) and of the years around 立春.
TEST(CalendarOfADate, PublishedDates) {
    struct Case {
        std::string date;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"2023-01-22", {"旧暦 1月1日  (lunisolar year 2023)", "先勝"}},
        {"2024-02-10", {"旧暦 1月1日  (lunisolar year 2024)", "先勝"}},
        {"2026-02-17", {"旧暦 1月1日  (lunisolar year 2026)", "先勝", "壬戌 day, 丙午 year"}},
        {"2027-02-07", {"旧暦 1月1日  (lunisolar year 2027)"}},
        {"2020-05-23", {"旧暦 閏4月1日", "仏滅"}},
        {"2023-03-22", {"旧暦 閏2月1日", "友引"}},
        {"2025-07-25", {"旧暦 閏6月1日  (lunisolar year 2025)", "赤口"}},
        {"2025-07-24", {"旧暦 6月30日"}},
        {"2000-01-01", {"戊午 day, 己卯 year"}},
        {"2026-02-03", {"乙巳 year", "Seasonal days     節分 Setsubun"}},
        {"2026-02-04", {"丙午 year"}},
        {"2026-05-06", {"Holiday           振替休日 Substitute Holiday"}},
        {"2026-03-20", {"Holiday           春分の日"}},
    };
    for (const Case& c : cases) {
        const Result r = run({"day", c.date});
        ASSERT_EQ(r.status, 0) << r.err;
        for (const std::string& line : c.lines) {
            EXPECT_NE(r.out.find(line), std::string::npos) << c.date << ": " << line << "\n"
                                                           << r.out;
        }
    }

    // CSV and JSON carry the same fields as the library gives them; the calendar is that of the
    // Japanese date whatever the clock.
    tsukihi_calendar lib{};
    ASSERT_EQ(tsukihi_calendar_days(2025, 7, 25, 1, &lib), TSUKIHI_OK);
    for (const char* tz : {"Asia/Tokyo", "America/Los_Angeles"}) {
        const Result csv = run({"day", "2025-07-25", "--tz", tz, "--format", "csv"});
        ASSERT_EQ(csv.status, 0) << csv.err;
        const auto row = csv_rows(csv.out).at(0);
        EXPECT_EQ(row.at("lunisolar_year"), "2025");
        EXPECT_EQ(row.at("lunisolar_month"), "6");
        EXPECT_EQ(row.at("lunisolar_leap"), "1");
        EXPECT_EQ(row.at("lunisolar_day"), "1");
        EXPECT_EQ(row.at("rokuyo"), tsukihi_calendar_name(TSUKIHI_NAME_ROKUYO, lib.rokuyo, 0));
        EXPECT_EQ(row.at("kanshi"), tsukihi_calendar_name(TSUKIHI_NAME_KANSHI, lib.day_kanshi, 0));
        EXPECT_EQ(row.at("holiday"), "");
        EXPECT_EQ(row.at("seasonal"), "");
    }
    // Two 雑節 on one date, joined with ・ in CSV and listed in JSON: 2025-07-19, the first day of
    // summer's 土用 and its first day of the Ox (the eel day of 2025).
    const Result two = run({"days", "2025-07-19", "+1", "--format", "csv"});
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(csv_rows(two.out).at(0).at("seasonal"), "土用入り・土用の丑の日");
    const Result month = run({"days", "2025-07-19", "+2", "--format", "json"});
    ASSERT_EQ(month.status, 0) << month.err;
    const json days = json::parse(month.out)["days"];
    EXPECT_EQ(days[0]["calendar"]["seasonal"], json::array({"土用入り", "土用の丑の日"}));
    EXPECT_EQ(days[1]["calendar"]["seasonal"], json::array());
    EXPECT_EQ(days[0]["calendar"]["holiday"], nullptr);
    EXPECT_EQ(days[0]["calendar"]["lunisolar_month"], 6);
    EXPECT_EQ(days[0]["calendar"]["lunisolar_leap"], false);
}

}  // namespace
