// One term of a position series: amplitude x sin(rate x T + phase), angles in degrees and the
// rate in degrees per Julian year.
#pragma once

#include <cstddef>

#include "time/degrees.h"

namespace tsukihi {

struct periodic_term {
    double amplitude;
    double rate;
    double phase;
};

// Adds the terms of rows first to last - 1 to sum, in the order of the table.
template <std::size_t N>
inline double add_terms(double sum, const periodic_term (&table)[N], double t,
                        std::size_t first = 0, std::size_t last = N) {
    for (std::size_t i = first; i < last; ++i) {
        sum += table[i].amplitude * sind(table[i].rate * t + table[i].phase);
    }
    return sum;
}

}  // namespace tsukihi
