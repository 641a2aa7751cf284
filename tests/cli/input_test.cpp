// Inputs as people write them (degrees, minutes and seconds; the user's places file), date
// ranges, and CSV for Excel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

using cli_test::joined;
using cli_test::one_line;
using cli_test::Result;
using cli_test::RunOptions;
using cli_test::TempDir;

const std::string kNoConfig = "XDG_CONFIG_HOME=/nonexistent-tsukihi-config";

Result run(const std::vector<std::string>& args, std::vector<std::string> env = {}) {
    RunOptions options;
    env.push_back(kNoConfig);  // no places file of the machine's user
    options.env = env;
    return cli_test::run(args, options);
}

std::string first_line(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// The same place in every notation gives the same heading; the hemisphere letters give signs.
TEST(Coordinates, DegreesMinutesSeconds) {
    struct Case {
        std::string lat, lon, heading;
    };
    const std::vector<Case> cases = {
        {"35.689444", "139.691667", "35.6894°N 139.6917°E"},
        {"35°41'22\"", "139°41'30\"", "35.6894°N 139.6917°E"},
        {"35:41:22", "139:41:30", "35.6894°N 139.6917°E"},
        {"35:41:22N", "139:41:30E", "35.6894°N 139.6917°E"},
        {"N35 41 22", "E 139 41 30", "35.6894°N 139.6917°E"},
        {"35°41′22″N", "139°41′30″E", "35.6894°N 139.6917°E"},
        {"35°41.3667'", "139°41.5'", "35.6894°N 139.6917°E"},
        {"33:52:00S", "151:12:30E", "33.8667°S 151.2083°E"},
        {"-33:52", "151.2083", "33.8667°S 151.2083°E"},
        {"51:28:38N", "0:00:05W", "51.4772°N 0.0014°W"},
    };
    for (const Case& c : cases) {
        const Result r = run({"day", "2026-03-20", "--lat", c.lat, "--lon", c.lon});
        EXPECT_EQ(r.status, 0) << c.lat << " " << c.lon << ": " << r.err;
        EXPECT_EQ(first_line(r.out), c.heading + "  0 m") << c.lat << " " << c.lon;
    }
}

TEST(Coordinates, HeightLimitsAreInclusive) {
    for (const char* height : {"-500", "10000", " 3776 "}) {
        const Result r = run({"day", "2026-03-20", "--place", "Kofu", "--height", height});
        EXPECT_EQ(r.status, 0) << height << ": " << r.err;
    }
}

// One's own places: a file as a spreadsheet saves it (byte-order mark, CRLF, a header row),
// with comments, DMS coordinates and a time-zone column.
TEST(PlacesFile, AddsPlacesByNameAndLists) {
    TempDir dir;
    const std::string file = dir.file("tsukihi/places.csv");
    std::filesystem::create_directories(dir.file("tsukihi"));
    cli_test::write_file(file,
                         "\xEF\xBB\xBFname,latitude,longitude,height,tz\r\n"
                         "# the family\r\n"
                         "\r\n"
                         "home, 35:41:22N, 139.6917, 40, Asia/Tokyo\r\n"
                         "実家,34.6863,135.5197,20\r\n"
                         "Tokyo,35.0,139.0,0\r\n");
    const std::vector<std::string> xdg = {"XDG_CONFIG_HOME=" + dir.path()};

    const Result home = run({"day", "2026-03-20", "--place", " Home "}, xdg);
    EXPECT_EQ(home.status, 0) << home.err;
    EXPECT_EQ(first_line(home.out), "home  35.6894°N 139.6917°E  40 m");

    const Result family = run({"day", "2026-03-20", "--place", "実家", "--places-file", file});
    EXPECT_EQ(family.status, 0) << family.err;
    EXPECT_EQ(first_line(family.out), "実家  34.6863°N 135.5197°E  20 m");
    // Same coordinates as the built-in Osaka: the same almanac below the heading.
    const Result osaka = run({"day", "2026-03-20", "--place", "Osaka"});
    EXPECT_EQ(family.out.substr(family.out.find('\n')), osaka.out.substr(osaka.out.find('\n')));

    // The user's own entry comes before a built-in place of the same name.
    const Result tokyo = run({"day", "2026-03-20", "--place", "tokyo"}, xdg);
    EXPECT_EQ(first_line(tokyo.out), "Tokyo  35.0000°N 139.0000°E  0 m");

    const Result list = run({"places"}, xdg);
    EXPECT_EQ(list.status, 0) << list.err;
    const std::string listing = list.out.substr(list.out.find("Your places (" + file + ")"));
    EXPECT_EQ(lines_of(listing)[1],
              "  home                    35.6894  139.6917    40 m  Asia/Tokyo");
    EXPECT_EQ(lines_of(listing)[2], "  実家                    34.6863  135.5197    20 m");

    // With --lat/--lon the file is still read; without one, nothing changes.
    const Result none = run({"places"});
    EXPECT_EQ(none.out.find("Your places"), std::string::npos);
}

// A bad line stops the program before any calculation: exit 2, one line with the file, the
// line number and what is wrong.
TEST(PlacesFile, BadLinesAreNamed) {
    struct Case {
        std::string text;
        int line;
        std::string what;
    };
    const std::vector<Case> cases = {
        {"home,35,135\n", 1, "3 fields"},
        {"name,latitude,longitude,height\nhome,35,135,0,Asia/Tokyo,x\n", 2, "6 fields"},
        {"# mine\nhome,95,135,0\n", 2, "latitude '95'"},
        {"home,35,east,0\n", 1, "longitude 'east'"},
        {"home,35,135N,0\n", 1, "longitude '135N'"},
        {"home,35,135,12000\n", 1, "height '12000'"},
        {"home,35,135,\n", 1, "height ''"},
        {" ,35,135,0\n", 1, "the name is empty"},
        {"home,35,135,0\nfuji,35.36,138.73,3776\nHOME,35,135,0\n", 3, "already defined on line 1"},
        {"home,35,135,0,Asia/Tokyo;rm -rf\n", 1, "time zone"},
        {"home,35,135,0,Asia/Edo\n", 1, "time zone 'Asia/Edo'"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file = dir.file("places.csv");
        cli_test::write_file(file, c.text);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"day", "--places-file", file},
              std::vector<std::string>{"places", "--places-file", file},
              std::vector<std::string>{"--lat", "35", "--lon", "135", "--places-file", file}}) {
            const Result r = run(args);
            EXPECT_EQ(r.status, 2) << c.text;
            EXPECT_EQ(r.out, "") << c.text;
            EXPECT_TRUE(one_line(r.err)) << r.err;
            const std::string where = file + ":" + std::to_string(c.line) + ": ";
            EXPECT_TRUE(r.err.starts_with("tsukihi: " + where)) << c.text << ": " << r.err;
            EXPECT_NE(r.err.find(c.what), std::string::npos) << c.text << ": " << r.err;
        }
    }
}

// `days` prints exactly the rows that `month` prints for the same dates, in every format, and
// runs across months and years.
TEST(Range, RowsOfMonth) {
    const Result month = run({"month", "2026-01", "--place", "Sendai"});
    const Result range = run({"days", "2026-01-30", "2026-02-02", "--place", "Sendai"});
    ASSERT_EQ(range.status, 0) << range.err;
    for (const std::string date : {"2026-01-30", "2026-01-31"}) {
        const std::size_t m = month.out.find("\n" + date), r = range.out.find("\n" + date);
        ASSERT_NE(r, std::string::npos) << date;
        EXPECT_EQ(range.out.substr(r, range.out.find('\n', r + 1) - r),
                  month.out.substr(m, month.out.find('\n', m + 1) - m));
    }
    EXPECT_NE(range.out.find("\n2026-02-02"), std::string::npos);
    EXPECT_EQ(range.out.find("\n2026-02-03"), std::string::npos);

    // Across a year's end: +N is N dates from FROM.
    const Result csv = run({"days", "2026-12-30", "+3", "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::vector<std::string> rows = lines_of(csv.out);
    ASSERT_EQ(rows.size(), 4u);  // a header and three dates
    EXPECT_TRUE(rows[1].starts_with("2026-12-30,"));
    EXPECT_TRUE(rows[3].starts_with("2027-01-01,"));
    const Result december = run({"month", "2026-12", "--format", "csv"});
    EXPECT_EQ(rows[0], lines_of(december.out)[0]);
    EXPECT_EQ(rows[1], lines_of(december.out)[30]);

    const Result json = run({"days", "2026-02-27", "2026-03-02", "--format", "json"});
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.out.find("\"2026-02-28\""), std::string::npos);
    EXPECT_NE(json.out.find("\"2026-03-02\""), std::string::npos);
    EXPECT_EQ(json.out.find("\"2026-03-03\""), std::string::npos);

    // One date is one row, not the full page of `day`; the last date of the almanac is allowed.
    const Result one = run({"days", "2099-12-31", "2099-12-31"});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_NE(one.out.find("\n2099-12-31  木 Thu"), std::string::npos) << one.out;
}

// --excel: the bytes of the CSV with a UTF-8 byte-order mark and CRLF line ends, the Moon's age
// with one decimal.
TEST(Excel, ByteOrderMarkAndCrlf) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"month", "2026-01"}, std::vector<std::string>{"terms", "2026"},
          std::vector<std::string>{"day", "2026-03-20", "--place", "Osaka"}}) {
        std::vector<std::string> excel_args = args, csv_args = args;
        excel_args.push_back("--excel");
        csv_args.insert(csv_args.end(), {"--format", "csv"});
        const Result excel = run(excel_args);
        const Result csv = run(csv_args);
        ASSERT_EQ(excel.status, 0) << joined(args) << excel.err;
        ASSERT_EQ(excel.out.substr(0, 3), "\xEF\xBB\xBF") << joined(args);
        EXPECT_EQ(csv.out.find('\r'), std::string::npos);
        std::string expected = "\xEF\xBB\xBF";
        for (char c : csv.out) {
            if (c == '\n') expected += '\r';
            expected += c;
        }
        EXPECT_EQ(excel.out, expected) << joined(args);
        // --excel with --format csv is the same.
        std::vector<std::string> both = excel_args;
        both.insert(both.end(), {"--format", "csv"});
        EXPECT_EQ(run(both).out, excel.out);
    }
    const Result jan1 = run({"days", "2026-01-01", "+1", "--excel"});
    EXPECT_NE(jan1.out.find(",12.1,"), std::string::npos) << jan1.out;
    // The place, then the Japanese calendar of the date: 旧暦 2025-11-13, 大安, 乙亥 (day) and 乙巳
    // (year), 元日, no 雑節; the world's twilights and the day length follow.
    EXPECT_NE(jan1.out.find(",Tokyo,35.6895,139.6917,40,2025,11,0,13,大安,乙亥,乙巳,元日,,"),
              std::string::npos)
        << jan1.out;
    EXPECT_TRUE(jan1.out.ends_with("\r\n")) << jan1.out;
}

}  // namespace
