// The year's solar and lunar eclipses from the library, and what a place sees of each: shared
// by `tsukihi eclipses` and the eclipse entries of `tsukihi calendar`.
#pragma once

#include <cstdint>
#include <vector>

#include "places.h"
#include "tsukihi.h"
#include "zones.h"

namespace tsukihi_cli {

struct Eclipse {
    bool solar = false;
    int32_t type = 0;
    double greatest = 0;  // JD UT
    double magnitude = 0;
    double penumbral_magnitude = 0;  // lunar
    double gamma = 0;
    double latitude = 0, longitude = 0;           // solar: the place of greatest eclipse
    double contacts[TSUKIHI_CONTACT_COUNT] = {};  // lunar: JD UT, 0 for none
    bool has_local = false;
    tsukihi_local_eclipse local{};
};

// The eclipses whose greatest eclipse falls in the year on the zone's clock (on the offset in
// force at that instant), in order of time; with a place, what the place sees of each.
std::vector<Eclipse> year_eclipses(int year, const TimeZone& zone, const Place* place);

// "penumbral", "partial", "annular", "total", "hybrid" or "none".
const char* eclipse_type_key(int32_t type);

}  // namespace tsukihi_cli
