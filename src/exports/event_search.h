// The one search behind every rise, set, transit and twilight of the Sun and the Moon: a
// fixed-point iteration on the time of day that corrects a trial time until the body's hour
// angle matches the hour angle of the event. What differs between the events is a small
// description: the body, the start hour, the altitude to reach, the reduction of the hour angle,
// the rate, the tolerance and the angle reported.
#pragma once

#include "exports/events.h"
#include "geometry/horizon.h"

namespace tsukihi {

// How a pass brings the hour angle H (or the difference from the target) to the event's side.
enum class hour_angle_reduction {
    morning_side,  // H moved by half turns to 0 or below (east of the meridian)
    evening_side,  // H moved by half turns to 0 or above (west of it)
    meridian,      // H moved by half turns into [-90, 90): the nearest passage, upper or lower
    nearest_turn,  // H kept; the difference from the target brought into [-180, 180]
};

enum class reported_angle { azimuth, altitude };

struct event_description {
    celestial_body body;
    double start_hour;
    target_altitude target;
    bool east;  // the crossing east of the meridian (rise, morning twilight)
    hour_angle_reduction reduction;
    double days_per_degree;  // the mean rate of the hour angle, inverted
    double tolerance;        // days
    reported_angle angle;
};

// Runs the search: at most kMaxPasses passes, a result only from one of the first nine. first,
// when given, is the body's place at the start hour. Time 0 and angle 0 when the search fails or
// the body never reaches the target altitude that day.
event_result search_event(const observer& where, double k_day, const event_description& event,
                          const body_place* first);

}  // namespace tsukihi
