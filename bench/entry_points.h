// The entry points of each build of the library that the benchmark links: the library proper
// and the counting build that bench/CMakeLists.txt makes from the same sources (the four exports
// and the reentrant functions that the benchmark counts).
#pragma once

#include <cstdint>

#include "tsukihi.h"

extern "C" {
const char* counted_set_data(double, double, double, int32_t, int32_t, int32_t, int32_t*, double*);
void counted_sun_rs(int32_t, double*, double*);
void counted_moon_rs(int32_t, double*, double*);
void counted_moon_age(int32_t, double*);
int32_t counted_tsukihi_compute_day(double, double, double, int32_t, int32_t, int32_t, double,
                                    tsukihi_day*);
int32_t counted_tsukihi_compute_days(double, double, double, int32_t, int32_t, int32_t, int32_t,
                                     double, tsukihi_day*);
int32_t counted_tsukihi_year_terms(int32_t, double, tsukihi_phenomenon*, int32_t, int32_t*);
int32_t counted_tsukihi_year_phases(int32_t, double, tsukihi_phenomenon*, int32_t, int32_t*);
int32_t counted_tsukihi_calendar_days(int32_t, int32_t, int32_t, int32_t, tsukihi_calendar*);
}

namespace bench {

struct almanac_library {
    const char* name;
    const char* (*set_data)(double, double, double, int32_t, int32_t, int32_t, int32_t*, double*);
    void (*sun_rs)(int32_t, double*, double*);
    void (*moon_rs)(int32_t, double*, double*);
    void (*moon_age)(int32_t, double*);
    int32_t (*compute_day)(double, double, double, int32_t, int32_t, int32_t, double, tsukihi_day*);
    int32_t (*compute_days)(double, double, double, int32_t, int32_t, int32_t, int32_t, double,
                            tsukihi_day*);
    int32_t (*year_terms)(int32_t, double, tsukihi_phenomenon*, int32_t, int32_t*);
    int32_t (*year_phases)(int32_t, double, tsukihi_phenomenon*, int32_t, int32_t*);
    int32_t (*calendar_days)(int32_t, int32_t, int32_t, int32_t, tsukihi_calendar*);
};

// The library proper (libtsukihi.so, as a host links it).
inline constexpr almanac_library kLibrary{"library",
                                          set_data,
                                          sun_rs,
                                          moon_rs,
                                          moon_age,
                                          tsukihi_compute_day,
                                          tsukihi_compute_days,
                                          tsukihi_year_terms,
                                          tsukihi_year_phases,
                                          tsukihi_calendar_days};
// The library's own sources, counting the trigonometric calls they make.
inline constexpr almanac_library kCounted{"counted",
                                          counted_set_data,
                                          counted_sun_rs,
                                          counted_moon_rs,
                                          counted_moon_age,
                                          counted_tsukihi_compute_day,
                                          counted_tsukihi_compute_days,
                                          counted_tsukihi_year_terms,
                                          counted_tsukihi_year_phases,
                                          counted_tsukihi_calendar_days};

}  // namespace bench
