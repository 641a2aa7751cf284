#include "ephemeris/coordinates.h"

#include <cmath>

#include "math/angles.h"

namespace tsukihi {

double obliquity(double t) {
    return 23.439291 - 0.000130042 * t;
}

equatorial_position sun_equatorial(double lambda, double epsilon) {
    const sine_cosine e = sincosd(epsilon);
    double alpha = std::atan(tand(lambda) * e.cosine) * kRadToDeg;
    const double delta = std::asin(e.sine * sind(lambda)) * kRadToDeg;
    // The arctangent lies in (-90, 90); move it into the quadrant of lambda.
    if (lambda > 180.0) {
        if (alpha < 0.0) alpha += 360.0;
        if (alpha < 180.0) alpha += 180.0;
    }
    if (alpha < 0.0) alpha += 180.0;
    return {alpha, delta};
}

equatorial_position moon_equatorial(double lambda, double beta, double epsilon) {
    return moon_equatorial(lambda, beta, sincosd(epsilon));
}

equatorial_position moon_equatorial(double lambda, double beta, const sine_cosine& e) {
    // Each of the three angles enters through its sine and cosine, taken once.
    const sine_cosine l = sincosd(lambda);
    const sine_cosine b = sincosd(beta);
    const double x = l.cosine * b.cosine;
    const double y = e.cosine * l.sine * b.cosine - e.sine * b.sine;
    const double z = e.cosine * b.sine + e.sine * l.sine * b.cosine;
    double alpha = std::atan(y / x) * kRadToDeg;
    if (x < 0.0) alpha += 180.0;
    const double delta = std::atan(z / std::sqrt(y * y + x * x)) * kRadToDeg;
    return {alpha, delta};
}

double sidereal_angle(double t, double d, double longitude) {
    // 360 x d turns with the day of Japan Standard Time; 360.007700536 x T adds the sidereal gain
    // of one further turn per year.
    return ((3.879e-08 * t + 360.007700536) * t + 360.0 * d) + longitude + 325.4606;
}

double local_sidereal_time(double t, double d, double longitude) {
    return norm360(sidereal_angle(t, d, longitude));
}

}  // namespace tsukihi
