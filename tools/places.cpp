#include "places.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tsukihi_cli {
namespace {

// Latitude and longitude of each prefectural office (WGS 84, from the Geospatial Information
// Authority of Japan's list of prefectural offices, rounded to 0.0001 degree, about 10 m); the
// height is the approximate ground level at the office, rounded to the metre.
constexpr std::array<BuiltinPlace, 47> kPlaces{{
    {"Sapporo", "札幌", "Hokkaido", "北海道", 43.0646, 141.3468, 17},
    {"Aomori", "青森", "Aomori", "青森県", 40.8243, 140.7400, 3},
    {"Morioka", "盛岡", "Iwate", "岩手県", 39.7036, 141.1527, 126},
    {"Sendai", "仙台", "Miyagi", "宮城県", 38.2688, 140.8721, 40},
    {"Akita", "秋田", "Akita", "秋田県", 39.7186, 140.1024, 9},
    {"Yamagata", "山形", "Yamagata", "山形県", 38.2404, 140.3636, 160},
    {"Fukushima", "福島", "Fukushima", "福島県", 37.7503, 140.4676, 67},
    {"Mito", "水戸", "Ibaraki", "茨城県", 36.3418, 140.4468, 30},
    {"Utsunomiya", "宇都宮", "Tochigi", "栃木県", 36.5657, 139.8836, 115},
    {"Maebashi", "前橋", "Gunma", "群馬県", 36.3907, 139.0604, 112},
    {"Saitama", "さいたま", "Saitama", "埼玉県", 35.8570, 139.6488, 10},
    {"Chiba", "千葉", "Chiba", "千葉県", 35.6051, 140.1233, 4},
    {"Tokyo", "東京", "Tokyo", "東京都", 35.6895, 139.6917, 40},
    {"Yokohama", "横浜", "Kanagawa", "神奈川県", 35.4475, 139.6423, 3},
    {"Niigata", "新潟", "Niigata", "新潟県", 37.9026, 139.0231, 2},
    {"Toyama", "富山", "Toyama", "富山県", 36.6953, 137.2113, 10},
    {"Kanazawa", "金沢", "Ishikawa", "石川県", 36.5947, 136.6256, 5},
    {"Fukui", "福井", "Fukui", "福井県", 36.0652, 136.2215, 9},
    {"Kofu", "甲府", "Yamanashi", "山梨県", 35.6642, 138.5684, 270},
    {"Nagano", "長野", "Nagano", "長野県", 36.6513, 138.1810, 370},
    {"Gifu", "岐阜", "Gifu", "岐阜県", 35.3912, 136.7223, 15},
    {"Shizuoka", "静岡", "Shizuoka", "静岡県", 34.9771, 138.3831, 20},
    {"Nagoya", "名古屋", "Aichi", "愛知県", 35.1802, 136.9066, 12},
    {"Tsu", "津", "Mie", "三重県", 34.7303, 136.5086, 10},
    {"Otsu", "大津", "Shiga", "滋賀県", 35.0045, 135.8686, 90},
    {"Kyoto", "京都", "Kyoto", "京都府", 35.0212, 135.7556, 45},
    {"Osaka", "大阪", "Osaka", "大阪府", 34.6863, 135.5197, 20},
    {"Kobe", "神戸", "Hyogo", "兵庫県", 34.6913, 135.1831, 30},
    {"Nara", "奈良", "Nara", "奈良県", 34.6853, 135.8327, 90},
    {"Wakayama", "和歌山", "Wakayama", "和歌山県", 34.2260, 135.1675, 5},
    {"Tottori", "鳥取", "Tottori", "鳥取県", 35.5039, 134.2377, 10},
    {"Matsue", "松江", "Shimane", "島根県", 35.4723, 133.0505, 5},
    {"Okayama", "岡山", "Okayama", "岡山県", 34.6618, 133.9344, 5},
    {"Hiroshima", "広島", "Hiroshima", "広島県", 34.3966, 132.4596, 3},
    {"Yamaguchi", "山口", "Yamaguchi", "山口県", 34.1860, 131.4706, 40},
    {"Tokushima", "徳島", "Tokushima", "徳島県", 34.0657, 134.5594, 2},
    {"Takamatsu", "高松", "Kagawa", "香川県", 34.3401, 134.0434, 5},
    {"Matsuyama", "松山", "Ehime", "愛媛県", 33.8416, 132.7657, 30},
    {"Kochi", "高知", "Kochi", "高知県", 33.5597, 133.5311, 3},
    {"Fukuoka", "福岡", "Fukuoka", "福岡県", 33.6066, 130.4183, 5},
    {"Saga", "佐賀", "Saga", "佐賀県", 33.2494, 130.2998, 4},
    {"Nagasaki", "長崎", "Nagasaki", "長崎県", 32.7448, 129.8738, 5},
    {"Kumamoto", "熊本", "Kumamoto", "熊本県", 32.7898, 130.7417, 15},
    {"Oita", "大分", "Oita", "大分県", 33.2382, 131.6126, 5},
    {"Miyazaki", "宮崎", "Miyazaki", "宮崎県", 31.9111, 131.4239, 10},
    {"Kagoshima", "鹿児島", "Kagoshima", "鹿児島県", 31.5601, 130.5580, 5},
    {"Naha", "那覇", "Okinawa", "沖縄県", 26.2124, 127.6809, 5},
}};

// Romaji in one spelling: lower case, macrons dropped and long vowels written once, so that
// "Kōchi", "Kouchi" and "KOCHI" all read "kochi".
std::string fold_romaji(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // ō Ō (U+014D, U+014C) and ū Ū (U+016B, U+016A) in UTF-8.
        if (c == 0xC5 && i + 1 < text.size()) {
            const unsigned char d = static_cast<unsigned char>(text[i + 1]);
            if (d == 0x8C || d == 0x8D) {
                out += 'o';
                ++i;
                continue;
            }
            if (d == 0xAA || d == 0xAB) {
                out += 'u';
                ++i;
                continue;
            }
        }
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    }
    std::string folded;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const bool long_vowel = i > 0 && out[i - 1] == 'o' && (out[i] == 'u' || out[i] == 'o');
        if (!long_vowel) folded += out[i];
    }
    return folded;
}

// A kanji name without its trailing 市, 都, 府 or 県 (each three bytes in UTF-8).
std::string_view strip_suffix(std::string_view name) {
    for (std::string_view suffix : {"市", "都", "府", "県"}) {
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            return name.substr(0, name.size() - suffix.size());
        }
    }
    return name;
}

// The code points of UTF-8 text, so that a kanji counts as one letter in the edit distance.
std::u32string code_points(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? c : c & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out += cp;
        i += length;
    }
    return out;
}

// The edit distance (insertions, deletions and substitutions) between two names.
std::size_t edit_distance(std::string_view a_text, std::string_view b_text) {
    const std::u32string a = code_points(a_text);
    const std::u32string b = code_points(b_text);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::span<const BuiltinPlace> builtin_places() {
    return kPlaces;
}

const BuiltinPlace* find_place(std::string_view name) {
    const std::string romaji = fold_romaji(name);
    const std::string_view kanji = strip_suffix(name);
    for (const BuiltinPlace& p : kPlaces) {
        if (romaji == fold_romaji(p.city) || romaji == fold_romaji(p.prefecture)) return &p;
        if (name == p.city_ja || name == p.prefecture_ja) return &p;
        if (kanji == p.city_ja || kanji == strip_suffix(p.prefecture_ja)) return &p;
    }
    return nullptr;
}

std::vector<std::string> closest_places(std::string_view name, std::size_t count) {
    const std::string romaji = fold_romaji(name);
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (const BuiltinPlace& p : kPlaces) {
        // Romaji is compared with romaji and kanji with kanji.
        const std::size_t d =
            is_ascii(name)
                ? std::min(edit_distance(romaji, fold_romaji(p.city)),
                           edit_distance(romaji, fold_romaji(p.prefecture)))
                : std::min(edit_distance(name, p.city_ja), edit_distance(name, p.prefecture_ja));
        ranked.emplace_back(d, p.city);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Only names about as close as the closest one: "Tokio" suggests Tokyo alone.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < std::min(count, ranked.size()); ++i) {
        if (ranked[i].first > ranked.front().first + 1) break;
        names.push_back(ranked[i].second);
    }
    return names;
}

Place to_place(const BuiltinPlace& builtin) {
    return {builtin.city, builtin.city_ja, builtin.latitude, builtin.longitude, builtin.height};
}

bool is_in_japan(double latitude, double longitude) {
    // From the Yaeyama and Ogasawara islands in the south to Hokkaido in the north.
    return latitude >= 20.0 && latitude <= 46.0 && longitude >= 122.0 && longitude <= 154.0;
}

}  // namespace tsukihi_cli
