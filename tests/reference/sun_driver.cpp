// Prints the library's Sun for the instants read from standard input, one Julian Day of TT a
// line, for the comparison with ERFA (scripts/sun_vs_erfa.py):
//   JD_TT APPARENT_LONGITUDE GEOMETRIC_LONGITUDE NUTATION_LONGITUDE NUTATION_OBLIQUITY
// all in degrees: the Sun's apparent and geometric longitudes of date and the IAU 2000B
// nutation, so that the script can tell the geometry and the frame from nutation and aberration.
#include <cstdio>

#include "ephemeris/nutation.h"
#include "ephemeris/precise_sun.h"

int main() {
    double jd_tt = 0.0;
    while (std::scanf("%lf", &jd_tt) == 1) {
        const tsukihi::nutation_angles n = tsukihi::nutation_iau2000b(jd_tt);
        std::printf("%.9f %.12f %.12f %.12e %.12e\n", jd_tt, tsukihi::sun_apparent_longitude(jd_tt),
                    tsukihi::sun_geometric_longitude(jd_tt), n.longitude, n.obliquity);
    }
    return 0;
}
