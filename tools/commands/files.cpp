// `chart` and `places`: the year's picture as an SVG file, and the list of places.
#include <fmt/format.h>
#include <sys/stat.h>

#include <string>

#include "../chart.h"
#include "../io.h"
#include "../text.h"
#include "command.h"

namespace tsukihi_cli {
namespace {

// A name ending in .svg (any case), or something that is not a file to name at all: a device
// or a pipe that already exists (/dev/stdout, a FIFO), which takes the text as it comes.
bool names_svg_file(const std::string& path) {
    if (path.size() > 4) {
        std::string tail = path.substr(path.size() - 4);
        for (char& ch : tail) ch = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : ch;
        if (tail == ".svg") return true;
    }
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

}  // namespace

void run_chart(const Context& c) {
    if (c.given.format || c.given.excel) {
        throw UsageError{"--format, --excel: not used by 'chart' (always SVG)"};
    }
    const int year = require_year(c.options.year);
    const std::string& path = c.options.output;
    if (path == "-") {
        write_stdout(chart_svg(c.place, c.zone, year));
        return;
    }
    if (!names_svg_file(path)) {
        throw UsageError{fmt::format(
            "--output: '{}' does not end in .svg; expected the name of an SVG file (the chart "
            "is always SVG), or - for standard output",
            shown(path))};
    }
    OutputFile file;
    std::string error;
    if (!file.open(path, error)) {
        throw UsageError{fmt::format(
            "--output: cannot write '{}' ({}); expected a writable path for the SVG file", path,
            error)};
    }
    file.write(chart_svg(c.place, c.zone, year));
    file.commit();
}

void run_places(const Context& c) {
    if (c.given.format || c.given.excel) {
        throw UsageError{"--format, --excel: not used by 'places'"};
    }
    write_stdout(places_text(c.user));
}

}  // namespace tsukihi_cli
