"""The daily almanac of the Sun and the Moon for an observer in Japan.

A thin ctypes layer over the tsukihi C library::

    import datetime
    from tsukihi import Almanac

    day = Almanac(35.6581, 139.7414, 0.0).day(datetime.date(2026, 5, 20))
    print(day.sunrise.time, day.moonrise.time, day.term, day.moon_age_noon)

The library is found through the environment variable TSUKIHI_LIBRARY (a path), then next to
this package, then by the system's loader. The C library keeps one calculation state for the
whole process, so every sequence of calls is made under one lock: an Almanac may be used from
several threads at once.
"""

from __future__ import annotations

import ctypes
import ctypes.util
import datetime
import os
import threading
from dataclasses import dataclass
from pathlib import Path

__all__ = ["Almanac", "Day", "Event", "load_library"]
__version__ = "1.0.0"

_lock = threading.Lock()
_library: ctypes.CDLL | None = None

_SUN_EVENTS = ("sunrise", "sunset", "sun_transit", "morning_twilight", "evening_twilight")
_MOON_EVENTS = ("moonrise", "moonset", "moon_transit")


def _declare(lib: ctypes.CDLL) -> ctypes.CDLL:
    c_double_p = ctypes.POINTER(ctypes.c_double)
    c_int32_p = ctypes.POINTER(ctypes.c_int32)
    lib.set_data.argtypes = [ctypes.c_double, ctypes.c_double, ctypes.c_double, ctypes.c_int32,
                             ctypes.c_int32, ctypes.c_int32, c_int32_p, c_double_p]
    lib.set_data.restype = ctypes.c_char_p  # copied to bytes at once, under the lock
    for name in ("sun_rs", "moon_rs"):
        getattr(lib, name).argtypes = [ctypes.c_int32, c_double_p, c_double_p]
        getattr(lib, name).restype = None
    lib.moon_age.argtypes = [ctypes.c_int32, c_double_p]
    lib.moon_age.restype = None
    return lib


def load_library() -> ctypes.CDLL:
    """Loads the C library once: TSUKIHI_LIBRARY, then beside the package, then the loader."""
    global _library
    with _lock:
        if _library is not None:
            return _library
        explicit = os.environ.get("TSUKIHI_LIBRARY")
        if explicit:
            # A path the user named is used or reported, never silently replaced.
            _library = _declare(ctypes.CDLL(explicit))
            return _library
        here = Path(__file__).resolve().parent
        candidates = [str(here / name) for name in ("libtsukihi.so.1", "libtsukihi.so")]
        candidates += [name for name in (ctypes.util.find_library("tsukihi"), "libtsukihi.so.1")
                       if name]
        errors = []
        for candidate in candidates:
            if os.sep in candidate and not os.path.exists(candidate):
                continue
            try:
                _library = _declare(ctypes.CDLL(candidate))
                return _library
            except OSError as error:
                errors.append(f"{candidate}: {error}")
        raise OSError("libtsukihi not found (set TSUKIHI_LIBRARY to its path): "
                      + "; ".join(errors))


@dataclass(frozen=True)
class Event:
    """One rise, set, transit or twilight of the date.

    hours: the time in hours of Japan Standard Time from 0h of the date, as the library gives
    it (Moon times may lie below 0 or at 24 and more: the event then belongs to the day before
    or after). time: the same as a datetime.time, or None when the event does not fall on the
    date or was not found. angle: the azimuth in degrees (north 0, east 90), or the altitude
    for a transit. found: False when the search failed or the body cannot reach the horizon or
    the twilight depression that day.
    """

    hours: float
    angle: float
    found: bool
    time: datetime.time | None


def _event(hours: float, angle: float) -> Event:
    found = not (hours == 0.0 and angle == 0.0)
    clock = None
    if found and 0.0 <= hours < 24.0:
        microseconds = min(round(hours * 3_600_000_000), 86_400_000_000 - 1)
        seconds, micro = divmod(microseconds, 1_000_000)
        clock = datetime.time(seconds // 3600, seconds // 60 % 60, seconds % 60, micro)
    return Event(hours, angle, found, clock)


@dataclass(frozen=True)
class Day:
    """The almanac of one date at one place. weekday: 0 Sunday to 6 Saturday. term: the solar
    term or seasonal day whose boundary the Sun crosses on the date ("" if none), at term_hour.
    moon_age_noon: the Moon's age in days at 12h (99.0 if it could not be computed)."""

    date: datetime.date
    weekday: int
    term: str
    term_hour: float
    sunrise: Event
    sunset: Event
    sun_transit: Event
    morning_twilight: Event
    evening_twilight: Event
    moonrise: Event
    moonset: Event
    moon_transit: Event
    moon_age_noon: float


class Almanac:
    """The almanac at one place: latitude and longitude in degrees (WGS 84, north and east
    positive) and height above sea level in metres."""

    def __init__(self, latitude: float, longitude: float, height: float = 0.0):
        self.latitude = float(latitude)
        self.longitude = float(longitude)
        self.height = float(height)
        self._lib = load_library()

    def _set(self, date: datetime.date) -> tuple[int, bytes, float]:
        weekday = ctypes.c_int32()
        term_hour = ctypes.c_double()
        name = self._lib.set_data(self.latitude, self.longitude, self.height, date.year,
                                  date.month, date.day, ctypes.byref(weekday),
                                  ctypes.byref(term_hour))
        return weekday.value, name, term_hour.value

    def _age(self, hour: int) -> float:
        age = ctypes.c_double()
        self._lib.moon_age(int(hour), ctypes.byref(age))
        return age.value

    def day(self, date: datetime.date) -> Day:
        """Every result of the date."""
        time, angle = ctypes.c_double(), ctypes.c_double()
        with _lock:
            weekday, name, term_hour = self._set(date)
            events = {}
            for index, key in enumerate(_SUN_EVENTS, start=1):
                self._lib.sun_rs(index, ctypes.byref(time), ctypes.byref(angle))
                events[key] = _event(time.value, angle.value)
            for index, key in enumerate(_MOON_EVENTS, start=1):
                self._lib.moon_rs(index, ctypes.byref(time), ctypes.byref(angle))
                events[key] = _event(time.value, angle.value)
            age = self._age(12)
        return Day(date=date, weekday=weekday, term=name.decode("cp932"), term_hour=term_hour,
                   moon_age_noon=age, **events)

    def moon_age(self, date: datetime.date, hour: int = 12) -> float:
        """The Moon's age in days at a whole hour of the date (24 is 0h of the next day), to a
        tenth of a day; 99.0 if it could not be computed."""
        with _lock:
            self._set(date)
            return self._age(hour)
