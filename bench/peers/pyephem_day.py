"""The day of the almanac computed with PyEphem, for timing beside the library: on each date of a
year at a place, the Sun's rise, set and the almanac's twilight, both transits, the Moon's rise
and set, the azimuth at each event, and the Moon's age at noon (back to the previous new moon).
Prints the seconds a day of the fastest of the rounds as JSON.

    python3 pyephem_day.py LATITUDE LONGITUDE YEAR UTC_OFFSET ROUNDS
"""
import datetime
import json
import math
import sys
import time

import ephem

latitude, longitude, year, offset, rounds = sys.argv[1:6]
year, rounds = int(year), int(rounds)
offset = float(offset)

observer = ephem.Observer()
observer.lat, observer.lon, observer.elevation = str(latitude), str(longitude), 0.0
observer.pressure = 0.0  # the almanac's horizons below are given with the refraction in them
sun, moon = ephem.Sun(), ephem.Moon()
# The Sun's upper limb on the refracted horizon (35'08"), the almanac's twilight (centre at 7 deg
# 21' 40"), the Moon's centre less the refraction.
RISE_SET = "-0:35:08"
TWILIGHT = "-7:21:40"


def events(midnight):
    observer.date = midnight
    out = []
    observer.horizon = RISE_SET
    for search in (observer.next_rising, observer.next_setting):
        t = search(sun)
        out.append((t, sun.az))
    observer.horizon = TWILIGHT
    for search in (observer.next_rising, observer.next_setting):
        t = search(sun, use_center=True)
        out.append((t, sun.az))
    observer.horizon = RISE_SET
    for search in (observer.next_rising, observer.next_setting):
        try:
            t = search(moon, use_center=True)
            out.append((t, moon.az))
        except (ephem.AlwaysUpError, ephem.NeverUpError):
            out.append(None)
    out.append(observer.next_transit(sun))
    out.append(observer.next_transit(moon))
    noon = ephem.Date(midnight + 0.5)
    out.append(noon - ephem.previous_new_moon(noon))
    return out


start = datetime.datetime(year, 1, 1) - datetime.timedelta(hours=offset)
dates = [ephem.Date(start + datetime.timedelta(days=i))
         for i in range((datetime.date(year + 1, 1, 1) - datetime.date(year, 1, 1)).days)]
best = math.inf
sink = 0.0
for _ in range(rounds):
    t0 = time.perf_counter()
    for midnight in dates:
        sink += events(midnight)[-1]
    best = min(best, (time.perf_counter() - t0) / len(dates))
print(json.dumps({"seconds_per_day": best, "days": len(dates), "check": sink}))
