"""The C library, loaded with ctypes: every call into it is in this module.

The reentrant functions (tsukihi_compute_day, the instants, the calendar) keep no state, so
they are called without any lock: ctypes releases the GIL for the length of a foreign call, and
calls from several threads run in parallel. Each call fills a struct of its own.

The four original exports (set_data, sun_rs, moon_rs, moon_age) share one calculation record in
the library, so each sequence of them that reads one date is made under one lock.
"""

from __future__ import annotations

import ctypes
import ctypes.util
import os
import struct
import threading
from pathlib import Path
from typing import Any, Callable, Dict, List, Optional, Tuple, cast

_load_lock = threading.Lock()
_exports_lock = threading.Lock()
_library: Optional[ctypes.CDLL] = None

# The eight events in the order of tsukihi_day.events (TSUKIHI_EVENT_SUNRISE = 0 ...).
EVENTS = ("sunrise", "sunset", "sun_transit", "morning_twilight", "evening_twilight",
          "moonrise", "moonset", "moon_transit")
# TSUKIHI_STATUS_OK = 0, NONE, ABOVE, BELOW.
STATUSES = ("ok", "none", "above", "below")
# TSUKIHI_PHASE_NEW = 0 ... LAST_QUARTER = 3; -1 is no phase on the date.
PHASES = ("new", "first_quarter", "full", "last_quarter")
NO_TERM = -1
NO_PHASE = -1

# The six twilights in the order of tsukihi_day.twilights (TSUKIHI_TWILIGHT_CIVIL_DAWN = 0 ...).
TWILIGHTS = ("civil_dawn", "civil_dusk", "nautical_dawn", "nautical_dusk", "astronomical_dawn",
             "astronomical_dusk")

# The sizes of tsukihi_day: the first version's (TSUKIHI_DAY_SIZE_V1; the library refuses a
# smaller struct) and the whole struct's (TSUKIHI_DAY_SIZE_V2, with the twilights and the day
# length), which Day and DAY_VALUES lay out and this module passes.
# These sizes, the Structures and the struct formats below and the header's constants repeated in
# this module are compared with the header's sizeof and offsetof by tests/layout/check_layout.py.
DAY_SIZE = 240
DAY_FULL_SIZE = 400


class Event(ctypes.Structure):
    """tsukihi_event."""

    _fields_ = [("status", ctypes.c_int32), ("reserved", ctypes.c_int32),
                ("hours", ctypes.c_double), ("angle", ctypes.c_double)]


class Day(ctypes.Structure):
    """tsukihi_day, field for field; the library writes no more than `size` bytes of it."""

    _fields_ = [("size", ctypes.c_uint32), ("weekday", ctypes.c_int32),
                ("events", Event * len(EVENTS)), ("term", ctypes.c_int32),
                ("phase", ctypes.c_int32), ("term_hours", ctypes.c_double),
                ("phase_hours", ctypes.c_double), ("moon_age", ctypes.c_double),
                ("illuminated", ctypes.c_double), ("twilights", Event * len(TWILIGHTS)),
                ("day_length", ctypes.c_double), ("day_length_change", ctypes.c_double)]


assert ctypes.sizeof(Day) == DAY_FULL_SIZE, "tsukihi_day's layout"
assert Day.twilights.offset == DAY_SIZE, "tsukihi_day's layout"

# The same struct for reading it in one step (much faster than reading field by field through
# ctypes): size, weekday; status, reserved, hours, angle of each event; term, phase,
# term_hours, phase_hours, moon_age, illuminated; status, reserved, hours, angle of each
# twilight; day_length, day_length_change (left 0 by a call that passes DAY_SIZE).
DAY_VALUES = struct.Struct("@Ii" + "iidd" * len(EVENTS) + "iidddd" + "iidd" * len(TWILIGHTS) +
                           "dd")
assert DAY_VALUES.size == DAY_FULL_SIZE, "tsukihi_day's layout"
FIRST_EVENT = 2  # the index of the first event's status in DAY_VALUES
FIRST_VERSION_VALUES = FIRST_EVENT + 4 * len(EVENTS) + 6  # the values up to illuminated


class Instant(ctypes.Structure):
    """tsukihi_instant: a civil date and hour at a UTC offset, and its Julian Day (UT)."""

    _fields_ = [("year", ctypes.c_int32), ("month", ctypes.c_int32), ("day", ctypes.c_int32),
                ("reserved", ctypes.c_int32), ("hours", ctypes.c_double),
                ("jd_ut", ctypes.c_double)]


class Phenomenon(ctypes.Structure):
    """tsukihi_phenomenon: a term's degree or a phase, with its instant."""

    _fields_ = [("what", ctypes.c_int32), ("reserved", ctypes.c_int32), ("when", Instant)]


class BodyPosition(ctypes.Structure):
    """tsukihi_body_position: one body's place at an instant (degrees; distance in AU for the
    Sun, km for the Moon)."""

    _fields_ = [(name, ctypes.c_double) for name in (
        "altitude", "airless_altitude", "azimuth", "right_ascension", "declination",
        "topocentric_right_ascension", "topocentric_declination", "hour_angle",
        "parallactic_angle", "distance", "topocentric_distance", "semidiameter")]


class Position(ctypes.Structure):
    """tsukihi_position, field for field; the library writes no more than `size` bytes of it."""

    _fields_ = [("size", ctypes.c_uint32), ("reserved", ctypes.c_int32),
                ("jd_ut", ctypes.c_double), ("delta_t", ctypes.c_double),
                ("sidereal_time", ctypes.c_double), ("equation_of_time", ctypes.c_double),
                ("sun", BodyPosition), ("moon", BodyPosition),
                ("moon_elongation", ctypes.c_double), ("moon_phase_angle", ctypes.c_double),
                ("moon_illuminated", ctypes.c_double), ("moon_bright_limb", ctypes.c_double)]


# The first version's size of tsukihi_position.
POSITION_SIZE = 264
assert ctypes.sizeof(Position) == POSITION_SIZE, "tsukihi_position's layout"


# The eclipses: TSUKIHI_CONTACT_COUNT contacts in the order of the header's TSUKIHI_CONTACT_
# (FIRST or P1, U1, SECOND or U2, GREATEST, THIRD or U3, U4, LAST or P4).
CONTACT_COUNT = 7
MAX_ECLIPSES_PER_YEAR = 5  # TSUKIHI_MAX_ECLIPSES_PER_YEAR
# TSUKIHI_ECLIPSE_NONE = 0, PENUMBRAL, PARTIAL, ANNULAR, TOTAL, HYBRID.
ECLIPSE_TYPES = ("none", "penumbral", "partial", "annular", "total", "hybrid")


class LunarEclipse(ctypes.Structure):
    """tsukihi_lunar_eclipse; a contact the type lacks is all zero."""

    _fields_ = [("size", ctypes.c_uint32), ("type", ctypes.c_int32),
                ("penumbral_magnitude", ctypes.c_double), ("umbral_magnitude", ctypes.c_double),
                ("gamma", ctypes.c_double), ("contacts", Instant * CONTACT_COUNT)]


class SolarEclipse(ctypes.Structure):
    """tsukihi_solar_eclipse: a solar eclipse, globally."""

    _fields_ = [("size", ctypes.c_uint32), ("type", ctypes.c_int32),
                ("central", ctypes.c_int32), ("reserved", ctypes.c_int32),
                ("magnitude", ctypes.c_double), ("gamma", ctypes.c_double),
                ("latitude", ctypes.c_double), ("longitude", ctypes.c_double),
                ("greatest", Instant)]


class EclipseContact(ctypes.Structure):
    """tsukihi_eclipse_contact: one contact seen from a place."""

    _fields_ = [("status", ctypes.c_int32), ("reserved", ctypes.c_int32),
                ("altitude", ctypes.c_double), ("when", Instant)]


class LocalEclipse(ctypes.Structure):
    """tsukihi_local_eclipse: what a place sees of an eclipse."""

    _fields_ = [("size", ctypes.c_uint32), ("type", ctypes.c_int32),
                ("visible", ctypes.c_int32), ("reserved", ctypes.c_int32),
                ("magnitude", ctypes.c_double), ("obscuration", ctypes.c_double),
                ("contacts", EclipseContact * CONTACT_COUNT)]


# TSUKIHI_TERMS_PER_YEAR and TSUKIHI_MAX_PHASES_PER_YEAR: the room a year's list needs.
TERMS_PER_YEAR = 30
MAX_PHASES_PER_YEAR = 52

# tsukihi_calendar, read in one step: lunisolar year, month, leap, day; rokuyo, day kanshi,
# year kanshi, holiday, seasonal_count, seasonal[4], reserved[3].
CALENDAR_INT32S = 16
CALENDAR_VALUES = struct.Struct(f"@{CALENDAR_INT32S}i")
CALENDAR_RUN = 366  # TSUKIHI_MAX_CALENDAR_DAYS: the most dates tsukihi_calendar_days takes
CalendarRun = ctypes.c_int32 * (CALENDAR_INT32S * CALENDAR_RUN)

# tsukihi_calendar_entry: kind, what, year, month, day, reserved.
ENTRY_INT32S = 6
CALENDAR_ENTRY_VALUES = struct.Struct(f"@{ENTRY_INT32S}i")
MAX_CALENDAR_ENTRIES = 72  # TSUKIHI_MAX_CALENDAR_ENTRIES
ENTRY_KINDS = {1: "holiday", 2: "seasonal"}  # TSUKIHI_ENTRY_HOLIDAY, TSUKIHI_ENTRY_SEASONAL

# The kinds of tsukihi_calendar_name.
NAME_ROKUYO = 1
NAME_KANSHI = 2
NAME_HOLIDAY = 3
NAME_SEASONAL = 4

ERROR_YEAR_RANGE = 9  # TSUKIHI_ERROR_YEAR_RANGE


class TsukihiError(ValueError):
    """An argument the library refused; the message is the library's own text for the return
    code, which is in `code` (a TSUKIHI_ERROR_ value of tsukihi.h)."""

    def __init__(self, code: int, text: str):
        super().__init__(text)
        self.code = code


def _declare(lib: ctypes.CDLL) -> ctypes.CDLL:
    c_double_p = ctypes.POINTER(ctypes.c_double)
    c_int32_p = ctypes.POINTER(ctypes.c_int32)
    i32, real = ctypes.c_int32, ctypes.c_double

    lib.tsukihi_compute_day.argtypes = [real, real, real, i32, i32, i32, real,
                                        ctypes.POINTER(Day)]
    lib.tsukihi_compute_day.restype = i32
    lib.tsukihi_compute_days.argtypes = [real, real, real, i32, i32, i32, i32, real,
                                         ctypes.POINTER(Day)]
    lib.tsukihi_compute_days.restype = i32
    lib.tsukihi_moon_age.argtypes = [i32, i32, i32, real, real, c_double_p]
    lib.tsukihi_moon_age.restype = i32
    for name in ("tsukihi_term_name", "tsukihi_term_name_en", "tsukihi_term_reading",
                 "tsukihi_error_text"):
        getattr(lib, name).argtypes = [i32]
        getattr(lib, name).restype = ctypes.c_char_p  # copied to bytes by ctypes
    phenomena = ctypes.POINTER(Phenomenon)
    for name in ("tsukihi_year_terms", "tsukihi_year_phases"):
        getattr(lib, name).argtypes = [i32, real, phenomena, i32, c_int32_p]
        getattr(lib, name).restype = i32
    lib.tsukihi_julian_day.argtypes = [i32, i32, i32, real, real, c_double_p]
    lib.tsukihi_julian_day.restype = i32
    lib.tsukihi_moon_phase.argtypes = [real, c_double_p, c_double_p, c_double_p]
    lib.tsukihi_moon_phase.restype = i32
    for name in ("tsukihi_phase_name", "tsukihi_phase_name_en"):
        getattr(lib, name).argtypes = [i32]
        getattr(lib, name).restype = ctypes.c_char_p
    lib.tsukihi_calendar_days.argtypes = [i32, i32, i32, i32, c_int32_p]
    lib.tsukihi_calendar_days.restype = i32
    lib.tsukihi_calendar_year.argtypes = [i32, c_int32_p, i32, c_int32_p]
    lib.tsukihi_calendar_year.restype = i32
    lib.tsukihi_calendar_name.argtypes = [i32, i32, i32]
    lib.tsukihi_calendar_name.restype = ctypes.c_char_p
    lib.tsukihi_place_count.argtypes = []
    lib.tsukihi_place_count.restype = i32
    lib.tsukihi_place.argtypes = [i32, ctypes.c_void_p]
    lib.tsukihi_place.restype = i32
    lib.tsukihi_place_name.argtypes = [i32, i32]
    lib.tsukihi_place_name.restype = ctypes.c_char_p
    lib.tsukihi_find_place.argtypes = [ctypes.c_char_p]
    lib.tsukihi_find_place.restype = i32
    lib.tsukihi_compute_position.argtypes = [real, real, real, real, ctypes.POINTER(Position)]
    lib.tsukihi_compute_position.restype = i32
    lib.tsukihi_compute_position_civil.argtypes = [real, real, real, i32, i32, i32, real, real,
                                                   ctypes.POINTER(Position)]
    lib.tsukihi_compute_position_civil.restype = i32
    for name, entry in (("tsukihi_year_lunar_eclipses", LunarEclipse),
                        ("tsukihi_year_solar_eclipses", SolarEclipse)):
        getattr(lib, name).argtypes = [i32, real, ctypes.POINTER(entry), i32, c_int32_p]
        getattr(lib, name).restype = i32
    for name in ("tsukihi_local_solar_eclipse", "tsukihi_local_lunar_eclipse"):
        getattr(lib, name).argtypes = [real, real, real, real, real,
                                       ctypes.POINTER(LocalEclipse)]
        getattr(lib, name).restype = i32
    lib.tsukihi_version.argtypes = []
    lib.tsukihi_version.restype = ctypes.c_char_p

    lib.set_data.argtypes = [real, real, real, i32, i32, i32, c_int32_p, c_double_p]
    lib.set_data.restype = ctypes.c_char_p  # copied to bytes at once, under the lock
    for name in ("sun_rs", "moon_rs"):
        getattr(lib, name).argtypes = [i32, c_double_p, c_double_p]
        getattr(lib, name).restype = None
    lib.moon_age.argtypes = [i32, c_double_p]
    lib.moon_age.restype = None
    return lib


def load_library() -> ctypes.CDLL:
    """Loads the C library once: the path in TSUKIHI_LIBRARY if set, else the copy inside this
    package (where the wheel puts it), else the system's loader (an installed libtsukihi.so.1)."""
    global _library
    library = _library
    if library is not None:  # loaded: no lock on the path every call takes
        return library
    with _load_lock:
        if _library is not None:
            return _library
        explicit = os.environ.get("TSUKIHI_LIBRARY")
        if explicit:
            # A path the user named is used or reported, never silently replaced.
            try:
                _library = _declare(ctypes.CDLL(explicit))
            except AttributeError as error:  # an older libtsukihi without the reentrant API
                raise OSError(f"TSUKIHI_LIBRARY={explicit}: {error}") from None
            return _library
        here = Path(__file__).resolve().parent
        candidates = [str(here / name) for name in ("libtsukihi.so", "libtsukihi.so.1")]
        candidates += [name for name in (ctypes.util.find_library("tsukihi"), "libtsukihi.so.1")
                       if name]
        errors = []
        for candidate in candidates:
            if os.sep in candidate and not os.path.exists(candidate):
                errors.append(f"{candidate}: not there")
                continue
            try:
                _library = _declare(ctypes.CDLL(candidate))
                return _library
            except (OSError, AttributeError) as error:  # AttributeError: an older libtsukihi
                errors.append(f"{candidate}: {error}")
        raise OSError("libtsukihi 1.1 or later not found (install the tsukihi wheel, or set "
                      "TSUKIHI_LIBRARY to the library's path): " + "; ".join(errors))


def _check(lib: ctypes.CDLL, code: int) -> None:
    if code != 0:
        text = lib.tsukihi_error_text(code)
        raise TsukihiError(code, text.decode("utf-8") if text else f"error {code}")


def _values(result: Any) -> Tuple[Any, ...]:
    """The fields of a day the library filled in (a Day, or the bytes of one), in the order of
    DAY_VALUES: only those of the first version (FIRST_VERSION_VALUES of them) from a library
    that fills no more."""
    values = DAY_VALUES.unpack_from(result)
    if values[0] < DAY_SIZE:  # cannot happen with a library that accepted the call
        raise RuntimeError(f"libtsukihi filled {values[0]} bytes of tsukihi_day")
    return values if values[0] >= DAY_FULL_SIZE else values[:FIRST_VERSION_VALUES]


def compute_day(latitude: float, longitude: float, height: float, year: int, month: int,
                day: int, utc_offset: float) -> Tuple[Any, ...]:
    """tsukihi_compute_days for the one date (the day that every run holding the date gives
    it, as Almanac.days reads it) into a new struct of the whole size, returned as the tuple of
    its fields in the order of DAY_VALUES (see _values); TsukihiError for a refused argument."""
    lib = load_library()
    result = Day()
    result.size = DAY_FULL_SIZE
    _check(lib, lib.tsukihi_compute_days(latitude, longitude, height, year, month, day, 1,
                                         utc_offset, ctypes.byref(result)))
    return _values(result)


# One tsukihi_day of the whole size with nothing but its size set, and a run of the most dates
# a call takes of them: a run's structs start as copies.
_EMPTY_DAY = bytes(memoryview(Day(size=DAY_FULL_SIZE)))
_EMPTY_RUN = _EMPTY_DAY * CALENDAR_RUN
# Each thread's buffer for a run's structs, made at its first run and kept: a buffer made for
# each call is memory the operating system maps afresh, whose page faults cost up to a third of
# the library's own time for a year, all of it with the GIL held.
_run_buffers = threading.local()


def compute_days_bytes(latitude: float, longitude: float, height: float, year: int, month: int,
                       day: int, count: int, utc_offset: float) -> bytes:
    """tsukihi_compute_days: count (1 to CALENDAR_RUN) consecutive dates from the date on one
    offset, in one call, returned as the library wrote them, count structs of DAY_FULL_SIZE
    bytes each (read one with _values); TsukihiError for a refused argument. The structs are
    neither set nor read through ctypes one by one, which for a year would add about a tenth to
    the library's own time."""
    lib = load_library()
    if not 1 <= count <= CALENDAR_RUN:  # refused by the library, which reads none of them
        _check(lib, lib.tsukihi_compute_days(latitude, longitude, height, year, month, day,
                                             count, utc_offset, (Day * 1)()))
    # Taken from the thread while in use, so that a call made meanwhile in the same thread (by
    # a signal handler) makes its own.
    kept = getattr(_run_buffers, "kept", None)
    _run_buffers.kept = None
    if kept is None:
        buffer = bytearray(_EMPTY_RUN)
        kept = (buffer, (Day * CALENDAR_RUN).from_buffer(buffer))
    buffer, structs = kept
    used = count * DAY_FULL_SIZE
    try:
        buffer[:used] = memoryview(_EMPTY_RUN)[:used]
        _check(lib, lib.tsukihi_compute_days(latitude, longitude, height, year, month, day,
                                             count, utc_offset, structs))
        filled = min(memoryview(buffer).cast("I")[:used // 4:DAY_FULL_SIZE // 4])
        if filled < DAY_SIZE:  # cannot happen with a library that accepted the call
            raise RuntimeError(f"libtsukihi filled {filled} bytes of tsukihi_day")
        return bytes(memoryview(buffer)[:used])
    finally:
        _run_buffers.kept = kept


def _body(b: BodyPosition) -> Dict[str, Any]:
    return {name: getattr(b, name) for name, _ in BodyPosition._fields_}


def _position(result: Position) -> Dict[str, Any]:
    if result.size < POSITION_SIZE:  # cannot happen with a library that accepted the call
        raise RuntimeError(f"libtsukihi filled {result.size} bytes of tsukihi_position")
    values = {name: getattr(result, name) for name, _ in Position._fields_
              if name not in ("size", "reserved")}
    values["sun"], values["moon"] = _body(result.sun), _body(result.moon)
    return values


def compute_position(latitude: float, longitude: float, height: float,
                     jd_ut: float) -> Dict[str, Any]:
    """tsukihi_compute_position: the fields of tsukihi_position by name, each body's as a dict."""
    lib = load_library()
    result = Position()
    result.size = POSITION_SIZE
    _check(lib, lib.tsukihi_compute_position(latitude, longitude, height, jd_ut,
                                             ctypes.byref(result)))
    return _position(result)


def compute_position_civil(latitude: float, longitude: float, height: float, year: int,
                           month: int, day: int, utc_offset: float,
                           hours: float) -> Dict[str, Any]:
    """tsukihi_compute_position_civil, as compute_position."""
    lib = load_library()
    result = Position()
    result.size = POSITION_SIZE
    _check(lib, lib.tsukihi_compute_position_civil(latitude, longitude, height, year, month, day,
                                                   utc_offset, hours, ctypes.byref(result)))
    return _position(result)


def moon_age(year: int, month: int, day: int, utc_offset: float, hours: float) -> float:
    """tsukihi_moon_age: days since the new moon at an hour of the civil date."""
    lib = load_library()
    age = ctypes.c_double()
    _check(lib, lib.tsukihi_moon_age(year, month, day, utc_offset, hours, ctypes.byref(age)))
    return age.value


def term_names(degree: int) -> Tuple[str, str]:
    """The term's name in Japanese and in English; empty for a degree that names nothing."""
    lib = load_library()
    japanese, english = lib.tsukihi_term_name(degree), lib.tsukihi_term_name_en(degree)
    return (japanese or b"").decode("utf-8"), (english or b"").decode("utf-8")


def term_reading(degree: int) -> str:
    """The term's romanised reading ("Risshun", "Doyō"); empty for a degree that names nothing."""
    return (load_library().tsukihi_term_reading(degree) or b"").decode("utf-8")


def error(code: int) -> TsukihiError:
    """The error the library gives for a return code, for an argument refused before the call
    (a year that a 32-bit integer cannot hold)."""
    text = load_library().tsukihi_error_text(code)
    return TsukihiError(code, text.decode("utf-8") if text else f"error {code}")


# (what, year, month, day, hours, jd_ut) of one term or phase.
Timed = Tuple[int, int, int, int, float, float]


def _year_list(function: Callable[..., int], year: int, utc_offset: float,
               capacity: int) -> List[Timed]:
    lib = load_library()
    count = ctypes.c_int32()
    while True:
        out = (Phenomenon * capacity)()
        _check(lib, function(year, utc_offset, out, capacity, ctypes.byref(count)))
        if count.value <= capacity:
            break
        capacity = count.value  # a library whose years hold more: ask again with room for all
    return [(p.what, p.when.year, p.when.month, p.when.day, p.when.hours, p.when.jd_ut)
            for p in out[:count.value]]


def year_terms(year: int, utc_offset: float) -> List[Timed]:
    """tsukihi_year_terms: the solar terms and seasonal days whose civil date lies in the year,
    in order of time, each with the Sun's longitude in degrees."""
    return _year_list(load_library().tsukihi_year_terms, year, utc_offset, TERMS_PER_YEAR)


def year_phases(year: int, utc_offset: float) -> List[Timed]:
    """tsukihi_year_phases: the Moon's principal phases of the year (0 new ... 3 last quarter)."""
    return _year_list(load_library().tsukihi_year_phases, year, utc_offset,
                      MAX_PHASES_PER_YEAR)


def _eclipse_list(function: Any, entry: Any, year: int, utc_offset: float) -> List[Any]:
    lib = load_library()
    count = ctypes.c_int32()
    capacity = MAX_ECLIPSES_PER_YEAR
    while True:
        out = (entry * capacity)()
        out[0].size = ctypes.sizeof(entry)
        _check(lib, function(year, utc_offset, out, capacity, ctypes.byref(count)))
        if count.value <= capacity:
            break
        capacity = count.value  # a library whose years hold more: ask again with room for all
    return list(out[:count.value])


def _jd(instant: Instant) -> Optional[float]:
    """An instant's Julian Day (UT), None for an empty one (all zero)."""
    return instant.jd_ut if instant.jd_ut != 0.0 else None


def year_lunar_eclipses(year: int, utc_offset: float) -> List[Dict[str, Any]]:
    """tsukihi_year_lunar_eclipses: each eclipse as a dict, its contacts as CONTACT_COUNT Julian
    Days (UT), None for a contact the type lacks."""
    return [{"type": ECLIPSE_TYPES[e.type], "penumbral_magnitude": e.penumbral_magnitude,
             "umbral_magnitude": e.umbral_magnitude, "gamma": e.gamma,
             "contacts": [_jd(c) for c in e.contacts]}
            for e in _eclipse_list(load_library().tsukihi_year_lunar_eclipses, LunarEclipse,
                                   year, utc_offset)]


def year_solar_eclipses(year: int, utc_offset: float) -> List[Dict[str, Any]]:
    """tsukihi_year_solar_eclipses: each eclipse as a dict, greatest its Julian Day (UT)."""
    return [{"type": ECLIPSE_TYPES[e.type], "central": bool(e.central),
             "magnitude": e.magnitude, "gamma": e.gamma, "latitude": e.latitude,
             "longitude": e.longitude, "greatest": e.greatest.jd_ut}
            for e in _eclipse_list(load_library().tsukihi_year_solar_eclipses, SolarEclipse,
                                   year, utc_offset)]


def local_eclipse(solar: bool, latitude: float, longitude: float, height: float, jd_ut: float,
                  utc_offset: float) -> Dict[str, Any]:
    """tsukihi_local_solar_eclipse or tsukihi_local_lunar_eclipse: type, visible, magnitude,
    obscuration, and contacts, CONTACT_COUNT (status, altitude, jd_ut or None) tuples with
    status one of STATUSES."""
    lib = load_library()
    result = LocalEclipse()
    result.size = ctypes.sizeof(LocalEclipse)
    function = lib.tsukihi_local_solar_eclipse if solar else lib.tsukihi_local_lunar_eclipse
    _check(lib, function(latitude, longitude, height, jd_ut, utc_offset, ctypes.byref(result)))
    return {"type": ECLIPSE_TYPES[result.type], "visible": bool(result.visible),
            "magnitude": result.magnitude, "obscuration": result.obscuration,
            "contacts": [(STATUSES[c.status], c.altitude, _jd(c.when))
                         for c in result.contacts]}


def julian_day(year: int, month: int, day: int, utc_offset: float, hours: float) -> float:
    """tsukihi_julian_day: the Julian Day (UT) of an hour of a civil date."""
    lib = load_library()
    jd = ctypes.c_double()
    _check(lib, lib.tsukihi_julian_day(year, month, day, utc_offset, hours, ctypes.byref(jd)))
    return jd.value


def moon_phase(jd_ut: float) -> Tuple[float, float, float]:
    """tsukihi_moon_phase: the Moon's elongation, phase angle and illuminated fraction."""
    lib = load_library()
    elongation, angle, illuminated = ctypes.c_double(), ctypes.c_double(), ctypes.c_double()
    _check(lib, lib.tsukihi_moon_phase(jd_ut, ctypes.byref(elongation), ctypes.byref(angle),
                                       ctypes.byref(illuminated)))
    return elongation.value, angle.value, illuminated.value


def phase_names(phase: int) -> Tuple[str, str]:
    """The phase's name in Japanese and in English; empty for a value that names nothing."""
    lib = load_library()
    japanese, english = lib.tsukihi_phase_name(phase), lib.tsukihi_phase_name_en(phase)
    return (japanese or b"").decode("utf-8"), (english or b"").decode("utf-8")


def calendar_days(year: int, month: int, day: int, count: int) -> List[Tuple[int, ...]]:
    """tsukihi_calendar_days: the calendar of count (1 to CALENDAR_RUN) consecutive dates, each
    as the tuple of tsukihi_calendar's sixteen fields."""
    lib = load_library()
    out = CalendarRun()
    _check(lib, lib.tsukihi_calendar_days(year, month, day, count, out))
    size = CALENDAR_VALUES.size
    return list(CALENDAR_VALUES.iter_unpack(memoryview(out).cast("B")[:count * size]))


def calendar_year(year: int) -> List[Tuple[int, int, int, int, int]]:
    """tsukihi_calendar_year: the holidays and seasonal days of the year in date order, each as
    (kind, what, year, month, day)."""
    lib = load_library()
    count = ctypes.c_int32()
    capacity = MAX_CALENDAR_ENTRIES
    while True:
        out = (ctypes.c_int32 * (ENTRY_INT32S * capacity))()
        _check(lib, lib.tsukihi_calendar_year(year, out, capacity, ctypes.byref(count)))
        if count.value <= capacity:
            break
        capacity = count.value
    size = CALENDAR_ENTRY_VALUES.size
    entries = CALENDAR_ENTRY_VALUES.iter_unpack(memoryview(out).cast("B")[:count.value * size])
    return [cast(Tuple[int, int, int, int, int], entry[:5]) for entry in entries]


def calendar_name(kind: int, value: int) -> Tuple[str, str]:
    """tsukihi_calendar_name in Japanese and in English; empty for a value out of range."""
    lib = load_library()
    japanese = lib.tsukihi_calendar_name(kind, value, 0)
    english = lib.tsukihi_calendar_name(kind, value, 1)
    return (japanese or b"").decode("utf-8"), (english or b"").decode("utf-8")


# tsukihi_place_info: latitude, longitude, height, region, capital.
PLACE_INFO = struct.Struct("@3d2i")


PlaceNames = Tuple[str, str, str, str, str, str]
PlaceInfo = Tuple[float, float, float, int, int]


def place(index: int) -> Tuple[PlaceNames, PlaceInfo]:
    """tsukihi_place and tsukihi_place_name: the place's six names (city, city in kanji,
    prefecture, prefecture in kanji, region, region in kanji) and (latitude, longitude, height,
    region, capital)."""
    lib = load_library()
    out = ctypes.create_string_buffer(PLACE_INFO.size)
    _check(lib, lib.tsukihi_place(index, out))
    names = tuple(lib.tsukihi_place_name(index, form).decode("utf-8") for form in range(6))
    return cast(PlaceNames, names), cast(PlaceInfo, PLACE_INFO.unpack(out.raw))


def place_count() -> int:
    """tsukihi_place_count: the number of built-in places."""
    return int(load_library().tsukihi_place_count())


def find_place(spelling: str) -> int:
    """tsukihi_find_place: the index of the built-in place a spelling names, or -1."""
    return int(load_library().tsukihi_find_place(spelling.encode("utf-8")))


def version() -> str:
    """The library's version, "1.1.0"."""
    return str(load_library().tsukihi_version().decode("ascii"))


# (hours, angle) of one event as sun_rs or moon_rs gives it.
Pair = Tuple[float, float]
SUN_RS_EVENTS = ("sunrise", "sunset", "sun_transit", "morning_twilight", "evening_twilight")
MOON_RS_EVENTS = ("moonrise", "moonset", "moon_transit")


def exported_day(latitude: float, longitude: float, height: float, year: int, month: int,
                 day: int) -> Tuple[int, bytes, float, List[Pair], List[Pair], float]:
    """The four exports' values of one date: weekday, the term's Shift-JIS name, its hour, the
    Sun's events (sun_rs indexes 1 to 5), the Moon's (moon_rs 1 to 3), moon_age at 12h."""
    lib = load_library()
    weekday, term_hour = ctypes.c_int32(), ctypes.c_double()
    time, angle, age = ctypes.c_double(), ctypes.c_double(), ctypes.c_double()
    with _exports_lock:
        name = lib.set_data(latitude, longitude, height, year, month, day, ctypes.byref(weekday),
                            ctypes.byref(term_hour))
        sun = []
        for index in range(1, len(SUN_RS_EVENTS) + 1):
            lib.sun_rs(index, ctypes.byref(time), ctypes.byref(angle))
            sun.append((time.value, angle.value))
        moon = []
        for index in range(1, len(MOON_RS_EVENTS) + 1):
            lib.moon_rs(index, ctypes.byref(time), ctypes.byref(angle))
            moon.append((time.value, angle.value))
        lib.moon_age(12, ctypes.byref(age))
        return weekday.value, bytes(name), term_hour.value, sun, moon, age.value


def exported_moon_age(latitude: float, longitude: float, height: float, year: int, month: int,
                      day: int, hour: int) -> float:
    """moon_age at a whole hour of the date, after set_data."""
    lib = load_library()
    weekday, term_hour, age = ctypes.c_int32(), ctypes.c_double(), ctypes.c_double()
    with _exports_lock:
        lib.set_data(latitude, longitude, height, year, month, day, ctypes.byref(weekday),
                     ctypes.byref(term_hour))
        lib.moon_age(hour, ctypes.byref(age))
        return age.value
