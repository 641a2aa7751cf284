#include <cstdint>

#include "ephemeris/series.h"
#include "exports/events.h"
#include "math/angles.h"
#include "names/term_names.h"
#include "time/time_scale.h"

namespace tsukihi {

term_result solar_term(double k_day) {
    constexpr term_result kNone{-1, 0.0};
    // The longitude at the two midnights, as the series gives it: only its mean part is
    // normalised, so it rises through 360 at the March equinox without a seam.
    const double start = sun_longitude_series(k_day * kDaysToJulianYears);
    double end = sun_longitude_series((k_day + 1.0) * kDaysToJulianYears);
    // The Sun's longitude never decreases within a day. In the far future (from about the year
    // 4700) the mean part can wrap from 360 to 0 within the very date of the March equinox;
    // restore the turn, so that the crossing of 360 is found within the date.
    if (end < start) end += 360.0;

    std::int32_t degree = integer_part(end);
    const std::int32_t start_degree = integer_part(start);
    if (start_degree == degree) return kNone;  // still within the same whole degree
    int entry = boundary_entry(degree);
    if (entry < 0) {
        // On days when the Sun gains more than a degree, a boundary crossed just after 0h lies
        // one below the whole degree at the end of the day: report it on this date.
        if (degree == INT32_MIN || start_degree >= degree - 1) return kNone;
        entry = boundary_entry(degree - 1);
        if (entry < 0) return kNone;
        degree -= 1;
    }
    // The crossing, interpolated linearly between the two midnights.
    const double hour = (static_cast<double>(degree) - start) * 24.0 / (end - start);
    // For any date of the present era the crossing lies within the date. Hundreds of thousands
    // of years from J2000.0 the series swing by many degrees a day and no longer describe the
    // Sun: a crossing outside the date names nothing.
    if (!(hour > 0.0 && hour <= 24.0)) return kNone;
    return {entry, hour};
}

}  // namespace tsukihi
