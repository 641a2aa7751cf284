// The Moon's phase as the Sun lights it: the phase angle from the two bodies' geocentric
// separation and distances, and the illuminated fraction of the disc. One formula for every
// caller (the day's fraction at noon, the phase at an instant).
#pragma once

#include <cmath>

#include "math/angles.h"

namespace tsukihi {

// The phase angle i in radians (at the Moon, between the Sun and the Earth; pi at the new moon)
// from the cosine of the geocentric elongation psi and the distances of the Sun and the Moon in
// one unit: tan i = R sin psi / (Delta - R cos psi).
inline double lunar_phase_angle(double cos_psi, double sun_distance, double moon_distance) {
    const double sin_psi = std::sqrt(std::fmax(0.0, 1.0 - cos_psi * cos_psi));
    return std::atan2(sun_distance * sin_psi, moon_distance - sun_distance * cos_psi);
}

// The illuminated fraction of the disc, 0 to 1, at the phase angle i (radians): (1 + cos i) / 2.
inline double illuminated_fraction(double phase_angle) {
    TSUKIHI_TRIG_CALL(phase_angle);
    return (1.0 + std::cos(phase_angle)) / 2.0;
}

}  // namespace tsukihi
