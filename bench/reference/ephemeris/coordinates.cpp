#include "ephemeris/coordinates.h"

#include <cmath>

#include "time/degrees.h"

namespace tsukihi {

double obliquity(double t) {
    return 23.439291 - 0.000130042 * t;
}

equatorial_position sun_equatorial(double lambda, double epsilon) {
    double alpha = std::atan(tand(lambda) * cosd(epsilon)) * kRadToDeg;
    const double delta = std::asin(sind(epsilon) * sind(lambda)) * kRadToDeg;
    // The arctangent lies in (-90, 90); move it into the quadrant of lambda.
    if (lambda > 180.0) {
        if (alpha < 0.0) alpha += 360.0;
        if (alpha < 180.0) alpha += 180.0;
    }
    if (alpha < 0.0) alpha += 180.0;
    return {alpha, delta};
}

equatorial_position moon_equatorial(double lambda, double beta, double epsilon) {
    const double x = cosd(lambda) * cosd(beta);
    const double y = cosd(epsilon) * sind(lambda) * cosd(beta) - sind(epsilon) * sind(beta);
    const double z = cosd(epsilon) * sind(beta) + sind(epsilon) * sind(lambda) * cosd(beta);
    double alpha = std::atan(y / x) * kRadToDeg;
    if (x < 0.0) alpha += 180.0;
    const double delta = std::atan(z / std::sqrt(y * y + x * x)) * kRadToDeg;
    return {alpha, delta};
}

double local_sidereal_time(double t, double d, double longitude) {
    // 360 x d turns with the day of local standard time; 360.007700536 x T adds the sidereal
    // gain of one further turn per year.
    return norm360(((3.879e-08 * t + 360.007700536) * t + 360.0 * d) + longitude + 325.4606);
}

double horizon_dip(double height) {
    // 2.12 arcminutes times the square root of the height in metres. Ground below sea level
    // (parts of Tokyo lie there) sees the horizon as from sea level.
    return height < 0.0 ? 0.0 : 0.0353333 * std::sqrt(height);
}

double hour_angle_cosine(double h0, double delta, double phi) {
    return (sind(h0) - sind(delta) * sind(phi)) / cosd(delta) / cosd(phi);
}

double body_azimuth(double delta, double hour_angle, double phi) {
    const double n = -(cosd(delta) * sind(hour_angle));
    const double d = sind(delta) * cosd(phi) - cosd(delta) * cosd(hour_angle) * sind(phi);
    double azimuth = std::atan(n / d) * kRadToDeg;
    if (d < 0.0) azimuth += 180.0;
    if (azimuth < 0.0) azimuth += 360.0;
    return azimuth;
}

double body_altitude(double delta, double hour_angle, double phi) {
    return std::asin(sind(delta) * sind(phi) + cosd(delta) * cosd(hour_angle) * cosd(phi)) *
           kRadToDeg;
}

double transit_refraction(double h) {
    if (h <= -4.4) return 0.0;
    return 0.0167 / tand(h + 8.6 / (h + 4.4));
}

}  // namespace tsukihi
