"""The binding's clocks: a time zone through tz (each date on the offset of its local noon, as
the tsukihi program's --tz), the instants as aware datetimes (`at`), and runs of dates."""

import csv
import datetime
import os
import subprocess
import unittest
from zoneinfo import ZoneInfo

import tsukihi
from tsukihi import Almanac, TsukihiError

LONDON = Almanac(51.5074, -0.1278)
TROMSO = Almanac(69.65, 18.96)
TOKYO = Almanac(35.6895, 139.6917, 40.0)
UTC = datetime.timezone.utc
HOUR = datetime.timedelta(hours=1)


def date(text):
    return datetime.date.fromisoformat(text)


class Zones(unittest.TestCase):
    def test_each_date_takes_the_offset_of_its_local_noon(self):
        # The summer-time rules of each country (the EU's last Sundays of March and October at
        # 01:00 UTC; the US's second Sunday of March and first of November at 02:00 local;
        # Japan's summer time of 1948-51), and offsets of half an hour and more.
        cases = [
            ("Europe/London", "2026-03-28", 0.0), ("Europe/London", "2026-03-29", 1.0),
            ("Europe/London", "2026-10-24", 1.0), ("Europe/London", "2026-10-25", 0.0),
            ("America/New_York", "2026-03-08", -4.0), ("America/New_York", "2026-11-01", -5.0),
            ("Asia/Tokyo", "1949-07-01", 10.0), ("Asia/Tokyo", "2026-07-01", 9.0),
            ("America/St_Johns", "2026-07-01", -2.5), ("Asia/Kathmandu", "2026-01-01", 5.75),
            ("Australia/Lord_Howe", "2026-01-01", 11.0), ("Pacific/Kiritimati", "2026-01-01", 14),
        ]
        for zone, when, offset in cases:
            with self.subTest(zone=zone, date=when):
                day = TOKYO.day(date(when), tz=ZoneInfo(zone))
                self.assertEqual(day.utc_offset, offset)
                self.assertEqual(day, TOKYO.day(date(when), offset))
                # A zone given as utc_offset counts the same.
                self.assertEqual(TOKYO.day(date(when), ZoneInfo(zone)), day)
        # A fixed offset as tz is that offset; no clock at all is JST.
        self.assertEqual(TOKYO.day(date("2026-05-01"), tz=datetime.timezone(-5.5 * HOUR)),
                         TOKYO.day(date("2026-05-01"), -5.5))
        self.assertEqual(TOKYO.day(date("2026-05-01"), None), TOKYO.day(date("2026-05-01"), 9))
        self.assertEqual(TOKYO.moon_age(date("2026-05-01"), 12, tz=ZoneInfo("Europe/London")),
                         TOKYO.moon_age(date("2026-05-01"), 12, 1.0))

    def test_clock_arguments(self):
        day = date("2026-05-01")
        london = ZoneInfo("Europe/London")
        for call, text in [
            (lambda: TOKYO.day(day, 1.0, tz=london), "give utc_offset or tz, not both"),
            (lambda: TOKYO.day(day, tz="Europe/London"), "tz must be a datetime.tzinfo"),
            (lambda: TOKYO.days(day, day, tz=1.0), "tz must be a datetime.tzinfo"),
            (lambda: tsukihi.solar_terms(2026, 0, tz=london), "give utc_offset or tz"),
        ]:
            with self.subTest(text=text):
                with self.assertRaises(TypeError) as caught:
                    call()
                self.assertTrue(str(caught.exception).startswith(text), caught.exception)


class Instants(unittest.TestCase):
    def test_at_is_the_instant_on_the_days_clock(self):
        day = LONDON.day(date("2026-06-21"), tz=ZoneInfo("Europe/London"))
        rise = day.sunrise
        self.assertEqual(rise.hhmm, "04:43")  # published: 04:43 BST
        self.assertEqual(rise.at.utcoffset(), HOUR)
        self.assertEqual((rise.at.date(), rise.at.time()), (day.date, rise.time))
        # The instant does not depend on the clock it is computed on: on UTC the same sunrise
        # comes from the library's search at another offset, to well under a second.
        utc = LONDON.day(date("2026-06-21"), 0.0)
        for name in ("sunrise", "sunset", "sun_transit", "moonrise"):  # on both dates
            with self.subTest(event=name):
                on_summer_time, on_utc = getattr(day, name).at, getattr(utc, name).at
                self.assertEqual(on_utc.utcoffset(), datetime.timedelta(0))
                self.assertLess(abs(on_summer_time - on_utc), datetime.timedelta(seconds=0.01))
        self.assertEqual(str(rise.at.astimezone(UTC))[:19], "2026-06-21 03:42:58")
        # The solstice (published: 2026-06-21 08:24 UTC) on the day and in the year's list.
        solstice = next(t for t in tsukihi.solar_terms(2026, tz=ZoneInfo("Europe/London"))
                        if t.degree == 90)
        self.assertEqual(day.term, "夏至")
        self.assertEqual(solstice.at, solstice.when)
        self.assertLess(abs(day.term_at - solstice.at), datetime.timedelta(seconds=1))
        self.assertEqual(day.term_at.astimezone(UTC).strftime("%Y-%m-%d %H:%M"),
                         "2026-06-21 08:24")
        # The first quarter of the evening, likewise.
        quarter = next(p for p in tsukihi.moon_phases(2026, tz=ZoneInfo("Europe/London"))
                       if p.date == day.date)
        self.assertEqual((day.phase, quarter.phase), ("first_quarter", "first_quarter"))
        self.assertLess(abs(day.phase_at - quarter.at), datetime.timedelta(seconds=1))
        self.assertIsNone(LONDON.day(date("2026-06-23"), 1.0).phase_at)
        # Events that are not on the date have no instant.
        polar = TROMSO.day(date("2026-06-21"), tz=ZoneInfo("Europe/Oslo"))
        self.assertEqual((polar.sunrise.status, polar.sunrise.at), ("above", None))
        self.assertEqual(polar.sun_transit.at.utcoffset(), 2 * HOUR)

    def test_a_run_of_dates_across_a_change_of_clock(self):
        london = ZoneInfo("Europe/London")
        days = LONDON.days(date("2026-03-28"), date("2026-03-30"), tz=london)
        self.assertEqual([d.date for d in days],
                         [date("2026-03-28"), date("2026-03-29"), date("2026-03-30")])
        self.assertEqual([d.utc_offset for d in days], [0.0, 1.0, 1.0])
        self.assertEqual(days, [LONDON.day(d.date, tz=london) for d in days])
        # The clock jumps an hour; the sunrise itself comes about two minutes earlier a day.
        rises = [d.sunrise.at for d in days]
        self.assertEqual([r.hour for r in rises], [5, 6, 6])
        for before, after in zip(rises, rises[1:]):
            gap = after - before - datetime.timedelta(days=1)
            self.assertTrue(-datetime.timedelta(minutes=3) < gap < -datetime.timedelta(minutes=2))
        # One date, a fixed offset, JST by default.
        self.assertEqual(TOKYO.days(date("2026-05-01"), date("2026-05-01")),
                         [TOKYO.day(date("2026-05-01"))])
        with self.assertRaises(ValueError):
            TOKYO.days(date("2026-05-02"), date("2026-05-01"))
        with self.assertRaises(TsukihiError) as caught:
            TOKYO.days(date("2099-12-30"), date("2100-01-01"))
        self.assertEqual(caught.exception.code, 9)


@unittest.skipUnless(os.environ.get("TSUKIHI_CLI"), "needs the tsukihi program (TSUKIHI_CLI)")
class TheProgramListsTheSameInstants(unittest.TestCase):
    def test_terms_and_phases_on_a_zones_clock(self):
        # Each instant on the offset in force at that instant, as `--tz` lists them; the years
        # where New York's clock changes and where it gains a term at its edges.
        zone = ZoneInfo("America/New_York")
        for command, listed in [("terms", tsukihi.solar_terms), ("phases", tsukihi.moon_phases)]:
            for year in (2026, 2030):
                output = subprocess.run(
                    [os.environ["TSUKIHI_CLI"], command, str(year), "--tz", "America/New_York",
                     "--format", "csv"], capture_output=True, text=True, check=True).stdout
                expected = [(r["date"], r["time"], r["utc_offset"])
                            for r in csv.DictReader(output.splitlines())]
                got = [(str(t.date), t.hhmm, t.when.isoformat()[-6:])  # "-05:00"
                       for t in listed(year, tz=zone)]
                with self.subTest(command=command, year=year):
                    self.assertEqual(got, expected)
                    self.assertEqual(listed(year, zone), listed(year, tz=zone))


if __name__ == "__main__":
    unittest.main()
