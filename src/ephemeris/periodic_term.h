// One term of a position series: amplitude x sin(rate x T + phase), angles in degrees and the
// rate in degrees per Julian year.
#pragma once

#include <cmath>
#include <cstddef>

#include "math/angles.h"

namespace tsukihi {

struct periodic_term {
    double amplitude;
    double rate;
    double phase;
};

// Adds the terms of rows first to last - 1 to sum, in the order of the table. The arguments are
// formed first, in one loop the compiler can run two at a time, then the sines are taken, then
// the products are added in table order: the same operations on the same values as one sind()
// a term, with the call of the sine alone in its loop.
template <std::size_t N>
inline double add_terms(double sum, const periodic_term (&table)[N], double t,
                        std::size_t first = 0, std::size_t last = N) {
    double value[N];
    for (std::size_t i = first; i < last; ++i) {
        value[i] = (table[i].rate * t + table[i].phase) * kDegToRad;
    }
    for (std::size_t i = first; i < last; ++i) {
        TSUKIHI_TRIG_CALL(value[i]);
        value[i] = std::sin(value[i]);
    }
    for (std::size_t i = first; i < last; ++i) sum += table[i].amplitude * value[i];
    return sum;
}

}  // namespace tsukihi
