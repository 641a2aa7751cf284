// The terms and phases of a year through the reentrant API, on the clock of a UTC offset, and
// the date's term and phase in the day's result: against published instants (the National
// Astronomical Observatory of Japan's 暦要項 for 2026, to the minute in JST).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tsukihi.h"

namespace {

struct published {
    int32_t what;
    int32_t month, day, hour, minute;  // JST
};

// Minutes between an instant and a published minute of JST.
double minutes_from(const tsukihi_instant& when, const published& p) {
    double jd = 0.0;
    tsukihi_julian_day(2026, p.month, p.day, 9.0, p.hour + p.minute / 60.0, &jd);
    return (when.jd_ut - jd) * 1440.0;
}

TEST(YearLists, TermsOf2026) {
    tsukihi_phenomenon terms[TSUKIHI_TERMS_PER_YEAR];
    int32_t count = 0;
    ASSERT_EQ(tsukihi_year_terms(2026, 9.0, terms, TSUKIHI_TERMS_PER_YEAR, &count), TSUKIHI_OK);
    EXPECT_EQ(count, TSUKIHI_TERMS_PER_YEAR);
    const published expected[] = {
        {285, 1, 5, 17, 23},   // 小寒
        {315, 2, 4, 5, 2},     // 立春
        {0, 3, 20, 23, 46},    // 春分
        {90, 6, 21, 17, 25},   // 夏至
        {180, 9, 23, 9, 5},    // 秋分
        {270, 12, 22, 5, 50},  // 冬至
    };
    for (const published& p : expected) {
        const tsukihi_phenomenon* found = nullptr;
        for (int i = 0; i < count; ++i) {
            if (terms[i].what == p.what) found = &terms[i];
        }
        ASSERT_NE(found, nullptr) << p.what;
        EXPECT_EQ(found->when.month, p.month) << p.what;
        EXPECT_EQ(found->when.day, p.day) << p.what;
        EXPECT_LT(std::fabs(minutes_from(found->when, p)), 1.0) << p.what;
    }
    for (int i = 1; i < count; ++i) EXPECT_LT(terms[i - 1].when.jd_ut, terms[i].when.jd_ut);
}

TEST(YearLists, PhasesOf2026) {
    tsukihi_phenomenon phases[TSUKIHI_MAX_PHASES_PER_YEAR];
    int32_t count = 0;
    ASSERT_EQ(tsukihi_year_phases(2026, 9.0, phases, TSUKIHI_MAX_PHASES_PER_YEAR, &count),
              TSUKIHI_OK);
    int per_phase[4] = {};
    for (int i = 0; i < count; ++i) {
        ++per_phase[phases[i].what];
        if (i > 0) {
            EXPECT_EQ(phases[i].what, (phases[i - 1].what + 1) % 4);
        }
    }
    for (int n : per_phase) {
        EXPECT_GE(n, 12);
        EXPECT_LE(n, 13);
    }
    // The first full moon and the first new moon of the year; the library's lunar series put
    // the phases within about a minute of the published ones.
    EXPECT_EQ(phases[0].what, TSUKIHI_PHASE_FULL);
    EXPECT_LT(std::fabs(minutes_from(phases[0].when, {2, 1, 3, 19, 3})), 1.0);
    const tsukihi_phenomenon* new_moon = &phases[0];
    while (new_moon->what != TSUKIHI_PHASE_NEW) ++new_moon;
    EXPECT_EQ(new_moon->when.day, 19);
    EXPECT_LT(std::fabs(minutes_from(new_moon->when, {0, 1, 19, 4, 52})), 1.0);
    // Capacity: the count is the year's, whatever was written.
    int32_t none = -1;
    ASSERT_EQ(tsukihi_year_phases(2026, 9.0, nullptr, 0, &none), TSUKIHI_OK);
    EXPECT_EQ(none, count);
}

TEST(YearLists, TheCivilDateFollowsTheOffset) {
    // 春分 2026 at 23:46 JST is 14:46 UTC and 10:46 in New York (-4): the same instant.
    tsukihi_phenomenon jst[TSUKIHI_TERMS_PER_YEAR], utc[TSUKIHI_TERMS_PER_YEAR];
    int32_t n1 = 0, n2 = 0;
    tsukihi_year_terms(2026, 9.0, jst, TSUKIHI_TERMS_PER_YEAR, &n1);
    tsukihi_year_terms(2026, 0.0, utc, TSUKIHI_TERMS_PER_YEAR, &n2);
    for (int i = 0; i < n1; ++i) {
        if (jst[i].what != 0) continue;
        tsukihi_instant ny{};
        ASSERT_EQ(tsukihi_civil_time(jst[i].when.jd_ut, -4.0, &ny), TSUKIHI_OK);
        EXPECT_EQ(ny.day, 20);
        EXPECT_NEAR(ny.hours, jst[i].when.hours - 13.0, 1e-7);  // a JD resolves ~20 us
    }
    EXPECT_EQ(n2, TSUKIHI_TERMS_PER_YEAR);
}

// The day solves its principal phase on its own tracks of the Sun and the Moon, the year list on
// the theories at the instant: the two agree to 0.02 s (hours).
constexpr double kPhaseTolerance = 0.02 / 3600.0;

TEST(DayResult, TermAndPhaseOfTheDate) {
    tsukihi_day d{};
    d.size = sizeof d;
    ASSERT_EQ(tsukihi_compute_day(35.6895, 139.6917, 40.0, 2026, 1, 5, 9.0, &d), TSUKIHI_OK);
    EXPECT_EQ(d.term, 285);
    EXPECT_EQ(static_cast<int>(std::floor(d.term_hours * 60.0 + 0.5)), 17 * 60 + 23);
    EXPECT_EQ(d.phase, TSUKIHI_PHASE_NONE);
    ASSERT_EQ(tsukihi_compute_day(35.6895, 139.6917, 40.0, 2026, 1, 3, 9.0, &d), TSUKIHI_OK);
    EXPECT_EQ(d.phase, TSUKIHI_PHASE_FULL);
    EXPECT_EQ(static_cast<int>(std::floor(d.phase_hours * 60.0 + 0.5)), 19 * 60 + 3);
    EXPECT_GT(d.illuminated, 0.99);
    // Every date of 2026 gets the term and phase of the year lists, and no other.
    tsukihi_phenomenon terms[TSUKIHI_TERMS_PER_YEAR], phases[TSUKIHI_MAX_PHASES_PER_YEAR];
    int32_t nt = 0, np = 0;
    tsukihi_year_terms(2026, 9.0, terms, TSUKIHI_TERMS_PER_YEAR, &nt);
    tsukihi_year_phases(2026, 9.0, phases, TSUKIHI_MAX_PHASES_PER_YEAR, &np);
    int days_with_term = 0, days_with_phase = 0;
    for (int32_t m = 1; m <= 12; ++m) {
        for (int32_t day = 1; day <= 31; ++day) {
            if (tsukihi_compute_day(35.0, 135.0, 0.0, 2026, m, day, 9.0, &d) != TSUKIHI_OK) {
                continue;
            }
            for (int i = 0; i < nt; ++i) {
                if (terms[i].when.month != m || terms[i].when.day != day) continue;
                ++days_with_term;
                EXPECT_EQ(d.term, terms[i].what) << m << "-" << day;
                EXPECT_NEAR(d.term_hours, terms[i].when.hours, 1e-6);
            }
            for (int i = 0; i < np; ++i) {
                if (phases[i].when.month != m || phases[i].when.day != day) continue;
                ++days_with_phase;
                EXPECT_EQ(d.phase, phases[i].what) << m << "-" << day;
                EXPECT_NEAR(d.phase_hours, phases[i].when.hours, kPhaseTolerance);
            }
        }
    }
    EXPECT_EQ(days_with_term, nt);
    EXPECT_EQ(days_with_phase, np);
}

TEST(MoonPhase, AtAnInstant) {
    double jd = 0.0, elongation = 0.0, angle = 0.0, lit = 0.0;
    tsukihi_julian_day(2026, 1, 3, 9.0, 19.0 + 3.0 / 60.0, &jd);  // full moon
    ASSERT_EQ(tsukihi_moon_phase(jd, &elongation, &angle, &lit), TSUKIHI_OK);
    EXPECT_NEAR(elongation, 180.0, 0.02);
    EXPECT_LT(angle, 6.0);  // the Moon's latitude keeps it off exact opposition
    EXPECT_GT(lit, 0.99);
    tsukihi_julian_day(2026, 1, 19, 9.0, 4.0 + 52.0 / 60.0, &jd);  // new moon
    ASSERT_EQ(tsukihi_moon_phase(jd, &elongation, &angle, &lit), TSUKIHI_OK);
    EXPECT_LT(lit, 0.01);
    EXPECT_EQ(tsukihi_moon_phase(1e9, &elongation, &angle, &lit), TSUKIHI_ERROR_INSTANT);
    EXPECT_STREQ(tsukihi_phase_name(TSUKIHI_PHASE_FULL), "満月");
    EXPECT_STREQ(tsukihi_phase_name_en(TSUKIHI_PHASE_FIRST_QUARTER), "First quarter");
    EXPECT_EQ(tsukihi_phase_name(4), nullptr);
}

}  // namespace

namespace {

// Each phenomenon of a year list over 1901-2099 (on three clocks in turn) against the reentrant
// day of its date at 35 N 135 E: the day has the same one (its field `which`), and *worst takes
// the largest difference of the hours (field `hours`).
using year_list = int32_t (*)(int32_t, double, tsukihi_phenomenon*, int32_t, int32_t*);

void every_one_as_the_days_have_it(year_list list, int32_t capacity, int32_t tsukihi_day::*which,
                                   double tsukihi_day::*hours, double* worst) {
    const double offsets[] = {9.0, 0.0, -5.0};
    std::vector<tsukihi_phenomenon> listed(static_cast<std::size_t>(capacity));
    *worst = 0.0;
    for (int32_t year = TSUKIHI_MIN_YEAR; year <= TSUKIHI_MAX_YEAR; ++year) {
        const double offset = offsets[year % 3];
        int32_t n = 0;
        ASSERT_EQ(list(year, offset, listed.data(), capacity, &n), TSUKIHI_OK);
        for (int32_t i = 0; i < n; ++i) {
            const tsukihi_instant& when = listed[i].when;
            tsukihi_day d{};
            d.size = sizeof d;
            ASSERT_EQ(
                tsukihi_compute_day(35.0, 135.0, 0.0, when.year, when.month, when.day, offset, &d),
                TSUKIHI_OK);
            ASSERT_EQ(d.*which, listed[i].what)
                << when.year << "-" << when.month << "-" << when.day;
            *worst = std::max(*worst, std::fabs(d.*hours - when.hours));
        }
    }
}

}  // namespace

TEST(DayResult, EveryPhaseOf1901To2099AsTheYearListsHaveIt) {
    double worst = 0.0;
    every_one_as_the_days_have_it(tsukihi_year_phases, TSUKIHI_MAX_PHASES_PER_YEAR,
                                  &tsukihi_day::phase, &tsukihi_day::phase_hours, &worst);
    EXPECT_LT(worst, kPhaseTolerance);
}

// The term of a date against the year lists' over 1901-2099: the same boundary on the same date,
// within 5 ms (the day holds ΔT at its midnight; the year lists take it at the instant).
TEST(DayResult, EveryTermOf1901To2099AsTheYearListsHaveIt) {
    double worst = 0.0;
    every_one_as_the_days_have_it(tsukihi_year_terms, TSUKIHI_TERMS_PER_YEAR, &tsukihi_day::term,
                                  &tsukihi_day::term_hours, &worst);
    EXPECT_LT(worst * 3600.0, 0.005);
}
