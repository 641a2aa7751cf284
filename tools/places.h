// The places of the almanac: the built-in ones, which the library holds and looks up (the
// prefectural offices of the 47 prefectures and the city halls of other cities people look up),
// the user's own from a places file, and how a --place name is matched against them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tsukihi_cli {

struct Place {
    std::string name;             // romaji of a built-in place, the user's name, or the coordinates
    std::string name_ja;          // kanji of a built-in place; empty otherwise
    double latitude = 0;          // degrees north, WGS 84
    double longitude = 0;         // degrees east, WGS 84
    double height = 0;            // metres above sea level
    bool by_coordinates = false;  // given by --lat and --lon: the name is only the numbers
    std::string tz;               // a user's place: its IANA time zone, or empty
};

// The library's built-in places (tsukihi_place_count, tsukihi_place, tsukihi_place_name): the
// place of an index, with its names in romaji and kanji.
Place builtin_place(int index);

// A place from the user's places file.
struct UserPlace {
    std::string name;
    double latitude = 0, longitude = 0, height = 0;
    std::string tz;  // the time zone column (a zone of the system's database), or empty
    int line = 0;    // in the file
};

struct UserPlaces {
    std::string file;  // the file they came from; empty when there is none
    std::vector<UserPlace> places;
};

// The user's places file: $XDG_CONFIG_HOME/tsukihi/places.csv, or ~/.config/tsukihi/places.csv;
// empty when neither variable is set.
std::string default_places_file();

// Reads a places file: a regular file of at most 1 MiB (opened without blocking, so that a FIFO
// is refused rather than waited on), UTF-8 (a byte-order mark is skipped), CSV as a spreadsheet
// saves it (RFC 4180 quoting; CRLF; empty columns at the end of a row ignored), one place a row
// as name,latitude,longitude,height[,tz]; blank lines, lines starting with '#' and a first row
// that is a header (in any case) are skipped; names are UTF-8 without control characters and
// unique once folded (checked through a hash, so the file reads in linear time); latitudes and
// longitudes in any form that --lat and --lon accept; the time zone, when given, must be a zone
// of the system's database. A missing file is an error only when `required`. On error returns
// false and sets `error` to "FILE:LINE: what is wrong" (or "FILE: reason" when it cannot be
// read), with any content it shows escaped and cut short.
bool load_places_file(const std::string& path, bool required, UserPlaces& out, std::string& error);

// The place named `name`: first the user's places (by the name in any case, long vowels written
// out or not), then the built-in ones as the library's tsukihi_find_place finds them: by the city
// or (for a capital) the prefecture, in romaji (Kochi, Kouchi, Kōchi; with -to, -do, -fu, -ken
// or -shi: tokyo-to, osaka-fu, hakodate-shi) or in kanji (札幌, 札幌市, 北海道, 大阪府, 大阪).
// Blanks around the name are ignored. False if unknown.
bool find_place(std::string_view name, const UserPlaces& user, Place& out);

// The built-in places (at most `count`) whose names are closest to an unknown `name`, for the
// error message.
std::vector<std::string> closest_places(std::string_view name, std::size_t count = 3);

}  // namespace tsukihi_cli
