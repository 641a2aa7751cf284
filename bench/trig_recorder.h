// The counter behind the counting builds of the library: every sine, cosine and tangent that a
// counting build takes ends up here, with its argument in radians.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

struct trig_recorder {
    std::uint64_t calls = 0;
    std::vector<double>* arguments = nullptr;  // when set, every argument is appended
};

extern trig_recorder trig_counter;

}  // namespace bench
