#include <cstdint>
#include <cstdio>

#include "ephemeris/series.h"
#include "events/events.h"
#include "interface/calc_state.h"
#include "time/degrees.h"
#include "time/time_scale.h"

namespace tsukihi {
namespace {

// Names in Shift-JIS (code page 932): 4 bytes, a terminating zero and one more zero. Entry 0 is
// the start of a doyo period, entries 1 to 26 the solar terms in calendar order from the lesser
// cold, entry 27 a placeholder that no degree selects.
constexpr char kTermNames[28][6] = {
    "\x93\x79\x97\x70",  //  0 土用 doyo
    "\x8F\xAC\x8A\xA6",  //  1 小寒 lesser cold, 285
    "\x91\xE5\x8A\xA6",  //  2 大寒 greater cold, 300
    "\x97\xA7\x8F\x74",  //  3 立春 start of spring, 315
    "\x89\x4A\x90\x85",  //  4 雨水 rain water, 330
    "\x8C\x5B\xE5\xAD",  //  5 啓蟄 awakening of insects, 345
    "\x8F\x74\x95\xAA",  //  6 春分 vernal equinox, 0 and 360
    "\x90\xB4\x96\xBE",  //  7 清明 clear and bright, 15
    "\x8D\x92\x89\x4A",  //  8 穀雨 grain rain, 30
    "\x97\xA7\x89\xC4",  //  9 立夏 start of summer, 45
    "\x8F\xAC\x96\x9E",  // 10 小満 lesser fullness, 60
    "\xE4\x8A\x8E\xED",  // 11 芒種 grain in ear, 75
    "\x93\xFC\x94\x7E",  // 12 入梅 entry into the rainy season, 80
    "\x89\xC4\x8E\x8A",  // 13 夏至 summer solstice, 90
    "\x94\xBC\x89\xC4",  // 14 半夏 hangesho, 100
    "\x8F\xAC\x8F\x8B",  // 15 小暑 lesser heat, 105
    "\x91\xE5\x8F\x8B",  // 16 大暑 greater heat, 120
    "\x97\xA7\x8F\x48",  // 17 立秋 start of autumn, 135
    "\x8F\x88\x8F\x8B",  // 18 処暑 end of heat, 150
    "\x94\x92\x98\x49",  // 19 白露 white dew, 165
    "\x8F\x48\x95\xAA",  // 20 秋分 autumnal equinox, 180
    "\x8A\xA6\x98\x49",  // 21 寒露 cold dew, 195
    "\x91\x9A\x8D\x7E",  // 22 霜降 first frost, 210
    "\x97\xA7\x93\x7E",  // 23 立冬 start of winter, 225
    "\x8F\xAC\x90\xE1",  // 24 小雪 lesser snow, 240
    "\x91\xE5\x90\xE1",  // 25 大雪 greater snow, 255
    "\x93\x7E\x8E\x8A",  // 26 冬至 winter solstice, 270
    "****",              // 27 selected by no degree
};

struct boundary {
    std::int32_t degree;
    int entry;
};

// The 31 degrees of the Sun's longitude that name a day. 0 and 360 are both the vernal equinox
// (the stored longitude passes 360 on that date); 27, 117, 207 and 297 start the four doyo.
constexpr boundary kBoundaries[] = {
    {0, 6},    {15, 7},   {27, 0},   {30, 8},   {45, 9},   {60, 10},  {75, 11},  {80, 12},
    {90, 13},  {100, 14}, {105, 15}, {117, 0},  {120, 16}, {135, 17}, {150, 18}, {165, 19},
    {180, 20}, {195, 21}, {207, 0},  {210, 22}, {225, 23}, {240, 24}, {255, 25}, {270, 26},
    {285, 1},  {297, 0},  {300, 2},  {315, 3},  {330, 4},  {345, 5},  {360, 6},
};

// The entry of kTermNames that a whole degree selects, or -1.
int boundary_entry(std::int32_t degree) {
    for (const boundary& b : kBoundaries) {
        if (b.degree == degree) return b.entry;
    }
    return -1;
}

}  // namespace

void solar_term() {
    calc_state_record& s = calc_state;
    // The longitude at the two midnights, as the series stores it: only its mean part is
    // normalised, so it rises through 360 at the March equinox without a seam.
    s.t_years = s.k_day * kDaysToJulianYears;
    sun_longitude_series(s.t_years);
    const double start = s.sun_longitude;
    s.t_years = (s.k_day + 1.0) * kDaysToJulianYears;
    sun_longitude_series(s.t_years);
    double end = s.sun_longitude;
    // The Sun's longitude never decreases within a day. In the far future (from about the year
    // 4700) the mean part can wrap from 360 to 0 within the very date of the March equinox;
    // restore the turn, so that the crossing of 360 is found within the date.
    if (end < start) end += 360.0;

    s.term_name[0] = '\0';
    s.term_hour = 0.0;
    std::int32_t degree = integer_part(end);
    const std::int32_t start_degree = integer_part(start);
    if (start_degree == degree) return;  // still within the same whole degree
    int entry = boundary_entry(degree);
    if (entry < 0) {
        // On days when the Sun gains more than a degree, a boundary crossed just after 0h lies
        // one below the whole degree at the end of the day: report it on this date.
        if (degree == INT32_MIN || start_degree >= degree - 1) return;
        entry = boundary_entry(degree - 1);
        if (entry < 0) return;
        degree -= 1;
    }
    // The crossing, interpolated linearly between the two midnights.
    const double hour = (static_cast<double>(degree) - start) * 24.0 / (end - start);
    // For any date of the present era the crossing lies within the date. Hundreds of thousands
    // of years from J2000.0 the series swing by many degrees a day and no longer describe the
    // Sun: a crossing outside the date names nothing.
    if (!(hour > 0.0 && hour <= 24.0)) return;
    std::snprintf(s.term_name, sizeof s.term_name, "%s", kTermNames[entry]);
    s.term_hour = hour;
}

}  // namespace tsukihi
