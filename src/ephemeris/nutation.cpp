#include "ephemeris/nutation.h"

#include <cmath>

#include "time/epochs.h"

namespace tsukihi {
namespace {

// A polynomial in T, in the unit of its coefficients.
double polynomial(double t, double c0, double c1, double c2, double c3) {
    return ((c3 * t + c2) * t + c1) * t + c0;
}

}  // namespace

double mean_obliquity(double jd_tt) {
    const double t = julian_centuries(jd_tt);
    // 23 deg 26' 21.448" - 46.8150" T - 0.00059" T^2 + 0.001813" T^3
    return 23.0 + 26.0 / 60.0 + polynomial(t, 21.448, -46.8150, -0.00059, 0.001813) / 3600.0;
}

}  // namespace tsukihi
