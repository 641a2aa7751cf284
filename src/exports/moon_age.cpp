#include <cmath>

#include "constants.h"
#include "ephemeris/series.h"
#include "exports/events.h"
#include "math/angles.h"
#include "time/time_scale.h"

namespace tsukihi {

double moon_age(double k_day, std::int32_t hour) {
    // Step back from the requested instant by the Moon's elongation from the Sun, turned into
    // days at its mean rate of 12.1908 degrees a day, until the step is below 0.001 day: the
    // sum of the steps is then the time since the new moon.
    double f = static_cast<double>(hour) * kHoursToDays;
    double correction = 0.0;
    double sum = 0.0;
    int passes = 0;
    do {
        f -= correction;
        const double t = time_argument(k_day, f);
        // Only the longitudes enter the elongation.
        double elongation = norm360(moon_longitude_series(t)) - norm360(sun_longitude_series(t));
        if (passes == 0) {
            // The first step always goes back to the last new moon, never on to the next.
            if (elongation < 0.0) elongation += 360.0;
        } else {
            // Near the new moon the rest is small and of either sign, also across 0/360.
            if (elongation < -180.0) elongation += 360.0;
            if (elongation > 180.0) elongation -= 360.0;
        }
        correction = elongation * kDaysPerElongationDegree;
        ++passes;
        sum += correction;
    } while (std::fabs(correction) > kAgeTolerance && passes < kMaxPasses);

    if (passes >= kMaxPasses) return kAgeFailed;
    // Rounded to the nearest tenth, halves upward, as a whole number of tenths times 0.1.
    const double age = std::floor(sum * 10.0 + 0.5) * 0.1;
    // Tens of thousands of years from J2000.0 the series no longer describe the Sun and the
    // Moon, and the iteration can settle on a sum that is no age at all (no lunation lasts 31
    // days). Such a result, like one that is not a number, is the failure value.
    return age >= 0.0 && age <= 31.0 ? age : kAgeFailed;
}

}  // namespace tsukihi
