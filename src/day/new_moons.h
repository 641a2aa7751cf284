// The new moons from which the reentrant day counts the Moon's age: the instants at which the
// Moon's longitude on the short series (ephemeris/series.h) equals the Sun's, one for each
// lunation, counted from that of 2000-01-06.
#pragma once

#include <cstdint>

namespace tsukihi {

// The lunation whose new moon last came before tt_days (days of TT from J2000.0), where the
// Moon's elongation from the Sun is `elongation` degrees (any turn).
std::int64_t lunation_of(double tt_days, double elongation);

// The new moon of a lunation (days of TT from J2000.0), searched for on the short series.
double new_moon_search(std::int64_t lunation);

// The same instant, to the last bit where the search runs on the C library the table was made
// with: from the table of the lunations of 1900-11 to 2100-01 (new_moon_table.inc, made by
// scripts/make-new-moon-table from new_moon_search), or searched for outside it.
double new_moon_of(std::int64_t lunation);

// The lunations that the table holds.
struct lunation_span {
    std::int64_t first;
    std::int64_t last;
};
lunation_span tabled_lunations();

// The last lunation's new moon, kept from one date of a run to the next.
struct new_moon_memo {
    bool known = false;
    std::int64_t lunation = 0;
    double tt_days = 0.0;  // the new moon, days of TT from J2000.0
};

// The Moon's age (days) at tt_days, where its elongation is `elongation`; memo, when given,
// keeps the last lunation's new moon for the next date of a run.
double moon_age_from(double tt_days, double elongation, new_moon_memo* memo);

}  // namespace tsukihi
