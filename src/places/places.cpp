// The built-in places and their lookup. Nothing is allocated: names are folded into buffers on
// the stack, and a spelling too long for any place's name is simply not found. Views are cut
// with remove_prefix and remove_suffix, which cannot throw (substr could, and would bring
// abort, an import of the WebAssembly module, into the library).
#include "places/places.h"

#include <cstddef>

#include "tsukihi.h"

namespace tsukihi {
namespace {

#include "places_table.inc"

// Longer than any name of the table in any spelling.
constexpr std::size_t kLongestSpelling = 96;

// A name folded into one spelling of its romaji.
struct folded {
    char text[kLongestSpelling];
    std::size_t size = 0;
    bool fits = true;

    std::string_view view() const { return {text, size}; }
    void push(char c) {
        if (size < kLongestSpelling) {
            text[size++] = c;
        } else {
            fits = false;
        }
    }
};

// Romaji in one spelling: lower case, macrons dropped and long vowels written once, so that
// "Kōchi", "Kouchi" and "KOCHI" all read "kochi", and "Kitakyuushuu" reads "kitakyushu". Text
// that is not romaji (kanji) passes through unchanged.
folded fold_romaji(std::string_view text) {
    folded out;
    char previous = '\0';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char letter = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : text[i];
        // ō Ō (U+014D, U+014C) and ū Ū (U+016B, U+016A) in UTF-8.
        if (c == 0xC5 && i + 1 < text.size()) {
            const unsigned char d = static_cast<unsigned char>(text[i + 1]);
            if (d == 0x8C || d == 0x8D || d == 0xAA || d == 0xAB) {
                letter = (d == 0x8C || d == 0x8D) ? 'o' : 'u';
                ++i;
            }
        }
        // The second letter of ou, oo and uu is the vowel made long.
        const bool long_vowel = (previous == 'o' && (letter == 'u' || letter == 'o')) ||
                                (previous == 'u' && letter == 'u');
        previous = letter;
        if (!long_vowel) out.push(letter);
    }
    return out;
}

// A kanji name without its trailing 市, 都, 府 or 県.
std::string_view strip_suffix(std::string_view name) {
    for (std::string_view suffix : {"市", "都", "府", "県"}) {
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            name.remove_suffix(suffix.size());
            return name;
        }
    }
    return name;
}

std::string_view trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    text.remove_suffix(text.size() - 1 - text.find_last_not_of(kBlanks));
    text.remove_prefix(first);
    return text;
}

// Whether the folded romaji `form` names the place.
bool names_place(std::string_view form, const builtin_place& p) {
    return form == fold_romaji(p.city).view() ||
           (p.capital && form == fold_romaji(p.prefecture).view());
}

}  // namespace

std::span<const place_region> builtin_regions() {
    return kRegions;
}

std::span<const builtin_place> builtin_places() {
    return kPlaces;
}

int find_place(std::string_view spelling) {
    const std::string_view name = trim(spelling);
    if (name.empty()) return -1;
    const folded romaji = fold_romaji(name);
    if (!romaji.fits) return -1;
    const std::string_view kanji = strip_suffix(name);
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        const builtin_place& p = kPlaces[i];
        bool found =
            names_place(romaji.view(), p) || name == p.city_ja || kanji == p.city_ja ||
            (p.capital && (name == p.prefecture_ja || kanji == strip_suffix(p.prefecture_ja)));
        // Without a trailing -to, -do, -fu, -ken or -shi (after a hyphen or a blank), and with
        // the suffix's letters joined on: "hokkai-do" reads "hokkaido", "osaka-fu" "osaka".
        for (std::string_view suffix : {"to", "do", "fu", "ken", "shi"}) {
            const std::string_view r = romaji.view();
            if (found || r.size() <= suffix.size() + 1 || !r.ends_with(suffix)) continue;
            const char separator = r[r.size() - suffix.size() - 1];
            if (separator != '-' && separator != ' ') continue;
            const std::string_view base(r.data(), r.size() - suffix.size() - 1);
            folded joined;
            for (char c : base) joined.push(c);
            for (char c : suffix) joined.push(c);
            found = names_place(base, p) || (joined.fits && names_place(joined.view(), p));
        }
        if (found) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace tsukihi

using tsukihi::builtin_places;
using tsukihi::builtin_regions;

int32_t TSUKIHI_CALL tsukihi_place_count(void) {
    return static_cast<int32_t>(builtin_places().size());
}

int32_t TSUKIHI_CALL tsukihi_place(int32_t index, tsukihi_place_info* out) {
    if (out == nullptr) return TSUKIHI_ERROR_NULL_POINTER;
    if (index < 0 || index >= tsukihi_place_count()) return TSUKIHI_ERROR_PLACE;
    const tsukihi::builtin_place& p = builtin_places()[static_cast<std::size_t>(index)];
    *out = tsukihi_place_info{p.latitude, p.longitude, p.height, p.region, p.capital ? 1 : 0};
    return TSUKIHI_OK;
}

const char* TSUKIHI_CALL tsukihi_place_name(int32_t index, int32_t form) {
    if (index < 0 || index >= tsukihi_place_count()) return nullptr;
    const tsukihi::builtin_place& p = builtin_places()[static_cast<std::size_t>(index)];
    const tsukihi::place_region& r = builtin_regions()[static_cast<std::size_t>(p.region)];
    switch (form) {
        case TSUKIHI_PLACE_NAME:
            return p.city;
        case TSUKIHI_PLACE_NAME_JA:
            return p.city_ja;
        case TSUKIHI_PLACE_PREFECTURE:
            return p.prefecture;
        case TSUKIHI_PLACE_PREFECTURE_JA:
            return p.prefecture_ja;
        case TSUKIHI_PLACE_REGION:
            return r.en;
        case TSUKIHI_PLACE_REGION_JA:
            return r.ja;
        default:
            return nullptr;
    }
}

int32_t TSUKIHI_CALL tsukihi_find_place(const char* spelling) {
    if (spelling == nullptr) return -1;
    return tsukihi::find_place(spelling);
}
