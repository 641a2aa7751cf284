#include "names/calendar_names.h"

#include <array>
#include <cstddef>

namespace tsukihi {
namespace {

constexpr calendar_name kRokuyo[kRokuyoCount] = {
    {"大安", "Taian"},    {"赤口", "Shakko"}, {"先勝", "Sensho"},
    {"友引", "Tomobiki"}, {"先負", "Senbu"},  {"仏滅", "Butsumetsu"},
};

constexpr calendar_name kStems[kStemCount] = {
    {"甲", "kinoe"},     {"乙", "kinoto"},     {"丙", "hinoe"}, {"丁", "hinoto"},
    {"戊", "tsuchinoe"}, {"己", "tsuchinoto"}, {"庚", "kanoe"}, {"辛", "kanoto"},
    {"壬", "mizunoe"},   {"癸", "mizunoto"},
};

constexpr calendar_name kBranches[kBranchCount] = {
    {"子", "ne"},  {"丑", "ushi"},    {"寅", "tora"}, {"卯", "u"},    {"辰", "tatsu"}, {"巳", "mi"},
    {"午", "uma"}, {"未", "hitsuji"}, {"申", "saru"}, {"酉", "tori"}, {"戌", "inu"},   {"亥", "i"},
};

constexpr const char* kAnimals[kBranchCount] = {
    "Rat",   "Ox",   "Tiger",  "Rabbit",  "Dragon", "Snake",
    "Horse", "Goat", "Monkey", "Rooster", "Dog",    "Boar",
};

// The sixty pairs, spelled once at compile time from the stems and branches: two kanji of three
// UTF-8 bytes each, and the two readings joined by a hyphen.
struct kanshi_spelling {
    char ja[7];
    char en[24];
};

constexpr std::size_t copy_text(char* to, std::size_t at, const char* from) {
    while (*from != '\0') to[at++] = *from++;
    return at;
}

constexpr std::array<kanshi_spelling, kKanshiCount> spell_kanshi() {
    std::array<kanshi_spelling, kKanshiCount> table{};
    for (int k = 0; k < kKanshiCount; ++k) {
        const calendar_name& stem = kStems[k % kStemCount];
        const calendar_name& branch = kBranches[k % kBranchCount];
        std::size_t n = copy_text(table[k].ja, 0, stem.ja);
        n = copy_text(table[k].ja, n, branch.ja);
        table[k].ja[n] = '\0';
        n = copy_text(table[k].en, 0, stem.en);
        table[k].en[n++] = '-';
        n = copy_text(table[k].en, n, branch.en);
        table[k].en[n] = '\0';
    }
    return table;
}

constexpr std::array<kanshi_spelling, kKanshiCount> kKanshi = spell_kanshi();

// English names of the holidays as the Cabinet Office gives them; the single-law days by what
// the law named.
constexpr calendar_name kHolidays[kHolidayKinds] = {
    {"", ""},
    {"元日", "New Year's Day"},
    {"成人の日", "Coming of Age Day"},
    {"建国記念の日", "National Foundation Day"},
    {"天皇誕生日", "The Emperor's Birthday"},
    {"春分の日", "Vernal Equinox Day"},
    {"昭和の日", "Showa Day"},
    {"憲法記念日", "Constitution Memorial Day"},
    {"みどりの日", "Greenery Day"},
    {"こどもの日", "Children's Day"},
    {"海の日", "Marine Day"},
    {"山の日", "Mountain Day"},
    {"敬老の日", "Respect for the Aged Day"},
    {"秋分の日", "Autumnal Equinox Day"},
    {"体育の日", "Health and Sports Day"},
    {"スポーツの日", "Sports Day"},
    {"文化の日", "Culture Day"},
    {"勤労感謝の日", "Labor Thanksgiving Day"},
    {"振替休日", "Substitute Holiday"},
    {"国民の休日", "Citizens' Holiday"},
    {"皇太子明仁親王の結婚の儀", "Wedding of Crown Prince Akihito"},
    {"昭和天皇の大喪の礼", "Funeral of Emperor Showa"},
    {"即位礼正殿の儀", "Enthronement Ceremony"},
    {"皇太子徳仁親王の結婚の儀", "Wedding of Crown Prince Naruhito"},
    {"天皇の即位の日", "Day of the Emperor's Accession"},
    {"即位礼正殿の儀の行われる日", "Day of the Enthronement Ceremony"},
};

constexpr calendar_name kSeasonalDays[kSeasonalDayKinds] = {
    {"節分", "Setsubun"},
    {"彼岸入り", "Start of Higan"},
    {"彼岸明け", "End of Higan"},
    {"社日", "Shanichi"},
    {"八十八夜", "Hachijuhachiya (88th night)"},
    {"入梅", "Nyubai (rainy season)"},
    {"半夏生", "Hangesho"},
    {"土用入り", "Start of Doyo"},
    {"土用の丑の日", "Day of the Ox in Doyo"},
    {"二百十日", "Nihyakutoka (210th day)"},
    {"二百二十日", "Nihyakuhatsuka (220th day)"},
};

constexpr calendar_name kNoName = {"", ""};

}  // namespace

calendar_name rokuyo_name(rokuyo value) {
    const auto i = static_cast<int>(value);
    return i < kRokuyoCount ? kRokuyo[i] : kNoName;
}

calendar_name stem_name(std::int32_t stem) {
    return stem >= 0 && stem < kStemCount ? kStems[stem] : kNoName;
}

calendar_name branch_name(std::int32_t branch) {
    return branch >= 0 && branch < kBranchCount ? kBranches[branch] : kNoName;
}

const char* branch_animal(std::int32_t branch) {
    return branch >= 0 && branch < kBranchCount ? kAnimals[branch] : "";
}

calendar_name kanshi_name(std::int32_t index) {
    if (index < 0 || index >= kKanshiCount) return kNoName;
    return {kKanshi[index].ja, kKanshi[index].en};
}

calendar_name holiday_name(holiday value) {
    const auto i = static_cast<int>(value);
    return i < kHolidayKinds ? kHolidays[i] : kNoName;
}

calendar_name seasonal_day_name(seasonal_day value) {
    const auto i = static_cast<int>(value);
    return i < kSeasonalDayKinds ? kSeasonalDays[i] : kNoName;
}

}  // namespace tsukihi
