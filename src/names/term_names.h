// The names of the solar terms and seasonal days, once: the Shift-JIS (code page 932) bytes that
// the exported set_data returns, the same name in UTF-8, in English, and its romanised reading
// (modified Hepburn with macrons). A test converts every Shift-JIS name to UTF-8 and compares.
#pragma once

#include <cstdint>

namespace tsukihi {

struct term_name {
    char shift_jis[6];  // 4 bytes, a terminating zero and one more zero
    const char* utf8;
    const char* english;
    const char* reading;  // romanised, with macrons for the long vowels: "Shōkan", "Doyō"
};

// Entry 0 is the start of a doyo period, entries 1 to 26 the solar terms in calendar order from
// the lesser cold, with the two seasonal days in their places.
inline constexpr int kTermNameCount = 27;
inline constexpr term_name kTermNames[kTermNameCount] = {
    {"\x93\x79\x97\x70", "土用", "Doyo", "Doyō"},                       //  0 start of a doyo period
    {"\x8F\xAC\x8A\xA6", "小寒", "Lesser cold", "Shōkan"},              //  1 285
    {"\x91\xE5\x8A\xA6", "大寒", "Greater cold", "Daikan"},             //  2 300
    {"\x97\xA7\x8F\x74", "立春", "Start of spring", "Risshun"},         //  3 315
    {"\x89\x4A\x90\x85", "雨水", "Rain water", "Usui"},                 //  4 330
    {"\x8C\x5B\xE5\xAD", "啓蟄", "Awakening of insects", "Keichitsu"},  //  5 345
    {"\x8F\x74\x95\xAA", "春分", "Vernal equinox", "Shunbun"},          //  6 0 and 360
    {"\x90\xB4\x96\xBE", "清明", "Clear and bright", "Seimei"},         //  7 15
    {"\x8D\x92\x89\x4A", "穀雨", "Grain rain", "Kokuu"},                //  8 30
    {"\x97\xA7\x89\xC4", "立夏", "Start of summer", "Rikka"},           //  9 45
    {"\x8F\xAC\x96\x9E", "小満", "Lesser fullness", "Shōman"},          // 10 60
    {"\xE4\x8A\x8E\xED", "芒種", "Grain in ear", "Bōshu"},              // 11 75
    {"\x93\xFC\x94\x7E", "入梅", "Entry into the rainy season", "Nyūbai"},  // 12 80
    {"\x89\xC4\x8E\x8A", "夏至", "Summer solstice", "Geshi"},               // 13 90
    {"\x94\xBC\x89\xC4", "半夏", "Hangesho", "Hange"},                      // 14 100
    {"\x8F\xAC\x8F\x8B", "小暑", "Lesser heat", "Shōsho"},                  // 15 105
    {"\x91\xE5\x8F\x8B", "大暑", "Greater heat", "Taisho"},                 // 16 120
    {"\x97\xA7\x8F\x48", "立秋", "Start of autumn", "Risshū"},              // 17 135
    {"\x8F\x88\x8F\x8B", "処暑", "End of heat", "Shosho"},                  // 18 150
    {"\x94\x92\x98\x49", "白露", "White dew", "Hakuro"},                    // 19 165
    {"\x8F\x48\x95\xAA", "秋分", "Autumnal equinox", "Shūbun"},             // 20 180
    {"\x8A\xA6\x98\x49", "寒露", "Cold dew", "Kanro"},                      // 21 195
    {"\x91\x9A\x8D\x7E", "霜降", "First frost", "Sōkō"},                    // 22 210
    {"\x97\xA7\x93\x7E", "立冬", "Start of winter", "Rittō"},               // 23 225
    {"\x8F\xAC\x90\xE1", "小雪", "Lesser snow", "Shōsetsu"},                // 24 240
    {"\x91\xE5\x90\xE1", "大雪", "Greater snow", "Taisetsu"},               // 25 255
    {"\x93\x7E\x8E\x8A", "冬至", "Winter solstice", "Tōji"},                // 26 270
};

struct boundary {
    std::int32_t degree;
    int entry;
};

// The 31 degrees of the Sun's longitude that name a day, with their entry in kTermNames. 0 and
// 360 are both the vernal equinox (the exported rule's longitude passes 360 on that date); 27,
// 117, 207 and 297 start the four doyo.
inline constexpr boundary kBoundaries[] = {
    {0, 6},    {15, 7},   {27, 0},   {30, 8},   {45, 9},   {60, 10},  {75, 11},  {80, 12},
    {90, 13},  {100, 14}, {105, 15}, {117, 0},  {120, 16}, {135, 17}, {150, 18}, {165, 19},
    {180, 20}, {195, 21}, {207, 0},  {210, 22}, {225, 23}, {240, 24}, {255, 25}, {270, 26},
    {285, 1},  {297, 0},  {300, 2},  {315, 3},  {330, 4},  {345, 5},  {360, 6},
};

// The entry of the name table that a whole degree selects, or -1.
constexpr int boundary_entry(std::int32_t degree) {
    for (const boundary& b : kBoundaries) {
        if (b.degree == degree) return b.entry;
    }
    return -1;
}

}  // namespace tsukihi
