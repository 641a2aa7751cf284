// Prints the body of src/day/new_moon_table.inc: the new moon of every lunation from
// 1900-11 to 2100-01 as the short series' search finds it, one hexadecimal double a line.
#include <cinttypes>
#include <cstdio>

#include "day/new_moons.h"

int main() {
    // Lunation -1226 is that of 1900-11-21, lunation 1237 that of 2100-01-10: the dates
    // 1901-2099 on every clock, with a lunation to spare at each end.
    constexpr std::int64_t kFirst = -1226;
    constexpr std::int64_t kLast = 1237;
    std::printf("// Made by scripts/make-new-moon-table: lunations %" PRId64 " to %" PRId64
                ", days of TT from J2000.0.\n",
                kFirst, kLast);
    for (std::int64_t k = kFirst; k <= kLast; ++k) {
        std::printf("%a,\n", tsukihi::new_moon_search(k));
    }
    return 0;
}
