// The built-in places through the C API: the table against data/places.csv, from which it is
// written at build time, and the lookup over the spellings people write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tsukihi.h"

namespace {

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

TEST(Places, TheTableIsThePlacesFile) {
    std::ifstream file(TSUKIHI_TEST_DATA "/../../data/places.csv");
    ASSERT_TRUE(file) << "data/places.csv";
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        rows.push_back(split(line));
    }
    ASSERT_FALSE(rows.empty());
    rows.erase(rows.begin());  // the header
    ASSERT_EQ(tsukihi_place_count(), static_cast<int32_t>(rows.size()));
    int capitals = 0;
    for (int32_t i = 0; i < tsukihi_place_count(); ++i) {
        const std::vector<std::string>& row = rows[static_cast<std::size_t>(i)];
        ASSERT_EQ(row.size(), 10u);
        for (int32_t form = TSUKIHI_PLACE_NAME; form <= TSUKIHI_PLACE_REGION_JA; ++form) {
            ASSERT_NE(tsukihi_place_name(i, form), nullptr);
            EXPECT_EQ(tsukihi_place_name(i, form), row[static_cast<std::size_t>(form)]);
        }
        tsukihi_place_info p{};
        ASSERT_EQ(tsukihi_place(i, &p), TSUKIHI_OK);
        EXPECT_EQ(p.latitude, std::strtod(row[6].c_str(), nullptr)) << row[0];
        EXPECT_EQ(p.longitude, std::strtod(row[7].c_str(), nullptr)) << row[0];
        EXPECT_EQ(p.height, std::strtod(row[8].c_str(), nullptr)) << row[0];
        EXPECT_EQ(p.capital, row[9] == "1" ? 1 : 0);
        capitals += p.capital;
        // Regions are numbered in the order they first appear, and a place's own names find it
        // (the first of the table when a name is shared: Tokyo and Chichijima share 東京都).
        EXPECT_GE(p.region, 0);
        EXPECT_EQ(tsukihi_find_place(row[0].c_str()), i);
        EXPECT_EQ(tsukihi_find_place(row[1].c_str()), i);
    }
    EXPECT_EQ(capitals, 47);
}

TEST(Places, RefusesWhatIsNoPlace) {
    tsukihi_place_info p{};
    EXPECT_EQ(tsukihi_place(0, nullptr), TSUKIHI_ERROR_NULL_POINTER);
    for (const int32_t index : {-1, tsukihi_place_count(), INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(tsukihi_place(index, &p), TSUKIHI_ERROR_PLACE);
        EXPECT_EQ(tsukihi_place_name(index, TSUKIHI_PLACE_NAME), nullptr);
    }
    EXPECT_EQ(tsukihi_place_name(0, -1), nullptr);
    EXPECT_EQ(tsukihi_place_name(0, TSUKIHI_PLACE_REGION_JA + 1), nullptr);
    EXPECT_STRNE(tsukihi_error_text(TSUKIHI_ERROR_PLACE), "unknown error code");
}

TEST(Places, FindsEverySpellingOfAName) {
    struct Case {
        const char* spelling;
        const char* name;  // the romaji of the place found, or nullptr for none
    };
    const Case cases[] = {
        // Long vowels written out, with macrons, or not at all; any case; blanks around.
        {"Kochi", "Kochi"},
        {"kouchi", "Kochi"},
        {"KOUCHI", "Kochi"},
        {"K\xC5\x8D"
         "chi",
         "Kochi"},
        {"Tōkyō", "Tokyo"},
        {"toukyou", "Tokyo"},
        {"kitakyuushuu", "Kitakyushu"},
        {"  nagoya\t", "Nagoya"},
        {"oosaka", "Osaka"},
        // A suffix after a hyphen or a blank, with its letters joined on or not.
        {"tokyo-to", "Tokyo"},
        {"hokkai-do", "Sapporo"},
        {"hokkaido", "Sapporo"},
        {"osaka-fu", "Osaka"},
        {"kyoto fu", "Kyoto"},
        {"hakodate-shi", "Hakodate"},
        {"Hakodate Shi", "Hakodate"},
        {"aichi-ken", "Nagoya"},
        {"kagawa ken", "Takamatsu"},
        // A prefecture finds its capital; a city that is no capital is found by its own name.
        {"AICHI", "Nagoya"},
        {"Okinawa", "Naha"},
        {"ishigaki", "Ishigaki"},
        // Kanji, with or without 市, 都, 府 or 県.
        {"高知", "Kochi"},
        {"高知県", "Kochi"},
        {"高知市", "Kochi"},
        {"札幌市", "Sapporo"},
        {"北海道", "Sapporo"},
        {"大阪府", "Osaka"},
        {"大阪", "Osaka"},
        {"愛知県", "Nagoya"},
        {"東京都", "Tokyo"},
        {"函館市", "Hakodate"},
        {"父島", "Chichijima"},
        // Nothing.
        {"", nullptr},
        {"   ", nullptr},
        {"tokio", nullptr},
        {"tokyoto", nullptr},
        {"-to", nullptr},
        {"to", nullptr},
        {"市", nullptr},
        {"hakodate-", nullptr},
        {"hakodate-ku", nullptr},
        {"Hamamatsu-shi-shi", nullptr},
    };
    for (const Case& c : cases) {
        const int32_t index = tsukihi_find_place(c.spelling);
        if (c.name == nullptr) {
            EXPECT_EQ(index, -1) << c.spelling;
        } else {
            ASSERT_GE(index, 0) << c.spelling;
            EXPECT_STREQ(tsukihi_place_name(index, TSUKIHI_PLACE_NAME), c.name) << c.spelling;
        }
    }
    EXPECT_EQ(tsukihi_find_place(nullptr), -1);
    // A spelling far longer than any name, made of a name repeated, is no place (and is folded
    // into a bounded buffer without harm).
    std::string long_name;
    for (int i = 0; i < 100; ++i) long_name += "ou";
    EXPECT_EQ(tsukihi_find_place(long_name.c_str()), -1);
    EXPECT_EQ(tsukihi_find_place((std::string(200, ' ') + "kochi").c_str()),
              tsukihi_find_place("kochi"));
}

}  // namespace
