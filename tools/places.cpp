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
#include "tsukihi.h"
#include "zones.h"

namespace tsukihi_cli {
namespace {

// Romaji in one spelling: lower case, macrons dropped and long vowels written once, so that
// "Kōchi", "Kouchi" and "KOCHI" all read "kochi": the library's rule for the built-in places,
// applied here to the names of the user's places and to the suggestions for an unknown name.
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

Place builtin_place(int index) {
    tsukihi_place_info info{};
    tsukihi_place(index, &info);
    return {tsukihi_place_name(index, TSUKIHI_PLACE_NAME),
            tsukihi_place_name(index, TSUKIHI_PLACE_NAME_JA),
            info.latitude,
            info.longitude,
            info.height,
            false,
            ""};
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
    const int index = tsukihi_find_place(std::string(name).c_str());
    if (index < 0) return false;
    out = builtin_place(index);
    return true;
}

std::vector<std::string> closest_places(std::string_view raw_name, std::size_t count) {
    const std::string_view name = trim(raw_name);
    const std::string romaji = fold_romaji(name);
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (int i = 0; i < tsukihi_place_count(); ++i) {
        auto called = [i](int form) { return std::string_view(tsukihi_place_name(i, form)); };
        // Romaji is compared with romaji and kanji with kanji.
        const std::size_t d =
            is_ascii(name)
                ? std::min(edit_distance(romaji, fold_romaji(called(TSUKIHI_PLACE_NAME))),
                           edit_distance(romaji, fold_romaji(called(TSUKIHI_PLACE_PREFECTURE))))
                : std::min(edit_distance(name, called(TSUKIHI_PLACE_NAME_JA)),
                           edit_distance(name, called(TSUKIHI_PLACE_PREFECTURE_JA)));
        ranked.emplace_back(d, called(TSUKIHI_PLACE_NAME));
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
