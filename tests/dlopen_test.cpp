// The shared library as a host loads it: by path with dlopen, the four functions by their plain
// names with dlsym, and nothing else to be found.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using set_data_fn = const char* (*)(double, double, double, int32_t, int32_t, int32_t, int32_t*,
                                    double*);
using event_fn = void (*)(int32_t, double*, double*);
using moon_age_fn = void (*)(int32_t, double*);

class LoadedLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        handle_ = dlopen(TSUKIHI_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        set_data_ = reinterpret_cast<set_data_fn>(dlsym(handle_, "set_data"));
        sun_rs_ = reinterpret_cast<event_fn>(dlsym(handle_, "sun_rs"));
        moon_rs_ = reinterpret_cast<event_fn>(dlsym(handle_, "moon_rs"));
        moon_age_ = reinterpret_cast<moon_age_fn>(dlsym(handle_, "moon_age"));
        ASSERT_TRUE(set_data_ && sun_rs_ && moon_rs_ && moon_age_);
    }
    void TearDown() override {
        if (handle_ != nullptr) dlclose(handle_);
    }

    void* handle_ = nullptr;
    set_data_fn set_data_ = nullptr;
    event_fn sun_rs_ = nullptr;
    event_fn moon_rs_ = nullptr;
    moon_age_fn moon_age_ = nullptr;
};

TEST_F(LoadedLibrary, StartsAtZeroThenComputesADay) {
    // A freshly loaded library holds zeros: valid indexes give 0 and 0.
    double time = -1.0, angle = -1.0;
    sun_rs_(1, &time, &angle);
    EXPECT_EQ(time, 0.0);
    EXPECT_EQ(angle, 0.0);
    moon_rs_(3, &time, &angle);
    EXPECT_EQ(time, 0.0);
    EXPECT_EQ(angle, 0.0);
    // The age before any date is that of day number 0 (2 January 2000, new moon on 6 January).
    double age = -1.0;
    moon_age_(0, &age);
    EXPECT_NEAR(age, 25.0, 1.5);

    // Tokyo, 1 January 2026, as in the golden cases.
    int32_t weekday = -1;
    double term_hour = -1.0;
    const char* name = set_data_(35.6581, 139.7414, 0.0, 2026, 1, 1, &weekday, &term_hour);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(weekday, 4);
    EXPECT_EQ(term_hour, 0.0);
    sun_rs_(1, &time, &angle);
    EXPECT_NEAR(time, 6.8416550878424545, 1e-9);
    EXPECT_NEAR(angle, 118.07387491183614, 1e-9);
    moon_rs_(3, &time, &angle);
    EXPECT_NEAR(time, 21.789717875201355, 1e-9);
    EXPECT_NEAR(angle, 81.92561133367559, 1e-9);
    moon_age_(12, &age);
    EXPECT_EQ(age, 12.100000000000001);
}

TEST_F(LoadedLibrary, InternalNamesAreNotExported) {
    for (const char* name : {"calc_state", "_ZN7tsukihi10calc_stateE", "sun_series",
                             "_ZN7tsukihi10sun_seriesEd", "_ZN7tsukihi9sun_eventEi", "norm360"}) {
        EXPECT_EQ(dlsym(handle_, name), nullptr) << name;
    }
}

}  // namespace
