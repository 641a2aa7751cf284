// The four entry points of each build of the library that the benchmark links: the library
// proper and the builds that bench/CMakeLists.txt makes from the same code under other names.
#pragma once

#include <cstdint>

#include "tsukihi.h"

#define TSUKIHI_BENCH_DECLARE(prefix)                                                          \
    extern "C" {                                                                               \
    const char* prefix##_set_data(double, double, double, int32_t, int32_t, int32_t, int32_t*, \
                                  double*);                                                    \
    void prefix##_sun_rs(int32_t, double*, double*);                                           \
    void prefix##_moon_rs(int32_t, double*, double*);                                          \
    void prefix##_moon_age(int32_t, double*);                                                  \
    }

TSUKIHI_BENCH_DECLARE(reference)
TSUKIHI_BENCH_DECLARE(reference_counted)
TSUKIHI_BENCH_DECLARE(counted)

namespace bench {

struct almanac_library {
    const char* name;
    const char* (*set_data)(double, double, double, int32_t, int32_t, int32_t, int32_t*, double*);
    void (*sun_rs)(int32_t, double*, double*);
    void (*moon_rs)(int32_t, double*, double*);
    void (*moon_age)(int32_t, double*);
};

#define TSUKIHI_BENCH_LIBRARY(prefix)                                                    \
    almanac_library {                                                                    \
#prefix, prefix##_set_data, prefix##_sun_rs, prefix##_moon_rs, prefix##_moon_age \
    }

// The library proper (libtsukihi.so, as a host links it).
inline constexpr almanac_library kLibrary{"library", set_data, sun_rs, moon_rs, moon_age};
// The straightforward evaluation, as before the speed work.
inline constexpr almanac_library kReference = TSUKIHI_BENCH_LIBRARY(reference);
// The same, counting its trigonometric calls.
inline constexpr almanac_library kReferenceCounted = TSUKIHI_BENCH_LIBRARY(reference_counted);
// The library's own code, counting the calls it really makes.
inline constexpr almanac_library kCounted = TSUKIHI_BENCH_LIBRARY(counted);

}  // namespace bench
