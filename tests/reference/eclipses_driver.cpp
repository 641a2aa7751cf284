// The library's eclipses of a range of years, printed one a line for the comparison with
// astronomy-engine (tests/reference/compare_eclipses.mjs):
//   lunar <type> <P1> <U1> <U2> <greatest> <U3> <U4> <P4> <penumbral mag> <umbral mag> <gamma>
//   solar <type> <central> <greatest> <magnitude> <gamma> <latitude> <longitude>
//   local <type> <first> <second> <maximum> <third> <last> <magnitude> <obscuration> <visible>
//         <Delta T, s> <altitude at first> ... <altitude at last>
// Instants are Julian Days of TT; a local line follows its solar line, for the place given.
// Usage: eclipses_driver FIRST_YEAR LAST_YEAR LATITUDE LONGITUDE HEIGHT
#include <cstdio>
#include <cstdlib>

#include "constants.h"
#include "eclipses/eclipses.h"
#include "instants/instants.h"
#include "time/delta_t.h"
#include "time/epochs.h"

int main(int argc, char** argv) {
    using namespace tsukihi;
    if (argc != 6) {
        std::fprintf(stderr, "usage: eclipses_driver FIRST LAST LATITUDE LONGITUDE HEIGHT\n");
        return 2;
    }
    const int first = std::atoi(argv[1]), last = std::atoi(argv[2]);
    const geodetic_place place{std::atof(argv[3]), std::atof(argv[4]), std::atof(argv[5])};
    const double start = kDayZeroMidnight + (first - 2000) * kDaysPerGregorianYear;
    const double end = kDayZeroMidnight + (last + 1 - 2000) * kDaysPerGregorianYear;
    for (double near = start; near < end; near += kSynodicMonth) {
        const lunar_eclipse l = lunar_eclipse_near(near);
        if (l.type != lunar_eclipse_type::none) {
            std::printf("lunar %d", static_cast<int>(l.type));
            for (double c : l.contacts_tt) std::printf(" %.8f", c);
            std::printf(" %.5f %.5f %.5f\n", l.penumbral_magnitude, l.umbral_magnitude, l.gamma);
        }
        const local_solar_eclipse s = local_solar_eclipse_near(place, near);
        const solar_eclipse g = solar_eclipse_near(near);
        if (g.type != solar_eclipse_type::none) {
            std::printf("solar %d %d %.8f %.5f %.5f %.4f %.4f\n", static_cast<int>(g.type),
                        g.central ? 1 : 0, g.greatest_tt, g.magnitude, g.gamma, g.latitude,
                        g.longitude);
            std::printf("local %d", static_cast<int>(s.type));
            for (double c : s.contacts_tt) std::printf(" %.8f", c);
            std::printf(" %.5f %.5f %d", s.magnitude, s.obscuration, s.visible ? 1 : 0);
            std::printf(" %.3f", (g.greatest_tt - jd_ut_from_tt(g.greatest_tt)) * 86400.0);
            for (double a : s.altitudes) std::printf(" %.3f", a);
            std::printf("\n");
        }
    }
    return 0;
}
