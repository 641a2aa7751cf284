#include "ephemeris/elpmpp02.h"

#include <cmath>
#include <cstddef>
#include <cstring>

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

// The largest multiple K of argument j in a layout.
constexpr int layout_largest_multiple(const multiple_layout& layout, int j) {
    return ((j + 1 < kElpArgumentCount ? layout.start[j + 1] : layout.size) - layout.start[j] - 1) /
           2;
}

// The tree's steps with the place of their factor e^(ik arg) in that table, in the order they
// are taken: level by level (every node after its parent, and the nodes of one level
// independent of one another, so that their products need not wait on each other) within each
// of the prefixes that a sum may stop at (the longitude's nodes, all), so that the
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
// Each of the tree's first `nodes` nodes' depth (the root 0), and the deepest.
constexpr int tree_depths(int nodes, int* depth) {
    int deepest = 0;
    depth[0] = 0;
    for (int i = 1; i < nodes; ++i) {
        depth[i] = depth[kElpSteps[i - 1].parent] + 1;
        deepest = depth[i] > deepest ? depth[i] : deepest;
    }
    return deepest;
}

constexpr indexed_steps index_steps() {
    int depth[kNodeCount] = {};
    const int deepest = tree_depths(kNodeCount, depth);
    const int prefix_end[] = {kElpLongitudeNodes, kNodeCount};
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
// The sines and cosines of the 13 fundamental arguments at t.
inline void argument_rotations(double t, double* sine, double* cosine) {
    double angle[kElpArgumentCount];
    for (int j = 0; j < kElpArgumentCount; ++j) {
        const double* c = kElpArguments[j];
        angle[j] = c[0] + t * (c[1] + t * (c[2] + t * (c[3] + t * c[4])));
    }
    sincos_radians(angle, kElpArgumentCount, sine, cosine);
}

TSUKIHI_VECTOR_CLONES
void combinations(double t, int count, rotation* nodes) {
    double sine[kElpArgumentCount], cosine[kElpArgumentCount];
    argument_rotations(t, sine, cosine);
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

constexpr double factorial(int n) {
    double f = 1.0;
    for (int k = 2; k <= n; ++k) f *= k;
    return f;
}

// A spread's series at x steps from the instant of its expansion, from the sums d[m] over its
// terms of sigma^m a (m even) and sigma^m b (m odd), sigma a term's turn over one step, a = S
// sin(psi) + C cos(psi) and b = S cos(psi) - C sin(psi): the n-th derivative of a term over a
// step is sigma^n times a, b, -a, -b, a, ..., so the value is the sum of x^m / m! d[m] with the
// signs +, +, -, -, ... taken in turn, written from the highest order down.
template <int Order>
double taylor_value(const double (&d)[Order + 1], double x) {
    if constexpr (Order == 0) {
        return d[0];
    } else {
        double r = x * d[Order] / factorial(Order);
        for (int m = Order - 1; m >= 0; --m) {
            const double term = d[m] / factorial(m);
            const double inner = m == Order - 1 ? r : x * r;
            r = m % 2 == 0 ? term + inner : term - inner;
        }
        return r;
    }
}

// The orders of the expansions: the terms left out reach (each_side sigma)^(Order + 1) /
// (Order + 1)! of a term at the last node. Two steps of a quarter day either side to the fifth
// order: 1e-6" for the largest terms (sigma under 0.06) and, summed over the fast combinations
// (sigma up to 0.5, amplitudes of a few arcseconds at most), at most 0.002" (the bounds summed
// over the day's terms: 0.0020", 0.0012" and 0.0014 km; found over 1901-2099: 0.0017", 0.0011"
// and 0.0013 km). Four steps to the seventh order: the bounds sum to 0.0013", 0.0008" and
// 0.0007 km (0.13", 0.075" and 0.088 km at the fifth order), and 0.0011", 0.0008" and 0.0007 km
// are found. No steps: the series at the instant itself.
constexpr int kMostEachSide = 4;
constexpr int spread_order(int each_side) {
    return each_side == 0 ? 0 : each_side <= 2 ? 5 : 7;
}

// One coordinate's series of the whole table at the instants t + k step (k = -each_side ...
// each_side) from its Taylor expansion at t (taylor_value). Each power of t is summed on its own
// and joined with the powers of the instant's own t.
template <int Order>
TSUKIHI_VECTOR_CLONES void sum_spread(const elp_term* terms, const unsigned short (&end)[4],
                                      const rotation* nodes, const double* turn, double t,
                                      double step_centuries, int each_side, double* out) {
    double total[2 * kMostEachSide + 1] = {};
    for (int power = 3; power >= 0; --power) {
        const std::size_t first = power == 0 ? 0 : end[power - 1];
        double d[Order + 1] = {};
        for (std::size_t i = first; i < end[power]; ++i) {
            const elp_term& term = terms[i];
            const rotation& angle = nodes[term.combination];
            const double sigma = turn[term.combination];
            const double a = term.sine * angle.sine + term.cosine * angle.cosine;
            const double b = term.sine * angle.cosine - term.cosine * angle.sine;
            const double sigma2 = sigma * sigma;
            const double sb = sigma * b;
            double sigma2_power = 1.0;
            for (int m = 0; m <= Order; m += 2) {
                d[m] += sigma2_power * a;
                if (m + 1 <= Order) d[m + 1] += sigma2_power * sb;
                sigma2_power = m == 0 ? sigma2 : sigma2_power * sigma2;
            }
        }
        for (int k = -each_side; k <= each_side; ++k) {
            const double x = k;
            const double value = taylor_value<Order>(d, x);
            const double tk = t + x * step_centuries;
            total[k + each_side] = total[k + each_side] * tk + value;
        }
    }
    for (int k = 0; k <= 2 * each_side; ++k) out[k] = total[k];
}

template <int Order>
void whole_table_spread(const rotation* nodes, const double* turn, double t, double step,
                        int each_side, double (&coordinate)[3][2 * kMostEachSide + 1]) {
    sum_spread<Order>(kMoonLongitude, kMoonLongitudeEnd, nodes, turn, t, step, each_side,
                      coordinate[0]);
    sum_spread<Order>(kMoonLatitude, kMoonLatitudeEnd, nodes, turn, t, step, each_side,
                      coordinate[1]);
    sum_spread<Order>(kMoonDistance, kMoonDistanceEnd, nodes, turn, t, step, each_side,
                      coordinate[2]);
}

// The day's terms (the largest), laid out for sums that run four nodes at a time. Their nodes (the
// combinations that carry them, 554 of the tree's first 610) are ordered by the coordinates whose
// terms they carry (the latitude's, odd in F, never share a node with the longitude's or the
// distance's, which share 170 of theirs), so that each coordinate's terms lie in one run of
// nodes, with each node's sine and cosine coefficients (several terms of one node summed, zeros
// where a node of the run has none of that coordinate's terms) in that order: the sums read the
// node values and coefficients in turn, with no index. The few terms of t^1 and higher (25) are
// summed apart, by their node's place. The sums run in another order than the whole table's
// (and the multiples of the arguments come from other products, below): the day's five
// positions stay within 4e-10", 7e-11" and 1.1e-9 km of the same terms summed as the whole
// table's are, one at a time along the tree (over 1901-2099), with 25,000 instructions instead
// of 46,000 (1.7 times faster). The products of the tree, one a node, take more than half of
// that time.
constexpr int kLanes = 4;
constexpr int kCoordinates = 3;  // longitude, latitude, distance

struct series_of_coordinate {
    const elp_term* terms;
    const unsigned short* end;
    const unsigned short* day_end;
};
constexpr series_of_coordinate kSeries[kCoordinates] = {
    {kMoonLongitude, kMoonLongitudeEnd, kMoonLongitudeDayEnd},
    {kMoonLatitude, kMoonLatitudeEnd, kMoonLatitudeDayEnd},
    {kMoonDistance, kMoonDistanceEnd, kMoonDistanceDayEnd},
};
constexpr int power_first(const series_of_coordinate& series, int power) {
    return power == 0 ? 0 : series.end[power - 1];
}

constexpr bool parents_come_first() {
    for (int i = 1; i < kNodeCount; ++i) {
        if (kElpSteps[i - 1].parent >= i) return false;
    }
    return true;
}
static_assert(parents_come_first());

// Where each node of the tree goes, and each coordinate's run of nodes, widened to whole groups
// of kLanes.
struct day_plan {
    int node_count;                     // the nodes that carry the day's terms
    int padded_node_count;              // the runs' furthest end
    int slot_count;                     // and the nodes of the tree between them, after it
    int place[kElpDayNodes];            // each node's place
    int first[kCoordinates];            // each coordinate's run: its first place,
    int count[kCoordinates];            // its length,
    int offset[kCoordinates];           // and where its coefficients start
    int coefficient_count;              // all the runs' coefficients
    int later_first[kCoordinates + 1];  // the terms of t^1 and higher, coordinate by coordinate
};
constexpr day_plan plan_day() {
    day_plan plan{};
    int carries[kElpDayNodes] = {};  // bit q: coordinate q has a term on the node
    for (int q = 0; q < kCoordinates; ++q) {
        const series_of_coordinate& series = kSeries[q];
        plan.later_first[q + 1] = plan.later_first[q];
        for (int power = 0; power < 4; ++power) {
            for (int i = power_first(series, power); i < series.day_end[power]; ++i) {
                carries[series.terms[i].combination] |= 1 << q;
                if (power > 0) ++plan.later_first[q + 1];
            }
        }
    }
    // The latitude's nodes alone, then those of the longitude and the latitude, of the longitude
    // alone, of the longitude and the distance, of the distance alone, and the rest.
    constexpr int kOrder[] = {2, 3, 1, 5, 4, 6, 7};
    for (const int carried : kOrder) {
        for (int i = 0; i < kElpDayNodes; ++i) {
            if (carries[i] == carried) plan.place[i] = plan.node_count++;
        }
    }
    for (int q = 0; q < kCoordinates; ++q) {
        int first = plan.node_count, last = -1;
        for (int i = 0; i < kElpDayNodes; ++i) {
            if ((carries[i] >> q & 1) == 0) continue;
            first = plan.place[i] < first ? plan.place[i] : first;
            last = plan.place[i] > last ? plan.place[i] : last;
        }
        first -= first % kLanes;
        const int end = last + 1 + (kLanes - (last + 1) % kLanes) % kLanes;
        plan.first[q] = first;
        plan.count[q] = end - first;
        plan.offset[q] = plan.coefficient_count;
        plan.coefficient_count += plan.count[q];
        plan.padded_node_count = end > plan.padded_node_count ? end : plan.padded_node_count;
    }
    plan.slot_count = plan.padded_node_count;
    for (int i = 0; i < kElpDayNodes; ++i) {
        if (carries[i] == 0) plan.place[i] = plan.slot_count++;
    }
    return plan;
}
constexpr day_plan kDayPlan = plan_day();

struct later_term {
    double sine;
    double cosine;
    int place;  // of its node
    int power;  // of t
};

// The largest multiple of each argument among the tree's first `nodes` nodes, and where the
// multiples -K..K of each start in one table.
constexpr multiple_layout layout_multiples_of(int nodes) {
    int largest[kElpArgumentCount] = {};
    for (int i = 1; i < nodes; ++i) {
        const elp_step& step = kElpSteps[i - 1];
        const int size = step.multiple < 0 ? -step.multiple : step.multiple;
        largest[step.argument] = size > largest[step.argument] ? size : largest[step.argument];
    }
    multiple_layout layout{};
    for (int j = 0; j < kElpArgumentCount; ++j) {
        layout.start[j] = layout.size;
        layout.size += 2 * largest[j] + 1;
    }
    return layout;
}
constexpr multiple_layout kDayMultiples = layout_multiples_of(kElpDayNodes);

// One product of the day's tree: the node at `place` from its parent's by the factor
// e^(ik arg) at `factor` in the day's table of multiples.
struct day_step {
    unsigned short place;
    unsigned short parent;
    unsigned short factor;
};

// The products that make the tree's first `nodes` nodes, level by level (every node after its
// parent, the products of one level independent of one another), at the places `place` gives
// them, each with its factor's place in `layout`.
constexpr void level_steps(int nodes, const int* place, const multiple_layout& layout,
                           day_step* out) {
    int depth[kNodeCount] = {};
    const int deepest = tree_depths(nodes, depth);
    int taken = 0;
    for (int level = 1; level <= deepest; ++level) {
        for (int i = 1; i < nodes; ++i) {
            if (depth[i] != level) continue;
            const elp_step& step = kElpSteps[i - 1];
            const int largest = layout_largest_multiple(layout, step.argument);
            out[taken++] = {
                static_cast<unsigned short>(place[i]),
                static_cast<unsigned short>(place[step.parent]),
                static_cast<unsigned short>(layout.start[step.argument] + largest + step.multiple)};
        }
    }
}

struct day_tables {
    double sine[kDayPlan.coefficient_count];  // the coefficients S and C of the runs' nodes
    double cosine[kDayPlan.coefficient_count];
    later_term later[kDayPlan.later_first[kCoordinates] + 1];
    day_step step[kElpDayNodes - 1];  // level by level, as index_steps takes them
    // The rate of each node's angle, its combination of the arguments' rates (radians a century,
    // coefficients of t^0 to t^3), at its place.
    double rate[4][kDayPlan.padded_node_count];
};
constexpr day_tables tabulate_day() {
    day_tables tables{};
    int later = 0;
    for (int q = 0; q < kCoordinates; ++q) {
        const series_of_coordinate& series = kSeries[q];
        for (int power = 0; power < 4; ++power) {
            for (int i = power_first(series, power); i < series.day_end[power]; ++i) {
                const elp_term& term = series.terms[i];
                const int place = kDayPlan.place[term.combination];
                if (power > 0) {
                    tables.later[later++] = {term.sine, term.cosine, place, power};
                    continue;
                }
                const int at = kDayPlan.offset[q] + place - kDayPlan.first[q];
                tables.sine[at] += term.sine;
                tables.cosine[at] += term.cosine;
            }
        }
    }
    int multiple[kElpDayNodes][kElpArgumentCount] = {};
    for (int i = 1; i < kElpDayNodes; ++i) {
        const elp_step& step = kElpSteps[i - 1];
        for (int j = 0; j < kElpArgumentCount; ++j) multiple[i][j] = multiple[step.parent][j];
        multiple[i][step.argument] += step.multiple;
    }
    for (int i = 0; i < kElpDayNodes; ++i) {
        const int place = kDayPlan.place[i];
        if (place >= kDayPlan.padded_node_count) continue;
        for (int power = 1; power < 5; ++power) {
            double sum = 0.0;
            for (int j = 0; j < kElpArgumentCount; ++j) {
                sum += multiple[i][j] * (power * kElpArguments[j][power]);
            }
            tables.rate[power - 1][place] = sum;
        }
    }
    level_steps(kElpDayNodes, kDayPlan.place, kDayMultiples, tables.step);
    return tables;
}
constexpr day_tables kDay = tabulate_day();

// The multiples -K..K of each argument's rotation at their places in a layout's table, each from
// products of lower ones, e^(ik arg) = e^(i(k/2) arg) e^(i(k - k/2) arg), so that the highest (41
// times Mars's mean longitude) waits on 7 products rather than 40 in one chain.
inline void multiply_out(const multiple_layout& layout, const double* argument_sine,
                         const double* argument_cosine, double* factor_sine,
                         double* factor_cosine) {
    for (int j = 0; j < kElpArgumentCount; ++j) {
        const int largest = layout_largest_multiple(layout, j);
        const int zero = layout.start[j] + largest;
        factor_sine[zero] = 0.0;
        factor_cosine[zero] = 1.0;
        if (largest == 0) continue;
        factor_sine[zero + 1] = argument_sine[j];
        factor_cosine[zero + 1] = argument_cosine[j];
        for (int k = 2; k <= largest; ++k) {
            const int a = zero + k / 2, b = zero + (k - k / 2);
            factor_cosine[zero + k] =
                factor_cosine[a] * factor_cosine[b] - factor_sine[a] * factor_sine[b];
            factor_sine[zero + k] =
                factor_sine[a] * factor_cosine[b] + factor_cosine[a] * factor_sine[b];
        }
        for (int k = 1; k <= largest; ++k) {
            factor_sine[zero - k] = -factor_sine[zero + k];
            factor_cosine[zero - k] = factor_cosine[zero + k];
        }
    }
}

// A tree's nodes at their places from its table of multiples: the root and the padding places
// [zero_from, zero_to) at the zero angle, then one complex product a step.
template <std::size_t Steps>
inline void grow_tree(const day_step (&steps)[Steps], int root, int zero_from, int zero_to,
                      const double* __restrict factor_sine, const double* __restrict factor_cosine,
                      double* __restrict sine, double* __restrict cosine) {
    for (int i = zero_from; i < zero_to; ++i) {
        sine[i] = 0.0;
        cosine[i] = 1.0;
    }
    sine[root] = 0.0;
    cosine[root] = 1.0;
    for (const day_step& step : steps) {
        const double s = sine[step.parent], c = cosine[step.parent];
        const double fs = factor_sine[step.factor], fc = factor_cosine[step.factor];
        cosine[step.place] = c * fc - s * fs;
        sine[step.place] = s * fc + c * fs;
    }
}

// The day's nodes at their places from the rotations e^(i arg) of the 13 arguments, each node
// from its parent by one complex product as in combinations(), the places between the runs that
// no node takes at the zero angle. The same products make any rotation of the nodes from the
// arguments' rotations (a run's advance, below).
TSUKIHI_VECTOR_CLONES
void day_tree(const double* argument_sine, const double* argument_cosine, double* sine,
              double* cosine) {
    double factor_sine[kDayMultiples.size], factor_cosine[kDayMultiples.size];
    multiply_out(kDayMultiples, argument_sine, argument_cosine, factor_sine, factor_cosine);
    grow_tree(kDay.step, kDayPlan.place[0], kDayPlan.node_count, kDayPlan.padded_node_count,
              factor_sine, factor_cosine, sine, cosine);
}

// Each node's turn over one step from its rate, which (unlike a sum along the tree) runs several
// nodes at a time.
TSUKIHI_VECTOR_CLONES
void day_turns(double t, double step_centuries, double* turn) {
    for (int i = 0; i < kDayPlan.padded_node_count; ++i) {
        const double r1 = kDay.rate[0][i], r2 = kDay.rate[1][i], r3 = kDay.rate[2][i],
                     r4 = kDay.rate[3][i];
        turn[i] = (r1 + t * (r2 + t * (r3 + t * r4))) * step_centuries;
    }
}

// The day's nodes and turns at t.
void day_nodes(double t, double step_centuries, double* sine, double* cosine, double* turn) {
    double argument_sine[kElpArgumentCount], argument_cosine[kElpArgumentCount];
    argument_rotations(t, argument_sine, argument_cosine);
    day_tree(argument_sine, argument_cosine, sine, cosine);
    day_turns(t, step_centuries, turn);
}

// kLanes doubles, operated on lane by lane: one vector register (or two) where the compiler
// offers vectors of its own, otherwise an array; the same operations, and the same results, in
// either.
#if defined(__GNUC__)
typedef double lanes __attribute__((vector_size(kLanes * sizeof(double))));
#else
struct lanes {
    double v[kLanes];
};
inline lanes operator+(lanes a, const lanes& b) {
    for (int l = 0; l < kLanes; ++l) a.v[l] += b.v[l];
    return a;
}
inline lanes operator-(lanes a, const lanes& b) {
    for (int l = 0; l < kLanes; ++l) a.v[l] -= b.v[l];
    return a;
}
inline lanes operator*(lanes a, const lanes& b) {
    for (int l = 0; l < kLanes; ++l) a.v[l] *= b.v[l];
    return a;
}
inline lanes& operator+=(lanes& a, const lanes& b) {
    return a = a + b;
}
inline lanes& operator*=(lanes& a, const lanes& b) {
    return a = a * b;
}
#endif
static_assert(kLanes == 4);
// (No function takes or returns lanes by value: vector registers are passed differently with
// and without AVX.)
inline void load_lanes(lanes& v, const double* p) {
    std::memcpy(&v, p, sizeof v);
}
inline double lane(const lanes& v, int l) {
    double value[kLanes];
    std::memcpy(value, &v, sizeof value);
    return value[l];
}

// The sums d[m] of taylor_value over one coordinate's run of `count` nodes, kLanes nodes at a
// time in kLanes partial sums each, joined at the end.
template <int Order>
inline void run_sums(const double* sine, const double* cosine, const double* turn,
                     const double* coefficient_sine, const double* coefficient_cosine, int count,
                     double (&d)[Order + 1]) {
    lanes sum[Order + 1] = {};
    for (int i = 0; i < count; i += kLanes) {
        lanes s, c, sigma, cs, cc;
        load_lanes(s, sine + i);
        load_lanes(c, cosine + i);
        load_lanes(sigma, turn + i);
        load_lanes(cs, coefficient_sine + i);
        load_lanes(cc, coefficient_cosine + i);
        const lanes a = cs * s + cc * c;
        const lanes b = cs * c - cc * s;
        const lanes sigma2 = sigma * sigma;
        lanes even = a, odd = sigma * b;
        for (int m = 0; m <= Order; m += 2) {
            sum[m] += even;
            if (m + 1 <= Order) sum[m + 1] += odd;
            even *= sigma2;
            odd *= sigma2;
        }
    }
    for (int m = 0; m <= Order; ++m) {
        d[m] = (lane(sum[m], 0) + lane(sum[m], 1)) + (lane(sum[m], 2) + lane(sum[m], 3));
    }
}

// The three coordinates at the 2 each_side + 1 instants (arcseconds, arcseconds, km; the
// longitude without its mean motion) from the nodes' sines, cosines and turns, the instants
// moved by `shift` steps from the expansion's (within a small part of a step).
template <int Order>
TSUKIHI_VECTOR_CLONES void day_sums(const double* sine, const double* cosine, const double* turn,
                                    double t, double step_centuries, int each_side,
                                    double (&coordinate)[3][2 * kMostEachSide + 1],
                                    double shift = 0.0) {
    for (int q = 0; q < kCoordinates; ++q) {
        double d[4][Order + 1] = {};
        const int first = kDayPlan.first[q], offset = kDayPlan.offset[q];
        run_sums<Order>(sine + first, cosine + first, turn + first, kDay.sine + offset,
                        kDay.cosine + offset, kDayPlan.count[q], d[0]);
        for (int i = kDayPlan.later_first[q]; i < kDayPlan.later_first[q + 1]; ++i) {
            const later_term& term = kDay.later[i];
            const double s = sine[term.place], c = cosine[term.place], sigma = turn[term.place];
            const double a = term.sine * s + term.cosine * c;
            const double b = term.sine * c - term.cosine * s;
            const double sigma2 = sigma * sigma;
            double even = a, odd = sigma * b;
            for (int m = 0; m <= Order; m += 2) {
                d[term.power][m] += even;
                if (m + 1 <= Order) d[term.power][m + 1] += odd;
                even *= sigma2;
                odd *= sigma2;
            }
        }
        for (int k = -each_side; k <= each_side; ++k) {
            const double x = k + shift;
            const double tk = t + x * step_centuries;
            double total = 0.0;
            for (int power = 3; power >= 0; --power) {
                total = total * tk + taylor_value<Order>(d[power], x);
            }
            coordinate[q][k + each_side] = total;
        }
    }
}

// The whole table's longitude laid out as the day's terms are: the nodes that carry its terms of
// t^0 (all but a few of the longitude's 1351) in one run, in the tree's order, padded to whole
// groups of two kLanes, each with its sine and cosine coefficients (several terms of one node
// summed); the nodes between them after it; the terms of t^1 and higher apart, by their node's
// place.
struct longitude_plan {
    int node_count;
    int padded_node_count;
    int slot_count;
    int place[kElpLongitudeNodes];
};
constexpr longitude_plan plan_longitude() {
    longitude_plan plan{};
    bool carries[kElpLongitudeNodes] = {};
    for (int i = 0; i < kMoonLongitudeEnd[0]; ++i) carries[kMoonLongitude[i].combination] = true;
    for (int i = 0; i < kElpLongitudeNodes; ++i) {
        if (carries[i]) plan.place[i] = plan.node_count++;
    }
    constexpr int kGroup = 2 * kLanes;  // two partial sums of kLanes
    plan.padded_node_count = plan.node_count + (kGroup - plan.node_count % kGroup) % kGroup;
    plan.slot_count = plan.padded_node_count;
    for (int i = 0; i < kElpLongitudeNodes; ++i) {
        if (!carries[i]) plan.place[i] = plan.slot_count++;
    }
    return plan;
}
constexpr longitude_plan kLongitudePlan = plan_longitude();

constexpr multiple_layout kLongitudeMultiples = layout_multiples_of(kElpLongitudeNodes);

constexpr int kLongitudeLaterCount = kMoonLongitudeEnd[3] - kMoonLongitudeEnd[0];
struct longitude_tables {
    double sine[kLongitudePlan.padded_node_count];
    double cosine[kLongitudePlan.padded_node_count];
    later_term later[kLongitudeLaterCount];
    day_step step[kElpLongitudeNodes - 1];  // level by level
};
constexpr longitude_tables tabulate_longitude() {
    longitude_tables tables{};
    for (int i = 0; i < kMoonLongitudeEnd[0]; ++i) {
        const elp_term& term = kMoonLongitude[i];
        const int place = kLongitudePlan.place[term.combination];
        tables.sine[place] += term.sine;
        tables.cosine[place] += term.cosine;
    }
    int later = 0;
    for (int power = 1; power < 4; ++power) {
        for (int i = kMoonLongitudeEnd[power - 1]; i < kMoonLongitudeEnd[power]; ++i) {
            const elp_term& term = kMoonLongitude[i];
            tables.later[later++] = {term.sine, term.cosine, kLongitudePlan.place[term.combination],
                                     power};
        }
    }
    level_steps(kElpLongitudeNodes, kLongitudePlan.place, kLongitudeMultiples, tables.step);
    return tables;
}
constexpr longitude_tables kLongitudeDay = tabulate_longitude();

// The periodic part of the whole table's longitude (arcseconds) at t: the nodes from the tree as
// the day's are, then the terms of t^0, two groups of kLanes nodes at a time (1029 nodes carry
// them; 1355 places with the tree's others, 2 x 10.8 KB, and 5.6 KB of multiples).
TSUKIHI_VECTOR_CLONES
double longitude_for_day(double t) {
    double argument_sine[kElpArgumentCount], argument_cosine[kElpArgumentCount];
    argument_rotations(t, argument_sine, argument_cosine);
    double factor_sine[kLongitudeMultiples.size], factor_cosine[kLongitudeMultiples.size];
    multiply_out(kLongitudeMultiples, argument_sine, argument_cosine, factor_sine, factor_cosine);
    double sine[kLongitudePlan.slot_count], cosine[kLongitudePlan.slot_count];
    grow_tree(kLongitudeDay.step, kLongitudePlan.place[0], kLongitudePlan.node_count,
              kLongitudePlan.padded_node_count, factor_sine, factor_cosine, sine, cosine);
    lanes sum[2] = {};
    for (int i = 0; i < kLongitudePlan.padded_node_count; i += 2 * kLanes) {
        for (int h = 0; h < 2; ++h) {
            lanes s, c, cs, cc;
            load_lanes(s, sine + i + h * kLanes);
            load_lanes(c, cosine + i + h * kLanes);
            load_lanes(cs, kLongitudeDay.sine + i + h * kLanes);
            load_lanes(cc, kLongitudeDay.cosine + i + h * kLanes);
            sum[h] += cs * s + cc * c;
        }
    }
    const lanes joined = sum[0] + sum[1];
    double d[4] = {(lane(joined, 0) + lane(joined, 1)) + (lane(joined, 2) + lane(joined, 3))};
    for (const later_term& term : kLongitudeDay.later) {
        d[term.power] += term.sine * sine[term.place] + term.cosine * cosine[term.place];
    }
    return ((d[3] * t + d[2]) * t + d[1]) * t + d[0];
}

// A run's advance: each node turned by its rotation over one advance, then that rotation by its
// change, kLanes nodes at a time.
static_assert(kDayPlan.padded_node_count % kLanes == 0);
inline void store_lanes(double* p, const lanes& v) {
    std::memcpy(p, &v, sizeof v);
}
TSUKIHI_VECTOR_CLONES
void carry_nodes(double* sine, double* cosine, double* advance_sine, double* advance_cosine,
                 const double* drift_sine, const double* drift_cosine) {
    for (int i = 0; i < kDayPlan.padded_node_count; i += kLanes) {
        lanes s, c, as, ac, ds, dc;
        load_lanes(s, sine + i);
        load_lanes(c, cosine + i);
        load_lanes(as, advance_sine + i);
        load_lanes(ac, advance_cosine + i);
        load_lanes(ds, drift_sine + i);
        load_lanes(dc, drift_cosine + i);
        store_lanes(cosine + i, c * ac - s * as);
        store_lanes(sine + i, s * ac + c * as);
        store_lanes(advance_cosine + i, ac * dc - as * ds);
        store_lanes(advance_sine + i, as * dc + ac * ds);
    }
}

}  // namespace

void moon_geocentric_spread(double jd_tt, double step_days, int each_side, lunar_position* out,
                            moon_terms terms) {
    if (each_side < 0 || each_side > kMostEachSide) return;
    const double t = julian_centuries(jd_tt);
    const double step = step_days / kDaysPerJulianCentury;
    const int order = spread_order(each_side);
    double coordinate[3][2 * kMostEachSide + 1];
    if (terms == moon_terms::all) {
        rotation nodes[kNodeCount];
        combinations(t, kNodeCount, nodes);
        double turn[kNodeCount];
        step_angles(t, step, kNodeCount, turn);
        if (order == 0) {
            whole_table_spread<0>(nodes, turn, t, step, each_side, coordinate);
        } else if (order == 5) {
            whole_table_spread<5>(nodes, turn, t, step, each_side, coordinate);
        } else {
            whole_table_spread<7>(nodes, turn, t, step, each_side, coordinate);
        }
    } else {
        double sine[kDayPlan.slot_count], cosine[kDayPlan.slot_count], turn[kDayPlan.slot_count];
        day_nodes(t, step, sine, cosine, turn);
        if (order == 0) {
            day_sums<0>(sine, cosine, turn, t, step, each_side, coordinate);
        } else if (order == 5) {
            day_sums<5>(sine, cosine, turn, t, step, each_side, coordinate);
        } else {
            day_sums<7>(sine, cosine, turn, t, step, each_side, coordinate);
        }
    }
    for (int k = 0; k <= 2 * each_side; ++k) {
        const double tk = t + (k - each_side) * step;
        out[k] = {longitude_of_date(tk, coordinate[0][k]), coordinate[1][k] / kArcsecondsPerDegree,
                  coordinate[2][k]};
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

static_assert(moon_spread_run::kPlaces == kDayPlan.slot_count);

moon_spread_run::moon_spread_run(double jd_tt_first, double step_days, double advance_days)
    : first_(jd_tt_first), step_days_(step_days), advance_days_(advance_days) {
    // Each argument's change over the first advance, a = arg(t + h) - arg(t), and that change's
    // own change over the next, arg(t + 2h) - 2 arg(t + h) + arg(t), from the polynomial's
    // differences in h (no difference of angles of thousands of radians); the third difference
    // (of the t^3 and t^4 terms, under 1e-19 radian a node for two days) is left out.
    const double t = julian_centuries(jd_tt_first);
    const double h = advance_days / kDaysPerJulianCentury;
    double angle[kElpArgumentCount], first[kElpArgumentCount], second[kElpArgumentCount];
    for (int j = 0; j < kElpArgumentCount; ++j) {
        const double* c = kElpArguments[j];
        angle[j] = c[0] + t * (c[1] + t * (c[2] + t * (c[3] + t * c[4])));
        first[j] = h * (c[1] + c[2] * (2.0 * t + h) + c[3] * (3.0 * t * t + 3.0 * t * h + h * h) +
                        c[4] * (4.0 * t * t * t + 6.0 * t * t * h + 4.0 * t * h * h + h * h * h));
        second[j] = h * h *
                    (2.0 * c[2] + c[3] * (6.0 * t + 6.0 * h) +
                     c[4] * (12.0 * t * t + 24.0 * t * h + 14.0 * h * h));
    }
    double argument_sine[kElpArgumentCount], argument_cosine[kElpArgumentCount];
    sincos_radians(angle, kElpArgumentCount, argument_sine, argument_cosine);
    day_tree(argument_sine, argument_cosine, sine_, cosine_);
    sincos_radians(first, kElpArgumentCount, argument_sine, argument_cosine);
    day_tree(argument_sine, argument_cosine, advance_sine_, advance_cosine_);
    sincos_radians(second, kElpArgumentCount, argument_sine, argument_cosine);
    day_tree(argument_sine, argument_cosine, drift_sine_, drift_cosine_);
}

void moon_spread_run::spread(lunar_position out[9], double shift_days) const {
    const double t = julian_centuries(centre());
    const double step = step_days_ / kDaysPerJulianCentury;
    const double shift = shift_days / step_days_;
    double turn[kDayPlan.padded_node_count];
    day_turns(t, step, turn);
    double coordinate[3][2 * kMostEachSide + 1];
    day_sums<7>(sine_, cosine_, turn, t, step, kMostEachSide, coordinate, shift);
    for (int k = 0; k <= 2 * kMostEachSide; ++k) {
        const double tk = t + (k - kMostEachSide + shift) * step;
        out[k] = {longitude_of_date(tk, coordinate[0][k]), coordinate[1][k] / kArcsecondsPerDegree,
                  coordinate[2][k]};
    }
}

void moon_spread_run::advance() {
    carry_nodes(sine_, cosine_, advance_sine_, advance_cosine_, drift_sine_, drift_cosine_);
    ++advances_;
}

double moon_longitude_for_day(double jd_tt) {
    const double t = julian_centuries(jd_tt);
    return longitude_of_date(t, longitude_for_day(t));
}

}  // namespace tsukihi
