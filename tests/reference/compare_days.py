#!/usr/bin/env python3
"""Checks the reentrant API against an independent reference, PyEphem, on places and dates drawn
at random (a fixed seed, none of them in the tests' tables): in Japan and on every continent, at
heights up to 3776 m, for dates of 1901-2099.

PyEphem is set to the Japanese almanac's conventions: no atmospheric model (pressure 0) and the
refraction of 35'08" and the dip of the horizon in the horizon angle; the Sun's upper limb for
sunrise and sunset, the centres of the Sun (7 deg 21' 40" below) and the Moon otherwise; its
positions are topocentric, which is the parallax of the library's rules.

For each event: the status (ok, none, above, below) and, where both say ok, the time rounded to
the minute as the tool shows it. Prints the figures; exits 1 below 99.9 % equal statuses, 98.5 %
equal minutes in 1901-2030 or 97.5 % over all the years.

usage: compare_days.py LIBTSUKIHI [CASES]
"""
import ctypes
import math
import random
import sys
from pathlib import Path

import ephem

OK, NONE, ABOVE, BELOW = 0, 1, 2, 3
NAMES = ["sunrise", "sunset", "sun_transit", "morning_twilight", "evening_twilight",
         "moonrise", "moonset", "moon_transit"]


# The public structs as the Python binding lays them out (checked against the header's offsetof
# by the binding_layouts test); importing it loads no library.
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bindings" / "python"))
from tsukihi._native import Day  # noqa: E402


def library(path):
    lib = ctypes.CDLL(path)
    lib.tsukihi_compute_day.argtypes = [ctypes.c_double] * 3 + [ctypes.c_int32] * 3 + [
        ctypes.c_double, ctypes.POINTER(Day)]
    lib.tsukihi_compute_day.restype = ctypes.c_int32
    return lib


def library_day(lib, lat, lon, height, y, m, d, offset):
    day = Day()
    day.size = ctypes.sizeof(Day)
    code = lib.tsukihi_compute_day(lat, lon, height, y, m, d, offset, ctypes.byref(day))
    assert code == 0, code
    return [(e.status, e.hours) for e in day.events]


REFRACTION = 35 / 60 + 8 / 3600
TWILIGHT = 7 + 21 / 60 + 40 / 3600


def reference_day(lat, lon, height, y, m, d, offset):
    dip = 0.0353333 * math.sqrt(max(height, 0.0))
    start = ephem.Date((y, m, d)) - offset * ephem.hour
    end = start + 1.0
    out = []
    for body, limb, depression in ((ephem.Sun(), False, REFRACTION), (ephem.Sun(), True, TWILIGHT),
                                   (ephem.Moon(), True, REFRACTION)):
        o = ephem.Observer()
        o.lat, o.lon = str(lat), str(lon)
        o.elevation = 0  # the dip is in the horizon, as the rules take it
        o.pressure = 0
        o.horizon = str(-(depression + dip))

        def altitude(t):
            o.date = t
            body.compute(o)
            a = math.degrees(body.alt)
            if not limb:  # the upper limb
                a += math.degrees(body.radius)
            return a + depression + dip

        # The crossings within the date, found on a 10-minute grid and solved by bisection.
        grid = [start + i / 144.0 for i in range(145)]
        values = [altitude(t) for t in grid]
        rise = set_ = None
        for i in range(144):
            a, b, fa, fb = grid[i], grid[i + 1], values[i], values[i + 1]
            if (fa < 0) == (fb < 0):
                continue
            rising = fa < 0
            for _ in range(40):
                mid = (a + b) / 2
                fm = altitude(mid)
                if (fm < 0) == (fa < 0):
                    a, fa = mid, fm
                else:
                    b = mid
            t = (a + b) / 2
            if t >= end:
                continue
            if rising and rise is None:
                rise = t
            if not rising and set_ is None:
                set_ = t
        if all(v >= 0 for v in values):
            none_status = ABOVE
        elif all(v < 0 for v in values):
            none_status = BELOW
        else:
            none_status = NONE
        for t in (rise, set_):
            out.append((OK, (t - start) * 24.0) if t is not None else (none_status, 0.0))
        if depression == TWILIGHT:
            continue
        o.horizon = "0"
        o.date = start
        transit = o.next_transit(body)
        out.append((OK, (transit - start) * 24.0) if transit < end else (NONE, 0.0))
    # Order: sunrise, sunset, sun transit, morning, evening twilight, moonrise, moonset, transit.
    sun_rise, sun_set, sun_transit, tw_m, tw_e, moon_rise, moon_set, moon_transit = out
    return [sun_rise, sun_set, sun_transit, tw_m, tw_e, moon_rise, moon_set, moon_transit]


def cases(count):
    rng = random.Random(20261214)
    for i in range(count):
        if i % 2 == 0:  # Japan, from Yonaguni to Wakkanai, sea level to Fuji
            lat, lon = rng.uniform(24.0, 45.6), rng.uniform(122.9, 146.0)
            height = rng.choice([0.0, 0.0, 50.0, 500.0, 3776.0])
            offset = 9.0
        else:  # anywhere but the polar caps, with the zone's whole-hour offset
            lat, lon = rng.uniform(-66.0, 70.0), rng.uniform(-180.0, 180.0)
            height = rng.choice([0.0, 100.0, 1500.0])
            offset = float(round(lon / 15.0))
        y, m = rng.randint(1901, 2099), rng.randint(1, 12)
        d = rng.randint(1, 28)
        yield lat, lon, height, y, m, d, offset


def main():
    lib = library(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 600
    statuses = same_status = times = same_minute = 0
    by_event = [[0, 0] for _ in NAMES]
    # Up to 2030 both libraries rest on observed Delta T; after it each extrapolates its own way
    # (PyEphem reaches 201 s in 2090, the library 88 s), which moves the Moon's times by seconds.
    by_era = {"1901-2030": [0, 0], "2031-2099": [0, 0]}
    worst = []
    for case in cases(count):
        mine = library_day(lib, *case)
        theirs = reference_day(*case)
        for i, ((s1, h1), (s2, h2)) in enumerate(zip(mine, theirs)):
            statuses += 1
            if s1 != s2:
                worst.append((NAMES[i], case, s1, s2, h1, h2))
                continue
            same_status += 1
            if s1 != OK:
                continue
            times += 1
            by_event[i][0] += 1
            era = by_era["1901-2030" if case[3] <= 2030 else "2031-2099"]
            era[0] += 1
            if round(h1 * 60) == round(h2 * 60):
                same_minute += 1
                by_event[i][1] += 1
                era[1] += 1
            elif abs(h1 - h2) * 3600 > 30:
                worst.append((NAMES[i], case, s1, s2, h1, h2))
    print(f"statuses: {same_status} of {statuses} equal ({100.0 * same_status / statuses:.2f} %)")
    print(f"times: {same_minute} of {times} on the same minute ({100.0 * same_minute / times:.2f} %)")
    for name, (n, same) in zip(NAMES, by_event):
        print(f"  {name:17} {same} of {n} ({100.0 * same / max(n, 1):.2f} %)")
    for name, (n, same) in by_era.items():
        print(f"  {name:17} {same} of {n} ({100.0 * same / max(n, 1):.2f} %)")
    for w in worst[:10]:
        print("  differs:", w)
    # The day's precise positions, seen from the WGS 84 ellipsoid, put the times within a fraction
    # of a second of PyEphem's up to 2030, so a minute differs only where PyEphem's own, shorter
    # series put an instant on the other side of its boundary (1000 cases: 99.94 %; 99.07 % on
    # the library's short series before the precise positions); after 2030 the two
    # Delta T extrapolations part (97.7 %). The gates leave room for the sample.
    observed = by_era["1901-2030"]
    ok = (same_status >= 0.999 * statuses and observed[1] >= 0.985 * observed[0] and
          same_minute >= 0.975 * times)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
