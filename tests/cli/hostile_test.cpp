// Hostile and awkward input, one table: place names with markup, broken UTF-8 and control bytes;
// numbers past the range of a double; places files that are FIFOs, directories, broken or saved
// by a spreadsheet; output names the chart must refuse or write through. Each case gives the exit
// status, what standard error says and, where it matters, what standard output or the file holds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

using cli_test::Result;
using cli_test::RunOptions;
using cli_test::TempDir;

// How the places file of a case is made: not at all, as --places-file, or as the default file
// under XDG_CONFIG_HOME; and what it is (a file with `places`, a FIFO, a directory).
enum class Where { kNone, kExplicit, kDefault };
enum class Kind { kFile, kFifo, kDirectory };

struct Case {
    const char* title;
    std::vector<std::string> args;  // "@" is replaced by the case's directory
    int status;
    std::string err;  // what standard error holds ("" for nothing at all)
    std::string out;  // what standard output holds, when it matters
    Where where = Where::kNone;
    std::string places = {};
    Kind kind = Kind::kFile;
};

const std::string kDigits(400, '9');
const std::string kLongField(900000, 'x');

const std::vector<Case> kCases = {
    // Text written into the chart's SVG: markup characters are names' business, and escaped.
    {"markup in a name is escaped in the SVG",
     {"chart", "2026", "--place", "R&D <lab>", "-o", "-"},
     0,
     "",
     "R&amp;D &lt;lab&gt;",
     Where::kExplicit,
     "R&D <lab>,35.5,139.5,10\n"},
    {"a quote in a name is escaped in the SVG",
     {"chart", "2026", "--place", "a\"b", "-o", "-"},
     0,
     "",
     "a&quot;b",
     Where::kExplicit,
     "\"a\"\"b\",35.5,139.5,10\n"},
    {"a name that is not UTF-8",
     {"places"},
     2,
     "\\xFF",
     "",
     Where::kExplicit,
     "bad\xFFname,35,135,0\n"},
    {"a name with an escape sequence",
     {"places"},
     2,
     "\\x1B[31m",
     "",
     Where::kExplicit,
     "bad\x1B[31mname,35,135,0\n"},
    {"an unknown --place echoed escaped",
     {"day", "--place", "x\x1B]0;title\x07"},
     2,
     "x\\x1B]0;title\\x07",
     ""},
    // Numbers past the range of a double are refused, not read as 0.
    {"a latitude of 400 digits",
     {"day", "--lat", kDigits, "--lon", "0"},
     2,
     "outside the range",
     ""},
    {"minutes of 400 digits",
     {"day", "--lat", "35:" + kDigits, "--lon", "0"},
     2,
     "minutes must be below 60",
     ""},
    {"a height past a double",
     {"day", "--lat", "35", "--lon", "0", "--height", "1e400"},
     2,
     "outside the range",
     ""},
    {"a latitude of 400 digits in a places file",
     {"places"},
     2,
     "latitude",
     "",
     Where::kExplicit,
     "home," + kDigits + ",135,0\n"},
    // Places files that are not files: refused at once, never waited on.
    {"a FIFO as the places file", {"places"}, 2, "a FIFO", "", Where::kExplicit, "", Kind::kFifo},
    {"a directory as the places file",
     {"places"},
     2,
     "a directory",
     "",
     Where::kExplicit,
     "",
     Kind::kDirectory},
    // The default places file, when it cannot be read, is set aside until a place of it is asked.
    {"a FIFO as the default file, no place asked",
     {"phases", "2026"},
     0,
     "warning: your places file is skipped",
     "Principal phases",
     Where::kDefault,
     "",
     Kind::kFifo},
    {"a broken default file, a built-in place",
     {"day", "2026-03-20", "--place", "Osaka"},
     0,
     "warning: your places file is skipped",
     "Osaka",
     Where::kDefault,
     "home,95,135,0\n"},
    {"a broken default file, a place of it",
     {"day", "2026-03-20", "--place", "home"},
     2,
     "your places file was skipped",
     "",
     Where::kDefault,
     "home,95,135,0\n"},
    // Rows as a spreadsheet saves them.
    {"an empty time zone",
     {"day", "2026-03-20", "--place", "x"},
     0,
     "",
     "x  35.5000°N",
     Where::kExplicit,
     "x,35.5,139.5,10,\n"},
    {"empty columns past the last",
     {"day", "2026-03-20", "--place", "x"},
     0,
     "",
     "x  35.5000°N",
     Where::kExplicit,
     "x,35.5,139.5,10,,,\r\n"},
    {"quoted fields",
     {"day", "2026-03-20", "--place", "a, b"},
     0,
     "",
     "a, b  35.6894°N",
     Where::kExplicit,
     "\"a, b\",\"35°41'22\"\"\",\"139.5\",10\n"},
    {"a header in capitals",
     {"places"},
     0,
     "",
     "35.5000  139.5000",
     Where::kExplicit,
     "NAME,LATITUDE,LONGITUDE,HEIGHT,TZ\nx,35.5,139.5,10\n"},
    {"a header with other words",
     {"places"},
     0,
     "",
     "35.5000  139.5000",
     Where::kExplicit,
     "Place,Lat,Lon,Height\nx,35.5,139.5,10\n"},
    {"a quote never closed",
     {"places"},
     2,
     ":2: a quoted field is not closed",
     "",
     Where::kExplicit,
     "x,35.5,139.5,10\n\"y,35,135,0\n"},
    {"one field", {"places"}, 2, ":1: 1 field;", "", Where::kExplicit, "home\n"},
    // Content echoed in a message is cut short.
    {"a field of 900,000 characters",
     {"places"},
     2,
     "xxx…",
     "",
     Where::kExplicit,
     "home," + kLongField + ",135,0\n"},
    // Output names.
    {"a chart into a .png", {"chart", "2026", "-o", "@/out.png"}, 2, "does not end in .svg", ""},
    {"days with a negative count", {"days", "2026-01-01", "-3"}, 2, "+N", ""},
};

// A failing case is named by its title.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.title;
}

class Hostile : public testing::TestWithParam<Case> {};

TEST_P(Hostile, ClearMessageAndStatus) {
    const Case& c = GetParam();
    TempDir dir;
    RunOptions options;
    options.env = {"XDG_CONFIG_HOME=" + dir.path()};
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a == "@/out.png" ? dir.file("out.png") : a);
    if (c.where != Where::kNone) {
        std::filesystem::create_directories(dir.file("tsukihi"));
        const std::string path =
            c.where == Where::kDefault ? dir.file("tsukihi/places.csv") : dir.file("mine.csv");
        if (c.kind == Kind::kFifo) {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        }
        if (c.kind == Kind::kDirectory) std::filesystem::create_directory(path);
        if (c.kind == Kind::kFile) cli_test::write_file(path, c.places);
        if (c.where == Where::kExplicit) {
            args.push_back("--places-file");
            args.push_back(path);
        }
    }
    const Result r = cli_test::run(args, options);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.err.empty()) {
        EXPECT_EQ(r.err, "");
    } else {
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err.substr(0, 400);
    }
    EXPECT_EQ(r.err.find('\x1B'), std::string::npos) << "a raw escape reached the terminal";
    EXPECT_LT(r.err.size(), 2000u) << "an unbounded message";
    if (!c.out.empty()) {
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out.substr(0, 400);
    }
    if (c.status != 0) {
        EXPECT_EQ(r.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, Hostile, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.title; *p; ++p) {
                                 const bool word = std::isalnum(static_cast<unsigned char>(*p));
                                 name += word ? *p : '_';
                             }
                             return name;
                         });

// The chart's file: a name of 251 bytes and .svg (the temporary beside it must still be a valid
// name), and a symbolic link to a file not yet made (the link stays; the file appears at its
// target).
TEST(ChartFile, LongNameAndDanglingLink) {
    TempDir dir;
    const std::string long_name = dir.file(std::string(251, 'a') + ".svg");
    const Result r = cli_test::run({"chart", "2026", "-o", long_name});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(cli_test::read_file(long_name).starts_with("<?xml"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "a temporary was left";

    const std::string link = dir.file("link.svg");
    std::filesystem::create_symlink("target.svg", link);
    const Result through = cli_test::run({"chart", "2026", "-o", link});
    EXPECT_EQ(through.status, 0) << through.err;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(cli_test::read_file(dir.file("target.svg")).starts_with("<?xml"));
}

}  // namespace
