// `chart` and `places`: the year's picture as an SVG file, and the list of places.
#include <fmt/format.h>

#include <string>

#include "../chart.h"
#include "../io.h"
#include "command.h"

namespace tsukihi_cli {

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
