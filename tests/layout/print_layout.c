/*
 * Prints the public structs of tsukihi.h as the compiler lays them out, and the header's
 * constants that the Python and JavaScript bindings repeat, for check_layout.py:
 *
 *   struct <name> <sizeof>
 *   field <struct> <field> <offsetof> <sizeof> <element type> <element count>
 *   const <macro> <value>
 *
 * The element type comes from the compiler (_Generic), the count of an array from its sizeof, so
 * nothing here restates the layout by hand: a field added to a struct and not listed below still
 * shows, as a sum of the field sizes that falls short of the struct's size (checked below).
 */
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>

#include "tsukihi.h"

/* The element type of a field, named by the compiler. */
// clang-format off
#define TYPE_NAME(x)                                                                          \
    _Generic((x), int32_t: "int32", uint32_t: "uint32", double: "double",                    \
             tsukihi_event: "tsukihi_event", tsukihi_instant: "tsukihi_instant",              \
             tsukihi_body_position: "tsukihi_body_position",          \
             tsukihi_eclipse_contact: "tsukihi_eclipse_contact")
// clang-format on

#define MEMBER(s, f) (((s*)0)->f)

/* A field that is one value, and a field that is an array. */
#define FIELD(s, f) field(#s, #f, offsetof(s, f), sizeof MEMBER(s, f), TYPE_NAME(MEMBER(s, f)), 1)
#define ARRAY(s, f)                                                                \
    field(#s, #f, offsetof(s, f), sizeof MEMBER(s, f), TYPE_NAME(MEMBER(s, f)[0]), \
          sizeof MEMBER(s, f) / sizeof MEMBER(s, f)[0])

#define STRUCT(s) begin(#s, sizeof(s))
#define CONSTANT(c) printf("const %s %ld\n", #c, (long)(c))

static const char* current = NULL; /* the struct whose fields are being listed */
static size_t current_size = 0;
static size_t covered = 0; /* the bytes of its fields listed so far */
static int failed = 0;

/* The structs have no padding, so every field is listed when the fields fill the struct. */
static void end(void) {
    if (current != NULL && covered != current_size) {
        fprintf(stderr, "print_layout: the fields listed for %s cover %zu of its %zu bytes\n",
                current, covered, current_size);
        failed = 1;
    }
}

static void begin(const char* name, size_t size) {
    end();
    printf("struct %s %zu\n", name, size);
    current = name;
    current_size = size;
    covered = 0;
}

static void field(const char* s, const char* f, size_t offset, size_t size, const char* type,
                  size_t count) {
    printf("field %s %s %zu %zu %s %zu\n", s, f, offset, size, type, count);
    covered += size;
}

int main(void) {
    STRUCT(tsukihi_event);
    FIELD(tsukihi_event, status);
    FIELD(tsukihi_event, reserved);
    FIELD(tsukihi_event, hours);
    FIELD(tsukihi_event, angle);

    STRUCT(tsukihi_day);
    FIELD(tsukihi_day, size);
    FIELD(tsukihi_day, weekday);
    ARRAY(tsukihi_day, events);
    FIELD(tsukihi_day, term);
    FIELD(tsukihi_day, phase);
    FIELD(tsukihi_day, term_hours);
    FIELD(tsukihi_day, phase_hours);
    FIELD(tsukihi_day, moon_age);
    FIELD(tsukihi_day, illuminated);
    ARRAY(tsukihi_day, twilights);
    FIELD(tsukihi_day, day_length);
    FIELD(tsukihi_day, day_length_change);

    STRUCT(tsukihi_instant);
    FIELD(tsukihi_instant, year);
    FIELD(tsukihi_instant, month);
    FIELD(tsukihi_instant, day);
    FIELD(tsukihi_instant, reserved);
    FIELD(tsukihi_instant, hours);
    FIELD(tsukihi_instant, jd_ut);

    STRUCT(tsukihi_phenomenon);
    FIELD(tsukihi_phenomenon, what);
    FIELD(tsukihi_phenomenon, reserved);
    FIELD(tsukihi_phenomenon, when);

    STRUCT(tsukihi_calendar);
    FIELD(tsukihi_calendar, lunisolar_year);
    FIELD(tsukihi_calendar, lunisolar_month);
    FIELD(tsukihi_calendar, lunisolar_leap);
    FIELD(tsukihi_calendar, lunisolar_day);
    FIELD(tsukihi_calendar, rokuyo);
    FIELD(tsukihi_calendar, day_kanshi);
    FIELD(tsukihi_calendar, year_kanshi);
    FIELD(tsukihi_calendar, holiday);
    FIELD(tsukihi_calendar, seasonal_count);
    ARRAY(tsukihi_calendar, seasonal);
    ARRAY(tsukihi_calendar, reserved);

    STRUCT(tsukihi_calendar_entry);
    FIELD(tsukihi_calendar_entry, kind);
    FIELD(tsukihi_calendar_entry, what);
    FIELD(tsukihi_calendar_entry, year);
    FIELD(tsukihi_calendar_entry, month);
    FIELD(tsukihi_calendar_entry, day);
    FIELD(tsukihi_calendar_entry, reserved);

    STRUCT(tsukihi_place_info);
    FIELD(tsukihi_place_info, latitude);
    FIELD(tsukihi_place_info, longitude);
    FIELD(tsukihi_place_info, height);
    FIELD(tsukihi_place_info, region);
    FIELD(tsukihi_place_info, capital);

    STRUCT(tsukihi_body_position);
    FIELD(tsukihi_body_position, altitude);
    FIELD(tsukihi_body_position, airless_altitude);
    FIELD(tsukihi_body_position, azimuth);
    FIELD(tsukihi_body_position, right_ascension);
    FIELD(tsukihi_body_position, declination);
    FIELD(tsukihi_body_position, topocentric_right_ascension);
    FIELD(tsukihi_body_position, topocentric_declination);
    FIELD(tsukihi_body_position, hour_angle);
    FIELD(tsukihi_body_position, parallactic_angle);
    FIELD(tsukihi_body_position, distance);
    FIELD(tsukihi_body_position, topocentric_distance);
    FIELD(tsukihi_body_position, semidiameter);

    STRUCT(tsukihi_position);
    FIELD(tsukihi_position, size);
    FIELD(tsukihi_position, reserved);
    FIELD(tsukihi_position, jd_ut);
    FIELD(tsukihi_position, delta_t);
    FIELD(tsukihi_position, sidereal_time);
    FIELD(tsukihi_position, equation_of_time);
    FIELD(tsukihi_position, sun);
    FIELD(tsukihi_position, moon);
    FIELD(tsukihi_position, moon_elongation);
    FIELD(tsukihi_position, moon_phase_angle);
    FIELD(tsukihi_position, moon_illuminated);
    FIELD(tsukihi_position, moon_bright_limb);

    STRUCT(tsukihi_lunar_eclipse);
    FIELD(tsukihi_lunar_eclipse, size);
    FIELD(tsukihi_lunar_eclipse, type);
    FIELD(tsukihi_lunar_eclipse, penumbral_magnitude);
    FIELD(tsukihi_lunar_eclipse, umbral_magnitude);
    FIELD(tsukihi_lunar_eclipse, gamma);
    ARRAY(tsukihi_lunar_eclipse, contacts);

    STRUCT(tsukihi_solar_eclipse);
    FIELD(tsukihi_solar_eclipse, size);
    FIELD(tsukihi_solar_eclipse, type);
    FIELD(tsukihi_solar_eclipse, central);
    FIELD(tsukihi_solar_eclipse, reserved);
    FIELD(tsukihi_solar_eclipse, magnitude);
    FIELD(tsukihi_solar_eclipse, gamma);
    FIELD(tsukihi_solar_eclipse, latitude);
    FIELD(tsukihi_solar_eclipse, longitude);
    FIELD(tsukihi_solar_eclipse, greatest);

    STRUCT(tsukihi_eclipse_contact);
    FIELD(tsukihi_eclipse_contact, status);
    FIELD(tsukihi_eclipse_contact, reserved);
    FIELD(tsukihi_eclipse_contact, altitude);
    FIELD(tsukihi_eclipse_contact, when);

    STRUCT(tsukihi_local_eclipse);
    FIELD(tsukihi_local_eclipse, size);
    FIELD(tsukihi_local_eclipse, type);
    FIELD(tsukihi_local_eclipse, visible);
    FIELD(tsukihi_local_eclipse, reserved);
    FIELD(tsukihi_local_eclipse, magnitude);
    FIELD(tsukihi_local_eclipse, obscuration);
    ARRAY(tsukihi_local_eclipse, contacts);

    CONSTANT(TSUKIHI_OK);
    CONSTANT(TSUKIHI_ERROR_YEAR_RANGE);
    CONSTANT(TSUKIHI_EVENT_SUNRISE);
    CONSTANT(TSUKIHI_EVENT_SUNSET);
    CONSTANT(TSUKIHI_EVENT_SUN_TRANSIT);
    CONSTANT(TSUKIHI_EVENT_MORNING_TWILIGHT);
    CONSTANT(TSUKIHI_EVENT_EVENING_TWILIGHT);
    CONSTANT(TSUKIHI_EVENT_MOONRISE);
    CONSTANT(TSUKIHI_EVENT_MOONSET);
    CONSTANT(TSUKIHI_EVENT_MOON_TRANSIT);
    CONSTANT(TSUKIHI_EVENT_COUNT);
    CONSTANT(TSUKIHI_TWILIGHT_CIVIL_DAWN);
    CONSTANT(TSUKIHI_TWILIGHT_CIVIL_DUSK);
    CONSTANT(TSUKIHI_TWILIGHT_NAUTICAL_DAWN);
    CONSTANT(TSUKIHI_TWILIGHT_NAUTICAL_DUSK);
    CONSTANT(TSUKIHI_TWILIGHT_ASTRONOMICAL_DAWN);
    CONSTANT(TSUKIHI_TWILIGHT_ASTRONOMICAL_DUSK);
    CONSTANT(TSUKIHI_TWILIGHT_COUNT);
    CONSTANT(TSUKIHI_DAY_SIZE_V1);
    CONSTANT(TSUKIHI_DAY_SIZE_V2);
    CONSTANT(TSUKIHI_STATUS_OK);
    CONSTANT(TSUKIHI_STATUS_NONE);
    CONSTANT(TSUKIHI_STATUS_ABOVE);
    CONSTANT(TSUKIHI_STATUS_BELOW);
    CONSTANT(TSUKIHI_PHASE_NONE);
    CONSTANT(TSUKIHI_PHASE_NEW);
    CONSTANT(TSUKIHI_PHASE_FIRST_QUARTER);
    CONSTANT(TSUKIHI_PHASE_FULL);
    CONSTANT(TSUKIHI_PHASE_LAST_QUARTER);
    CONSTANT(TSUKIHI_TERMS_PER_YEAR);
    CONSTANT(TSUKIHI_MAX_PHASES_PER_YEAR);
    CONSTANT(TSUKIHI_MAX_CALENDAR_ENTRIES);
    CONSTANT(TSUKIHI_MAX_CALENDAR_DAYS);
    CONSTANT(TSUKIHI_NAME_ROKUYO);
    CONSTANT(TSUKIHI_NAME_KANSHI);
    CONSTANT(TSUKIHI_NAME_HOLIDAY);
    CONSTANT(TSUKIHI_NAME_SEASONAL);
    CONSTANT(TSUKIHI_ENTRY_HOLIDAY);
    CONSTANT(TSUKIHI_ENTRY_SEASONAL);
    end();
    return failed ? EXIT_FAILURE : EXIT_SUCCESS;
}
