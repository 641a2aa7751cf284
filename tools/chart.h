// The year at a glance: night, twilight and daylight against the hour of the day, as SVG.
#pragma once

#include <string>

#include "places.h"

namespace tsukihi_cli {

// Draws the year at the place: x is the day of the year, y the hour of JST (0h at the top).
// Night, twilight and daylight are filled bands; the Sun's transit is a curve with one point per
// day; new and full moons are marked at their hour; the 24 solar terms are labelled.
std::string chart_svg(const Place& place, int year);

}  // namespace tsukihi_cli
