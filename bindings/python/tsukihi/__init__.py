"""The daily almanac of the Sun and the Moon, for any place on Earth and any UTC offset, with the
conventions of the Japanese almanac.

    import datetime
    from tsukihi import Almanac

    day = Almanac(35.6895, 139.6917, 40.0).day(datetime.date(2026, 3, 20))  # JST by default
    print(day.sunrise.status, day.sunrise.hhmm, day.moonrise.hhmm, day.term, day.moon_age_noon)
    day.sunrise.at  # the instant, an aware datetime on the day's clock

Any clock: utc_offset=1.0, or a zone, tz=zoneinfo.ZoneInfo("Europe/London"), which gives each date
the offset in force at its local noon, as the tsukihi program's --tz does; Almanac.days lists a
range of dates.

The Japanese calendar of a date and of a year, and the instants of the solar terms and of the
Moon's phases, need no place:

    tsukihi.calendar_day(datetime.date(2026, 1, 1))  # 旧暦11月13日, 大安, 干支, holiday, 雑節
    tsukihi.calendar_year(2026)                       # the holidays and 雑節 of the year
    tsukihi.solar_terms(2026)                         # the 24 terms and 6 seasonal days
    tsukihi.moon_phases(2026)                         # 新月, 上弦, 満月, 下弦 with their instants
    tsukihi.moon_phase(datetime.datetime.now(datetime.timezone.utc))

Where the Sun and the Moon stand at a moment, seen from the place (altitude, azimuth, distance,
the Moon's phase and the orientation of its lit side):

    Almanac(35.6895, 139.6917, 40.0).position(datetime.datetime.now(datetime.timezone.utc))

The C library comes inside the package (the wheel carries libtsukihi.so); TSUKIHI_LIBRARY, a
path, overrides it. The library's reentrant API keeps no state, so an Almanac may be used from
any number of threads at once, and the calls run in parallel (the GIL is released while the
library computes).
"""

from __future__ import annotations

import datetime
import math
import operator
import sys
from dataclasses import dataclass
from typing import (TYPE_CHECKING, Any, Callable, Dict, Iterable, Iterator, List, NamedTuple,
                    Optional, Sequence, Tuple, Union)

from . import _native
from ._native import TsukihiError, load_library

__all__ = ["Almanac", "Day", "Event", "LegacyDay", "TsukihiError", "load_library",
           "library_version", "FIRST_YEAR", "LAST_YEAR", "STATUSES", "PHASES",
           "CalendarDay", "CalendarEntry", "SolarTerm", "PrincipalPhase", "MoonPhase",
           "calendar_day", "calendar_days", "calendar_year", "solar_terms", "moon_phases",
           "moon_phase", "Place", "find_place", "places", "BodyPosition", "Position",
           "SolarEclipse", "LunarEclipse", "LocalEclipse", "EclipseContact", "solar_eclipses",
           "lunar_eclipses", "LUNAR_CONTACTS", "SOLAR_CONTACTS"]
__version__ = "1.1.0"

# The years the library accepts (TSUKIHI_MIN_YEAR and TSUKIHI_MAX_YEAR of tsukihi.h).
FIRST_YEAR = 1901
LAST_YEAR = 2099

# The values of Event.status and of Day.phase.
STATUSES = _native.STATUSES
PHASES = _native.PHASES

_INT32_MIN = -(2**31)
_INT32_MAX = 2**31 - 1

Offset = Union[float, datetime.timedelta, datetime.timezone]
# A clock: an offset, or a time zone (any datetime.tzinfo, such as zoneinfo.ZoneInfo) whose offset
# follows the date.
Clock = Union[float, datetime.timedelta, datetime.tzinfo]


def library_version() -> str:
    """The version of the loaded C library ("1.1.0")."""
    return _native.version()


def _hhmm(hours: float) -> str:
    """HH:MM rounded to the nearest minute, half a minute up, as the tsukihi program prints it;
    the minute carries into the hour, so the last half minute of a date reads 24:00."""
    scaled = hours * 60.0
    whole = math.floor(scaled)
    minutes = whole + (1 if scaled - whole >= 0.5 else 0)
    return f"{minutes // 60:02d}:{minutes % 60:02d}"


def _clock(hours: float) -> datetime.time:
    microseconds = min(round(hours * 3_600_000_000), 86_400_000_000 - 1)
    seconds, micro = divmod(microseconds, 1_000_000)
    return datetime.time(seconds // 3600, seconds // 60 % 60, seconds % 60, micro)


_MICROSECONDS_PER_DAY = 86_400_000_000


def _microseconds(hours: float) -> int:
    """Hours of a date to whole microseconds, kept within the date."""
    return min(round(hours * 3_600_000_000), _MICROSECONDS_PER_DAY - 1)


_fixed_zones: Dict[float, datetime.timezone] = {}


def _fixed_zone(offset: float) -> datetime.timezone:
    """The fixed datetime.timezone of an offset in hours (made once for each of the first few
    hundred offsets seen; a clock has few)."""
    zone = _fixed_zones.get(offset)
    if zone is None:
        zone = datetime.timezone(datetime.timedelta(hours=offset))
        if len(_fixed_zones) < 256:
            _fixed_zones[offset] = zone
    return zone


def _midnight(date: datetime.date, offset: float) -> datetime.datetime:
    """0h of a civil date on the clock `offset` hours ahead of UTC, aware of that offset."""
    return datetime.datetime(date.year, date.month, date.day, tzinfo=_fixed_zone(offset))


_timedelta = datetime.timedelta


def _at(midnight: datetime.datetime, hours: float) -> datetime.datetime:
    return midnight + _timedelta(0, 0, _microseconds(hours))  # days, seconds, microseconds


class Event(NamedTuple):
    """One rise, set, transit or twilight of the date (an immutable named tuple).

    status: "ok" (it happens on the date), "none" (not on this date: it happens on a
    neighbouring one), "above" (the body stays above the event's altitude all day: the midnight
    sun, the Moon up all day; for twilight, twilight all night) or "below" (it stays below all
    day: the polar night, the Moon down all day).
    When the status is "ok": hours, the time in hours of the civil date, from 0 to below 24;
    angle, the azimuth in degrees (north 0, east 90) for a rise, set or twilight, the altitude
    with refraction for a transit; time, the hours as a datetime.time (to the microsecond); hhmm,
    the time rounded to the minute as the tsukihi program shows it ("06:50"; "24:00" in the
    last half minute); at, the instant as a datetime aware of the day's UTC offset (its date and
    time are the date and time, its astimezone() any other clock). Otherwise all five are None.
    """

    status: str
    hours: Optional[float] = None
    angle: Optional[float] = None
    at: Optional[datetime.datetime] = None

    @property
    def found(self) -> bool:
        """True when the event happens on the date (status "ok")."""
        return self.status == "ok"

    @property
    def time(self) -> Optional[datetime.time]:
        return None if self.hours is None else _clock(self.hours)

    @property
    def hhmm(self) -> Optional[str]:
        return None if self.hours is None else _hhmm(self.hours)


def _named(names: Tuple[str, ...], value: int) -> str:
    if not 0 <= value < len(names):  # a library newer than this package
        raise RuntimeError(f"libtsukihi gave {value}, not one of {names}")
    return names[value]


# The events that are not on the date, made once: they carry nothing but their status.
_ABSENT = {code: Event(status) for code, status in enumerate(STATUSES) if status != "ok"}


_new_event = tuple.__new__  # Event's own __new__ without its argument handling


def _event(status: int, hours: float, angle: float, midnight: datetime.datetime) -> Event:
    if status == 0:  # _at written out: this runs for every event of every day
        at = midnight + _timedelta(0, 0, min(round(hours * 3_600_000_000),
                                             _MICROSECONDS_PER_DAY - 1))
        return _new_event(Event, ("ok", hours, angle, at))
    absent = _ABSENT.get(status)
    return absent if absent is not None else Event(_named(STATUSES, status))


@dataclass(frozen=True)
class Day:
    """The almanac of one civil date at one place.

    utc_offset: the hours of the clock the times are given in (9.0 for Japan).
    weekday: 0 Sunday, 1 Monday ... 6 Saturday, the order of the Japanese almanac and of the C
    library; this is date.isoweekday() % 7, not Python's date.weekday() (where 0 is Monday).
    The eight events: sunrise, sunset, sun_transit, morning_twilight, evening_twilight, moonrise,
    moonset, moon_transit (the Moon's upper transit on the date).
    term_degree: the Sun's longitude of the solar term or seasonal day whose boundary the Sun
    crosses on the date (0 the vernal equinox, 15, ... 345; 27, 117, 207, 297 doyo; 80 nyubai;
    100 hangesho), or None; term its name in Japanese ("春分"; "" if none), term_en in English;
    term_hour the hour of the crossing and term_hhmm the same to the minute (None if none).
    phase: the principal phase of the Moon on the date, one of PHASES ("new", "first_quarter",
    "full", "last_quarter") or None, with phase_hour and phase_hhmm.
    term_at and phase_at: the instants of the term and of the phase as aware datetimes on the
    day's clock, like each event's at (None if none).
    moon_age_noon: the Moon's age in days at 12:00 of the date (not rounded);
    illuminated_noon: the illuminated fraction of its disc then, 0 to 1.
    The twilights the rest of the world uses, when the Sun's centre (seen from the place, with
    no refraction) stands 6 (civil), 12 (nautical) or 18 (astronomical) degrees below the
    horizon: civil_dawn, civil_dusk, nautical_dawn, nautical_dusk, astronomical_dawn,
    astronomical_dusk, Events whose angle is the azimuth ("above": the Sun's centre stays above
    that depth all day; "below": below it). day_length: the hours from sunrise to sunset, the
    Sun's upper limb above the almanac's horizon (24.0 under the midnight sun, 0.0 in the polar
    night); day_length_change: that less the day before's (the same UTC offset), hours. All
    seven are None from a library too old to compute them.
    """

    date: datetime.date
    utc_offset: float
    weekday: int
    sunrise: Event
    sunset: Event
    sun_transit: Event
    morning_twilight: Event
    evening_twilight: Event
    moonrise: Event
    moonset: Event
    moon_transit: Event
    term_degree: Optional[int]
    term_hour: Optional[float]
    phase: Optional[str]
    phase_hour: Optional[float]
    moon_age_noon: float
    illuminated_noon: float
    civil_dawn: Optional[Event]
    civil_dusk: Optional[Event]
    nautical_dawn: Optional[Event]
    nautical_dusk: Optional[Event]
    astronomical_dawn: Optional[Event]
    astronomical_dusk: Optional[Event]
    day_length: Optional[float]
    day_length_change: Optional[float]

    @property
    def term(self) -> str:
        return "" if self.term_degree is None else _term_names(self.term_degree)[0]

    @property
    def term_en(self) -> str:
        return "" if self.term_degree is None else _term_names(self.term_degree)[1]

    @property
    def term_hhmm(self) -> Optional[str]:
        return None if self.term_hour is None else _hhmm(self.term_hour)

    @property
    def phase_hhmm(self) -> Optional[str]:
        return None if self.phase_hour is None else _hhmm(self.phase_hour)

    @property
    def term_at(self) -> Optional[datetime.datetime]:
        if self.term_hour is None:
            return None
        return _at(_midnight(self.date, self.utc_offset), self.term_hour)

    @property
    def phase_at(self) -> Optional[datetime.datetime]:
        if self.phase_hour is None:
            return None
        return _at(_midnight(self.date, self.utc_offset), self.phase_hour)

    # A Day of Almanac.day or Almanac.days holds its date, its clock and the library's struct
    # (its bytes, "_raw", or their values in the order of DAY_VALUES, "_values"); the other
    # fields are made from them when one of them is first read, and kept: the numbers and names
    # together, the fourteen events together (their datetimes cost several times the library's
    # own time for the date). Equality, the hash, repr, asdict and replace read every field as
    # they would of a Day made with all of them. Hidden from type checkers, which would take
    # __getattr__ to allow any name.
    if not TYPE_CHECKING:
        def __getattr__(self, name):
            state = self.__dict__
            make = _DAY_FIELDS.get(name)
            if make is not None:
                values = state.get("_values")
                if values is None:
                    raw = state.get("_raw")
                    if raw is not None:  # the values kept before the bytes go: another
                        values = state["_values"] = _native._values(raw)  # thread reading
                        state.pop("_raw", None)                           # finds one of them
                    else:
                        values = state.get("_values")
                if values is not None:
                    state.update(make(values, state["date"], state["utc_offset"]))
                    if "weekday" in state and "sunrise" in state:  # every field made
                        state.pop("_values", None)
                if name in state:  # also when another thread made it meanwhile
                    return state[name]
            error = AttributeError(f"{type(self).__name__!r} object has no attribute {name!r}")
            error.name, error.obj = name, self  # for Python's "Did you mean" (3.10 on)
            raise error

assert tuple(Day.__dataclass_fields__)[3:11] == _native.EVENTS, "Day's events"
assert tuple(Day.__dataclass_fields__)[17:23] == _native.TWILIGHTS, "Day's twilights"


_TERM = _native.FIRST_EVENT + 4 * len(_native.EVENTS)  # then the phase, term_hours,
_TWILIGHT = _TERM + 6  # phase_hours, moon_age, illuminated; the twilights, the day's length
_EVENT_INDEX = [(name, _native.FIRST_EVENT + 4 * n) for n, name in enumerate(_native.EVENTS)]
_TWILIGHT_INDEX = [(name, _TWILIGHT + 4 * n) for n, name in enumerate(_native.TWILIGHTS)]


def _numbers(values: Tuple[Any, ...], date: datetime.date,
             offset: float) -> Dict[str, Any]:
    """A Day's fields other than its date, clock and events, from the library's values (in the
    order of DAY_VALUES)."""
    term, phase = values[_TERM], values[_TERM + 1]
    has_term, has_phase = term != _native.NO_TERM, phase != _native.NO_PHASE
    second_version = len(values) > _native.FIRST_VERSION_VALUES
    return {"weekday": values[1],
            "term_degree": term if has_term else None,
            "term_hour": values[_TERM + 2] if has_term else None,
            "phase": _named(PHASES, phase) if has_phase else None,
            "phase_hour": values[_TERM + 3] if has_phase else None,
            "moon_age_noon": values[_TERM + 4],
            "illuminated_noon": values[_TERM + 5],
            "day_length": values[-2] if second_version else None,
            "day_length_change": values[-1] if second_version else None}


def _events(values: Tuple[Any, ...], date: datetime.date,
            offset: float) -> Dict[str, Optional[Event]]:
    """A Day's eight events and six twilights from the library's values; the twilights None
    from a library that fills the first version of the struct only."""
    midnight = _midnight(date, offset)
    events: Dict[str, Optional[Event]] = {
        name: _event(values[k], values[k + 2], values[k + 3], midnight)
        for name, k in _EVENT_INDEX}
    if len(values) > _native.FIRST_VERSION_VALUES:
        events.update((name, _event(values[k], values[k + 2], values[k + 3], midnight))
                      for name, k in _TWILIGHT_INDEX)
    else:
        events.update((name, None) for name in _native.TWILIGHTS)
    return events


# The maker of each field of Day but date and utc_offset, which makes its group of fields.
_DAY_FIELDS: Dict[str, Callable[[Tuple[Any, ...], datetime.date, float], Dict[str, Any]]] = {
    name: _events for name in _native.EVENTS + _native.TWILIGHTS}
_DAY_FIELDS.update((name, _numbers) for name in (
    "weekday", "term_degree", "term_hour", "phase", "phase_hour", "moon_age_noon",
    "illuminated_noon", "day_length", "day_length_change"))
assert set(_DAY_FIELDS) | {"date", "utc_offset"} == set(Day.__dataclass_fields__), "Day's fields"
_new_object = object.__new__
_set_state = object.__setattr__  # past the frozen dataclass's __setattr__


def _day(d: datetime.date, offset: float, values: Tuple[Any, ...]) -> Day:
    """The Day of a date from the library's values (in the order of DAY_VALUES), its other
    fields made when read."""
    day = _new_object(Day)
    _set_state(day, "__dict__", {"date": d, "utc_offset": offset, "_values": values})
    return day


_term_cache: Dict[int, Tuple[str, str]] = {}


def _term_names(degree: int) -> Tuple[str, str]:
    names = _term_cache.get(degree)
    if names is None:
        names = _term_cache[degree] = _native.term_names(degree)
    return names


@dataclass(frozen=True)
class LegacyDay:
    """The raw values of the library's four original exports (set_data, sun_rs, moon_rs,
    moon_age) for a date in Japan Standard Time, as the library gives them: each event is
    (hours, angle), with (0.0, 0.0) where a search failed or the body cannot reach its altitude,
    and Moon times below 0 or at 24 and more for an event of the day before or after. term is
    decoded from code page 932 ("" if none, with term_hour 0.0); moon_age_noon is to a tenth of
    a day (99.0 if it could not be computed). New code should use Almanac.day."""

    date: datetime.date
    weekday: int
    term: str
    term_hour: float
    sunrise: Tuple[float, float]
    sunset: Tuple[float, float]
    sun_transit: Tuple[float, float]
    morning_twilight: Tuple[float, float]
    evening_twilight: Tuple[float, float]
    moonrise: Tuple[float, float]
    moonset: Tuple[float, float]
    moon_transit: Tuple[float, float]
    moon_age_noon: float


def _real(name: str, value: float) -> float:
    """A real number; its range is the library's to check. A number too large for a float (an
    int of 400 digits) becomes the largest float of its sign, which every range of the library
    refuses with its own text."""
    if isinstance(value, (str, bytes, bytearray)) or value is None:
        raise TypeError(f"{name} must be a number, not {type(value).__name__}")
    try:
        return float(value)
    except OverflowError:
        return sys.float_info.max if value > 0 else -sys.float_info.max
    except TypeError:  # complex, or an object without __float__
        raise TypeError(f"{name} must be a real number, not {type(value).__name__}") from None


def _offset(utc_offset: Offset) -> float:
    """Hours ahead of UTC: a number, a datetime.timedelta or a fixed datetime.timezone."""
    if isinstance(utc_offset, datetime.timezone):
        utc_offset = utc_offset.utcoffset(None)
    if isinstance(utc_offset, datetime.timedelta):
        return utc_offset.total_seconds() / 3600.0
    if isinstance(utc_offset, datetime.tzinfo):
        raise TypeError(f"utc_offset must be hours, a datetime.timedelta or a fixed "
                        f"datetime.timezone, not {type(utc_offset).__name__} (a zone's offset "
                        f"changes with the date: pass the offset of the date)")
    return _real("utc_offset", utc_offset)


def _clock_of(utc_offset: Optional[Clock], tz: Optional[datetime.tzinfo]) -> Union[
        float, datetime.tzinfo]:
    """The clock a call asks for: hours ahead of UTC, or a zone whose offset follows the date.
    Neither is Japan Standard Time; a fixed datetime.timezone is its offset."""
    if tz is not None:
        if utc_offset is not None:
            raise TypeError("give utc_offset or tz, not both")
        if not isinstance(tz, datetime.tzinfo):
            raise TypeError(f"tz must be a datetime.tzinfo (such as "
                            f"zoneinfo.ZoneInfo(\"Europe/London\")), not {type(tz).__name__}")
        clock: Clock = tz
    elif utc_offset is None:
        return 9.0
    else:
        clock = utc_offset
    if isinstance(clock, datetime.tzinfo) and not isinstance(clock, datetime.timezone):
        return clock
    return _offset(clock)


def _offset_on(clock: Union[float, datetime.tzinfo], date: datetime.date) -> float:
    """The hours of a clock on a civil date: a zone's offset in force at the date's local noon,
    as the tsukihi program's --tz takes it (one clock for the whole date)."""
    if not isinstance(clock, datetime.tzinfo):
        return clock
    offset = datetime.datetime(date.year, date.month, date.day, 12, tzinfo=clock).utcoffset()
    if offset is None:
        raise ValueError(f"the time zone {clock!r} gives no UTC offset for {date}")
    return offset.total_seconds() / 3600.0


def _date(date: datetime.date) -> datetime.date:
    if not isinstance(date, datetime.date):
        raise TypeError(f"date must be a datetime.date, not {type(date).__name__}")
    return date


def _plain_date(date: datetime.date) -> datetime.date:
    d = _date(date)
    return datetime.date(d.year, d.month, d.day)  # a datetime counts by its date


def _legacy_date(date: datetime.date) -> datetime.date:
    # The exports check nothing: the years are kept to those the library supports.
    d = _plain_date(date)
    if not FIRST_YEAR <= d.year <= LAST_YEAR:
        raise ValueError(f"the almanac covers the years {FIRST_YEAR} to {LAST_YEAR}, "
                         f"not {d.year}")
    return d


def _whole_hour(hour: Union[int, float]) -> int:
    if isinstance(hour, float):
        if not hour.is_integer():
            raise ValueError(f"hour must be a whole hour, not {hour!r}")
        hour = int(hour)
    value = operator.index(hour)  # TypeError for what is not an integer
    if not _INT32_MIN <= value <= _INT32_MAX:
        raise ValueError(f"hour must lie within {_INT32_MIN} to {_INT32_MAX}, not {value}")
    return value


@dataclass(frozen=True)
class BodyPosition:
    """One body's place at an instant, in degrees: altitude (the centre's topocentric apparent
    altitude, with the standard refraction: Saemundsson's formula at 1010 hPa and 10 C),
    airless_altitude (without refraction), azimuth (from north through east), right_ascension and
    declination (geocentric apparent, true equator and equinox of date), the same seen from the
    place (topocentric_), hour_angle, parallactic_angle (at the body from the north celestial
    pole to the zenith, positive west of the meridian), distance and topocentric_distance (AU
    for the Sun, km for the Moon) and semidiameter (seen from the place)."""

    altitude: float
    airless_altitude: float
    azimuth: float
    right_ascension: float
    declination: float
    topocentric_right_ascension: float
    topocentric_declination: float
    hour_angle: float
    parallactic_angle: float
    distance: float
    topocentric_distance: float
    semidiameter: float


@dataclass(frozen=True)
class Position:
    """Where the Sun and the Moon stand at an instant for a place: when and jd_ut (the instant),
    delta_t (TT - UT, seconds), sidereal_time (local apparent, degrees), equation_of_time
    (apparent less mean solar time, minutes), sun and moon (BodyPosition), moon_elongation (the
    Moon's longitude less the Sun's, 0 to 360), moon_phase_angle (0 to 180), moon_illuminated
    (the fraction of the disc lit, seen from the place) and moon_bright_limb (the position angle
    of the lit limb's midpoint, degrees from the north point of the disc through east)."""

    when: datetime.datetime
    jd_ut: float
    delta_t: float
    sidereal_time: float
    equation_of_time: float
    sun: BodyPosition
    moon: BodyPosition
    moon_elongation: float
    moon_phase_angle: float
    moon_illuminated: float
    moon_bright_limb: float


def _aware_hours(when: datetime.datetime) -> Tuple[float, float]:
    """The UTC offset (hours) and the hour of the date of an aware datetime."""
    if not isinstance(when, datetime.datetime):
        raise TypeError(f"when must be a datetime.datetime, not {type(when).__name__}")
    utc_offset = when.utcoffset()
    if utc_offset is None:
        raise ValueError("when must be aware of its time zone (tzinfo), such as "
                         "datetime.timezone(datetime.timedelta(hours=9)) for JST")
    hours = (when.hour + when.minute / 60.0 + when.second / 3600.0
             + when.microsecond / 3_600_000_000.0)
    return _offset(utc_offset), hours


class Almanac:
    """The almanac at one place: latitude and longitude in degrees (WGS 84, north and east
    positive; within ±90 and ±180) and height above sea level in metres (-500 to 10000).
    Dates run from 1901 to 2099. An argument the library refuses raises TsukihiError, a
    ValueError with the library's text ("latitude outside -90 to 90"); what is not a number or
    a date raises TypeError."""

    def __init__(self, latitude: float, longitude: float, height: float = 0.0) -> None:
        self.latitude = _real("latitude", latitude)
        self.longitude = _real("longitude", longitude)
        self.height = _real("height", height)
        # The library checks the place, with its own ranges and words, on a date it always
        # accepts, so that a bad place fails here rather than at the first day.
        _native.compute_day(self.latitude, self.longitude, self.height, 2000, 1, 1, 0.0)

    def __repr__(self) -> str:
        return f"Almanac({self.latitude!r}, {self.longitude!r}, {self.height!r})"

    def day(self, date: datetime.date, utc_offset: Optional[Clock] = None, *,
            tz: Optional[datetime.tzinfo] = None) -> Day:
        """Every result of a civil date on a clock: utc_offset hours ahead of UTC (-14 to +14; a
        float, a datetime.timedelta or a fixed datetime.timezone), or tz, a time zone such as
        zoneinfo.ZoneInfo("Europe/London") whose offset in force at the date's local noon is
        the date's clock, as the tsukihi program's --tz takes it (a zone given as utc_offset
        counts the same). Neither: Japan Standard Time, 9.0. A datetime counts by its date:
        Day.date is a datetime.date, and Day.utc_offset the hours of the date's clock."""
        d = _plain_date(date)
        offset = _offset_on(_clock_of(utc_offset, tz), d)
        return _day(d, offset, _native.compute_day(self.latitude, self.longitude, self.height,
                                                   d.year, d.month, d.day, offset))

    def days(self, first: datetime.date, last: datetime.date,
             utc_offset: Optional[Clock] = None, *,
             tz: Optional[datetime.tzinfo] = None) -> List[Day]:
        """Every date from first to last, both included, as day() gives each: on a zone's clock
        (tz) each date takes the offset of its own local noon, so a run across a change of
        summer time changes clock on the date of the change. Last before first raises
        ValueError; a date outside 1901 to 2099 raises TsukihiError before any is computed."""
        start, end = _plain_date(first), _plain_date(last)
        count = (end - start).days + 1
        if count < 1:
            raise ValueError(f"the last date ({end}) is before the first ({start})")
        if not (FIRST_YEAR <= start.year and end.year <= LAST_YEAR):
            raise _native.error(_native.ERROR_YEAR_RANGE)
        clock = _clock_of(utc_offset, tz)
        ordinal = start.toordinal()
        dates = list(map(datetime.date.fromordinal, range(ordinal, ordinal + count)))
        if isinstance(clock, datetime.tzinfo):
            offsets = [_offset_on(clock, d) for d in dates]
            runs: Iterable[Tuple[int, int]] = self._runs(offsets)
        else:  # one clock: runs of the most dates a call takes
            offsets = [clock] * count
            runs = ((i, min(_native.CALENDAR_RUN, count - i))
                    for i in range(0, count, _native.CALENDAR_RUN))
        days: List[Day] = []
        size = _native.DAY_FULL_SIZE
        new_day, set_state = _new_object, _set_state
        for i, n in runs:
            first_date, offset = dates[i], offsets[i]
            raw = _native.compute_days_bytes(self.latitude, self.longitude, self.height,
                                             first_date.year, first_date.month, first_date.day,
                                             n, offset)
            # Each Day keeps its own struct's bytes and makes its fields when they are read.
            # All is done with the GIL held, which other threads wait for: as little as it can.
            for day_date, fields in zip(dates[i:i + n],
                                        [raw[k:k + size] for k in range(0, n * size, size)]):
                day = new_day(Day)
                set_state(day, "__dict__", {"date": day_date, "utc_offset": offset,
                                            "_raw": fields})
                days.append(day)
        return days

    @staticmethod
    def _runs(offsets: Sequence[float]) -> Iterator[Tuple[int, int]]:
        """The first index and the length of each run of consecutive dates on one offset, at
        most CALENDAR_RUN long: each is one library call (tsukihi_compute_days)."""
        i = 0
        while i < len(offsets):
            n = 1
            while (i + n < len(offsets) and n < _native.CALENDAR_RUN
                   and offsets[i + n] == offsets[i]):
                n += 1
            yield i, n
            i += n

    def position(self, when: datetime.datetime) -> Position:
        """Where the Sun and the Moon stand at an instant, a datetime aware of its time zone (a
        naive one raises ValueError) whose civil date lies within 1901 to 2099."""
        offset, hours = _aware_hours(when)
        values = _native.compute_position_civil(self.latitude, self.longitude, self.height,
                                                when.year, when.month, when.day, offset, hours)
        values["sun"] = BodyPosition(**values["sun"])
        values["moon"] = BodyPosition(**values["moon"])
        return Position(when=when, **values)

    def solar_eclipse(self, eclipse: Union["SolarEclipse", datetime.datetime]) -> "LocalEclipse":
        """What the place sees of a solar eclipse: one of solar_eclipses(), or an aware datetime
        near its new moon (within a fortnight). The instants are on the clock of the eclipse's
        `at` (or of the datetime); with no eclipse there, type is "none" and contacts empty."""
        return self._local_eclipse(True, eclipse)

    def lunar_eclipse(self, eclipse: Union["LunarEclipse", datetime.datetime]) -> "LocalEclipse":
        """Which contacts of a lunar eclipse happen with the Moon above the place's horizon: one
        of lunar_eclipses(), or an aware datetime near its full moon, as solar_eclipse()."""
        return self._local_eclipse(False, eclipse)

    def _local_eclipse(self, solar: bool, eclipse: Any) -> "LocalEclipse":
        wanted = "SolarEclipse" if solar else "LunarEclipse"
        if isinstance(eclipse, (SolarEclipse, LunarEclipse)):
            if isinstance(eclipse, SolarEclipse) != solar:
                raise TypeError(f"eclipse must be a {wanted} or an aware datetime.datetime, "
                                f"not {type(eclipse).__name__}")
            when = eclipse.at
            jd_ut = eclipse.jd_ut
        elif isinstance(eclipse, datetime.datetime):
            when = eclipse
            offset, hours = _aware_hours(when)
            jd_ut = _native.julian_day(when.year, when.month, when.day, offset, hours)
        else:
            raise TypeError(f"eclipse must be a {wanted} or an aware datetime.datetime, "
                            f"not {type(eclipse).__name__}")
        offset, _ = _aware_hours(when)
        values = _native.local_eclipse(solar, self.latitude, self.longitude, self.height, jd_ut,
                                       offset)
        names = SOLAR_CONTACTS if solar else LUNAR_CONTACTS
        zone = when.tzinfo
        contacts: Dict[str, EclipseContact] = {}
        for name, (status, altitude, jd) in zip(names, values["contacts"]):
            if name is None or status == "none":
                continue
            contacts[name] = EclipseContact(None if jd is None else _from_jd(jd, zone), altitude,
                                            status == "ok")
        return LocalEclipse(solar, values["type"], values["visible"], values["magnitude"],
                            values["obscuration"], contacts)

    def moon_age(self, date: datetime.date, hour: float = 12.0,
                 utc_offset: Optional[Clock] = None, *,
                 tz: Optional[datetime.tzinfo] = None) -> float:
        """The Moon's age in days (since the last new moon, not rounded) at an hour of the civil
        date: any real hour from -48 to 72, counted on from 0h of the date (24 is 0h of the
        next day), on the clock of day() (JST by default; a zone's offset at local noon). The
        age is the same everywhere: the place does not enter."""
        d = _date(date)
        return _native.moon_age(d.year, d.month, d.day, _offset_on(_clock_of(utc_offset, tz), d),
                                _real("hour", hour))

    def legacy_day(self, date: datetime.date) -> LegacyDay:
        """The raw values of the four original exports for the date (JST), under the lock they
        need: for comparing with what older hosts of the library show."""
        d = _legacy_date(date)
        weekday, name, term_hour, sun, moon, age = _native.exported_day(
            self.latitude, self.longitude, self.height, d.year, d.month, d.day)
        events = dict(zip(_native.SUN_RS_EVENTS, sun))
        events.update(zip(_native.MOON_RS_EVENTS, moon))
        return LegacyDay(date=d, weekday=weekday, term=name.decode("cp932"),
                         term_hour=term_hour, moon_age_noon=age, **events)

    def legacy_moon_age(self, date: datetime.date, hour: int = 12) -> float:
        """The original export moon_age: the age at a whole hour of the date (JST; any 32-bit
        hour counts on from the date), to a tenth of a day; 99.0 if it did not settle."""
        d = _legacy_date(date)
        return _native.exported_moon_age(self.latitude, self.longitude, self.height, d.year,
                                         d.month, d.day, _whole_hour(hour))


# ---- Instants: the solar terms and seasonal days, the Moon's principal phases ----------------


def _year(year: int) -> int:
    value = operator.index(year)  # TypeError for what is not an integer
    if not _INT32_MIN <= value <= _INT32_MAX:  # the library's own error, not a wrapped value
        raise _native.error(_native.ERROR_YEAR_RANGE)
    return value


def _zone(offset: float) -> datetime.timezone:
    return datetime.timezone(datetime.timedelta(hours=offset))


def _civil(zone: datetime.timezone, year: int, month: int, day: int,
           hours: float) -> datetime.datetime:
    return datetime.datetime.combine(datetime.date(year, month, day), _clock(hours), zone)


@dataclass(frozen=True)
class SolarTerm:
    """A solar term or seasonal day with its instant.

    degree: the Sun's apparent longitude it marks (0 the vernal equinox, 15, ... 345 for the 24
    terms; 27, 117, 207, 297 土用入り; 80 入梅; 100 半夏生); name in Japanese ("小寒"), name_en
    in English. when (and at, the same, as for the day's events): the instant as a datetime
    aware of its UTC offset (to the microsecond); hours: the hour of its civil date, 0 to below
    24 (not rounded); jd_ut: its Julian Day (UT).
    """

    degree: int
    name: str
    name_en: str
    when: datetime.datetime
    hours: float
    jd_ut: float

    @property
    def date(self) -> datetime.date:
        return self.when.date()

    @property
    def at(self) -> datetime.datetime:
        return self.when

    @property
    def hhmm(self) -> str:
        return _hhmm(self.hours)

    @property
    def seasonal(self) -> bool:
        """True for the seasonal days (土用入り, 入梅, 半夏生), False for the 24 solar terms."""
        return self.degree % 15 != 0


@dataclass(frozen=True)
class PrincipalPhase:
    """A principal phase of the Moon with its instant: phase is one of PHASES ("new",
    "first_quarter", "full", "last_quarter"), name its Japanese name (新月, 上弦, 満月, 下弦),
    name_en the English one; when (and at), hours and jd_ut as for SolarTerm."""

    phase: str
    name: str
    name_en: str
    when: datetime.datetime
    hours: float
    jd_ut: float

    @property
    def date(self) -> datetime.date:
        return self.when.date()

    @property
    def at(self) -> datetime.datetime:
        return self.when

    @property
    def hhmm(self) -> str:
        return _hhmm(self.hours)


_phase_cache: Dict[int, Tuple[str, str]] = {}


def _phase_names(phase: int) -> Tuple[str, str]:
    names = _phase_cache.get(phase)
    if names is None:
        names = _phase_cache[phase] = _native.phase_names(phase)
    return names


# (what, when, hours, jd_ut) of one term or phase on the clock asked for.
_Listed = Tuple[int, datetime.datetime, float, float]


def _year_list(lister: Callable[[int, float], List[_native.Timed]], year: int,
               clock: Union[float, datetime.tzinfo]) -> List[_Listed]:
    """The terms or phases whose civil date lies in the year, in order of time. On a zone's
    clock each instant is read at the offset in force at that instant, as the tsukihi program
    lists them: the library lists the year at every offset the zone takes around it, and an
    instant is kept where its date on its own offset falls in the year."""
    y = _year(year)
    if not isinstance(clock, datetime.tzinfo):
        rows = lister(y, clock)  # the library checks the offset first
        zone = _zone(clock)
        return [(what, _civil(zone, yy, m, d, hours), hours, jd)
                for what, yy, m, d, hours, jd in rows]
    if not FIRST_YEAR <= y <= LAST_YEAR:
        raise _native.error(_native.ERROR_YEAR_RANGE)
    utc = datetime.timezone.utc
    # The offsets the zone's clock takes from the day before the year to the day after it,
    # sampled every six hours.
    eve = datetime.datetime(y, 1, 1, tzinfo=utc) - datetime.timedelta(days=1)
    samples = (eve + datetime.timedelta(hours=6 * k) for k in range(368 * 4 + 1))
    offsets = sorted({_hours_of(t.astimezone(clock).utcoffset(), clock) for t in samples})
    found: List[_Listed] = []
    for offset in offsets:
        for what, yy, m, d, hours, jd in lister(y, offset):
            if any(w == what and abs(j - jd) < 0.5 for w, _, _, j in found):
                continue  # listed at another offset already
            when = _civil(_zone(offset), yy, m, d, hours)
            actual = _hours_of(when.astimezone(clock).utcoffset(), clock)
            if actual != offset:
                when = when.astimezone(_fixed_zone(actual))
                hours = (when.hour * 3600 + when.minute * 60 + when.second
                         + when.microsecond / 1e6) / 3600.0
            if when.year == y:
                found.append((what, when, hours, jd))
    found.sort(key=lambda listed: listed[3])
    return found


def _hours_of(offset: Optional[datetime.timedelta], zone: datetime.tzinfo) -> float:
    if offset is None:
        raise ValueError(f"the time zone {zone!r} gives no UTC offset")
    return offset.total_seconds() / 3600.0


def solar_terms(year: int, utc_offset: Optional[Clock] = None, *,
                tz: Optional[datetime.tzinfo] = None) -> List[SolarTerm]:
    """The 24 solar terms and the 6 seasonal days (土用入り four times, 入梅, 半夏生) whose civil
    date lies in the year, in order of time: at utc_offset (hours ahead of UTC, -14 to +14; JST
    by default), or on the clock of a zone, tz (such as zoneinfo.ZoneInfo("America/New_York"),
    each instant at the offset in force at that instant; a zone given as utc_offset counts the
    same). The instants are solved on a precise Sun (VSOP87) to the second."""
    listed = _year_list(_native.year_terms, year, _clock_of(utc_offset, tz))
    return [SolarTerm(what, *_term_names(what), when, hours, jd)
            for what, when, hours, jd in listed]


def moon_phases(year: int, utc_offset: Optional[Clock] = None, *,
                tz: Optional[datetime.tzinfo] = None) -> List[PrincipalPhase]:
    """The Moon's principal phases (新月, 上弦, 満月, 下弦) whose civil date lies in the year, in
    order of time, on the clock of solar_terms: 12 or 13 of each."""
    listed = _year_list(_native.year_phases, year, _clock_of(utc_offset, tz))
    return [PrincipalPhase(_named(PHASES, what), *_phase_names(what), when, hours, jd)
            for what, when, hours, jd in listed]


# The contacts of a lunar eclipse, and of a solar eclipse seen from a place, in order of time.
LUNAR_CONTACTS = ("p1", "u1", "u2", "greatest", "u3", "u4", "p4")
SOLAR_CONTACTS = ("first", None, "second", "maximum", "third", None, "last")
_JD_UNIX_EPOCH = 2440587.5
_UNIX_EPOCH = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)
# The Japanese almanac's names of the eclipses, and the English ones.
_ECLIPSE_NAMES = {
    (True, "partial"): ("部分日食", "Partial solar eclipse"),
    (True, "annular"): ("金環日食", "Annular solar eclipse"),
    (True, "total"): ("皆既日食", "Total solar eclipse"),
    (True, "hybrid"): ("金環皆既日食", "Hybrid solar eclipse"),
    (False, "penumbral"): ("半影月食", "Penumbral lunar eclipse"),
    (False, "partial"): ("部分月食", "Partial lunar eclipse"),
    (False, "total"): ("皆既月食", "Total lunar eclipse"),
}


def _from_jd(jd_ut: float, zone: Optional[datetime.tzinfo]) -> datetime.datetime:
    """A Julian Day (UT) as a datetime on a clock, to the microsecond."""
    utc = _UNIX_EPOCH + datetime.timedelta(days=jd_ut - _JD_UNIX_EPOCH)
    return utc.astimezone(zone) if zone is not None else utc


@dataclass(frozen=True)
class SolarEclipse:
    """A solar eclipse, globally: type ("partial", "annular", "total" or "hybrid"), name and
    name_en (金環日食, "Annular solar eclipse"), at (greatest eclipse, when the axis of the Moon's
    shadow passes nearest the Earth's centre, an aware datetime on the clock asked for) and its
    jd_ut, magnitude (as the eclipse catalogues give it), gamma (Earth radii, + north), central
    (whether the shadow's axis meets the Earth), latitude and longitude of greatest eclipse."""

    type: str
    name: str
    name_en: str
    at: datetime.datetime
    jd_ut: float
    magnitude: float
    gamma: float
    central: bool
    latitude: float
    longitude: float


@dataclass(frozen=True)
class LunarEclipse:
    """A lunar eclipse: type ("penumbral", "partial" or "total"), name and name_en (皆既月食,
    "Total lunar eclipse"), at (greatest eclipse, the Moon's centre nearest the shadow's axis) and
    its jd_ut, umbral_magnitude (negative for a penumbral eclipse), penumbral_magnitude, gamma,
    and contacts: the instants of the contacts the type has, by the names of LUNAR_CONTACTS
    ("p1", "u1", "u2", "greatest", "u3", "u4", "p4"), on the clock of `at`."""

    type: str
    name: str
    name_en: str
    at: datetime.datetime
    jd_ut: float
    umbral_magnitude: float
    penumbral_magnitude: float
    gamma: float
    contacts: Dict[str, datetime.datetime]


@dataclass(frozen=True)
class EclipseContact:
    """A contact seen from a place: at, its instant (None for a solar contact with the Sun below
    the horizon), altitude of the body's refracted centre (degrees), and above, whether the
    body's centre is above the horizon then."""

    at: Optional[datetime.datetime]
    altitude: float
    above: bool


@dataclass(frozen=True)
class LocalEclipse:
    """What a place sees of an eclipse: solar (True for the Sun), type (solar: as seen there,
    "none" when the penumbra misses the place, or "partial", "annular", "total"; lunar: the
    eclipse's), visible (the body's refracted centre above the horizon at some moment between
    the first and last contacts), magnitude ((r☉ + r☾ − d)/(2 r☉) at the maximum; lunar: the
    umbral magnitude), obscuration (the fraction of the Sun's disc covered at the maximum; 0 for
    a lunar eclipse) and contacts, EclipseContact by the names of SOLAR_CONTACTS ("first",
    "second", "maximum", "third", "last") or LUNAR_CONTACTS, those the eclipse has there."""

    solar: bool
    type: str
    visible: bool
    magnitude: float
    obscuration: float
    contacts: Dict[str, EclipseContact]


_Found = List[Tuple[Dict[str, Any], datetime.datetime]]


def _year_eclipses(lister: Callable[[int, float], List[Dict[str, Any]]],
                   greatest: Callable[[Dict[str, Any]], float], year: int,
                   clock: Union[float, datetime.tzinfo]) -> _Found:
    """The eclipses whose greatest eclipse falls in the year on the clock, each with that instant
    on the clock. On a zone's clock the library lists the year at the offsets in force at the
    year's ends and its middle, and an eclipse is kept where its date on the offset in force at
    its greatest eclipse falls in the year, as the tsukihi program lists them."""
    y = _year(year)
    if not isinstance(clock, datetime.tzinfo):
        zone = _fixed_zone(clock)
        return [(e, _from_jd(greatest(e), zone)) for e in lister(y, clock)]
    if not FIRST_YEAR <= y <= LAST_YEAR:
        raise _native.error(_native.ERROR_YEAR_RANGE)
    found: _Found = []
    for month, day in ((1, 1), (7, 1), (12, 31)):
        offset = _offset_on(clock, datetime.date(y, month, day))
        for e in lister(y, offset):
            jd = greatest(e)
            if any(abs(greatest(f) - jd) < 1.0 for f, _ in found):
                continue
            when = _from_jd(jd, clock)
            if when.year == y:
                found.append((e, when))
    found.sort(key=lambda pair: greatest(pair[0]))
    return found


def solar_eclipses(year: int, utc_offset: Optional[Clock] = None, *,
                   tz: Optional[datetime.tzinfo] = None) -> List[SolarEclipse]:
    """The solar eclipses whose greatest eclipse falls in the year, in order of time, on the
    clock of solar_terms (utc_offset, or tz; JST by default): 2 to 5 a year."""
    clock = _clock_of(utc_offset, tz)
    return [SolarEclipse(e["type"], *_ECLIPSE_NAMES[(True, e["type"])], when, e["greatest"],
                         e["magnitude"], e["gamma"], e["central"], e["latitude"],
                         e["longitude"])
            for e, when in _year_eclipses(_native.year_solar_eclipses,
                                          lambda e: float(e["greatest"]), year, clock)]


def lunar_eclipses(year: int, utc_offset: Optional[Clock] = None, *,
                   tz: Optional[datetime.tzinfo] = None) -> List[LunarEclipse]:
    """The lunar eclipses whose greatest eclipse falls in the year, in order of time, on the
    clock of solar_terms: 0 to 5 a year."""
    clock = _clock_of(utc_offset, tz)
    greatest = LUNAR_CONTACTS.index("greatest")
    out = []
    for e, when in _year_eclipses(_native.year_lunar_eclipses,
                                  lambda e: float(e["contacts"][greatest]), year, clock):
        contacts = {name: _from_jd(jd, when.tzinfo)
                    for name, jd in zip(LUNAR_CONTACTS, e["contacts"]) if jd is not None}
        out.append(LunarEclipse(e["type"], *_ECLIPSE_NAMES[(False, e["type"])], when,
                                e["contacts"][greatest], e["umbral_magnitude"],
                                e["penumbral_magnitude"], e["gamma"], contacts))
    return out


@dataclass(frozen=True)
class MoonPhase:
    """The Moon's phase at an instant: elongation, its longitude minus the Sun's in degrees (0
    to 360: 0 new, 90 first quarter, 180 full, 270 last quarter); phase_angle, the angle at the
    Moon between the Sun and the Earth (0 to 180, 0 at full); illuminated, the illuminated
    fraction of the disc (0 to 1); when and jd_ut, the instant asked for."""

    when: datetime.datetime
    jd_ut: float
    elongation: float
    phase_angle: float
    illuminated: float


def moon_phase(when: datetime.datetime) -> MoonPhase:
    """The Moon's phase at an instant, a datetime aware of its time zone (a naive one raises
    ValueError: its clock is unknown) whose civil date lies within 1901 to 2099."""
    offset, hours = _aware_hours(when)
    jd = _native.julian_day(when.year, when.month, when.day, offset, hours)
    return MoonPhase(when, jd, *_native.moon_phase(jd))


# ---- The Japanese calendar -------------------------------------------------------------------


@dataclass(frozen=True)
class CalendarDay:
    """The Japanese calendar of a date (of Japan, JST).

    lunisolar_year, lunisolar_month (1 to 12), lunisolar_leap (True in a leap month, 閏月) and
    lunisolar_day (1 to 30): the 旧暦 date by the rule of the 天保暦, the year being the one in
    which its month 1 begins; lunisolar_text the same as printed ("旧暦11月13日", "旧暦閏6月1日").
    rokuyo: the 六曜 (大安, 赤口, 先勝, 友引, 先負, 仏滅). day_kanshi and year_kanshi: the 干支 of
    the day and of the year (the year's changes at 立春). holiday: the national holiday (祝日,
    振替休日, 国民の休日) or None. seasonal: the 雑節 of the date, a tuple (most often empty).
    Each has its English form beside it (rokuyo_en, ..., "Taian", "kinoe-ne", "New Year's Day").
    """

    date: datetime.date
    lunisolar_year: int
    lunisolar_month: int
    lunisolar_leap: bool
    lunisolar_day: int
    rokuyo: str
    rokuyo_en: str
    day_kanshi: str
    day_kanshi_en: str
    year_kanshi: str
    year_kanshi_en: str
    holiday: Optional[str]
    holiday_en: Optional[str]
    seasonal: Tuple[str, ...]
    seasonal_en: Tuple[str, ...]

    @property
    def lunisolar_text(self) -> str:
        leap = "閏" if self.lunisolar_leap else ""
        return f"旧暦{leap}{self.lunisolar_month}月{self.lunisolar_day}日"


@dataclass(frozen=True)
class CalendarEntry:
    """A national holiday or a 雑節 of a year: kind is "holiday" or "seasonal"; name in
    Japanese ("元日", "節分"), name_en in English."""

    date: datetime.date
    kind: str
    name: str
    name_en: str


_calendar_cache: Dict[Tuple[int, int], Tuple[str, str]] = {}


def _calendar_names(kind: int, value: int) -> Tuple[str, str]:
    key = (kind, value)
    names = _calendar_cache.get(key)
    if names is None:
        names = _native.calendar_name(kind, value)
        if not names[0]:  # a library newer than this package
            raise RuntimeError(f"libtsukihi has no name for {value} of kind {kind}")
        _calendar_cache[key] = names
    return names


def _calendar_day(date: datetime.date, values: Tuple[int, ...]) -> CalendarDay:
    year, month, leap, day, rokuyo, day_kanshi, year_kanshi, holiday, count = values[:9]
    seasonal = [_calendar_names(_native.NAME_SEASONAL, v) for v in values[9:9 + count]]
    holiday_names = _calendar_names(_native.NAME_HOLIDAY, holiday) if holiday else (None, None)
    return CalendarDay(date, year, month, bool(leap), day,
                       *_calendar_names(_native.NAME_ROKUYO, rokuyo),
                       *_calendar_names(_native.NAME_KANSHI, day_kanshi),
                       *_calendar_names(_native.NAME_KANSHI, year_kanshi), *holiday_names,
                       tuple(ja for ja, _ in seasonal), tuple(en for _, en in seasonal))


def calendar_days(first: datetime.date, last: datetime.date) -> List[CalendarDay]:
    """The calendar of every date from first to last, both included, the dates within 1901 to
    2099; last before first raises ValueError. A run costs little more than one date."""
    start, end = _plain_date(first), _plain_date(last)
    remaining = (end - start).days + 1
    if remaining < 1:
        raise ValueError(f"the last date ({end}) is before the first ({start})")
    if not (FIRST_YEAR <= start.year and end.year <= LAST_YEAR):
        raise _native.error(_native.ERROR_YEAR_RANGE)  # before computing any of the run
    days: List[CalendarDay] = []
    while remaining > 0:  # in runs of the most dates the library takes at once
        count = min(remaining, _native.CALENDAR_RUN)
        rows = _native.calendar_days(start.year, start.month, start.day, count)
        days.extend(_calendar_day(start + datetime.timedelta(k), row)
                    for k, row in enumerate(rows))
        remaining -= count
        if remaining:
            start += datetime.timedelta(count)
    return days


def calendar_day(date: datetime.date) -> CalendarDay:
    """The calendar of one date: 旧暦, 六曜, 干支, holiday and 雑節."""
    d = _plain_date(date)
    return calendar_days(d, d)[0]


def calendar_year(year: int) -> List[CalendarEntry]:
    """The national holidays and the 雑節 of a year in date order (a holiday first within a
    date). The solar terms and the phases of the year are solar_terms and moon_phases."""
    entries = []
    for kind, what, y, m, d in _native.calendar_year(_year(year)):
        kind_name = _native.ENTRY_KINDS.get(kind)
        if kind_name is None:  # a library newer than this package
            raise RuntimeError(f"libtsukihi gave the calendar entry kind {kind}")
        name_kind = _native.NAME_HOLIDAY if kind_name == "holiday" else _native.NAME_SEASONAL
        entries.append(CalendarEntry(datetime.date(y, m, d), kind_name,
                                     *_calendar_names(name_kind, what)))
    return entries


@dataclass(frozen=True)
class Place:
    """A built-in place of the library (the prefectural offices of the 47 prefectures and the
    city halls of other cities): its names in romaji and kanji, its prefecture and region, its
    position (degrees north and east, WGS 84; metres above sea level) and whether it is the
    prefectural capital."""

    name: str
    name_ja: str
    prefecture: str
    prefecture_ja: str
    region: str
    region_ja: str
    latitude: float
    longitude: float
    height: float
    capital: bool


def _place(index: int) -> Place:
    names, (latitude, longitude, height, _region, capital) = _native.place(index)
    return Place(*names, latitude, longitude, height, capital == 1)


def places() -> List[Place]:
    """Every built-in place, region by region from north to south."""
    return [_place(i) for i in range(_native.place_count())]


def find_place(spelling: str) -> Optional[Place]:
    """The built-in place a spelling names, as the tsukihi program's --place finds it: romaji in
    any case with long vowels written out or not ("kochi", "kouchi", "Kōchi"), with -to, -do,
    -fu, -ken or -shi ("tokyo-to", "hakodate-shi"), or kanji ("高知", "札幌市", "大阪府"); None
    for none."""
    if not isinstance(spelling, str):
        raise TypeError(f"spelling must be a str, not {type(spelling).__name__}")
    if "\0" in spelling:
        return None  # C would read only the text before it
    try:
        index = _native.find_place(spelling)
    except UnicodeEncodeError:  # a lone surrogate: no text, no place
        return None
    return _place(index) if index >= 0 else None
