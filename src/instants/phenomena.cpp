#include "instants/phenomena.h"

#include <cmath>
#include <cstdint>

#include "constants.h"
#include "instants/instants.h"
#include "math/angles.h"
#include "names/term_names.h"
#include "time/civil_date.h"
#include "time/clock.h"

namespace tsukihi {

int solar_terms_of_year(std::int32_t year, double utc_offset_hours, timed_phenomenon* out,
                        int capacity) {
    const double start = midnight_jd(days_from_civil(year, 1, 1), utc_offset_hours);
    const double end = midnight_jd(days_from_civil(year + 1, 1, 1), utc_offset_hours);
    // The Sun is near 280 degrees on 1 January: each boundary is found from its mean distance
    // ahead of that, and the year holds each one once.
    const double start_longitude = solar_longitude_instant(280.0, start);
    timed_phenomenon found[kTermsPerYear];
    int count = 0;
    for (const boundary& b : kBoundaries) {
        if (b.degree == 360) continue;
        const double ahead = norm360(b.degree - 280.0);
        double jd = solar_longitude_instant(b.degree, start_longitude + ahead / kMeanSunRate);
        if (jd < start) jd = solar_longitude_instant(b.degree, jd + kTropicalYear);
        if (jd >= end) jd = solar_longitude_instant(b.degree, jd - kTropicalYear);
        if (!(jd >= start && jd < end) || count == kTermsPerYear) continue;
        found[count++] = {b.degree, civil_time_of(jd, utc_offset_hours)};
    }
    // In order of time (insertion: thirty entries).
    for (int i = 1; i < count; ++i) {
        const timed_phenomenon x = found[i];
        int j = i;
        for (; j > 0 && found[j - 1].when.jd_ut > x.when.jd_ut; --j) found[j] = found[j - 1];
        found[j] = x;
    }
    for (int i = 0; i < count && i < capacity; ++i) out[i] = found[i];
    return count;
}

int lunar_phases_of_year(std::int32_t year, double utc_offset_hours, timed_phenomenon* out,
                         int capacity) {
    const double start = midnight_jd(days_from_civil(year, 1, 1), utc_offset_hours);
    const double end = midnight_jd(days_from_civil(year + 1, 1, 1), utc_offset_hours);
    // From the last phase before the year, quarter after quarter.
    const moon_phase at_start = moon_phase_at(start);
    int quarter = static_cast<int>(std::floor(at_start.elongation / 90.0));
    double jd = lunar_phase_instant(quarter, start - at_start.elongation / kMeanElongationRate +
                                                 quarter * 90.0 / kMeanElongationRate);
    int count = 0;
    for (int i = 0; i < 60 && jd < end; ++i) {
        if (jd >= start) {
            if (count < capacity) out[count] = {quarter, civil_time_of(jd, utc_offset_hours)};
            ++count;
        }
        quarter = (quarter + 1) % 4;
        jd = lunar_phase_instant(quarter, jd + 90.0 / kMeanElongationRate);
    }
    return count;
}

}  // namespace tsukihi
