// The built-in places: the prefectural offices of the 47 prefectures and the city halls of other
// cities, as data/places.csv lists them (the table is written from that file when the project is
// built), and the lookup of a place by any of the spellings people write.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tsukihi {

struct place_region {
    const char* en;  // "Hokkaido", ..., "Kyushu-Okinawa"
    const char* ja;  // "北海道", ..., "九州・沖縄"
};

struct builtin_place {
    const char* city;            // romaji, "Sapporo"
    const char* city_ja;         // "札幌"
    const char* prefecture;      // romaji, "Hokkaido"
    const char* prefecture_ja;   // with 都, 府 or 県 where it has one: "北海道", "大阪府"
    std::int32_t region;         // index into builtin_regions()
    double latitude, longitude;  // the prefectural office or the city hall, WGS 84
    double height;               // ground at the office, metres
    bool capital;                // the prefectural capital, found by the prefecture's name too
};

std::span<const place_region> builtin_regions();
std::span<const builtin_place> builtin_places();

// The index of the built-in place that `spelling` names, or -1. A place is found by its city
// or (for a capital) its prefecture, in romaji (any case, long vowels written out or not:
// Kochi, Kouchi, Kōchi; with -to, -do, -fu, -ken or -shi after a hyphen or a blank: tokyo-to,
// osaka-fu, hakodate-shi) or in kanji (札幌, 札幌市, 北海道, 大阪府, 大阪). Blanks around the
// spelling are ignored.
int find_place(std::string_view spelling);

}  // namespace tsukihi
