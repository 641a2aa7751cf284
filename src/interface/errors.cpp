#include "interface/errors.h"

#include "tsukihi.h"

namespace tsukihi {
namespace {

// A text built at compile time from words and whole numbers, so that each range a text quotes
// is the header's macro itself and cannot drift from the check that uses it.
struct error_message {
    char text[64]{};
    int length = 0;

    constexpr error_message& operator<<(const char* words) {
        while (*words != '\0') text[length++] = *words++;
        return *this;
    }
    constexpr error_message& operator<<(long number) {
        if (number < 0) {
            text[length++] = '-';
            number = -number;
        }
        char digits[20]{};
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        while (count > 0) text[length++] = digits[--count];
        return *this;
    }
};

constexpr error_message say(const char* words) {
    error_message m;
    m << words;
    return m;
}

// plus: the upper bound written with its sign, as offsets from UTC are.
constexpr error_message range(const char* what, long low, long high, const char* unit = "",
                              bool plus = false) {
    error_message m;
    m << what << " outside " << low << " to " << (plus ? "+" : "") << high << unit;
    return m;
}

// By code, TSUKIHI_OK to TSUKIHI_ERROR_LAST.
constexpr error_message kErrorTexts[] = {
    say("success"),
    say("a result pointer is null"),
    say("the result's size field is too small"),
    say("a number is not finite"),
    range("latitude", -TSUKIHI_MAX_LATITUDE, TSUKIHI_MAX_LATITUDE),
    range("longitude", -TSUKIHI_MAX_LONGITUDE, TSUKIHI_MAX_LONGITUDE),
    range("height", TSUKIHI_MIN_HEIGHT, TSUKIHI_MAX_HEIGHT, " m"),
    range("UTC offset", -TSUKIHI_MAX_UTC_OFFSET, TSUKIHI_MAX_UTC_OFFSET, " hours", true),
    say("no such date"),
    range("year", TSUKIHI_MIN_YEAR, TSUKIHI_MAX_YEAR),
    range("hour", TSUKIHI_MIN_HOURS, TSUKIHI_MAX_HOURS),
    (say("instant outside the years ")
     << long{TSUKIHI_MIN_YEAR} << " to " << long{TSUKIHI_MAX_YEAR} << " on its clock"),
    (say("capacity below 0, or count of dates outside 1 to ") << long{TSUKIHI_MAX_CALENDAR_DAYS}),
    say("no built-in place of that index"),
};
static_assert(sizeof kErrorTexts / sizeof kErrorTexts[0] == TSUKIHI_ERROR_LAST + 1,
              "a text for every return code");

}  // namespace

const char* error_text(std::int32_t code) {
    if (code < TSUKIHI_OK || code > TSUKIHI_ERROR_LAST) return "unknown error code";
    return kErrorTexts[code].text;
}

}  // namespace tsukihi
