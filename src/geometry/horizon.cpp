#include "geometry/horizon.h"

#include <cmath>

#include "constants.h"

namespace tsukihi {

double altitude_of(target_altitude target, double horizon_term, double dip) {
    const double r = horizon_term;
    switch (target) {
        case target_altitude::sun_upper_limb:
            return kSunParallaxAt1AU / r - kSunSemiDiameterAt1AU / r - dip - kHorizonRefraction;
        case target_altitude::sun_twilight:
            return kSunParallaxAt1AU / r - dip - kTwilightDepression;
        case target_altitude::moon_centre:
            return horizon_term - kHorizonRefraction - dip;
        case target_altitude::none:
            break;
    }
    return 0.0;
}

double horizon_dip(double height) {
    // 2.12 arcminutes times the square root of the height in metres. Ground below sea level
    // (parts of Tokyo lie there) sees the horizon as from sea level.
    return height < 0.0 ? 0.0 : kDipPerRootMetre * std::sqrt(height);
}

double hour_angle_cosine(double h0, double delta, double phi) {
    return hour_angle_cosine(h0, delta, sincosd(phi));
}

double hour_angle_cosine(double h0, double delta, const sine_cosine& phi) {
    const sine_cosine d = sincosd(delta);
    return (sind(h0) - d.sine * phi.sine) / d.cosine / phi.cosine;
}

double body_azimuth(double delta, double hour_angle, double phi) {
    return body_azimuth(delta, hour_angle, sincosd(phi));
}

double body_azimuth(double delta, double hour_angle, const sine_cosine& phi) {
    const sine_cosine d = sincosd(delta);
    const sine_cosine h = sincosd(hour_angle);
    const double n = -(d.cosine * h.sine);
    const double denominator = d.sine * phi.cosine - d.cosine * h.cosine * phi.sine;
    double azimuth = std::atan(n / denominator) * kRadToDeg;
    if (denominator < 0.0) azimuth += 180.0;
    if (azimuth < 0.0) azimuth += 360.0;
    return azimuth;
}

double body_altitude(double delta, double hour_angle, double phi) {
    return body_altitude(delta, hour_angle, sincosd(phi));
}

double body_altitude(double delta, double hour_angle, const sine_cosine& phi) {
    const sine_cosine d = sincosd(delta);
    return std::asin(d.sine * phi.sine + d.cosine * cosd(hour_angle) * phi.cosine) * kRadToDeg;
}

double transit_refraction(double h) {
    if (h <= -4.4) return 0.0;
    return 0.0167 / tand(h + 8.6 / (h + 4.4));
}

}  // namespace tsukihi
