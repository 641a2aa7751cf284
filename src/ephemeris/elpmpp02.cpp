#include "ephemeris/elpmpp02.h"

#include <cmath>
#include <cstddef>

#include "math/angles.h"
#include "math/polynomial_trig.h"
#include "math/vector_clones.h"
#include "time/epochs.h"

namespace tsukihi {
namespace {

#include "ephemeris/elpmpp02_terms.inc"

static_assert(kMoonLongitudeEnd[3] == sizeof kMoonLongitude / sizeof kMoonLongitude[0]);
static_assert(kMoonLatitudeEnd[3] == sizeof kMoonLatitude / sizeof kMoonLatitude[0]);
static_assert(kMoonDistanceEnd[3] == sizeof kMoonDistance / sizeof kMoonDistance[0]);

constexpr int kNodeCount = static_cast<int>(sizeof kElpSteps / sizeof kElpSteps[0]) + 1;
static_assert(kElpLongitudeNodes <= kNodeCount);

constexpr double kArcsecondsPerDegree = 3600.0;

// e^(i psi) as its cosine and sine.
struct rotation {
    double cosine;
    double sine;
};

inline rotation operator*(const rotation& a, const rotation& b) {
    return {a.cosine * b.cosine - a.sine * b.sine, a.sine * b.cosine + a.cosine * b.sine};
}

// Where the multiples -K..K of each fundamental argument start in one table, K its largest
// multiple in the tree.
struct multiple_layout {
    int start[kElpArgumentCount];
    int size;
};
constexpr multiple_layout layout_multiples() {
    multiple_layout layout{};
    for (int j = 0; j < kElpArgumentCount; ++j) {
        layout.start[j] = layout.size;
        layout.size += 2 * kElpLargestMultiple[j] + 1;
    }
    return layout;
}
constexpr multiple_layout kMultiples = layout_multiples();

// The tree's steps with the place of their factor e^(ik arg) in that table, in the order they
// are taken: level by level (every node after its parent, and the nodes of one level
// independent of one another, so that their products need not wait on each other) within each
// of the prefixes that a sum may stop at (the day's nodes, the longitude's, all), so that the
// first n - 1 steps still make exactly the first n nodes.
struct indexed_step {
    unsigned short node;
    unsigned short parent;
    unsigned short factor;
    unsigned char argument;
    signed char multiple;
};
struct indexed_steps {
    indexed_step step[kNodeCount - 1];
};
constexpr indexed_steps index_steps() {
    int depth[kNodeCount] = {};
    int deepest = 0;
    for (int i = 1; i < kNodeCount; ++i) {
        depth[i] = depth[kElpSteps[i - 1].parent] + 1;
        deepest = depth[i] > deepest ? depth[i] : deepest;
    }
    const int prefix_end[] = {kElpDayNodes < kElpLongitudeNodes ? kElpDayNodes : kElpLongitudeNodes,
                              kElpDayNodes < kElpLongitudeNodes ? kElpLongitudeNodes : kElpDayNodes,
                              kNodeCount};
    indexed_steps out{};
    int taken = 0;
    int first = 1;
    for (const int end : prefix_end) {
        for (int level = 1; level <= deepest && first < end; ++level) {
            for (int i = first; i < end; ++i) {
                if (depth[i] != level) continue;
                const elp_step& step = kElpSteps[i - 1];
                out.step[taken++] = {
                    static_cast<unsigned short>(i), step.parent,
                    static_cast<unsigned short>(kMultiples.start[step.argument] +
                                                kElpLargestMultiple[step.argument] + step.multiple),
                    step.argument, step.multiple};
            }
        }
        first = end > first ? end : first;
    }
    return out;
}
constexpr indexed_steps kSteps = index_steps();

// Every term's angle is an integer combination of the 13 fundamental arguments, so their sines and
// cosines follow from the arguments' by products instead of a sine each: one sine and cosine per
// argument (the library's own polynomials, math/polynomial_trig.h), its multiples by repeated
// rotation, then each node of the tree of combinations from
// its parent by one complex product. The first `count` nodes are set (the longitude needs only
// the first kElpLongitudeNodes). The products round at a few parts in 1e16 each, along chains
// of at most some 50 of them: over 1901-2099 the position stays within 2e-8" and 3e-8 km of one
// sine per term of the same table.
TSUKIHI_VECTOR_CLONES
void combinations(double t, int count, rotation* nodes) {
    double angle[kElpArgumentCount], sine[kElpArgumentCount], cosine[kElpArgumentCount];
    for (int j = 0; j < kElpArgumentCount; ++j) {
        const double* c = kElpArguments[j];
        angle[j] = c[0] + t * (c[1] + t * (c[2] + t * (c[3] + t * c[4])));
    }
    sincos_radians(angle, kElpArgumentCount, sine, cosine);
    rotation multiples[kMultiples.size];
    for (int j = 0; j < kElpArgumentCount; ++j) {
        const rotation unit = {cosine[j], sine[j]};
        rotation* zero = multiples + kMultiples.start[j] + kElpLargestMultiple[j];
        zero[0] = {1.0, 0.0};
        for (int k = 1; k <= kElpLargestMultiple[j]; ++k) {
            zero[k] = zero[k - 1] * unit;
            zero[-k] = {zero[k].cosine, -zero[k].sine};
        }
    }
    nodes[0] = {1.0, 0.0};
    for (int k = 0; k + 1 < count; ++k) {
        const indexed_step& step = kSteps.step[k];
        nodes[step.node] = nodes[step.parent] * multiples[step.factor];
    }
}

// The sum of one coordinate's series: each power of t's terms summed in the order of the table,
// then the powers joined from the highest down.
double sum_series(const elp_term* terms, const unsigned short (&end)[4], const rotation* nodes,
                  double t) {
    double total = 0.0;
    for (int power = 3; power >= 0; --power) {
        const std::size_t first = power == 0 ? 0 : end[power - 1];
        // Four partial sums, so that the additions need not wait for one another.
        double sums[4] = {0.0, 0.0, 0.0, 0.0};
        std::size_t i = first;
        for (; i + 4 <= end[power]; i += 4) {
            for (std::size_t k = 0; k < 4; ++k) {
                const elp_term& term = terms[i + k];
                const rotation& angle = nodes[term.combination];
                sums[k] += term.sine * angle.sine + term.cosine * angle.cosine;
            }
        }
        for (; i < end[power]; ++i) {
            const rotation& angle = nodes[terms[i].combination];
            sums[0] += terms[i].sine * angle.sine + terms[i].cosine * angle.cosine;
        }
        total = total * t + ((sums[0] + sums[1]) + (sums[2] + sums[3]));
    }
    return total;
}

// The longitude of date in degrees, [0, 360), from the periodic part in arcseconds.
double longitude_of_date(double t, double periodic) {
    const double* w = kMoonMeanLongitudeOfDate;
    const double mean_longitude =
        w[0] + w[1] * t + w[2] * (t * t) + w[3] * (t * t * t) + w[4] * (t * t * t * t);
    // The mean longitude reaches 1.7e9": its whole turns go before the periodic part is added.
    const double turns = std::floor(mean_longitude / (360.0 * kArcsecondsPerDegree));
    const double longitude =
        (mean_longitude - turns * 360.0 * kArcsecondsPerDegree + periodic) / kArcsecondsPerDegree;
    const double reduced = std::fmod(longitude, 360.0);
    return reduced < 0.0 ? reduced + 360.0 : reduced;
}

// Each node's angle changes at the rate of its combination of the arguments' rates: over one step
// of the spread (below) by `turn`, radians, summed along the tree as the angles are, for the
// first `count` nodes.
TSUKIHI_VECTOR_CLONES
void step_angles(double t, double step_centuries, int count, double* turn) {
    double argument_step[kElpArgumentCount];
    for (int j = 0; j < kElpArgumentCount; ++j) {
        const double* c = kElpArguments[j];
        argument_step[j] =
            (c[1] + t * (2.0 * c[2] + t * (3.0 * c[3] + t * 4.0 * c[4]))) * step_centuries;
    }
    turn[0] = 0.0;
    for (int k = 0; k + 1 < count; ++k) {
        const indexed_step& step = kSteps.step[k];
        turn[step.node] = turn[step.parent] + step.multiple * argument_step[step.argument];
    }
}

// One coordinate's series at the five instants t + k step (k = -2 ... 2) from its Taylor
// expansion at t: with a = S sin(psi) + C cos(psi) and b = S cos(psi) - C sin(psi), the n-th
// derivative over a step of sigma radians is sigma^n times a, b, -a, -b, a, ... The expansion to
// the fifth order leaves out (2 sigma)^6 / 720 of a term at two steps: for steps of a quarter
// day, 1e-6" for the largest terms (sigma under 0.06) and, summed over the fast combinations
// (sigma up to 0.5, amplitudes of a few arcseconds at most), under 0.002". Each power of t is
// summed on its own and joined with the powers of the instant's own t.
TSUKIHI_VECTOR_CLONES
void sum_spread(const elp_term* terms, const unsigned short (&end)[4],
                const unsigned short (&taken)[4], const rotation* nodes, const double* turn,
                double t, double step_centuries, double out[5]) {
    double total[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    for (int power = 3; power >= 0; --power) {
        const std::size_t first = power == 0 ? 0 : end[power - 1];
        double d[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        // Each power's terms from the largest down: the first `taken` of them.
        for (std::size_t i = first; i < taken[power]; ++i) {
            const elp_term& term = terms[i];
            const rotation& angle = nodes[term.combination];
            const double sigma = turn[term.combination];
            const double a = term.sine * angle.sine + term.cosine * angle.cosine;
            const double b = term.sine * angle.cosine - term.cosine * angle.sine;
            const double sigma2 = sigma * sigma;
            const double sb = sigma * b;
            d[0] += a;
            d[1] += sb;
            d[2] += sigma2 * a;
            d[3] += sigma2 * sb;
            d[4] += (sigma2 * sigma2) * a;
            d[5] += (sigma2 * sigma2) * sb;
        }
        for (int k = -2; k <= 2; ++k) {
            const double x = k;
            const double value =
                d[0] + x * (d[1] - x * (d[2] / 2.0 +
                                        x * (d[3] / 6.0 - x * (d[4] / 24.0 + x * d[5] / 120.0))));
            const double tk = t + x * step_centuries;
            total[k + 2] = total[k + 2] * tk + value;
        }
    }
    for (int k = 0; k < 5; ++k) out[k] = total[k];
}

}  // namespace

void moon_geocentric_spread(double jd_tt, double step_days, lunar_position out[5],
                            moon_terms terms) {
    const double t = julian_centuries(jd_tt);
    const double step = step_days / kDaysPerJulianCentury;
    const bool all = terms == moon_terms::all;
    // The largest terms use only the first kElpDayNodes combinations.
    const int count = all ? kNodeCount : kElpDayNodes;
    rotation nodes[kNodeCount];
    combinations(t, count, nodes);
    double turn[kNodeCount];
    step_angles(t, step, count, turn);
    double longitude[5], latitude[5], distance[5];
    sum_spread(kMoonLongitude, kMoonLongitudeEnd, all ? kMoonLongitudeEnd : kMoonLongitudeDayEnd,
               nodes, turn, t, step, longitude);
    sum_spread(kMoonLatitude, kMoonLatitudeEnd, all ? kMoonLatitudeEnd : kMoonLatitudeDayEnd, nodes,
               turn, t, step, latitude);
    sum_spread(kMoonDistance, kMoonDistanceEnd, all ? kMoonDistanceEnd : kMoonDistanceDayEnd, nodes,
               turn, t, step, distance);
    for (int k = 0; k < 5; ++k) {
        const double tk = t + (k - 2) * step;
        out[k] = {longitude_of_date(tk, longitude[k]), latitude[k] / kArcsecondsPerDegree,
                  distance[k]};
    }
}

lunar_position moon_geocentric(double jd_tt) {
    const double t = julian_centuries(jd_tt);
    rotation nodes[kNodeCount];
    combinations(t, kNodeCount, nodes);
    return {longitude_of_date(t, sum_series(kMoonLongitude, kMoonLongitudeEnd, nodes, t)),
            sum_series(kMoonLatitude, kMoonLatitudeEnd, nodes, t) / kArcsecondsPerDegree,
            sum_series(kMoonDistance, kMoonDistanceEnd, nodes, t)};
}

double moon_geocentric_longitude(double jd_tt) {
    const double t = julian_centuries(jd_tt);
    rotation nodes[kElpLongitudeNodes];
    combinations(t, kElpLongitudeNodes, nodes);
    return longitude_of_date(t, sum_series(kMoonLongitude, kMoonLongitudeEnd, nodes, t));
}

}  // namespace tsukihi
