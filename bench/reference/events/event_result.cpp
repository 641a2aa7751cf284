#include <cmath>

#include "ephemeris/coordinates.h"
#include "events/events.h"

namespace tsukihi {

event_result settled_event(bool found, bool transit, double day_fraction, double delta,
                           double hour_angle, double latitude) {
    if (!found) return {0.0, 0.0};
    event_result result{day_fraction * 24.0, 0.0};
    if (transit) {
        const double h = body_altitude(delta, hour_angle, latitude);
        result.angle = h + transit_refraction(h);
    } else {
        result.angle = body_azimuth(delta, hour_angle, latitude);
    }
    if (!std::isfinite(result.time) || !std::isfinite(result.angle)) return {0.0, 0.0};
    return result;
}

}  // namespace tsukihi
