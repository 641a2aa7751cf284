// The built-in places: the prefectural offices of the 47 prefectures, and how a --place name is
// matched against them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tsukihi_cli {

struct Place {
    std::string name;      // romaji of the capital, or a description of the coordinates
    std::string name_ja;   // kanji of the capital; empty for coordinates given by hand
    double latitude = 0;   // degrees north, WGS 84
    double longitude = 0;  // degrees east, WGS 84
    double height = 0;     // metres above sea level
};

struct BuiltinPlace {
    const char* city;            // romaji, e.g. "Sapporo"
    const char* city_ja;         // e.g. "札幌"
    const char* prefecture;      // romaji, e.g. "Hokkaido"
    const char* prefecture_ja;   // e.g. "北海道"
    double latitude, longitude;  // the prefectural office, WGS 84
    double height;               // ground at the office, metres
};

std::span<const BuiltinPlace> builtin_places();

// The place named `name`: the capital or the prefecture, in romaji (any case, with or without
// long vowels written out: Kochi, Kouchi, Kōchi) or in kanji (札幌, 札幌市, 北海道, 大阪府, 大阪).
const BuiltinPlace* find_place(std::string_view name);

// The built-in capitals (at most `count`) whose names are closest to an unknown `name`, for the
// error message.
std::vector<std::string> closest_places(std::string_view name, std::size_t count = 3);

Place to_place(const BuiltinPlace& builtin);

// A rough box around the Japanese islands; the library's rules assume an observer in Japan.
bool is_in_japan(double latitude, double longitude);

}  // namespace tsukihi_cli
