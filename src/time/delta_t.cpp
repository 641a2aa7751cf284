#include "time/delta_t.h"

#include <cmath>
#include <cstddef>

namespace tsukihi {
namespace {

constexpr double kObserved[] = {
#include "time/delta_t_table.inc"
};
constexpr std::size_t kObservedCount = sizeof kObserved / sizeof kObserved[0];
static_assert(kObservedCount ==
              static_cast<std::size_t>((kDeltaTLastYear - kDeltaTFirstYear) * 2) + 1);

// The mean rate of the last ten observed years, seconds a year.
constexpr double kRecentRate =
    (kObserved[kObservedCount - 1] - kObserved[kObservedCount - 21]) / 10.0;

// The long-term parabola of Morrison & Stephenson (2004).
constexpr double long_term_parabola(double year) {
    const double u = (year - 1820.0) / 100.0;
    return -20.0 + 32.0 * u * u;
}

}  // namespace

double delta_t(double year) {
    if (std::isnan(year)) return year;
    if (year >= kDeltaTLastYear) {
        const double after = year - kDeltaTLastYear;
        return kObserved[kObservedCount - 1] + kRecentRate * after + 0.0032 * after * after;
    }
    if (year < kDeltaTFirstYear) {
        return long_term_parabola(year) + (kObserved[0] - long_term_parabola(kDeltaTFirstYear));
    }
    const double position = (year - kDeltaTFirstYear) * 2.0;
    std::size_t i = static_cast<std::size_t>(position);
    if (i >= kObservedCount - 1) i = kObservedCount - 2;
    const double fraction = position - static_cast<double>(i);
    return kObserved[i] + (kObserved[i + 1] - kObserved[i]) * fraction;
}

double jd_tt_from_ut(double jd_ut) {
    return jd_ut + delta_t(decimal_year(jd_ut)) / kSecondsPerDay;
}

double jd_ut_from_tt(double jd_tt) {
    double jd_ut = jd_tt - delta_t(decimal_year(jd_tt)) / kSecondsPerDay;
    jd_ut = jd_tt - delta_t(decimal_year(jd_ut)) / kSecondsPerDay;
    return jd_ut;
}

}  // namespace tsukihi
