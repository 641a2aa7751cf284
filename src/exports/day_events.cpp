// The descriptions of the eight events of a day, and the rule that links the Moon's transit
// search to the moonrise.
#include <cstdint>

#include "constants.h"
#include "exports/event_search.h"
#include "math/angles.h"

namespace tsukihi {
namespace {

using enum celestial_body;
using enum target_altitude;
using enum hour_angle_reduction;
using enum reported_angle;

// Indexed by sun_event_kind. Sunrise and sunset are the refracted upper limb on the horizon;
// twilight is the centre at the twilight depression. The Sun's hour angle gains 360 degrees a
// day of local standard time.
constexpr event_description kSunEvents[] = {
    {sun, 3.5, sun_upper_limb, true, morning_side, kSunDaysPerHourAngleDegree, kSunHorizonTolerance,
     azimuth},
    {sun, 20.5, sun_upper_limb, false, evening_side, kSunDaysPerHourAngleDegree,
     kSunHorizonTolerance, azimuth},
    {sun, 12.0, none, false, meridian, kSunDaysPerHourAngleDegree, kTransitTolerance, altitude},
    {sun, 3.5, sun_twilight, true, morning_side, kSunDaysPerHourAngleDegree, kSunHorizonTolerance,
     azimuth},
    {sun, 20.5, sun_twilight, false, evening_side, kSunDaysPerHourAngleDegree, kSunHorizonTolerance,
     azimuth},
};

// Indexed by moon_event_kind, without the start hour, which the caller gives. The Moon's hour
// angle gains about 347.8 degrees a day.
constexpr event_description kMoonEvents[] = {
    {moon, 0.0, moon_centre, true, nearest_turn, kMoonDaysPerHourAngleDegree, kMoonHorizonTolerance,
     azimuth},
    {moon, 0.0, moon_centre, false, nearest_turn, kMoonDaysPerHourAngleDegree,
     kMoonHorizonTolerance, azimuth},
    {moon, 0.0, none, false, meridian, kMoonDaysPerHourAngleDegree, kTransitTolerance, altitude},
};

}  // namespace

double sun_event_start_hour(sun_event_kind kind) {
    return kSunEvents[static_cast<int>(kind)].start_hour;
}

event_result sun_event(const observer& where, double k_day, sun_event_kind kind,
                       const body_place* first) {
    return search_event(where, k_day, kSunEvents[static_cast<int>(kind)], first);
}

event_result moon_event(const observer& where, double k_day, moon_event_kind kind,
                        std::int32_t start_hour, const body_place* first) {
    event_description event = kMoonEvents[static_cast<int>(kind)];
    event.start_hour = static_cast<double>(start_hour);
    return search_event(where, k_day, event, first);
}

std::int32_t moon_transit_start_hour(double moonrise) {
    // Truncation toward zero: a moonrise at -2.5 h starts the transit search at 4, not 3.
    const std::int64_t start = std::int64_t{integer_part(moonrise)} + 6;
    return start > 24 ? 1 : static_cast<std::int32_t>(start);
}

}  // namespace tsukihi
