// The eclipses of the reentrant API: arguments checked first, then the searches of
// eclipses/eclipses.h, their results copied into the caller's structs.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "constants.h"
#include "eclipses/eclipses.h"
#include "interface/checks.h"
#include "time/clock.h"
#include "time/delta_t.h"
#include "tsukihi.h"

namespace tsukihi {
namespace {

// The sizes of the structs in their first version: a host's struct must hold at least that.
constexpr std::uint32_t kFirstLunarSize = 256;
constexpr std::uint32_t kFirstSolarSize = 80;
constexpr std::uint32_t kFirstLocalSize = 368;
static_assert(sizeof(tsukihi_lunar_eclipse) == kFirstLunarSize &&
                  sizeof(tsukihi_solar_eclipse) == kFirstSolarSize &&
                  sizeof(tsukihi_local_eclipse) == kFirstLocalSize &&
                  sizeof(tsukihi_eclipse_contact) == 48 &&
                  offsetof(tsukihi_lunar_eclipse, contacts) == 32 &&
                  offsetof(tsukihi_solar_eclipse, greatest) == 48 &&
                  offsetof(tsukihi_local_eclipse, contacts) == 32,
              "the layout of the public structs is part of the ABI");

bool in_years(std::int32_t year) {
    return in_supported_years(year);
}

tsukihi_instant instant_of(double jd_tt, double utc_offset_hours) {
    if (jd_tt == 0.0) return tsukihi_instant{};
    const civil_instant c = civil_time_of(jd_ut_from_tt(jd_tt), utc_offset_hours);
    return {c.year, c.month, c.day, 0, c.hours, c.jd_ut};
}

std::int32_t eclipse_type(lunar_eclipse_type t) {
    switch (t) {
        case lunar_eclipse_type::penumbral:
            return TSUKIHI_ECLIPSE_PENUMBRAL;
        case lunar_eclipse_type::partial:
            return TSUKIHI_ECLIPSE_PARTIAL;
        case lunar_eclipse_type::total:
            return TSUKIHI_ECLIPSE_TOTAL;
        default:
            return TSUKIHI_ECLIPSE_NONE;
    }
}

std::int32_t eclipse_type(solar_eclipse_type t) {
    switch (t) {
        case solar_eclipse_type::partial:
            return TSUKIHI_ECLIPSE_PARTIAL;
        case solar_eclipse_type::annular:
            return TSUKIHI_ECLIPSE_ANNULAR;
        case solar_eclipse_type::total:
            return TSUKIHI_ECLIPSE_TOTAL;
        case solar_eclipse_type::hybrid:
            return TSUKIHI_ECLIPSE_HYBRID;
        default:
            return TSUKIHI_ECLIPSE_NONE;
    }
}

// The greatest eclipses' instants (JD TT) of one kind in the year on the clock: every new or
// full moon from three weeks before the year to three weeks after it.
template <typename Found, typename Take>
std::int32_t year_eclipses(std::int32_t year, double utc_offset_hours, Found found, Take take) {
    const double start = julian_day_of(year, 1, 1, utc_offset_hours, 0.0) - 21.0;
    const double end = julian_day_of(year, 12, 31, utc_offset_hours, 24.0) + 21.0;
    std::int32_t n = 0;
    double previous = 0.0;
    for (double near = start; near < end; near += kSynodicMonth) {
        const double greatest_tt = found(jd_tt_from_ut(near));
        if (greatest_tt == 0.0 || std::fabs(greatest_tt - previous) < 1.0) continue;
        previous = greatest_tt;
        if (civil_time_of(jd_ut_from_tt(greatest_tt), utc_offset_hours).year != year) continue;
        take(n++);
    }
    return n;
}

template <typename T>
std::int32_t check_list(std::int32_t year, double utc_offset_hours, const T* out,
                        std::int32_t capacity, const std::int32_t* count,
                        std::uint32_t first_size) {
    if (count == nullptr || (out == nullptr && capacity > 0)) return TSUKIHI_ERROR_NULL_POINTER;
    if (capacity < 0) return TSUKIHI_ERROR_CAPACITY;
    if (capacity > 0 && out->size < first_size) return TSUKIHI_ERROR_STRUCT_SIZE;
    if (const std::int32_t code = check_offset(utc_offset_hours); code != TSUKIHI_OK) return code;
    if (!in_years(year)) return TSUKIHI_ERROR_YEAR_RANGE;
    return TSUKIHI_OK;
}

// Writes the library's struct into entry i of a host's array whose entries are `stride` bytes.
template <typename T>
void put(T* out, std::uint32_t stride, std::int32_t i, T value) {
    const std::uint32_t size = stride < sizeof(T) ? stride : static_cast<std::uint32_t>(sizeof(T));
    value.size = size;
    std::memcpy(reinterpret_cast<unsigned char*>(out) + static_cast<std::size_t>(i) * stride,
                &value, size);
}

std::int32_t check_local(double latitude, double longitude, double height, double jd_ut,
                         double utc_offset_hours, const tsukihi_local_eclipse* out) {
    if (out == nullptr) return TSUKIHI_ERROR_NULL_POINTER;
    if (out->size < kFirstLocalSize) return TSUKIHI_ERROR_STRUCT_SIZE;
    if (!std::isfinite(jd_ut)) return TSUKIHI_ERROR_NOT_FINITE;
    if (const std::int32_t code = check_place(latitude, longitude, height); code != TSUKIHI_OK) {
        return code;
    }
    if (const std::int32_t code = check_offset(utc_offset_hours); code != TSUKIHI_OK) return code;
    if (!(jd_ut > TSUKIHI_FIRST_INSTANT - 2.0 && jd_ut < TSUKIHI_END_INSTANT + 2.0) ||
        !in_years(civil_time_of(jd_ut, utc_offset_hours).year)) {
        return TSUKIHI_ERROR_INSTANT;
    }
    return TSUKIHI_OK;
}

tsukihi_eclipse_contact contact_of(double jd_tt, double altitude, bool keep_below,
                                   double utc_offset_hours) {
    tsukihi_eclipse_contact c{};
    if (jd_tt == 0.0) {
        c.status = TSUKIHI_STATUS_NONE;
        return c;
    }
    c.altitude = altitude;
    c.status = altitude > 0.0 ? TSUKIHI_STATUS_OK : TSUKIHI_STATUS_BELOW;
    if (c.status == TSUKIHI_STATUS_OK || keep_below) c.when = instant_of(jd_tt, utc_offset_hours);
    return c;
}

}  // namespace
}  // namespace tsukihi

extern "C" {

int32_t TSUKIHI_CALL tsukihi_year_lunar_eclipses(int32_t year, double utc_offset_hours,
                                                 tsukihi_lunar_eclipse* out, int32_t capacity,
                                                 int32_t* count) {
    using namespace tsukihi;
    if (const int32_t code =
            check_list(year, utc_offset_hours, out, capacity, count, kFirstLunarSize);
        code != TSUKIHI_OK) {
        return code;
    }
    const std::uint32_t stride = capacity > 0 ? out->size : 0;
    lunar_eclipse e{};
    *count = year_eclipses(
        year, utc_offset_hours,
        [&e](double near) {
            e = lunar_eclipse_near(near);
            return e.contacts_tt[kGreatest];
        },
        [&](int32_t i) {
            if (i >= capacity) return;
            tsukihi_lunar_eclipse r{};
            r.type = eclipse_type(e.type);
            r.penumbral_magnitude = e.penumbral_magnitude;
            r.umbral_magnitude = e.umbral_magnitude;
            r.gamma = e.gamma;
            for (int k = 0; k < kLunarContacts; ++k) {
                r.contacts[k] = instant_of(e.contacts_tt[k], utc_offset_hours);
            }
            put(out, stride, i, r);
        });
    return TSUKIHI_OK;
}

int32_t TSUKIHI_CALL tsukihi_year_solar_eclipses(int32_t year, double utc_offset_hours,
                                                 tsukihi_solar_eclipse* out, int32_t capacity,
                                                 int32_t* count) {
    using namespace tsukihi;
    if (const int32_t code =
            check_list(year, utc_offset_hours, out, capacity, count, kFirstSolarSize);
        code != TSUKIHI_OK) {
        return code;
    }
    const std::uint32_t stride = capacity > 0 ? out->size : 0;
    solar_eclipse e{};
    *count = year_eclipses(
        year, utc_offset_hours,
        [&e](double near) {
            e = solar_eclipse_near(near);
            return e.greatest_tt;
        },
        [&](int32_t i) {
            if (i >= capacity) return;
            tsukihi_solar_eclipse r{};
            r.type = eclipse_type(e.type);
            r.central = e.central ? 1 : 0;
            r.magnitude = e.magnitude;
            r.gamma = e.gamma;
            r.latitude = e.latitude;
            r.longitude = e.longitude;
            r.greatest = instant_of(e.greatest_tt, utc_offset_hours);
            put(out, stride, i, r);
        });
    return TSUKIHI_OK;
}

int32_t TSUKIHI_CALL tsukihi_local_solar_eclipse(double latitude, double longitude, double height,
                                                 double jd_ut, double utc_offset_hours,
                                                 tsukihi_local_eclipse* out) {
    using namespace tsukihi;
    if (const int32_t code = check_local(latitude, longitude, height, jd_ut, utc_offset_hours, out);
        code != TSUKIHI_OK) {
        return code;
    }
    const local_solar_eclipse e =
        local_solar_eclipse_near({latitude, longitude, height}, jd_tt_from_ut(jd_ut));
    tsukihi_local_eclipse r{};
    for (tsukihi_eclipse_contact& contact : r.contacts) contact.status = TSUKIHI_STATUS_NONE;
    r.type = eclipse_type(e.type);
    if (e.type != solar_eclipse_type::none) {
        r.visible = e.visible ? 1 : 0;
        r.magnitude = e.magnitude;
        r.obscuration = e.obscuration;
        constexpr int kSlot[kLocalContacts] = {TSUKIHI_CONTACT_FIRST, TSUKIHI_CONTACT_SECOND,
                                               TSUKIHI_CONTACT_GREATEST, TSUKIHI_CONTACT_THIRD,
                                               TSUKIHI_CONTACT_LAST};
        for (int k = 0; k < kLocalContacts; ++k) {
            r.contacts[kSlot[k]] =
                contact_of(e.contacts_tt[k], e.altitudes[k], false, utc_offset_hours);
        }
    }
    put(out, out->size, 0, r);
    return TSUKIHI_OK;
}

int32_t TSUKIHI_CALL tsukihi_local_lunar_eclipse(double latitude, double longitude, double height,
                                                 double jd_ut, double utc_offset_hours,
                                                 tsukihi_local_eclipse* out) {
    using namespace tsukihi;
    if (const int32_t code = check_local(latitude, longitude, height, jd_ut, utc_offset_hours, out);
        code != TSUKIHI_OK) {
        return code;
    }
    const local_lunar_eclipse e =
        local_lunar_eclipse_near({latitude, longitude, height}, jd_tt_from_ut(jd_ut));
    tsukihi_local_eclipse r{};
    for (tsukihi_eclipse_contact& contact : r.contacts) contact.status = TSUKIHI_STATUS_NONE;
    r.type = eclipse_type(e.eclipse.type);
    if (e.eclipse.type != lunar_eclipse_type::none) {
        r.visible = e.visible ? 1 : 0;
        r.magnitude = e.eclipse.umbral_magnitude;
        for (int k = 0; k < kLunarContacts; ++k) {
            r.contacts[k] =
                contact_of(e.eclipse.contacts_tt[k], e.altitudes[k], true, utc_offset_hours);
        }
    }
    put(out, out->size, 0, r);
    return TSUKIHI_OK;
}

}  // extern "C"
