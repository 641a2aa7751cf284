// The argument checks that the tsukihi_ functions share: each gives TSUKIHI_OK or the return
// code of the first fault, in the order the header's codes list them, against the header's ranges.
#pragma once

#include <cmath>
#include <cstdint>

#include "time/civil_date.h"
#include "tsukihi.h"

namespace tsukihi {

inline bool in_supported_years(std::int64_t year) {
    return year >= TSUKIHI_MIN_YEAR && year <= TSUKIHI_MAX_YEAR;
}

inline std::int32_t check_date(std::int32_t year, std::int32_t month, std::int32_t day) {
    if (!is_valid_date(year, month, day)) return TSUKIHI_ERROR_DATE;
    if (!in_supported_years(year)) return TSUKIHI_ERROR_YEAR_RANGE;
    return TSUKIHI_OK;
}

inline std::int32_t check_offset(double utc_offset_hours) {
    if (!std::isfinite(utc_offset_hours)) return TSUKIHI_ERROR_NOT_FINITE;
    if (!(utc_offset_hours >= -TSUKIHI_MAX_UTC_OFFSET &&
          utc_offset_hours <= TSUKIHI_MAX_UTC_OFFSET)) {
        return TSUKIHI_ERROR_UTC_OFFSET;
    }
    return TSUKIHI_OK;
}

// A place: latitude, longitude (degrees, WGS 84) and height (metres).
inline std::int32_t check_place(double latitude, double longitude, double height) {
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || !std::isfinite(height)) {
        return TSUKIHI_ERROR_NOT_FINITE;
    }
    if (!(latitude >= -TSUKIHI_MAX_LATITUDE && latitude <= TSUKIHI_MAX_LATITUDE)) {
        return TSUKIHI_ERROR_LATITUDE;
    }
    if (!(longitude >= -TSUKIHI_MAX_LONGITUDE && longitude <= TSUKIHI_MAX_LONGITUDE)) {
        return TSUKIHI_ERROR_LONGITUDE;
    }
    if (!(height >= TSUKIHI_MIN_HEIGHT && height <= TSUKIHI_MAX_HEIGHT)) {
        return TSUKIHI_ERROR_HEIGHT;
    }
    return TSUKIHI_OK;
}

}  // namespace tsukihi
