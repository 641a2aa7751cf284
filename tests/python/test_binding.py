"""The Python binding against the freshly built library (TSUKIHI_LIBRARY)."""

import copy
import csv
import ctypes
import dataclasses
import datetime
import pickle
import os
import subprocess
import sys
import threading
import time
import unittest
from pathlib import Path

import tsukihi
from tsukihi import Almanac, TsukihiError


class ZoneOfTokyo(datetime.tzinfo):
    """A time zone as zoneinfo gives one: its offset is a function of the date."""

    def utcoffset(self, when):
        return None if when is None else datetime.timedelta(hours=9)

DATA = Path(__file__).resolve().parent.parent / "data" / "almanac_cases.csv"
TOKYO = (35.6895, 139.6917, 40.0)  # the Tokyo Metropolitan Government building
TROMSO = (69.65, 18.96, 0.0)
LONDON = (51.5074, -0.1278, 0.0)
MCMURDO = (-77.85, 166.67, 0.0)
EVENTS = ["sunrise", "sunset", "sun_transit", "morning_twilight", "evening_twilight",
          "moonrise", "moonset", "moon_transit"]
TWILIGHTS = ["civil_dawn", "civil_dusk", "nautical_dawn", "nautical_dusk", "astronomical_dawn",
             "astronomical_dusk"]


def date(text):
    return datetime.date.fromisoformat(text)


class Events(unittest.TestCase):
    def test_statuses_times_and_angles(self):
        # (place, date, UTC offset, event, status, HH:MM, angle or None). The polar rows follow
        # from the Sun's declination (at 69.65 N on the June solstice it stays 3 degrees up, in
        # December 3 degrees down, which twilight still reaches; at 77.85 S in June it stays 11
        # degrees down) and from PyEphem for the Moon (at Tromso on 2026-01-01 it stays above
        # +6.9 degrees, on 01-13 below -3.4). London's times are those of published almanacs,
        # its transit altitude PyEphem's (61.93); Tokyo's Moon transits PyEphem's (00:00:18
        # and 01:01:42 JST), the 01-03 transit falling after midnight on 01-04.
        cases = [
            (TROMSO, "2026-06-21", 2, "sunrise", "above", None, None),
            (TROMSO, "2026-06-21", 2, "sunset", "above", None, None),
            (TROMSO, "2026-06-21", 2, "morning_twilight", "above", None, None),
            (TROMSO, "2026-06-21", 2, "sun_transit", "ok", "12:46", 43.80),
            (TROMSO, "2026-12-21", 1, "sunrise", "below", None, None),
            (TROMSO, "2026-12-21", 1, "morning_twilight", "ok", None, None),
            (TROMSO, "2026-01-01", 1, "moonrise", "above", None, None),
            (TROMSO, "2026-01-01", 1, "moonset", "above", None, None),
            (TROMSO, "2026-01-13", 1, "moonrise", "below", None, None),
            (MCMURDO, "2026-06-21", 12, "sunrise", "below", None, None),
            (MCMURDO, "2026-06-21", 12, "evening_twilight", "below", None, None),
            (MCMURDO, "2026-06-21", 12, "sun_transit", "ok", "12:55", -11.29),
            (LONDON, "2026-06-21", 1, "sunrise", "ok", "04:43", None),
            (LONDON, "2026-06-21", 1, "sunset", "ok", "21:22", None),
            (LONDON, "2026-06-21", 1, "sun_transit", "ok", "13:02", 61.93),
            (TOKYO, "2026-01-04", 9, "moon_transit", "ok", "00:00", None),
            (TOKYO, "2026-01-05", 9, "moon_transit", "ok", "01:02", None),
            (TOKYO, "2026-01-03", 9, "moon_transit", "none", None, None),
        ]
        for place, day_text, offset, name, status, hhmm, angle in cases:
            event = getattr(Almanac(*place).day(date(day_text), offset), name)
            with self.subTest(place=place, date=day_text, event=name):
                self.assertEqual(event.status, status)
                self.assertEqual(event.found, status == "ok")
                if status != "ok":
                    self.assertEqual((event.hours, event.angle, event.time, event.hhmm),
                                     (None, None, None, None))
                    continue
                self.assertTrue(0.0 <= event.hours < 24.0)
                if hhmm is not None:
                    self.assertEqual(event.hhmm, hhmm)
                if angle is not None:
                    self.assertAlmostEqual(event.angle, angle, delta=0.02)

    def test_rises_face_east_and_sets_west(self):
        # The angle of a rise, set or twilight is an azimuth from north through east.
        day = Almanac(*LONDON).day(date("2026-06-21"), 1)
        for name, low, high in [("sunrise", 45, 52), ("morning_twilight", 30, 45),
                                ("sunset", 308, 315), ("evening_twilight", 315, 330)]:
            with self.subTest(event=name):
                self.assertTrue(low < getattr(day, name).angle < high)
        order = [day.morning_twilight, day.sunrise, day.sun_transit, day.sunset,
                 day.evening_twilight]
        self.assertEqual([e.hours for e in order], sorted(e.hours for e in order))

    def test_utc_offset_moves_the_clock_not_the_instant(self):
        london = Almanac(*LONDON)
        utc = london.day(date("2026-06-21"), 0.0)
        summer = london.day(date("2026-06-21"), datetime.timedelta(hours=1))
        self.assertEqual(summer.utc_offset, 1.0)
        for name in ("sunrise", "sun_transit", "sunset", "morning_twilight"):
            with self.subTest(event=name):
                self.assertAlmostEqual(getattr(summer, name).hours,
                                       getattr(utc, name).hours + 1.0, delta=1 / 3600)
        # The March equinox of 2026 is at 14:46 UTC (published): 23:46 JST on the same date.
        self.assertEqual(london.day(date("2026-03-20"), 0).term_hhmm, "14:46")
        self.assertEqual(london.day(date("2026-03-20"), -5.5).term_hhmm, "09:16")
        tokyo = Almanac(*TOKYO).day(date("2026-03-20"))
        self.assertEqual((tokyo.term, tokyo.term_en, tokyo.term_degree, tokyo.term_hhmm),
                         ("春分", "Vernal equinox", 0, "23:46"))
        none = Almanac(*TOKYO).day(date("2026-03-21"))
        self.assertEqual((none.term, none.term_degree, none.term_hour, none.term_hhmm),
                         ("", None, None, None))

    def test_times_to_the_minute_and_the_microsecond(self):
        # hhmm rounds half a minute up, as the tsukihi program prints times; the last half
        # minute of a date reads 24:00, while time stays within the date.
        for hours, hhmm, clock in [(5.7403364, "05:44", datetime.time(5, 44, 25, 211040)),
                                   (1 / 120, "00:01", datetime.time(0, 0, 30)),
                                   (24 - 1e-12, "24:00", datetime.time(23, 59, 59, 999999))]:
            event = tsukihi.Event("ok", hours, 90.0)
            with self.subTest(hours=hours):
                self.assertEqual((event.hhmm, event.time), (hhmm, clock))

    def test_moon_age(self):
        tokyo = Almanac(*TOKYO)
        day = tokyo.day(date("2026-03-20"))
        self.assertAlmostEqual(tokyo.moon_age(day.date), day.moon_age_noon, delta=1e-9)
        # New moon on 2026-03-19 at 01:23 UTC (published); 21h JST on 03-20 is 12h UTC.
        self.assertAlmostEqual(tokyo.moon_age(day.date, 21), (24 + 10 + 37 / 60) / 24, delta=0.01)
        # The same instant from two clocks: the new moon is solved from each to well under a
        # second, so the ages agree to a small fraction of a second (1e-6 days is 0.09 s).
        self.assertAlmostEqual(tokyo.moon_age(day.date, 12.0, 9), tokyo.moon_age(day.date, 3, 0),
                               delta=1e-6)
        self.assertAlmostEqual(tokyo.moon_age(day.date, 24), tokyo.moon_age(date("2026-03-21"), 0),
                               delta=1e-6)
        self.assertTrue(0.0 <= day.illuminated_noon < 0.05)  # a day after new moon
        full = tokyo.day(date("2026-03-03"))  # full moon 2026-03-03 11:38 UTC
        self.assertTrue(full.illuminated_noon > 0.99 and 13.5 < full.moon_age_noon < 15.5)

    def test_weekday_counts_from_sunday(self):
        tokyo = Almanac(*TOKYO)
        for n in range(7):
            day = date("2026-03-15") + datetime.timedelta(n)  # a Sunday, then on
            self.assertEqual(tokyo.day(day).weekday, n)
            self.assertEqual(tokyo.day(day, -10).weekday, day.isoweekday() % 7)


class Twilights(unittest.TestCase):
    def test_against_pyephem(self):
        # (place, date, UTC offset, twilight, dawn, dusk): PyEphem 4.1's next_rising and
        # next_setting of the Sun's centre (use_center, pressure 0, horizon -6, -12, -18
        # degrees), hours of the date; None where PyEphem finds the Sun always above that depth.
        sydney = (-33.8688, 151.2093, 0.0)
        cases = [(LONDON, "2026-06-21", 1, "civil", 3.922128, 22.155368),
                 (LONDON, "2026-06-21", 1, "nautical", 2.677909, 23.399466),
                 (LONDON, "2026-06-21", 1, "astronomical", None, None),
                 ((TOKYO[0], TOKYO[1], 0.0), "2026-03-20", 9, "civil", 5.336239, 18.300131),
                 ((TOKYO[0], TOKYO[1], 0.0), "2026-03-20", 9, "astronomical", 4.340415,
                  19.298373),
                 (sydney, "2026-06-21", 10, "nautical", 6.016369, 17.87987)]
        for place, when, offset, kind, dawn, dusk in cases:
            day = Almanac(*place).day(date(when), offset)
            with self.subTest(place=place, date=when, twilight=kind):
                for event, hours in ((getattr(day, f"{kind}_dawn"), dawn),
                                     (getattr(day, f"{kind}_dusk"), dusk)):
                    if hours is None:
                        self.assertEqual(event.status, "above")
                        self.assertIsNone(event.at)
                        continue
                    self.assertEqual(event.status, "ok")
                    self.assertAlmostEqual(event.hours, hours, delta=1 / 3600)
                    self.assertEqual(event.at.utcoffset(), datetime.timedelta(hours=offset))
                # Dawn in the east, dusk in the west.
                if dawn is not None:
                    self.assertLess(getattr(day, f"{kind}_dawn").angle, 180)
                    self.assertGreater(getattr(day, f"{kind}_dusk").angle, 180)

    def test_polar_statuses_and_the_day_length(self):
        # At Tromso the Sun's centre stays above +3.1 degrees on the June solstice; at
        # Longyearbyen it climbs no higher than -11.66 degrees on the December one (PyEphem).
        cases = [(TROMSO, "2026-06-21", ["above"] * 6, 24.0),
                 ((78.22, 15.65, 0.0), "2026-12-21", ["below"] * 2 + ["ok"] * 4, 0.0)]
        for place, when, statuses, length in cases:
            day = Almanac(*place).day(date(when), 1.0)
            with self.subTest(place=place):
                self.assertEqual([getattr(day, name).status for name in TWILIGHTS], statuses)
                self.assertEqual(day.day_length, length)
                self.assertEqual(day.day_length_change, 0.0)
        # On an ordinary date: sunset less sunrise, and the change from the day before.
        london = Almanac(*LONDON)
        before, day = london.days(date("2026-03-19"), date("2026-03-20"), 0.0)
        self.assertAlmostEqual(day.day_length, day.sunset.hours - day.sunrise.hours, delta=1e-9)
        # (the library finds the day before's rise and set afresh: to a fraction of a second)
        self.assertAlmostEqual(day.day_length_change, day.day_length - before.day_length,
                               delta=0.5 / 3600)
        self.assertGreater(day.day_length_change * 60, 3.5)  # near 4 minutes a day at 51.5 N

    def test_a_library_that_fills_the_first_version_only(self):
        # A library that fills 240 bytes (as an older one does) leaves the twilights unknown,
        # not "ok" at 00:00.
        native = tsukihi._native
        result = native.Day()
        result.size = native.DAY_SIZE
        self.assertEqual(native.load_library().tsukihi_compute_days(
            *LONDON, 2026, 6, 21, 1, 1.0, ctypes.byref(result)), 0)
        day = tsukihi._day(date("2026-06-21"), 1.0, native._values(result))
        self.assertEqual([getattr(day, name) for name in TWILIGHTS], [None] * 6)
        self.assertIsNone(day.day_length)
        self.assertIsNone(day.day_length_change)
        self.assertEqual(day.sunrise, Almanac(*LONDON).day(date("2026-06-21"), 1.0).sunrise)


class Arguments(unittest.TestCase):
    def test_refused_arguments_raise_with_the_library_text(self):
        tokyo = Almanac(*TOKYO)
        day = date("2026-03-20")
        cases = [
            (lambda: Almanac(90.5, 139.0), 4, "latitude outside -90 to 90"),
            (lambda: Almanac(35.0, -180.5), 5, "longitude outside -180 to 180"),
            (lambda: Almanac(float("nan"), 139.0), 3, "a number is not finite"),
            (lambda: Almanac(35.0, 139.0, 1e9), 6, "height outside -500 to 10000 m"),
            (lambda: Almanac(35.0, 139.0, -501), 6, "height outside -500 to 10000 m"),
            (lambda: tokyo.day(date("1900-12-31")), 9, "year outside 1901 to 2099"),
            (lambda: tokyo.day(date("2100-01-01")), 9, "year outside 1901 to 2099"),
            (lambda: tokyo.day(day, 14.5), 7, "UTC offset outside -14 to +14 hours"),
            (lambda: tokyo.day(day, float("inf")), 3, "a number is not finite"),
            (lambda: tokyo.moon_age(day, 72.5), 10, "hour outside -48 to 72"),
            (lambda: tokyo.moon_age(date("2100-01-01")), 9, "year outside 1901 to 2099"),
            (lambda: tokyo.moon_age(date("2099-12-31"), 24), 11,
             "instant outside the years 1901 to 2099 on its clock"),
            # Numbers too large for a float are outside every range, not an OverflowError.
            (lambda: Almanac(10**400, 0), 4, "latitude outside -90 to 90"),
            (lambda: Almanac(35.0, -(10**400)), 5, "longitude outside -180 to 180"),
            (lambda: tokyo.day(day, 10**400), 7, "UTC offset outside -14 to +14 hours"),
            (lambda: tokyo.moon_age(day, -(10**400)), 10, "hour outside -48 to 72"),
            (lambda: tokyo.day(day, datetime.timezone(datetime.timedelta(hours=-15))), 7,
             "UTC offset outside -14 to +14 hours"),
        ]
        for number, (call, code, text) in enumerate(cases):
            with self.subTest(case=number):
                with self.assertRaises(ValueError) as caught:
                    call()
                self.assertIsInstance(caught.exception, TsukihiError)
                self.assertEqual((caught.exception.code, str(caught.exception)), (code, text))
        # What is not a number or a date: TypeError naming the argument, not float()'s words.
        wrong_types = [
            (lambda: tokyo.day("2026-03-20"), "date"),
            (lambda: Almanac("35", 139.0), "latitude"),
            (lambda: Almanac(None, 139), "latitude"),
            (lambda: Almanac(35.0, 139.0, 1j), "height"),
            (lambda: tokyo.day(day, "+09:00"), "utc_offset"),
            (lambda: tokyo.moon_age(day, None), "hour"),
            (lambda: tsukihi.solar_terms(2026, object()), "utc_offset"),
        ]
        for number, (call, name) in enumerate(wrong_types):
            with self.subTest(wrong_type=number):
                with self.assertRaises(TypeError) as caught:
                    call()
                self.assertTrue(str(caught.exception).startswith(name + " must be"),
                                str(caught.exception))
        # A fixed datetime.timezone is an offset like its timedelta; a zone whose offset is a
        # function of the date counts by its offset at the date's local noon; None is JST.
        nine = datetime.timezone(datetime.timedelta(hours=9))
        self.assertEqual(tokyo.day(day, nine), tokyo.day(day, 9.0))
        self.assertEqual(tokyo.day(day, ZoneOfTokyo()), tokyo.day(day, 9.0))
        self.assertEqual(tokyo.day(day, None), tokyo.day(day, 9.0))
        self.assertEqual(tsukihi.solar_terms(2026, nine), tsukihi.solar_terms(2026))
        # A datetime counts by its date: the Day's date has no time.
        noon = datetime.datetime(2026, 3, 20, 12, 30)
        for result in (tokyo.day(noon), tokyo.legacy_day(noon)):
            self.assertIs(type(result.date), datetime.date)
            self.assertEqual(result.date, day)
        self.assertEqual(tokyo.day(noon), tokyo.day(day))
        # The edges are accepted.
        for year, offset in [(1901, -14), (2099, 14)]:
            self.assertEqual(tokyo.day(datetime.date(year, 1, 1), offset).date.year, year)
        self.assertIsInstance(Almanac(-90, 180, 10000).day(day), tsukihi.Day)
        self.assertIsInstance(tokyo.moon_age(day, -48), float)


class LegacyExports(unittest.TestCase):
    """legacy_day and legacy_moon_age give the raw values of the four original exports."""

    def test_days_match_the_golden_cases(self):
        with open(DATA, newline="") as f:
            rows = [r for r in csv.DictReader(f) if r["label"] in ("tokyo-2026", "term-day")]
        self.assertGreater(len(rows), 100)
        for row in rows:
            almanac = Almanac(float(row["lat"]), float(row["lon"]), float(row["height"]))
            day_date = datetime.date(int(row["year"]), int(row["month"]), int(row["day"]))
            day = almanac.legacy_day(day_date)
            with self.subTest(date=day_date):
                self.assertEqual(day.weekday, int(row["weekday"]))
                self.assertEqual(day.term.encode("cp932").hex().upper(), row["term_sjis_hex"])
                self.assertAlmostEqual(day.term_hour, float(row["term_hour"]), delta=1e-9)
                for i, name in enumerate(EVENTS[:5], start=1):
                    expected = (float(row[f"sun{i}_time"]), float(row[f"sun{i}_angle"]))
                    self.assertEqual(getattr(day, name), expected)
                for i, name in enumerate(EVENTS[5:], start=1):
                    expected = (float(row[f"moon{i}_time"]), float(row[f"moon{i}_angle"]))
                    self.assertEqual(getattr(day, name), expected)
                self.assertEqual(day.moon_age_noon, float(row["age_12"]))
                self.assertEqual(almanac.legacy_moon_age(day_date, 24), float(row["age_24"]))

    def test_arguments_are_checked_before_the_unchecked_exports(self):
        tokyo = Almanac(*TOKYO)
        day = date("2026-03-20")
        cases = [
            (ValueError, lambda: tokyo.legacy_moon_age(day, 2**32 + 12)),  # would wrap to 12
            (ValueError, lambda: tokyo.legacy_moon_age(day, 2**31)),
            (ValueError, lambda: tokyo.legacy_moon_age(day, 12.5)),
            (TypeError, lambda: tokyo.legacy_moon_age(day, "12")),
            (ValueError, lambda: tokyo.legacy_day(date("2100-01-01"))),
        ]
        for number, (error, call) in enumerate(cases):
            with self.subTest(case=number):
                self.assertRaises(error, call)
        self.assertEqual(tokyo.legacy_moon_age(day, 21.0), tokyo.legacy_moon_age(day, 21))


@unittest.skipUnless(os.environ.get("TSUKIHI_CLI"), "needs the tsukihi program (TSUKIHI_CLI)")
class TheProgramShowsTheSame(unittest.TestCase):
    def test_a_month_of_csv(self):
        # A month of CSV from the program at the same place, once the program reads the same
        # reentrant API (its CSV then has a <event>_status column beside each time).
        output = subprocess.run(
            [os.environ["TSUKIHI_CLI"], "month", "2026-01", "--lat", str(TOKYO[0]), "--lon",
             str(TOKYO[1]), "--height", str(TOKYO[2]), "--format", "csv"],
            capture_output=True, text=True, check=True).stdout
        rows = list(csv.DictReader(output.splitlines()))
        if "sunrise_status" not in rows[0]:
            self.skipTest("the program does not print event statuses yet")
        self.assertEqual(len(rows), 31)
        almanac = Almanac(*TOKYO)
        for row in rows:
            day = almanac.day(date(row["date"]))
            with self.subTest(date=row["date"]):
                for name in EVENTS:
                    event = getattr(day, name)
                    self.assertEqual(event.status, row[f"{name}_status"], name)
                    if event.found:
                        self.assertEqual(event.hhmm, row[name], name)
                        self.assertAlmostEqual(event.hours, float(row[f"{name}_hours"]),
                                               delta=1e-9, msg=name)
                self.assertEqual(day.term_hhmm or "", row["term_time"])
                self.assertEqual(f"{day.moon_age_noon:.1f}", row["moon_age_noon"])
                for name in TWILIGHTS:
                    event = getattr(day, name)
                    self.assertEqual(event.status, row[f"{name}_status"], name)
                    self.assertEqual(event.hhmm or "", row[name], name)
                    self.assertAlmostEqual(event.hours, float(row[f"{name}_hours"]), delta=1e-9)
                    self.assertAlmostEqual(event.angle, float(row[f"{name}_azimuth"]),
                                           delta=1e-9)
                self.assertAlmostEqual(day.day_length, float(row["day_length_hours"]), delta=1e-9)
                self.assertAlmostEqual(day.day_length_change * 3600,
                                       float(row["day_length_change_seconds"]), delta=1e-6)


class Positions(unittest.TestCase):
    def test_one_instant_on_any_clock_and_the_programs_sky(self):
        almanac = Almanac(*TOKYO)
        jst = datetime.timezone(datetime.timedelta(hours=9))
        when = datetime.datetime(2026, 6, 21, 12, 0, tzinfo=jst)
        here = almanac.position(when)
        there = almanac.position(when.astimezone(datetime.timezone.utc))
        self.assertAlmostEqual(here.jd_ut, there.jd_ut, delta=1e-9)
        self.assertAlmostEqual(here.sun.altitude, there.sun.altitude, delta=1e-9)
        self.assertEqual(here.when, when)
        self.assertGreater(here.sun.altitude, here.sun.airless_altitude)
        self.assertTrue(0.0 <= here.moon_illuminated <= 1.0)
        with self.assertRaises(ValueError):
            almanac.position(datetime.datetime(2026, 6, 21, 12, 0))
        with self.assertRaises(TsukihiError):
            almanac.position(datetime.datetime(2100, 1, 1, 12, 0, tzinfo=jst))

        output = subprocess.run(
            [os.environ["TSUKIHI_CLI"], "sky", "2026-06-21", "--lat", str(TOKYO[0]), "--lon",
             str(TOKYO[1]), "--height", str(TOKYO[2]), "--format", "csv"],
            capture_output=True, text=True, check=True).stdout
        rows = {row["time"]: row for row in csv.DictReader(output.splitlines())}
        self.assertEqual(len(rows), 24)
        for name in ("sun", "moon"):
            body = getattr(here, name)
            self.assertAlmostEqual(body.altitude, float(rows["12:00"][f"{name}_altitude"]),
                                   delta=1e-4)
            self.assertAlmostEqual(body.azimuth, float(rows["12:00"][f"{name}_azimuth"]),
                                   delta=1e-4)


class Threads(unittest.TestCase):
    def test_eight_threads_give_the_serial_results_in_parallel(self):
        places = [Almanac(*TOKYO), Almanac(*TROMSO), Almanac(*LONDON), Almanac(*MCMURDO)]
        jobs = [(places[n % 4], date("2026-01-01") + datetime.timedelta(n), (9, 1, 0, 12)[n % 4])
                for n in range(400)]

        def run(share):
            return [almanac.day(day, offset) for almanac, day, offset in share]

        started = time.perf_counter()
        serial = run(jobs)
        one = time.perf_counter() - started

        # Each thread computes all the days, from its own starting point.
        results, errors = [None] * 8, []

        def work(k):
            try:
                rotated = [(n + k * 50) % len(jobs) for n in range(len(jobs))]
                days = dict(zip(rotated, run([jobs[n] for n in rotated])))
                results[k] = [days[n] for n in range(len(jobs))]
            except Exception as error:  # reported to the main thread
                errors.append(error)

        threads = [threading.Thread(target=work, args=(k,)) for k in range(8)]
        started = time.perf_counter()
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        eight = time.perf_counter() - started
        self.assertEqual(errors, [])
        for k in range(8):
            self.assertEqual(results[k], serial, f"thread {k}")

        # A measurement, not a check: the days per second of 2, 4 and 8 threads over those of
        # one, each thread computing the 400 days.
        def rate(count):
            threads = [threading.Thread(target=run, args=(jobs,)) for _ in range(count)]
            started = time.perf_counter()
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            return count * len(jobs) / (time.perf_counter() - started)

        rates = {count: rate(count) for count in (1, 2, 4, 8)}
        sys.stderr.write(f"\nAlmanac.day from threads ({os.cpu_count()} CPUs), days per second "
                         f"over one thread's {rates[1]:.0f}: " +
                         ", ".join(f"{n} threads {rates[n] / rates[1]:.1f}x" for n in (2, 4, 8))
                         + f" (8 threads with the results checked: {8 * one / eight:.1f}x)\n")

    def test_runs_in_threads_each_keep_their_own_dates(self):
        # Each thread's runs are written into a buffer of its own: runs of different places
        # and lengths, interleaved, give each thread the days a serial run gives.
        places = [(Almanac(*TOKYO), 9.0), (Almanac(*TROMSO), 1.0), (Almanac(*LONDON), 0.0),
                  (Almanac(*MCMURDO), 12.0)]
        spans = [(date("2026-01-01"), date("2026-12-31")), (date("2026-06-10"), date("2026-06-12"))]
        serial = [[almanac.days(first, last, offset) for first, last in spans]
                  for almanac, offset in places]
        results, errors = [None] * 8, []

        def work(k):
            try:
                almanac, offset = places[k % 4]
                results[k] = [[almanac.days(first, last, offset) for first, last in spans]
                              for _ in range(3)]
            except Exception as error:  # reported to the main thread
                errors.append(error)

        threads = [threading.Thread(target=work, args=(k,)) for k in range(8)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(errors, [])
        for k in range(8):
            self.assertEqual(results[k], [serial[k % 4]] * 3, f"thread {k}")

    def test_the_exports_stay_serialised(self):
        # The four original exports share one record: the binding's lock keeps their
        # sequences whole when threads interleave them with the reentrant calls.
        tokyo = Almanac(*TOKYO)
        dates = [date("2026-01-01") + datetime.timedelta(n * 5) for n in range(40)]
        serial = [(tokyo.legacy_day(d), tokyo.day(d)) for d in dates]
        results, errors = [], []

        def work():
            try:
                results.append([(tokyo.legacy_day(d), tokyo.day(d)) for d in dates])
            except Exception as error:
                errors.append(error)

        threads = [threading.Thread(target=work) for _ in range(8)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(errors, [])
        self.assertEqual(results, [serial] * 8)


class LazyDays(unittest.TestCase):
    """A Day of Almanac.days or Almanac.day makes its fields when they are first read."""

    FIELDS = [field.name for field in dataclasses.fields(tsukihi.Day)]
    LONGYEARBYEN = Almanac(78.2232, 15.6267, 10.0)

    def test_a_run_read_afterwards_gives_each_dates_own_day(self):
        cases = [  # the midnight sun and the polar night coming and going; a run longer than
            # the library's longest, so two calls; an offset of half an hour, west of UTC
            (self.LONGYEARBYEN, date("2026-02-01"), date("2026-05-31"), 1.0),
            (self.LONGYEARBYEN, date("2026-08-01"), date("2026-11-30"), 1.0),
            (Almanac(*MCMURDO), date("2026-04-01"), date("2026-05-15"), 12.0),
            (Almanac(*TOKYO), date("2026-12-01"), date("2028-01-31"), 9.0),
            (Almanac(-33.87, 151.21), date("1901-01-01"), date("1901-02-28"), -3.5),
        ]
        for almanac, first, last, offset in cases:
            run = almanac.days(first, last, offset)
            self.assertEqual(len(run), (last - first).days + 1)
            for day in reversed(run):  # read last to first, fields last to first
                single = almanac.day(day.date, offset)
                with self.subTest(place=almanac, date=day.date):
                    self.assertEqual([getattr(day, name) for name in reversed(self.FIELDS)],
                                     [getattr(single, name) for name in reversed(self.FIELDS)])
                    self.assertEqual((day.term, day.term_en, day.term_at, day.phase_at),
                                     (single.term, single.term_en, single.term_at,
                                      single.phase_at))
                    # As a Day made with all its fields: equal, the same hash and repr.
                    eager = tsukihi.Day(*(getattr(day, name) for name in self.FIELDS))
                    self.assertEqual((eager, hash(eager), repr(eager)),
                                     (day, hash(day), repr(day)))
        statuses = {day.sunrise.status for day in self.LONGYEARBYEN.days(
            date("2026-01-01"), date("2026-12-31"), 1.0)}
        self.assertEqual(statuses, {"ok", "none", "above", "below"})

    def test_a_day_not_yet_read_copies_and_compares_whole(self):
        single = Almanac(*LONDON).day(date("2026-06-21"), 1.0)
        for how, made in [("copy", copy.copy), ("deepcopy", copy.deepcopy),
                          ("pickle", lambda day: pickle.loads(pickle.dumps(day))),
                          ("replace", dataclasses.replace), ("==", lambda day: day)]:
            fresh, = Almanac(*LONDON).days(date("2026-06-21"), date("2026-06-21"), 1.0)
            with self.subTest(how=how):
                self.assertEqual(made(fresh), single)
                self.assertEqual(dataclasses.asdict(made(fresh)), dataclasses.asdict(single))
        fresh = Almanac(*LONDON).day(date("2026-06-21"), 1.0)
        self.assertFalse(hasattr(fresh, "sunrise_at"))
        with self.assertRaisesRegex(AttributeError, "'Day' object has no attribute 'sunris'"):
            fresh.sunris
        with self.assertRaises(dataclasses.FrozenInstanceError):
            fresh.sunrise = None
        self.assertEqual(fresh.sunrise, single.sunrise)

    def test_threads_reading_the_same_days(self):
        # Each field of a Day is made once whichever thread reads it first; a thread switch
        # between any two steps of that must not lose or mix a value.
        run = Almanac(*TROMSO).days(date("2026-01-01"), date("2026-03-31"), 1.0)
        serial = [dataclasses.astuple(day) for day in Almanac(*TROMSO).days(
            date("2026-01-01"), date("2026-03-31"), 1.0)]
        results, errors = [None] * 8, []

        def read(k):
            try:
                names = self.FIELDS[k % 3:] + self.FIELDS[:k % 3]
                for day in run:
                    for name in names:
                        getattr(day, name)
                results[k] = [dataclasses.astuple(day) for day in run]
            except Exception as error:  # reported to the main thread
                errors.append(error)

        interval = sys.getswitchinterval()
        sys.setswitchinterval(1e-6)
        try:
            threads = [threading.Thread(target=read, args=(k,)) for k in range(8)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
        finally:
            sys.setswitchinterval(interval)
        self.assertEqual(errors, [])
        self.assertEqual(results, [serial] * 8)


class TermReadings(unittest.TestCase):
    def test_readings_are_the_librarys(self):
        from tsukihi import _native
        self.assertEqual([_native.term_reading(d) for d in (315, 27, 100, 16)],
                         ["Risshun", "Doyō", "Hange", ""])


class Places(unittest.TestCase):
    def test_spellings_find_the_places_the_tool_finds(self):
        for spelling, name in [("kouchi", "Kochi"), ("高知", "Kochi"), ("tokyo-to", "Tokyo"),
                               ("hakodate-shi", "Hakodate"), ("大阪府", "Osaka"),
                               (" Kōchi ", "Kochi")]:
            with self.subTest(spelling=spelling):
                self.assertEqual(tsukihi.find_place(spelling).name, name)
        kochi = tsukihi.find_place("kochi")
        self.assertEqual((kochi.name_ja, kochi.prefecture_ja, kochi.region, kochi.capital),
                         ("高知", "高知県", "Shikoku", True))
        self.assertEqual((kochi.latitude, kochi.longitude, kochi.height), (33.5597, 133.5311, 3))
        for spelling in ["", "tokio", "kochi\0x", "\ud800", "o" * 1000]:
            with self.subTest(spelling=spelling):
                self.assertIsNone(tsukihi.find_place(spelling))
        with self.assertRaises(TypeError):
            tsukihi.find_place(b"kochi")

    def test_every_place_is_listed_once_and_found_by_its_names(self):
        places = tsukihi.places()
        self.assertEqual(sum(p.capital for p in places), 47)
        for p in places:
            self.assertEqual(tsukihi.find_place(p.name), p)
            self.assertEqual(tsukihi.find_place(p.name_ja), p)



if __name__ == "__main__":
    unittest.main()
