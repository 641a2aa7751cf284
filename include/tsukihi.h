/*
 * tsukihi: the daily almanac of the Sun and the Moon for an observer in Japan.
 *
 * A host calls set_data() once for a date and a place; the library computes the whole day at
 * once and keeps the results in one internal record. The host then reads single results with
 * sun_rs() and moon_rs() and asks for the Moon's age at any hour with moon_age().
 *
 * Units and conventions
 *   - Angles are degrees. Azimuths count from north through east (0 north, 90 east, 180 south,
 *     270 west). Altitudes include the refraction at the observer's horizon.
 *   - Times are hours of Japan Standard Time (UTC+9) counted from 0h of the date set.
 *   - The place is given in WGS 84 (latitude north positive, longitude east positive) and a height
 *     above sea level in metres. The rules assume an observer in Japan.
 *
 * Failure values (there are no error codes; nothing is validated)
 *   - sun_rs / moon_rs with an index outside the table: time 99.9 and angle 999.9.
 *   - An event whose search did not settle, or that the body cannot reach that day (it stays
 *     above or below the target altitude all day): time 0.0 and angle 0.0.
 *   - moon_age when the iteration does not settle: 99.0.
 *   - No solar term on the date: an empty name and hour 0.0 (this is not a failure).
 *
 * Threads
 *   The four functions above keep one calculation record for the whole process and no lock.
 *   Every call (set_data, sun_rs, moon_rs and moon_age alike) must be serialised by the host; a
 *   call that overlaps another corrupts the results of both.
 *
 * The reentrant API (the tsukihi_ functions at the end of this header) keeps no state at all:
 * any number of threads may call it at once, for any place on Earth and any UTC offset.
 *
 * The header compiles as C (C99 and later) and as C++.
 */
#ifndef TSUKIHI_H
#define TSUKIHI_H

#include <stdint.h>

#if defined(_WIN32)
#if defined(TSUKIHI_BUILDING)
#define TSUKIHI_API __declspec(dllexport)
#else
#define TSUKIHI_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define TSUKIHI_API __attribute__((visibility("default")))
#else
#define TSUKIHI_API
#endif

/* Calling convention. 32-bit Windows hosts such as spreadsheet macros call DLL functions with
 * the standard (stdcall) convention, and the 32-bit DLL is built for it, with undecorated export
 * names. Everywhere else (64-bit Windows has one convention) the macro means nothing. */
#if defined(_WIN32) && !defined(_WIN64)
#define TSUKIHI_CALL __stdcall
#else
#define TSUKIHI_CALL
#endif

/* Event indexes of sun_rs and moon_rs. In the order of the day the Sun's are 4, 1, 3, 2, 5. */
#define TSUKIHI_SUN_RISE 1
#define TSUKIHI_SUN_SET 2
#define TSUKIHI_SUN_TRANSIT 3
#define TSUKIHI_SUN_MORNING_TWILIGHT 4
#define TSUKIHI_SUN_EVENING_TWILIGHT 5
#define TSUKIHI_MOON_RISE 1
#define TSUKIHI_MOON_SET 2
#define TSUKIHI_MOON_TRANSIT 3

/* Failure values. They are doubles: on 32-bit x86 a C compiler may keep a bare constant such as
 * 99.9 in extended precision, where it differs from the double that the library wrote, so
 * compare with these macros (or with (double)99.9), never with the bare number. */
#define TSUKIHI_BAD_INDEX_TIME ((double)99.9)   /* sun_rs/moon_rs: index outside the table */
#define TSUKIHI_BAD_INDEX_ANGLE ((double)999.9) /* the same, for the angle */
#define TSUKIHI_NO_EVENT_TIME ((double)0.0)     /* a search that did not settle: time ... */
#define TSUKIHI_NO_EVENT_ANGLE ((double)0.0)    /* ... and angle */
#define TSUKIHI_AGE_FAILED ((double)99.0)       /* moon_age: the iteration did not settle */

#ifdef __cplusplus
extern "C" {
#endif

/*
 * set_data: compute the almanac of one date at one place.
 *
 *   latitude, longitude  degrees, WGS 84, north and east positive
 *   height               metres above sea level (a negative height is treated as sea level for
 *                        the dip of the horizon)
 *   year, month, day     the calendar date (month 1 to 12; a day or month outside its usual
 *                        range counts on or back from the first of the month)
 *   weekday              receives the day of the week: 0 Sunday, 1 Monday, ..., 6 Saturday
 *   term_hour            receives the hour (0 < hour <= 24) at which the Sun crosses the
 *                        boundary of a solar term or seasonal day on this date, 0.0 if none
 *
 * Returns the name of that solar term or seasonal day as zero-terminated Shift-JIS (code page
 * 932) text: two double-byte characters (4 bytes and the terminating zero), or empty if no
 * boundary falls on the date. The names are the 24 solar terms (立春, 春分, 夏至, ...) and the
 * seasonal days 土用, 入梅 and 半夏. The text lives inside the library: the address is the same
 * on every call and stays valid while the library is loaded; its content changes with the next
 * set_data. Do not write through it.
 */
TSUKIHI_API const char* TSUKIHI_CALL set_data(double latitude, double longitude, double height,
                                              int32_t year, int32_t month, int32_t day,
                                              int32_t* weekday, double* term_hour);

/*
 * sun_rs: one Sun event of the date last set.
 *
 *   index  1 sunrise, 2 sunset, 3 transit (meridian passage), 4 morning twilight (start),
 *          5 evening twilight (end)
 *   time   receives the hour of the event (JST)
 *   angle  receives the azimuth for indexes 1, 2, 4 and 5; the altitude for index 3
 *
 * Sunrise and sunset are the moments the Sun's refracted upper limb touches the horizon;
 * twilight is the Sun's centre 7 degrees 21 minutes 40 seconds below it. A time found by the
 * rise, set and twilight searches is within about 1.5 minutes of the exact crossing; the transit
 * within a tenth of a second.
 */
TSUKIHI_API void TSUKIHI_CALL sun_rs(int32_t index, double* time, double* angle);

/*
 * moon_rs: one Moon event of the date last set.
 *
 *   index  1 moonrise, 2 moonset, 3 transit
 *   time   receives the hour of the event (JST). Moon times are not confined to 0 to 24: on a
 *          date without a moonrise (or moonset) the nearest one of the day before or after is
 *          given, with a time below 0 or of 24 and more.
 *   angle  receives the azimuth for indexes 1 and 2; the altitude for index 3
 */
TSUKIHI_API void TSUKIHI_CALL moon_rs(int32_t index, double* time, double* angle);

/*
 * moon_age: the Moon's age in days (time since the last new moon) at a whole hour of the date
 * last set, rounded to a tenth of a day. Any hour is accepted: 24 is 0h of the following day, -1
 * is 23h of the day before. Receives 99.0 when the computation does not settle. It leaves the
 * results of set_data, sun_rs and moon_rs unchanged.
 */
TSUKIHI_API void TSUKIHI_CALL moon_age(int32_t hour, double* age);

/* ------------------------------------------------------------------------------------------ *
 * The reentrant API
 *
 * One call fills a caller-owned result for one place and one civil date. Nothing is kept between
 * calls and nothing is shared: the functions may be called from any number of threads at once.
 * Arguments are checked before anything is computed; a function returns TSUKIHI_OK (0) or one of
 * the TSUKIHI_ERROR_ codes below, and on an error leaves the result untouched.
 *
 * Conventions are those of the four functions above (the Japanese almanac's): sunrise and sunset
 * are the Sun's upper limb on the horizon with a refraction of 35'08" and the dip of the horizon
 * for the observer's height; twilight is the Sun's centre 7 deg 21' 40" below that horizon;
 * moonrise and moonset are the Moon's centre on the horizon, with its parallax, refraction and
 * dip. The day's positions are the precise ones of the instants below (VSOP87 and ELP/MPP02, made
 * apparent on the IAU 2006 precession and the IAU 2000B nutation, with the true obliquity and the
 * apparent sidereal time that go with them), seen from the observer on the WGS 84 ellipsoid: the
 * parallax of the Sun and the Moon is the topocentric one, and the altitude at a transit is the
 * topocentric altitude with refraction. Every time is solved to well under a second of those
 * positions, and given in hours of the civil date of the UTC offset passed (+9 for Japan).
 * ------------------------------------------------------------------------------------------ */

#define TSUKIHI_VERSION_MAJOR 1
#define TSUKIHI_VERSION_MINOR 1
#define TSUKIHI_VERSION_PATCH 0
#define TSUKIHI_VERSION_STRING "1.1.0"

/* The ranges of the reentrant API's arguments, which tsukihi_error_text quotes. Reals are
 * accepted from the lower bound to the upper bound, both included. */
#define TSUKIHI_MIN_YEAR 1901 /* years of the proleptic Gregorian calendar */
#define TSUKIHI_MAX_YEAR 2099
#define TSUKIHI_MAX_LATITUDE 90   /* degrees, -90 to 90 */
#define TSUKIHI_MAX_LONGITUDE 180 /* degrees, -180 to 180 */
#define TSUKIHI_MIN_HEIGHT (-500) /* metres */
#define TSUKIHI_MAX_HEIGHT 10000  /* metres */
#define TSUKIHI_MAX_UTC_OFFSET 14 /* hours, -14 to +14 */
#define TSUKIHI_MIN_HOURS (-48)   /* an hour of a date: from two days before its 0h ... */
#define TSUKIHI_MAX_HOURS 72      /* ... to three days after it */
#define TSUKIHI_MAX_CALENDAR_DAYS \
    366 /* the longest run of tsukihi_calendar_days and _compute_days */

/* The range of instants: one rule for every function that takes or returns an instant (a Julian
 * Day of UT). On the clock of a UTC offset, an instant is within the range when its civil date on
 * that clock lies in TSUKIHI_MIN_YEAR to TSUKIHI_MAX_YEAR: from 0h of 1 January 1901 up to, not
 * including, 0h of 1 January 2100 on that clock. For an offset of u hours that is
 *
 *     TSUKIHI_FIRST_INSTANT - u / 24  <=  jd_ut  <  TSUKIHI_END_INSTANT - u / 24
 *
 * tsukihi_civil_time refuses an instant outside it on the clock asked for, and tsukihi_julian_day
 * and tsukihi_moon_age refuse an hour that would reach outside it (TSUKIHI_ERROR_INSTANT), so an
 * instant one of them accepts or gives, every other accepts on the same clock; the year's lists
 * give only instants within it. tsukihi_moon_phase, which has no clock, accepts an instant within
 * the range on some clock from -14 to +14 hours:
 *
 *     TSUKIHI_FIRST_INSTANT - 14 / 24  <=  jd_ut  <  TSUKIHI_END_INSTANT + 14 / 24 */
#define TSUKIHI_FIRST_INSTANT 2415385.5 /* 1901-01-01 0h UT */
#define TSUKIHI_END_INSTANT 2488069.5   /* 2100-01-01 0h UT, the first instant after the range */

/* Return codes; tsukihi_error_text has a text for each, from TSUKIHI_OK to TSUKIHI_ERROR_LAST. */
#define TSUKIHI_OK 0
#define TSUKIHI_ERROR_NULL_POINTER 1 /* a result pointer is NULL */
#define TSUKIHI_ERROR_STRUCT_SIZE 2  /* result->size is smaller than the first version's */
#define TSUKIHI_ERROR_NOT_FINITE 3   /* a real argument is NaN or infinite */
#define TSUKIHI_ERROR_LATITUDE 4     /* latitude outside its range */
#define TSUKIHI_ERROR_LONGITUDE 5    /* longitude outside its range */
#define TSUKIHI_ERROR_HEIGHT 6       /* height outside its range */
#define TSUKIHI_ERROR_UTC_OFFSET 7   /* UTC offset outside its range */
#define TSUKIHI_ERROR_DATE 8         /* no such date (month 1 to 12, day within the month) */
#define TSUKIHI_ERROR_YEAR_RANGE 9   /* year outside TSUKIHI_MIN_YEAR to TSUKIHI_MAX_YEAR */
#define TSUKIHI_ERROR_HOURS 10       /* an hour of the date outside its range */
#define TSUKIHI_ERROR_INSTANT 11     /* an instant outside the range (TSUKIHI_FIRST_INSTANT) */
#define TSUKIHI_ERROR_CAPACITY 12    /* a negative capacity, or a count of dates outside 1..366 */
#define TSUKIHI_ERROR_PLACE 13       /* no built-in place of that index (tsukihi_place) */
#define TSUKIHI_ERROR_LAST 13

/* The eight events of a day, the index into tsukihi_day.events. */
#define TSUKIHI_EVENT_SUNRISE 0
#define TSUKIHI_EVENT_SUNSET 1
#define TSUKIHI_EVENT_SUN_TRANSIT 2
#define TSUKIHI_EVENT_MORNING_TWILIGHT 3
#define TSUKIHI_EVENT_EVENING_TWILIGHT 4
#define TSUKIHI_EVENT_MOONRISE 5
#define TSUKIHI_EVENT_MOONSET 6
#define TSUKIHI_EVENT_MOON_TRANSIT 7
#define TSUKIHI_EVENT_COUNT 8

/* The status of an event on the date. */
#define TSUKIHI_STATUS_OK 0   /* it happens on the date: hours and angle are set */
#define TSUKIHI_STATUS_NONE 1 /* not on this date (it happens on a neighbouring one) */
#define TSUKIHI_STATUS_ABOVE                                                                  \
    2                          /* the body stays above the event's altitude all day (midnight \
                                  sun; for twilight: twilight all night, a white night) */
#define TSUKIHI_STATUS_BELOW 3 /* the body stays below it all day (polar night) */

/* The twilights of the rest of the world, the index into tsukihi_day.twilights: dawn and dusk
 * when the Sun's centre, seen from the place (with its parallax), stands 6 (civil), 12 (nautical)
 * or 18 (astronomical) degrees below the horizon, with no refraction and no dip of the horizon. */
#define TSUKIHI_TWILIGHT_CIVIL_DAWN 0
#define TSUKIHI_TWILIGHT_CIVIL_DUSK 1
#define TSUKIHI_TWILIGHT_NAUTICAL_DAWN 2
#define TSUKIHI_TWILIGHT_NAUTICAL_DUSK 3
#define TSUKIHI_TWILIGHT_ASTRONOMICAL_DAWN 4
#define TSUKIHI_TWILIGHT_ASTRONOMICAL_DUSK 5
#define TSUKIHI_TWILIGHT_COUNT 6

/* The Moon's principal phases, as tsukihi_day.phase gives them. */
#define TSUKIHI_PHASE_NONE (-1)
#define TSUKIHI_PHASE_NEW 0
#define TSUKIHI_PHASE_FIRST_QUARTER 1
#define TSUKIHI_PHASE_FULL 2
#define TSUKIHI_PHASE_LAST_QUARTER 3

/* One event. When status is TSUKIHI_STATUS_OK, hours lies in [0, 24) and angle is the azimuth
 * (degrees from north through east) for rises, sets and twilight, or the altitude with
 * refraction for a transit. Otherwise hours and angle are 0. */
typedef struct tsukihi_event {
    int32_t status;
    int32_t reserved; /* 0 */
    double hours;
    double angle;
} tsukihi_event;

/* The sizes of tsukihi_day's versions: the first (up to illuminated) and the second, with the
 * twilights and the day length. */
#define TSUKIHI_DAY_SIZE_V1 240
#define TSUKIHI_DAY_SIZE_V2 400

/* The almanac of one date at one place.
 *
 * Growing without breaking hosts: the caller sets size to sizeof(tsukihi_day) before the call.
 * Later versions of the library only add fields at the end of the struct; the library writes no
 * more than size bytes, so a host compiled against an older header keeps working with a newer
 * library (it just does not see the new fields), and a newer host learns from the returned size
 * how much an older library filled in. A size smaller than the first version's (240 bytes,
 * TSUKIHI_DAY_SIZE_V1) is refused with TSUKIHI_ERROR_STRUCT_SIZE. The reserved fields are
 * written as 0. The fields from twilights on are computed only for a size beyond the first
 * version's: a host that passes TSUKIHI_DAY_SIZE_V1 pays nothing for them. */
typedef struct tsukihi_day {
    uint32_t size;   /* in: sizeof(tsukihi_day); out: the bytes the library filled in */
    int32_t weekday; /* 0 Sunday, 1 Monday, ..., 6 Saturday */
    tsukihi_event events[TSUKIHI_EVENT_COUNT]; /* by TSUKIHI_EVENT_ */
    int32_t term;       /* the Sun's longitude (degrees) of the solar term or seasonal day that
                           falls on the date: 0, 15, ..., 345, or 27, 117, 207, 297 (doyo), 80
                           (nyubai), 100 (hangesho); -1 when none */
    int32_t phase;      /* the principal phase of the Moon that falls on the date, TSUKIHI_PHASE_ */
    double term_hours;  /* the hour of the term's instant, when term >= 0; else 0 */
    double phase_hours; /* the hour of the phase's instant, when phase >= 0; else 0 */
    double moon_age;    /* the Moon's age at 12:00 of the date, days since the new moon */
    double illuminated; /* the illuminated fraction of the Moon's disc at 12:00, 0 to 1 */
    /* The second version (TSUKIHI_DAY_SIZE_V2). twilights: by TSUKIHI_TWILIGHT_, the angle an
     * azimuth; status ABOVE: the Sun's centre stays above that depth all day (for astronomical
     * twilight: no true night), BELOW: it stays below it (a polar night darker than that
     * twilight). */
    tsukihi_event twilights[TSUKIHI_TWILIGHT_COUNT];
    /* day_length: the hours of the date during which the Sun's upper limb is above the
     * almanac's horizon (refraction 35'08", dip): sunset less sunrise on an ordinary date; 24
     * when the Sun stays above all day (midnight sun), 0 when it stays below (polar night); on a
     * date where it only rises, only sets, or sets before it rises, the hours it spends above
     * within the date. day_length_change: day_length less that of the day before (the same UTC
     * offset), hours. */
    double day_length;
    double day_length_change;
} tsukihi_day;

/*
 * tsukihi_compute_day: the almanac of one civil date at one place.
 *
 *   latitude, longitude  degrees, WGS 84, north and east positive (-90..90, -180..180)
 *   height               metres above sea level (-500..10000; below 0 counts as sea level for
 *                        the dip of the horizon)
 *   year, month, day     the civil date, proleptic Gregorian, TSUKIHI_MIN_YEAR..TSUKIHI_MAX_YEAR
 *   utc_offset_hours     the UTC offset of that date's clock, -14..+14 (+9 for Japan)
 *   result               filled in; result->size must be set by the caller
 */
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_compute_day(double latitude, double longitude,
                                                     double height, int32_t year, int32_t month,
                                                     int32_t day, double utc_offset_hours,
                                                     tsukihi_day* result);

/*
 * tsukihi_compute_days: the almanac of count consecutive civil dates (1 to
 * TSUKIHI_MAX_CALENDAR_DAYS) from year-month-day at one place, all on one UTC offset, into
 * out[0] to out[count - 1]. Each out[i].size is set by the caller to its sizeof(tsukihi_day), as
 * for one day, and the entries lie that many bytes apart (so a host built with an older header
 * keeps working); every entry must carry the same size. The dates are taken in pairs (two that
 * start on an even count of days from 2000-01-01), each pair from one expansion of each theory,
 * so a date's result is the same in every run that holds it, and within 2e-6 hour (7 ms) for
 * each instant and 1e-4 degree for each angle of what tsukihi_compute_day gives for it, with
 * the same statuses, terms and phases (but for an event within that of its altitude's grazing
 * or of the date's end). Every argument and every size is checked before anything is written;
 * the last date must lie within TSUKIHI_MAX_YEAR.
 */
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_compute_days(double latitude, double longitude,
                                                      double height, int32_t year, int32_t month,
                                                      int32_t day, int32_t count,
                                                      double utc_offset_hours, tsukihi_day* out);

/*
 * tsukihi_moon_age: the Moon's age in days (the time since the last new moon, not rounded) at
 * an hour of a civil date; hours from -48 to 72 count on from 0h of the date, and the instant
 * they reach must lie within the range of instants on the date's clock (TSUKIHI_FIRST_INSTANT).
 */
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_moon_age(int32_t year, int32_t month, int32_t day,
                                                  double utc_offset_hours, double hours,
                                                  double* age_days);

/* The name of the solar term or seasonal day at a longitude of tsukihi_day.term, in UTF-8
 * ("立春") or in English ("Start of spring"); NULL for a degree that names nothing. */
TSUKIHI_API const char* TSUKIHI_CALL tsukihi_term_name(int32_t degree);
TSUKIHI_API const char* TSUKIHI_CALL tsukihi_term_name_en(int32_t degree);
/* Its romanised reading in UTF-8, modified Hepburn with macrons for the long vowels ("Risshun",
 * "Shōkan", "Doyō"); NULL for a degree that names nothing. */
TSUKIHI_API const char* TSUKIHI_CALL tsukihi_term_reading(int32_t degree);

/* ---- Instants: the solar terms and seasonal days, the Moon's principal phases ------------- *
 * Instants are solved on a precise Sun (VSOP87 on the IAU 2006 precession, IAU 2000B nutation,
 * aberration) and a precise Moon (ELP/MPP02, DE405 constants, light-time), to 0.01 s of those
 * positions; Julian Days count UT (UT1), with the observed Delta T up to 2026 and an
 * extrapolation beyond it. */

/* An instant on the clock of a UTC offset. */
typedef struct tsukihi_instant {
    int32_t year, month, day; /* the civil date */
    int32_t reserved;         /* 0 */
    double hours;             /* the hour of that date, [0, 24) */
    double jd_ut;             /* the Julian Day (UT) */
} tsukihi_instant;

/* A phenomenon with its instant: what is the Sun's longitude (degrees: 0, 15, ..., 345 for the
 * 24 solar terms; 27, 117, 207, 297 doyo; 80 nyubai; 100 hangesho) in the list of terms, and the
 * phase (TSUKIHI_PHASE_) in the list of phases. */
typedef struct tsukihi_phenomenon {
    int32_t what;
    int32_t reserved; /* 0 */
    tsukihi_instant when;
} tsukihi_phenomenon;

#define TSUKIHI_TERMS_PER_YEAR 30      /* 24 solar terms and 6 seasonal days */
#define TSUKIHI_MAX_PHASES_PER_YEAR 52 /* a year holds 49 to 51 principal phases */

/* The solar terms and seasonal days whose civil date (at the UTC offset) falls in the year, in
 * order of time: writes at most capacity entries and sets *count to the number the year has. */
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_year_terms(int32_t year, double utc_offset_hours,
                                                    tsukihi_phenomenon* out, int32_t capacity,
                                                    int32_t* count);

/* The principal phases of the Moon (new, first quarter, full, last quarter) of the year, the
 * same way. */
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_year_phases(int32_t year, double utc_offset_hours,
                                                     tsukihi_phenomenon* out, int32_t capacity,
                                                     int32_t* count);

/* The civil date and hour, at a UTC offset, of an instant given as a Julian Day (UT) within the
 * range of instants on that clock (TSUKIHI_FIRST_INSTANT): the date is always within
 * TSUKIHI_MIN_YEAR to TSUKIHI_MAX_YEAR. */
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_civil_time(double jd_ut, double utc_offset_hours,
                                                    tsukihi_instant* out);

/* The Julian Day (UT) of an hour (-48 to 72) of a civil date at a UTC offset; the instant must
 * lie within the range of instants on that clock (TSUKIHI_FIRST_INSTANT). */
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_julian_day(int32_t year, int32_t month, int32_t day,
                                                    double utc_offset_hours, double hours,
                                                    double* jd_ut);

/* The Moon's phase at an instant: its elongation from the Sun (degrees, 0 to 360, the Moon's
 * longitude minus the Sun's: 0 new, 90 first quarter, 180 full, 270 last quarter), the phase
 * angle (degrees, 0 to 180, at the Moon between the Sun and the Earth) and the illuminated
 * fraction of the disc (0 to 1). The instant lies within the range on some clock:
 * TSUKIHI_FIRST_INSTANT - 14/24 to TSUKIHI_END_INSTANT + 14/24. */
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_moon_phase(double jd_ut, double* elongation,
                                                    double* phase_angle, double* illuminated);

/* The names of the phases: "新月", "上弦", "満月", "下弦" and in English "New moon", "First
 * quarter", "Full moon", "Last quarter"; NULL for another value. */
TSUKIHI_API const char* TSUKIHI_CALL tsukihi_phase_name(int32_t phase);
TSUKIHI_API const char* TSUKIHI_CALL tsukihi_phase_name_en(int32_t phase);

/* ---- Positions: where the Sun and the Moon stand at an instant ---------------------------- *
 * The precise Sun (VSOP87 on the IAU 2006 precession, with the annual aberration) and Moon
 * (ELP/MPP02 of date, with the light-time), both with the IAU 2000B nutation in longitude, are
 * referred to the true equator and equinox of date with the true obliquity (IAU 2006 mean
 * obliquity plus the nutation), then moved to the observer on the WGS 84 ellipsoid
 * (topocentric parallax) at the Greenwich apparent sidereal time (the Earth rotation angle, the
 * IAU 2006 polynomial of GMST and the IAU 2000B equation of the equinoxes).
 * The diurnal aberration (at most 0.32") and polar motion are left out.
 *
 * Refraction: Saemundsson's formula for an airless altitude h at 1010 hPa and 10 C,
 *     R = 1.02' / tan(h + 10.3 / (h + 5.11))   (h in degrees),
 * the value at h = -1 degree for a body lower than that, never below 0. Angles are degrees;
 * azimuths count from north through east; position angles from the north point of the disc
 * through east. */

/* One body's place at the instant. */
typedef struct tsukihi_body_position {
    double altitude;         /* the centre's topocentric apparent altitude, with refraction */
    double airless_altitude; /* the same without refraction (the geometric altitude) */
    double azimuth;          /* [0, 360), from north through east */
    double right_ascension;  /* geocentric apparent, true equator and equinox of date, [0, 360) */
    double declination;      /* geocentric apparent */
    double topocentric_right_ascension; /* the same seen from the observer, [0, 360) */
    double topocentric_declination;
    double hour_angle;           /* the local hour angle of the topocentric place, (-180, 180] */
    double parallactic_angle;    /* the angle at the body from the direction of the north celestial
                                    pole to that of the zenith, positive west of the meridian: turn
                                    a position angle by minus this to get it from the top of the
                                    body as the observer sees it */
    double distance;             /* from the Earth's centre: AU for the Sun, km for the Moon */
    double topocentric_distance; /* from the observer, in the same unit */
    double semidiameter;         /* the apparent angular radius seen from the observer */
} tsukihi_body_position;

/* Where the Sun and the Moon stand at one instant for one place. The caller sets size to
 * sizeof(tsukihi_position), as for tsukihi_day; later versions only add fields at the end. */
typedef struct tsukihi_position {
    uint32_t size;           /* in: sizeof(tsukihi_position); out: the bytes filled in */
    int32_t reserved;        /* 0 */
    double jd_ut;            /* the instant, Julian Day (UT) */
    double delta_t;          /* TT - UT at the instant, seconds */
    double sidereal_time;    /* the local apparent sidereal time, degrees [0, 360) */
    double equation_of_time; /* apparent less mean solar time, minutes (+16.4 early November) */
    tsukihi_body_position sun;
    tsukihi_body_position moon;
    double moon_elongation;  /* the Moon's geocentric apparent longitude less the Sun's,
                                [0, 360): 0 new, 90 first quarter, 180 full, 270 last quarter */
    double moon_phase_angle; /* at the Moon, between the Sun and the observer, [0, 180] */
    double moon_illuminated; /* the illuminated fraction of the disc seen by the observer */
    double moon_bright_limb; /* position angle of the midpoint of the lit limb, [0, 360): the
                                direction of the Sun from the Moon's centre on the sky */
} tsukihi_position;

/* The positions at an instant jd_ut (Julian Day, UT) for a place (latitude -90..90, longitude
 * -180..180, degrees WGS 84; height -500..10000 metres). The instant lies within the range on
 * some clock, as for tsukihi_moon_phase. */
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_compute_position(double latitude, double longitude,
                                                          double height, double jd_ut,
                                                          tsukihi_position* result);

/* The same at an hour (-48 to 72) of a civil date on the clock of a UTC offset; the instant must
 * lie within the range of instants on that clock, as for tsukihi_julian_day. */
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_compute_position_civil(
    double latitude, double longitude, double height, int32_t year, int32_t month, int32_t day,
    double utc_offset_hours, double hours, tsukihi_position* result);

/* ---- The Japanese calendar ----------------------------------------------------------------- *
 * For the dates of Japan (JST): the lunisolar date (旧暦) by the rule of the 天保暦 as modern
 * calendars apply it, the 六曜, the 干支 of the day and of the year, the national holiday and the
 * 雑節. Names come from tsukihi_calendar_name. */

/* Kinds of name for tsukihi_calendar_name. */
#define TSUKIHI_NAME_ROKUYO 1  /* 0 大安, 1 赤口, 2 先勝, 3 友引, 4 先負, 5 仏滅 */
#define TSUKIHI_NAME_KANSHI 2  /* 0 甲子 ... 59 癸亥 */
#define TSUKIHI_NAME_HOLIDAY 3 /* 1 元日 ... (0: none) */
#define TSUKIHI_NAME_SEASONAL                                                          \
    4 /* 0 節分, 1 彼岸入り, 2 彼岸明け, 3 社日, 4 八十八夜, 5 入梅, \
         6 半夏生, 7 土用入り, 8 土用の丑の日, 9 二百十日, 10 二百二十日 */

/* The calendar of one date. Its size stays 64 bytes: later versions put new fields into the
 * reserved room, which this version writes as 0. */
typedef struct tsukihi_calendar {
    int32_t lunisolar_year;  /* the year in which the lunisolar year's month 1 begins */
    int32_t lunisolar_month; /* 1 to 12 */
    int32_t lunisolar_leap;  /* 1 in a leap month (閏月), else 0 */
    int32_t lunisolar_day;   /* 1 to 30 */
    int32_t rokuyo;          /* TSUKIHI_NAME_ROKUYO */
    int32_t day_kanshi;      /* TSUKIHI_NAME_KANSHI, the day's */
    int32_t year_kanshi;     /* TSUKIHI_NAME_KANSHI, the year's, changing at 立春 */
    int32_t holiday;         /* TSUKIHI_NAME_HOLIDAY, 0 when the date is none */
    int32_t seasonal_count;  /* the number of 雑節 on the date, 0 to 4 */
    int32_t seasonal[4];     /* TSUKIHI_NAME_SEASONAL */
    int32_t reserved[3];
} tsukihi_calendar;

/* The calendar of count consecutive dates (1 to 366) from year-month-day, into out[0] to
 * out[count - 1]. A run of dates costs little more than one date. */
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_calendar_days(int32_t year, int32_t month, int32_t day,
                                                       int32_t count, tsukihi_calendar* out);

/* A holiday or a 雑節 of a year. */
#define TSUKIHI_ENTRY_HOLIDAY 1
#define TSUKIHI_ENTRY_SEASONAL 2
typedef struct tsukihi_calendar_entry {
    int32_t kind; /* TSUKIHI_ENTRY_ */
    int32_t what; /* TSUKIHI_NAME_HOLIDAY or TSUKIHI_NAME_SEASONAL */
    int32_t year, month, day;
    int32_t reserved; /* 0 */
} tsukihi_calendar_entry;
#define TSUKIHI_MAX_CALENDAR_ENTRIES 72

/* The holidays and 雑節 of a year in date order (holidays first within a date): writes at most
 * capacity entries and sets *count to the number the year has. */
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_calendar_year(int32_t year, tsukihi_calendar_entry* out,
                                                       int32_t capacity, int32_t* count);

/* A name of the calendar: kind TSUKIHI_NAME_, its value, and english 0 for Japanese (UTF-8) or 1
 * for English; NULL for a value out of range. */
TSUKIHI_API const char* TSUKIHI_CALL tsukihi_calendar_name(int32_t kind, int32_t value,
                                                           int32_t english);

/* ---- Eclipses ---------------------------------------------------------------------------- *
 * The solar and lunar eclipses of a year, and what a place sees of them, from the precise Sun
 * (VSOP87) and Moon (ELP/MPP02). An eclipse belongs to the year in which its greatest eclipse
 * falls on the clock of the UTC offset. Conventions are those of the Five Millennium Canon of
 * Espenak and Meeus: the Earth's shadow enlarged by Danjon's rule (the Moon's parallax taken
 * 1.01 times), the Moon's radius 0.2725076 Earth radii (0.2722810 for the umbra of a solar
 * eclipse), the Sun's semi-diameter 959.63" at 1 AU. */

/* The kinds of eclipse. */
#define TSUKIHI_ECLIPSE_NONE 0
#define TSUKIHI_ECLIPSE_PENUMBRAL 1 /* lunar */
#define TSUKIHI_ECLIPSE_PARTIAL 2
#define TSUKIHI_ECLIPSE_ANNULAR 3 /* solar */
#define TSUKIHI_ECLIPSE_TOTAL 4
#define TSUKIHI_ECLIPSE_HYBRID 5 /* solar: annular along part of its path, total along the rest */

/* The contacts, the index into the contacts arrays. For a lunar eclipse: the Moon enters the
 * penumbra (P1), the umbra (U1), totality begins (U2), greatest eclipse, totality ends (U3), the
 * Moon leaves the umbra (U4), the penumbra (P4). For a solar eclipse seen from a place, the
 * slots of the same meaning: first contact (FIRST), second (SECOND, the annular or total phase
 * begins), maximum (GREATEST), third (THIRD), last contact (LAST); U1 and U4 stay empty. */
#define TSUKIHI_CONTACT_FIRST 0 /* P1, or first contact */
#define TSUKIHI_CONTACT_U1 1
#define TSUKIHI_CONTACT_SECOND 2   /* U2, or second contact */
#define TSUKIHI_CONTACT_GREATEST 3 /* greatest eclipse, or the maximum at the place */
#define TSUKIHI_CONTACT_THIRD 4    /* U3, or third contact */
#define TSUKIHI_CONTACT_U4 5
#define TSUKIHI_CONTACT_LAST 6 /* P4, or last contact */
#define TSUKIHI_CONTACT_COUNT 7

#define TSUKIHI_MAX_ECLIPSES_PER_YEAR 5 /* of one kind: a year has 2 to 5 solar, 0 to 5 lunar */

/* A lunar eclipse. A contact the type does not have is all zero. Structs of this section
 * carry a size like tsukihi_day: the caller sets it in the first entry (for the lists, in
 * out[0]; every entry is then written with the same size). */
typedef struct tsukihi_lunar_eclipse {
    uint32_t size;              /* in: sizeof(tsukihi_lunar_eclipse); out: the bytes filled in */
    int32_t type;               /* TSUKIHI_ECLIPSE_PENUMBRAL, _PARTIAL or _TOTAL */
    double penumbral_magnitude; /* the fraction of the Moon's diameter within the penumbra */
    double umbral_magnitude;    /* within the umbra; negative for a penumbral eclipse */
    double gamma; /* the Moon's centre from the shadow's axis at greatest, Earth radii, + north */
    tsukihi_instant contacts[TSUKIHI_CONTACT_COUNT];
} tsukihi_lunar_eclipse;

/* A solar eclipse, globally. */
typedef struct tsukihi_solar_eclipse {
    uint32_t size;    /* in: sizeof(tsukihi_solar_eclipse); out: the bytes filled in */
    int32_t type;     /* TSUKIHI_ECLIPSE_PARTIAL, _ANNULAR, _TOTAL or _HYBRID */
    int32_t central;  /* 1 when the shadow's axis meets the Earth, else 0 */
    int32_t reserved; /* 0 */
    double magnitude; /* at greatest eclipse, as the Canon gives it: the ratio of the Moon's
                         apparent diameter to the Sun's for a central eclipse, the fraction of
                         the Sun's diameter covered for the others */
    double gamma;     /* the shadow's axis from the Earth's centre at greatest, equatorial Earth
                         radii, positive north */
    double latitude;  /* the place of greatest eclipse, degrees north (WGS 84) ... */
    double longitude; /* ... and east */
    tsukihi_instant greatest; /* the axis nearest the Earth's centre */
} tsukihi_solar_eclipse;

/* One contact seen from a place. */
typedef struct tsukihi_eclipse_contact {
    int32_t status;   /* TSUKIHI_STATUS_OK: it happens with the body's refracted centre above the
                         horizon; TSUKIHI_STATUS_BELOW: below it; TSUKIHI_STATUS_NONE: the eclipse
                         has no such contact there */
    int32_t reserved; /* 0 */
    double altitude;  /* the body's centre, degrees, with a standard refraction (0 when NONE) */
    tsukihi_instant when; /* all zero when NONE, and for a solar contact below the horizon */
} tsukihi_eclipse_contact;

/* What a place sees of an eclipse. */
typedef struct tsukihi_local_eclipse {
    uint32_t size;      /* in: sizeof(tsukihi_local_eclipse); out: the bytes filled in */
    int32_t type;       /* solar: as seen there (NONE when the penumbra misses the place, PARTIAL,
                           ANNULAR or TOTAL); lunar: the eclipse's */
    int32_t visible;    /* 1 when the body's refracted centre is above the horizon some time from
                           the first contact to the last, else 0 */
    int32_t reserved;   /* 0 */
    double magnitude;   /* solar: (r_sun + r_moon - d) / (2 r_sun) at the maximum; lunar: the
                           umbral magnitude */
    double obscuration; /* solar: the fraction of the Sun's disc covered at the maximum; lunar: 0 */
    tsukihi_eclipse_contact contacts[TSUKIHI_CONTACT_COUNT];
} tsukihi_local_eclipse;

/* The lunar eclipses, and the solar eclipses, whose greatest eclipse falls in the year on the
 * clock of the UTC offset, in order of time: at most capacity entries written, *count set to the
 * number the year has. With capacity > 0, out[0].size must be set. */
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_year_lunar_eclipses(int32_t year, double utc_offset_hours,
                                                             tsukihi_lunar_eclipse* out,
                                                             int32_t capacity, int32_t* count);
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_year_solar_eclipses(int32_t year, double utc_offset_hours,
                                                             tsukihi_solar_eclipse* out,
                                                             int32_t capacity, int32_t* count);

/* What a place (WGS 84, height in metres as tsukihi_compute_day) sees of the solar eclipse, or
 * of the lunar eclipse, of the new or full moon nearest jd_ut (pass the greatest eclipse's
 * jd_ut from the year's list), with its instants on the clock of the UTC offset. jd_ut must
 * lie within the range of instants on that clock. With no eclipse at that new or full moon, or
 * a solar eclipse whose penumbra misses the place, type is TSUKIHI_ECLIPSE_NONE, every contact
 * TSUKIHI_STATUS_NONE and the rest 0. */
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_local_solar_eclipse(double latitude, double longitude,
                                                             double height, double jd_ut,
                                                             double utc_offset_hours,
                                                             tsukihi_local_eclipse* out);
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_local_lunar_eclipse(double latitude, double longitude,
                                                             double height, double jd_ut,
                                                             double utc_offset_hours,
                                                             tsukihi_local_eclipse* out);

/* ---- Places ------------------------------------------------------------------------------- *
 * The built-in places: the prefectural offices of the 47 prefectures and the city halls of other
 * cities people look up (WGS 84; the project's data/places.csv names the sources), numbered 0 to
 * tsukihi_place_count() - 1, region by region from north to south. */

/* A built-in place's position and kind. 32 bytes, the same on every platform. */
typedef struct tsukihi_place_info {
    double latitude;  /* degrees north */
    double longitude; /* degrees east */
    double height;    /* metres above sea level, the ground at the office */
    int32_t region;   /* 0 Hokkaido to 7 Kyushu-Okinawa; TSUKIHI_PLACE_REGION names it */
    int32_t capital;  /* 1 for a prefectural capital (found by its prefecture's name too), else 0 */
} tsukihi_place_info;

/* The forms of name for tsukihi_place_name. */
#define TSUKIHI_PLACE_NAME 0          /* the city in romaji: "Sapporo" */
#define TSUKIHI_PLACE_NAME_JA 1       /* in kanji: "札幌" */
#define TSUKIHI_PLACE_PREFECTURE 2    /* its prefecture in romaji: "Hokkaido" */
#define TSUKIHI_PLACE_PREFECTURE_JA 3 /* in kanji, with 都, 府 or 県: "北海道", "大阪府" */
#define TSUKIHI_PLACE_REGION 4        /* its region in romaji: "Hokkaido", "Kyushu-Okinawa" */
#define TSUKIHI_PLACE_REGION_JA 5     /* in kanji: "北海道", "九州・沖縄" */

/* The number of built-in places. */
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_place_count(void);

/* The position and kind of the place of that index (TSUKIHI_ERROR_PLACE outside 0 to
 * tsukihi_place_count() - 1). */
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_place(int32_t index, tsukihi_place_info* out);

/* A name of the place of that index, in a form TSUKIHI_PLACE_ (UTF-8); NULL for an index or a
 * form out of range. */
TSUKIHI_API const char* TSUKIHI_CALL tsukihi_place_name(int32_t index, int32_t form);

/* The index of the built-in place a spelling (UTF-8) names, or -1 for none. A place is found by
 * its city or, for a capital, its prefecture: in romaji in any case, long vowels written out or
 * not ("Kochi", "kouchi", "Kōchi"), with -to, -do, -fu, -ken or -shi after a hyphen or a blank
 * ("tokyo-to", "osaka-fu", "hakodate-shi"); or in kanji with or without 市, 都, 府 or 県 ("札幌",
 * "札幌市", "北海道", "大阪府", "大阪"). Blanks around the spelling are ignored. */
TSUKIHI_API int32_t TSUKIHI_CALL tsukihi_find_place(const char* spelling);

/* A short English text for a return code ("latitude outside -90 to 90"); for a number that is
 * no code of TSUKIHI_OK to TSUKIHI_ERROR_LAST, "unknown error code". */
TSUKIHI_API const char* TSUKIHI_CALL tsukihi_error_text(int32_t code);

/* The library's version, TSUKIHI_VERSION_STRING of the build: "1.1.0". */
TSUKIHI_API const char* TSUKIHI_CALL tsukihi_version(void);

#ifdef __cplusplus
}
#endif

#endif /* TSUKIHI_H */
