#include "places.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "coordinates.h"
#include "text.h"
#include "zones.h"

namespace tsukihi_cli {
namespace {

using R = Region;

// The 47 capitals: latitude and longitude of each prefectural office (WGS 84, from the
// Geospatial Information Authority of Japan's list of prefectural offices, rounded to 0.0001
// degree, about 10 m).
// The other cities: the position of the city hall (the village office of Ogasawara on
// Chichijima) as published with each municipality's entry (市庁舎位置, WGS 84), rounded to
// 0.001 degree (about 100 m, a fraction of a second in the times): Hakodate 41°46'07"N
// 140°43'44"E; Kushiro 42°59'06"N 144°22'54"E; Wakkanai 45°24'56.3"N 141°40'23.1"E (the hall at
// Chuo 3-13-15, in use until October 2025; its successor stands in the same central district);
// Nemuro 43°19'48"N 145°34'59"E; Chichijima 27°05'39"N 142°11'31"E; Hamamatsu 34°42'39"N
// 137°43'34"E; Kitakyushu 33°53'00"N 130°52'31"E; Miyakojima 24°47'24"N 125°17'42"E (the hall
// of 2021 at Hirara-Nishizato 1140); Ishigaki 24°20'40"N 124°11'07"E (the hall of 2021 at
// Maezato 672). Asahikawa is the survey monument beside its city hall, 43°46'17.2891"N
// 142°21'53.7233"E, 111.954 m.
// Every height is the approximate ground level at the office, rounded to the metre.
constexpr BuiltinPlace kPlaces[] = {
    {"Sapporo", "札幌", "Hokkaido", "北海道", R::kHokkaido, 43.0646, 141.3468, 17, true},
    {"Aomori", "青森", "Aomori", "青森県", R::kTohoku, 40.8243, 140.7400, 3, true},
    {"Morioka", "盛岡", "Iwate", "岩手県", R::kTohoku, 39.7036, 141.1527, 126, true},
    {"Sendai", "仙台", "Miyagi", "宮城県", R::kTohoku, 38.2688, 140.8721, 40, true},
    {"Akita", "秋田", "Akita", "秋田県", R::kTohoku, 39.7186, 140.1024, 9, true},
    {"Yamagata", "山形", "Yamagata", "山形県", R::kTohoku, 38.2404, 140.3636, 160, true},
    {"Fukushima", "福島", "Fukushima", "福島県", R::kTohoku, 37.7503, 140.4676, 67, true},
    {"Mito", "水戸", "Ibaraki", "茨城県", R::kKanto, 36.3418, 140.4468, 30, true},
    {"Utsunomiya", "宇都宮", "Tochigi", "栃木県", R::kKanto, 36.5657, 139.8836, 115, true},
    {"Maebashi", "前橋", "Gunma", "群馬県", R::kKanto, 36.3907, 139.0604, 112, true},
    {"Saitama", "さいたま", "Saitama", "埼玉県", R::kKanto, 35.8570, 139.6488, 10, true},
    {"Chiba", "千葉", "Chiba", "千葉県", R::kKanto, 35.6051, 140.1233, 4, true},
    {"Tokyo", "東京", "Tokyo", "東京都", R::kKanto, 35.6895, 139.6917, 40, true},
    {"Yokohama", "横浜", "Kanagawa", "神奈川県", R::kKanto, 35.4475, 139.6423, 3, true},
    {"Niigata", "新潟", "Niigata", "新潟県", R::kChubu, 37.9026, 139.0231, 2, true},
    {"Toyama", "富山", "Toyama", "富山県", R::kChubu, 36.6953, 137.2113, 10, true},
    {"Kanazawa", "金沢", "Ishikawa", "石川県", R::kChubu, 36.5947, 136.6256, 5, true},
    {"Fukui", "福井", "Fukui", "福井県", R::kChubu, 36.0652, 136.2215, 9, true},
    {"Kofu", "甲府", "Yamanashi", "山梨県", R::kChubu, 35.6642, 138.5684, 270, true},
    {"Nagano", "長野", "Nagano", "長野県", R::kChubu, 36.6513, 138.1810, 370, true},
    {"Gifu", "岐阜", "Gifu", "岐阜県", R::kChubu, 35.3912, 136.7223, 15, true},
    {"Shizuoka", "静岡", "Shizuoka", "静岡県", R::kChubu, 34.9771, 138.3831, 20, true},
    {"Nagoya", "名古屋", "Aichi", "愛知県", R::kChubu, 35.1802, 136.9066, 12, true},
    {"Tsu", "津", "Mie", "三重県", R::kKinki, 34.7303, 136.5086, 10, true},
    {"Otsu", "大津", "Shiga", "滋賀県", R::kKinki, 35.0045, 135.8686, 90, true},
    {"Kyoto", "京都", "Kyoto", "京都府", R::kKinki, 35.0212, 135.7556, 45, true},
    {"Osaka", "大阪", "Osaka", "大阪府", R::kKinki, 34.6863, 135.5197, 20, true},
    {"Kobe", "神戸", "Hyogo", "兵庫県", R::kKinki, 34.6913, 135.1831, 30, true},
    {"Nara", "奈良", "Nara", "奈良県", R::kKinki, 34.6853, 135.8327, 90, true},
    {"Wakayama", "和歌山", "Wakayama", "和歌山県", R::kKinki, 34.2260, 135.1675, 5, true},
    {"Tottori", "鳥取", "Tottori", "鳥取県", R::kChugoku, 35.5039, 134.2377, 10, true},
    {"Matsue", "松江", "Shimane", "島根県", R::kChugoku, 35.4723, 133.0505, 5, true},
    {"Okayama", "岡山", "Okayama", "岡山県", R::kChugoku, 34.6618, 133.9344, 5, true},
    {"Hiroshima", "広島", "Hiroshima", "広島県", R::kChugoku, 34.3966, 132.4596, 3, true},
    {"Yamaguchi", "山口", "Yamaguchi", "山口県", R::kChugoku, 34.1860, 131.4706, 40, true},
    {"Tokushima", "徳島", "Tokushima", "徳島県", R::kShikoku, 34.0657, 134.5594, 2, true},
    {"Takamatsu", "高松", "Kagawa", "香川県", R::kShikoku, 34.3401, 134.0434, 5, true},
    {"Matsuyama", "松山", "Ehime", "愛媛県", R::kShikoku, 33.8416, 132.7657, 30, true},
    {"Kochi", "高知", "Kochi", "高知県", R::kShikoku, 33.5597, 133.5311, 3, true},
    {"Fukuoka", "福岡", "Fukuoka", "福岡県", R::kKyushu, 33.6066, 130.4183, 5, true},
    {"Saga", "佐賀", "Saga", "佐賀県", R::kKyushu, 33.2494, 130.2998, 4, true},
    {"Nagasaki", "長崎", "Nagasaki", "長崎県", R::kKyushu, 32.7448, 129.8738, 5, true},
    {"Kumamoto", "熊本", "Kumamoto", "熊本県", R::kKyushu, 32.7898, 130.7417, 15, true},
    {"Oita", "大分", "Oita", "大分県", R::kKyushu, 33.2382, 131.6126, 5, true},
    {"Miyazaki", "宮崎", "Miyazaki", "宮崎県", R::kKyushu, 31.9111, 131.4239, 10, true},
    {"Kagoshima", "鹿児島", "Kagoshima", "鹿児島県", R::kKyushu, 31.5601, 130.5580, 5, true},
    {"Naha", "那覇", "Okinawa", "沖縄県", R::kKyushu, 26.2124, 127.6809, 5, true},
    // Other cities, at their city hall (the village office for Chichijima).
    {"Hakodate", "函館", "Hokkaido", "北海道", R::kHokkaido, 41.769, 140.729, 5, false},
    {"Asahikawa", "旭川", "Hokkaido", "北海道", R::kHokkaido, 43.771, 142.365, 112, false},
    {"Kushiro", "釧路", "Hokkaido", "北海道", R::kHokkaido, 42.985, 144.382, 5, false},
    {"Wakkanai", "稚内", "Hokkaido", "北海道", R::kHokkaido, 45.416, 141.673, 10, false},
    {"Nemuro", "根室", "Hokkaido", "北海道", R::kHokkaido, 43.330, 145.583, 25, false},
    {"Chichijima", "父島", "Tokyo", "東京都", R::kKanto, 27.094, 142.192, 5, false},
    {"Hamamatsu", "浜松", "Shizuoka", "静岡県", R::kChubu, 34.711, 137.726, 30, false},
    {"Kitakyushu", "北九州", "Fukuoka", "福岡県", R::kKyushu, 33.883, 130.875, 8, false},
    {"Miyakojima", "宮古島", "Okinawa", "沖縄県", R::kKyushu, 24.790, 125.295, 30, false},
    {"Ishigaki", "石垣", "Okinawa", "沖縄県", R::kKyushu, 24.345, 124.185, 26, false},
};

// Romaji in one spelling: lower case, macrons dropped and long vowels written once, so that
// "Kōchi", "Kouchi" and "KOCHI" all read "kochi", and "Kitakyuushuu" reads "kitakyushu".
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
        const bool long_vowel = i > 0 && ((out[i - 1] == 'o' && (out[i] == 'u' || out[i] == 'o')) ||
                                          (out[i - 1] == 'u' && out[i] == 'u'));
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

// The ways a romaji name may be meant: as written, and without a trailing -to, -do, -fu, -ken
// or -shi (joined by a hyphen or a blank), both with and without the suffix's letters, so that
// "hokkai-do" reads "hokkaido" and "osaka-fu" reads "osaka".
std::vector<std::string> romaji_forms(std::string_view name) {
    const std::string folded = fold_romaji(name);
    std::vector<std::string> forms{folded};
    for (std::string_view suffix : {"to", "do", "fu", "ken", "shi"}) {
        for (char separator : {'-', ' '}) {
            std::string tail(1, separator);
            tail.append(suffix);
            if (folded.size() > tail.size() && folded.ends_with(tail)) {
                std::string base = folded.substr(0, folded.size() - tail.size());
                forms.push_back(base);
                base.append(suffix);
                forms.push_back(fold_romaji(base));
            }
        }
    }
    return forms;
}

bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::span<const BuiltinPlace> builtin_places() {
    return kPlaces;
}

bool find_place(std::string_view raw_name, const UserPlaces& user, Place& out) {
    const std::string_view name = trim(raw_name);
    if (name.empty()) return false;
    const std::string folded = fold_romaji(name);
    for (const UserPlace& p : user.places) {
        if (fold_romaji(p.name) == folded) {
            out = Place{p.name, "", p.latitude, p.longitude, p.height, false, p.tz};
            return true;
        }
    }
    const std::vector<std::string> romaji = romaji_forms(name);
    const std::string_view kanji = strip_suffix(name);
    auto matches = [&](const BuiltinPlace& p, const char* city, const char* prefecture) {
        for (const std::string& form : romaji) {
            if (form == fold_romaji(city)) return true;
            if (p.capital && form == fold_romaji(prefecture)) return true;
        }
        return false;
    };
    for (const BuiltinPlace& p : kPlaces) {
        const bool found =
            matches(p, p.city, p.prefecture) || name == p.city_ja || kanji == p.city_ja ||
            (p.capital && (name == p.prefecture_ja || kanji == strip_suffix(p.prefecture_ja)));
        if (found) {
            out = to_place(p);
            return true;
        }
    }
    return false;
}

std::vector<std::string> closest_places(std::string_view raw_name, std::size_t count) {
    const std::string_view name = trim(raw_name);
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
    return {builtin.city,
            builtin.city_ja,
            builtin.latitude,
            builtin.longitude,
            builtin.height,
            false,
            ""};
}

const char* region_name(Region region) {
    switch (region) {
        case Region::kHokkaido:
            return "Hokkaido 北海道";
        case Region::kTohoku:
            return "Tohoku 東北";
        case Region::kKanto:
            return "Kanto 関東";
        case Region::kChubu:
            return "Chubu 中部";
        case Region::kKinki:
            return "Kinki 近畿";
        case Region::kChugoku:
            return "Chugoku 中国";
        case Region::kShikoku:
            return "Shikoku 四国";
        case Region::kKyushu:
            break;
    }
    return "Kyushu-Okinawa 九州・沖縄";
}

std::string default_places_file() {
    // The XDG base directory rule: a relative XDG_CONFIG_HOME is ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return std::string(config) + "/tsukihi/places.csv";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.config/tsukihi/places.csv";
    return "";
}

namespace {

// A places file is a few lines; anything larger than this is not one.
constexpr std::size_t kLargestPlacesFile = 1 << 20;

// What kind of thing a path names, for a message when it is not a regular file.
const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// The whole of a regular file of at most kLargestPlacesFile bytes. The file is opened without
// blocking, so that a FIFO with no writer is refused instead of waiting forever. On failure
// returns false with the reason in `error` and the errno in `error_number` (0 when the file
// exists but is not one to read).
bool read_small_file(const std::string& path, std::string& text, std::string& error,
                     int& error_number) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error_number = errno;
        error = std::strerror(error_number);
        return false;
    }
    struct stat st {};
    bool ok = fstat(fd, &st) == 0;
    error_number = ok ? 0 : errno;
    if (!ok) {
        error = std::strerror(error_number);
    } else if (!S_ISREG(st.st_mode)) {
        error = fmt::format("{}; expected a places file", kind_of(st.st_mode));
        ok = false;
    }
    text.assign(kLargestPlacesFile + 1, '\0');
    std::size_t size = 0;
    while (ok && size < text.size()) {
        const ssize_t n = ::read(fd, text.data() + size, text.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_number = errno;
            error = std::strerror(error_number);
            ok = false;
        }
        if (n <= 0) break;
        size += static_cast<std::size_t>(n);
    }
    close(fd);
    text.resize(size);
    if (ok && size > kLargestPlacesFile) {
        error = "larger than 1 MiB; not a places file";
        ok = false;
    }
    return ok;
}

// One record of a CSV file as a spreadsheet saves it (RFC 4180): fields separated by commas,
// a field in double quotes may hold commas, line ends and doubled quotes. Blanks around an
// unquoted field are dropped. `pos` moves past the record and its line end; `line` counts the
// line ends read. False with `error` set on a quote that is never closed or text after one.
bool next_record(std::string_view text, std::size_t& pos, int& line,
                 std::vector<std::string>& fields, std::string& error) {
    fields.assign(1, std::string());
    bool quoted = false;      // the current field was quoted
    std::size_t start = pos;  // of the current unquoted field
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '"' && trim(text.substr(start, pos - start)).empty() && !quoted) {
            quoted = true;
            const int first_line = line;
            for (++pos;; ++pos) {
                if (pos >= text.size()) {
                    line = first_line;
                    error = "a quoted field is not closed";
                    return false;
                }
                if (text[pos] == '"') {
                    if (pos + 1 < text.size() && text[pos + 1] == '"') {
                        fields.back() += '"';
                        ++pos;
                        continue;
                    }
                    break;
                }
                if (text[pos] == '\n') ++line;
                fields.back() += text[pos];
            }
            start = ++pos;
            continue;
        }
        if (c == ',' || c == '\n') {
            const std::string_view rest = trim(text.substr(start, pos - start));
            if (quoted && !rest.empty()) {
                error = "text after a quoted field";
                return false;
            }
            if (!quoted) fields.back() = std::string(rest);
            ++pos;
            if (c == '\n') return true;
            fields.emplace_back();
            quoted = false;
            start = pos;
            continue;
        }
        ++pos;
    }
    const std::string_view rest = trim(text.substr(start, pos - start));
    if (quoted && !rest.empty()) {
        error = "text after a quoted field";
        return false;
    }
    if (!quoted) fields.back() = std::string(rest);
    return true;
}

// A header row: "name" first, or a latitude and a longitude heading the second and third
// columns, in any case.
bool is_header(const std::vector<std::string>& fields) {
    auto lower = [](std::string s) {
        for (char& c : s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        return s;
    };
    if (lower(fields[0]) == "name") return true;
    return fields.size() >= 3 && lower(fields[1]).starts_with("lat") &&
           lower(fields[2]).starts_with("lon");
}

// "1 field", "6 fields".
std::string fields_text(std::size_t n) {
    return fmt::format("{} field{}", n, n == 1 ? "" : "s");
}

// A place from the fields of one record; false with `error` set when a field is wrong.
bool place_of(const std::vector<std::string>& fields, UserPlace& place, std::string& error) {
    if (fields.size() < 4 || fields.size() > 5) {
        error = fmt::format("{}; expected name,latitude,longitude,height[,tz]",
                            fields_text(fields.size()));
        return false;
    }
    place.name = fields[0];
    if (trim(place.name).empty()) {
        error = "the name is empty";
        return false;
    }
    if (!is_valid_utf8(place.name)) {
        error = fmt::format("the name '{}' is not UTF-8", shown(place.name));
        return false;
    }
    if (has_control(place.name)) {
        error = fmt::format("the name '{}' holds a control character", shown(place.name));
        return false;
    }
    std::string why;
    const auto latitude = parse_coordinate(fields[1], Axis::kLatitude, why);
    if (!latitude) {
        error = fmt::format("latitude '{}': {}; expected {}", shown(fields[1]), why,
                            accepted_form(Axis::kLatitude));
        return false;
    }
    const auto longitude = parse_coordinate(fields[2], Axis::kLongitude, why);
    if (!longitude) {
        error = fmt::format("longitude '{}': {}; expected {}", shown(fields[2]), why,
                            accepted_form(Axis::kLongitude));
        return false;
    }
    const auto height = parse_height(fields[3], why);
    if (!height) {
        error =
            fmt::format("height '{}': {}; expected {}", shown(fields[3]), why, accepted_height());
        return false;
    }
    if (fields.size() == 5 && !fields[4].empty()) {
        // An IANA zone name (Asia/Tokyo, UTC, Etc/GMT-9), kept as written.
        const bool plain = std::all_of(fields[4].begin(), fields[4].end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                   c == '/' || c == '_' || c == '-' || c == '+';
        });
        std::string unknown;
        if (!plain || !find_time_zone(fields[4], unknown)) {
            error = fmt::format(
                "time zone '{}' is not a zone of the system's database such as Asia/Tokyo",
                shown(fields[4]));
            return false;
        }
        place.tz = fields[4];
    }
    place.latitude = *latitude;
    place.longitude = *longitude;
    place.height = *height;
    return true;
}

}  // namespace

bool load_places_file(const std::string& path, bool required, UserPlaces& out, std::string& error) {
    out = UserPlaces{};
    std::string text;
    int error_number = 0;
    if (!read_small_file(path, text, error, error_number)) {
        if (!required && error_number == ENOENT) return true;
        error = fmt::format("{}: {}", shown(path, 4096), error);
        return false;
    }
    std::string_view rest = text;
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);  // a byte-order mark (Excel)
    out.file = path;

    std::unordered_map<std::string, int> lines_by_name;  // folded name -> line
    std::vector<std::string> fields;
    bool first = true;
    int line = 1;
    for (std::size_t pos = 0; pos < rest.size();) {
        const int number = line;
        auto fail = [&](const std::string& what) {
            error = fmt::format("{}:{}: {}", shown(path, 4096), number, what);
            return false;
        };
        // Blank lines and comments.
        const std::size_t end = std::min(rest.find('\n', pos), rest.size());
        const std::string_view content = trim(rest.substr(pos, end - pos));
        if (content.empty() || content.front() == '#') {
            pos = end + 1;
            ++line;
            continue;
        }
        std::string why;
        if (!next_record(rest, pos, line, fields, why)) return fail(why);
        ++line;
        // Columns a spreadsheet leaves empty at the end of a row.
        while (fields.size() > 4 && fields.back().empty()) fields.pop_back();
        if (std::exchange(first, false) && is_header(fields)) continue;
        UserPlace place;
        place.line = number;
        if (!place_of(fields, place, why)) return fail(why);
        const auto [earlier, added] = lines_by_name.emplace(fold_romaji(place.name), number);
        if (!added) {
            return fail(fmt::format("'{}' is already defined on line {}", shown(place.name),
                                    earlier->second));
        }
        out.places.push_back(std::move(place));
    }
    return true;
}

}  // namespace tsukihi_cli
