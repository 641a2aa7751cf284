// A C++ host of the packaged headers: the day of Tokyo on 2026-01-01 through tsukihi.hpp, its
// sunrise on the clock of JST, and a date that does not exist.
#include <chrono>
#include <cstdio>
#include <tsukihi.hpp>

int main() {
    using namespace std::chrono;
    const auto day = tsukihi::compute_day({35.6581, 139.7414, 0.0}, 2026y / 1 / 1, hours{9});
    if (!day || !day->sunrise.at) return 1;
    const auto local = *day->sunrise.at + hours{9};
    const hh_mm_ss t{local - floor<days>(local)};
    std::printf("sunrise %02d:%02d:%02d JST\n", int(t.hours().count()), int(t.minutes().count()),
                int(t.seconds().count()));
    const auto bad = tsukihi::compute_day({35.6581, 139.7414, 0.0}, 2026y / 2 / 30, hours{9});
    std::printf("2026-02-30: %s\n", bad.error().message().c_str());
    return 0;
}
