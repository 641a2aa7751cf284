// Compiled into each counting build, inside that build's namespace: the hook that the degree
// functions call in a counting build.
#include "trig_recorder.h"

#include "math/angles.h"

namespace tsukihi {

void count_trig_call(double radians) {
    ++bench::trig_counter.calls;
    if (bench::trig_counter.arguments != nullptr) bench::trig_counter.arguments->push_back(radians);
}

}  // namespace tsukihi
