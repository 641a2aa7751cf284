// Names of the Japanese calendar: the 六曜, the ten stems, the twelve branches and their sixty
// pairs (干支), the national holidays and the 雑節. Each name is given in Japanese (UTF-8) and
// in English (ASCII; the romanised reading where English has no name of its own).
#pragma once

#include <cstdint>

namespace tsukihi {

struct calendar_name {
    const char* ja;
    const char* en;
};

// The six-day cycle of lucky and unlucky days, numbered as (lunar month + lunar day) mod 6.
enum class rokuyo : std::uint8_t { taian, shakko, sensho, tomobiki, senbu, butsumetsu };
inline constexpr int kRokuyoCount = 6;

// The ten stems (甲 0 to 癸 9), the twelve branches (子 0 to 亥 11) and the sixty pairs (甲子 0 to
// 癸亥 59; pair k has stem k mod 10 and branch k mod 12).
inline constexpr int kStemCount = 10;
inline constexpr int kBranchCount = 12;
inline constexpr int kKanshiCount = 60;

// The national holidays: the days of the Act on National Holidays (国民の祝日に関する法律) and
// its amendments, the rest days that the Act adds (振替休日, 国民の休日), and the days that single
// laws made holidays.
enum class holiday : std::uint8_t {
    none,
    new_years_day,                  // 元日
    coming_of_age_day,              // 成人の日
    national_foundation_day,        // 建国記念の日
    emperors_birthday,              // 天皇誕生日
    vernal_equinox_day,             // 春分の日
    showa_day,                      // 昭和の日
    constitution_day,               // 憲法記念日
    greenery_day,                   // みどりの日
    childrens_day,                  // こどもの日
    marine_day,                     // 海の日
    mountain_day,                   // 山の日
    day_for_the_aged,               // 敬老の日
    autumnal_equinox_day,           // 秋分の日
    health_and_sports_day,          // 体育の日 (to 2019)
    sports_day,                     // スポーツの日 (from 2020)
    culture_day,                    // 文化の日
    labour_thanksgiving_day,        // 勤労感謝の日
    substitute_holiday,             // 振替休日
    citizens_holiday,               // 国民の休日
    crown_prince_akihito_wedding,   // 1959-04-10
    emperor_showa_funeral,          // 1989-02-24
    enthronement_ceremony_1990,     // 1990-11-12
    crown_prince_naruhito_wedding,  // 1993-06-09
    emperor_naruhito_accession,     // 2019-05-01
    enthronement_ceremony_2019,     // 2019-10-22
};
inline constexpr int kHolidayKinds = 26;  // none included

// The 雑節, the seasonal days of the almanac.
enum class seasonal_day : std::uint8_t {
    setsubun,        // 節分: the day before 立春
    higan_start,     // 彼岸入り: three days before 春分 or 秋分
    higan_end,       // 彼岸明け: three days after them
    shanichi,        // 社日: the 戊 day nearest 春分 or 秋分
    hachijuhachiya,  // 八十八夜: 立春 + 87 days
    nyubai,          // 入梅: the Sun at 80 degrees
    hangesho,        // 半夏生: the Sun at 100 degrees
    doyo_start,      // 土用入り: the Sun at 27, 117, 207, 297 degrees
    doyo_ushi,       // 土用の丑の日: each 丑 day of a 土用
    nihyakutoka,     // 二百十日: 立春 + 209 days
    nihyakuhatsuka,  // 二百二十日: 立春 + 219 days
};
inline constexpr int kSeasonalDayKinds = 11;

// Each gives empty strings for a value out of its range.
calendar_name rokuyo_name(rokuyo value);
calendar_name stem_name(std::int32_t stem);
calendar_name branch_name(std::int32_t branch);
const char* branch_animal(std::int32_t branch);  // the zodiac animal in English: "Rat" ...
calendar_name kanshi_name(std::int32_t index);   // 甲子 "kinoe-ne" ... 癸亥 "mizunoto-i"
calendar_name holiday_name(holiday value);       // none: empty strings
calendar_name seasonal_day_name(seasonal_day value);

}  // namespace tsukihi
