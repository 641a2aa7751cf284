#!/usr/bin/env python3
"""Checks the day's civil, nautical and astronomical dawn and dusk of the reentrant API against an
independent reference, PyEphem, on a table of places and dates: ordinary ones on every continent
and polar ones (white nights, the midnight sun, the polar night, the days where a twilight comes
and goes).

PyEphem is set to the same convention: the Sun's centre (its topocentric place, the observer at
its height) 6, 12 and 18 degrees below the horizon, no refraction (pressure 0) and no dip. The
statuses must be equal everywhere (ok; none: not on this date; above or below all day); where
both say ok, the times within 2 s wherever the Sun crosses the depth at more than 0.05 degree a
minute (slower crossings, near the polar limits, move by much more for a tiny difference of
position, and are only counted). Prints the figures; exits 1 on any difference beyond them.

usage: compare_twilights.py LIBTSUKIHI
"""
import ctypes
import math
import sys
from pathlib import Path

import ephem

OK, NONE, ABOVE, BELOW = 0, 1, 2, 3
STATUS = ["ok", "none", "above", "below"]
DEPTHS = [("civil", 6.0), ("nautical", 12.0), ("astronomical", 18.0)]


# The public structs as the Python binding lays them out (checked against the header's offsetof
# by the binding_layouts test); importing it loads no library.
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bindings" / "python"))
from tsukihi._native import Day  # noqa: E402


# (name, latitude, longitude, height in m, UTC offset, dates)
PLACES = [
    ("Tokyo", 35.6581, 139.7414, 40.0, 9, [(2026, 3, 20), (2026, 6, 21), (2026, 12, 22)]),
    ("London", 51.5074, -0.1278, 0.0, 1, [(2026, 6, 21), (2026, 4, 10), (2026, 8, 5)]),
    ("Quito", -0.1807, -78.4678, 2850.0, -5, [(2026, 12, 21), (1950, 6, 1)]),
    ("Sydney", -33.8688, 151.2093, 0.0, 11, [(2026, 12, 21), (2080, 1, 15)]),
    ("Cape Town", -33.9249, 18.4241, 0.0, 2, [(1910, 7, 1)]),
    ("Helsinki", 60.1699, 24.9384, 0.0, 3,
     [(2026, 6, 21), (2026, 5, 15), (2026, 7, 20), (2026, 4, 16), (2026, 5, 5), (2026, 6, 3)]),
    ("Reykjavik", 64.1466, -21.9426, 0.0, 0,
     [(2026, 6, 21), (2026, 12, 21), (2026, 5, 5), (2026, 4, 4), (2026, 4, 21), (2026, 5, 12)]),
    ("Tromso", 69.6492, 18.9553, 0.0, 2,
     [(2026, 6, 21), (2026, 5, 21), (2026, 1, 15), (2026, 4, 10), (2026, 4, 27)]),
    ("Tromso", 69.6492, 18.9553, 0.0, 1, [(2026, 12, 21), (2026, 11, 26), (2026, 2, 1)]),
    ("Longyearbyen", 78.2232, 15.6267, 0.0, 1, [(2026, 12, 21), (2026, 2, 10), (2026, 10, 20)]),
    ("Longyearbyen", 78.2232, 15.6267, 0.0, 2, [(2026, 4, 10), (2026, 8, 25)]),
    ("McMurdo", -77.8463, 166.6682, 0.0, 13, [(2026, 12, 21), (2026, 6, 21), (2026, 3, 1)]),
    ("McMurdo", -77.8463, 166.6682, 0.0, 12, [(2026, 9, 1), (2026, 4, 20)]),
    ("Ushuaia", -54.8019, -68.3030, 0.0, -3, [(2026, 12, 21), (2026, 6, 21)]),
    ("Honolulu", 21.3069, -157.8583, 0.0, -10, [(2026, 6, 21)]),
    ("Mauna Kea", 19.8207, -155.4681, 4205.0, -10, [(2026, 9, 22)]),
]


def library_day(lib, lat, lon, height, y, m, d, offset):
    day = Day()
    day.size = ctypes.sizeof(Day)
    code = lib.tsukihi_compute_day(lat, lon, height, y, m, d, float(offset), ctypes.byref(day))
    assert code == 0, code
    assert day.size == ctypes.sizeof(Day), day.size
    return [(e.status, e.hours) for e in day.twilights]


def reference_day(lat, lon, height, y, m, d, offset):
    """[(status, hours, rate in degrees a minute)] for civil dawn, dusk, nautical ... as the
    library orders them."""
    start = ephem.Date((y, m, d)) - offset * ephem.hour
    end = start + 1.0
    sun = ephem.Sun()
    o = ephem.Observer()
    o.lat, o.lon = str(lat), str(lon)
    o.elevation = height
    o.pressure = 0

    def altitude(t):
        o.date = t
        sun.compute(o)
        return math.degrees(sun.alt)

    grid = [start + i / 288.0 for i in range(289)]  # every 5 minutes
    heights = [altitude(t) for t in grid]
    out = []
    for _, depth in DEPTHS:
        values = [h + depth for h in heights]
        found = {True: None, False: None}
        for i in range(288):
            a, b, fa, fb = grid[i], grid[i + 1], values[i], values[i + 1]
            if (fa < 0) == (fb < 0):
                continue
            rising = fa < 0
            for _ in range(45):
                mid = (a + b) / 2
                fm = altitude(mid) + depth
                if (fm < 0) == (fa < 0):
                    a, fa = mid, fm
                else:
                    b = mid
            t = (a + b) / 2
            if t < end and found[rising] is None:
                rate = abs(altitude(t + 30 * ephem.second) - altitude(t - 30 * ephem.second))
                found[rising] = ((t - start) * 24.0, rate)
        if all(v >= 0 for v in values):
            quiet = ABOVE
        elif all(v < 0 for v in values):
            quiet = BELOW
        else:
            quiet = NONE
        for rising in (True, False):
            hit = found[rising]
            out.append((OK, hit[0], hit[1]) if hit else (quiet, 0.0, 0.0))
    return out


def main():
    lib = ctypes.CDLL(sys.argv[1])
    lib.tsukihi_compute_day.argtypes = [ctypes.c_double] * 3 + [ctypes.c_int32] * 3 + [
        ctypes.c_double, ctypes.POINTER(Day)]
    lib.tsukihi_compute_day.restype = ctypes.c_int32
    names = [f"{n}_{w}" for n, _ in DEPTHS for w in ("dawn", "dusk")]
    statuses = same = timed = slow = 0
    worst = 0.0
    counts = {s: 0 for s in STATUS}
    failures = []
    for place, lat, lon, height, offset, dates in PLACES:
        for y, m, d in dates:
            mine = library_day(lib, lat, lon, height, y, m, d, offset)
            theirs = reference_day(lat, lon, height, y, m, d, offset)
            for name, (s1, h1), (s2, h2, rate) in zip(names, mine, theirs):
                statuses += 1
                counts[STATUS[s2]] += 1
                where = f"{place} {y}-{m:02}-{d:02} {name}"
                if s1 != s2:
                    failures.append(f"{where}: status {STATUS[s1]}, PyEphem {STATUS[s2]}")
                    continue
                same += 1
                if s1 != OK:
                    continue
                seconds = abs(h1 - h2) * 3600.0
                if rate <= 0.05:
                    slow += 1
                    continue
                timed += 1
                worst = max(worst, seconds)
                if seconds > 2.0:
                    failures.append(f"{where}: {h1:.6f} h, PyEphem {h2:.6f} h ({seconds:.2f} s)")
    print(f"statuses: {same} of {statuses} equal (PyEphem: " +
          ", ".join(f"{n} {s}" for s, n in counts.items()) + ")")
    print(f"times: {timed} crossings faster than 0.05 deg/min, the largest difference "
          f"{worst:.2f} s; {slow} slower crossings not timed")
    for f in failures:
        print("  differs:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
