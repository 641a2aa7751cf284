"""The eclipses through the binding: the year's solar and lunar eclipses and what a place sees,
against published figures (Tokyo, the prefectural office) and the tsukihi program's `eclipses`
CSV, instants as aware datetimes on the clock asked for."""

import csv
import datetime
import io
import os
import subprocess
import unittest
from zoneinfo import ZoneInfo

import tsukihi
from tsukihi import Almanac, TsukihiError

TOKYO = Almanac(35.6895, 139.6917, 40.0)
JST = datetime.timezone(datetime.timedelta(hours=9))
SECOND = datetime.timedelta(seconds=1)


def jst(text):
    return datetime.datetime.fromisoformat(text).replace(tzinfo=JST)


class Published(unittest.TestCase):
    def test_tokyo(self):
        """The reference's figures at Tokyo, to a few seconds: the total lunar eclipse of
        2026-03-03 (greatest 20:33:42 JST), the annular eclipse of 2012-05-21 (maximum 07:34:33
        JST, magnitude 0.968) and the partial eclipse of 2030-06-01 (maximum 17:07:53 JST)."""
        lunar = tsukihi.lunar_eclipses(2026)[0]
        self.assertEqual((lunar.type, lunar.name, lunar.name_en),
                         ("total", "皆既月食", "Total lunar eclipse"))
        self.assertLess(abs(lunar.at - jst("2026-03-03T20:33:42")), 5 * SECOND)
        self.assertEqual(lunar.at.utcoffset(), datetime.timedelta(hours=9))
        self.assertEqual(list(lunar.contacts), list(tsukihi.LUNAR_CONTACTS))
        seen = TOKYO.lunar_eclipse(lunar)
        self.assertTrue(seen.visible)
        self.assertTrue(all(c.above for c in seen.contacts.values()))
        self.assertEqual(seen.contacts["greatest"].at, lunar.at)

        annular = [e for e in tsukihi.solar_eclipses(2012) if e.at.month == 5][0]
        self.assertEqual((annular.type, annular.name), ("annular", "金環日食"))
        local = TOKYO.solar_eclipse(annular)
        self.assertEqual(local.type, "annular")
        self.assertLess(abs(local.contacts["maximum"].at - jst("2012-05-21T07:34:33")),
                        5 * SECOND)
        self.assertAlmostEqual(local.magnitude, 0.968, delta=0.002)
        self.assertEqual(list(local.contacts), ["first", "second", "maximum", "third", "last"])

        # An aware datetime near the new moon stands for the eclipse.
        partial = TOKYO.solar_eclipse(jst("2030-06-01T12:00:00"))
        self.assertEqual((partial.type, partial.visible), ("partial", True))
        self.assertLess(abs(partial.contacts["maximum"].at - jst("2030-06-01T17:07:53")),
                        5 * SECOND)
        self.assertEqual(list(partial.contacts), ["first", "maximum", "last"])

    def test_not_seen(self):
        # The annular eclipse of 2026-02-17 (Antarctica) misses Tokyo; the partial lunar
        # eclipse of 2026-08-28 happens with the Moon below Tokyo's horizon (13:13 JST).
        annular, total = tsukihi.solar_eclipses(2026)
        missed = TOKYO.solar_eclipse(annular)
        self.assertEqual((missed.type, missed.visible, missed.contacts), ("none", False, {}))
        lunar = TOKYO.lunar_eclipse(tsukihi.lunar_eclipses(2026)[1])
        self.assertFalse(lunar.visible)
        self.assertFalse(any(c.above for c in lunar.contacts.values()))


class Clocks(unittest.TestCase):
    def test_zone_and_offset(self):
        # On New York's clock the total eclipse of 2026-08-12 17:46 UT is on the 12th (EDT), as
        # on a fixed -4 h; the same instants on every clock.
        new_york = tsukihi.solar_eclipses(2026, tz=ZoneInfo("America/New_York"))
        fixed = tsukihi.solar_eclipses(2026, utc_offset=-4)
        jst_list = tsukihi.solar_eclipses(2026)
        self.assertEqual([e.jd_ut for e in new_york], [e.jd_ut for e in jst_list])
        self.assertEqual(new_york[1].at.date(), datetime.date(2026, 8, 12))
        self.assertEqual(new_york[0].at.utcoffset(), datetime.timedelta(hours=-5))
        self.assertEqual(new_york[1].at, fixed[1].at)
        self.assertEqual(jst_list[1].at.date(), datetime.date(2026, 8, 13))
        # An eclipse belongs to the year of its greatest eclipse on the clock: the total lunar
        # eclipse of 2028-12-31 16:52 UT is in 2029 in JST (01:52 on 1 January) and in 2028 at
        # UTC-8 (08:52 on 31 December).
        self.assertIn(datetime.date(2029, 1, 1),
                      [e.at.date() for e in tsukihi.lunar_eclipses(2029)])
        self.assertIn(datetime.date(2028, 12, 31),
                      [e.at.date() for e in tsukihi.lunar_eclipses(2028, utc_offset=-8)])

    def test_errors(self):
        with self.assertRaises(TsukihiError):
            tsukihi.solar_eclipses(1900)
        with self.assertRaises(TsukihiError):
            tsukihi.lunar_eclipses(2100, tz=ZoneInfo("Asia/Tokyo"))
        with self.assertRaises(TypeError):
            TOKYO.solar_eclipse(tsukihi.lunar_eclipses(2026)[0])
        with self.assertRaises(ValueError):
            TOKYO.lunar_eclipse(datetime.datetime(2026, 3, 3, 20))  # naive


@unittest.skipUnless(os.environ.get("TSUKIHI_CLI"), "needs the tsukihi program (TSUKIHI_CLI)")
class AgainstTheProgram(unittest.TestCase):
    def test_same_as_eclipses_csv(self):
        """Every eclipse of a few years, global and at Tokyo, equal to the program's CSV (the
        instants to the second, the magnitudes to its four decimals)."""
        def second(text):
            return datetime.datetime.fromisoformat(text)

        def rounded(t):
            return (t + datetime.timedelta(microseconds=500_000)).replace(microsecond=0)

        for year, zone in ((2012, "Asia/Tokyo"), (2026, "America/New_York"), (2030, "UTC")):
            rows = list(csv.DictReader(io.StringIO(subprocess.run(
                [os.environ["TSUKIHI_CLI"], "eclipses", str(year), "--lat", "35.6895", "--lon",
                 "139.6917", "--height", "40", "--tz", zone, "--format", "csv"],
                capture_output=True, text=True, check=True).stdout)))
            tz = ZoneInfo(zone)
            solar = iter(tsukihi.solar_eclipses(year, tz=tz))
            lunar = iter(tsukihi.lunar_eclipses(year, tz=tz))
            for row in rows:
                where = f'{zone} {row["greatest_local"]}'
                e = next(solar if row["kind"] == "solar" else lunar)
                self.assertEqual(e.type, row["type"], where)
                self.assertEqual(rounded(e.at), second(row["greatest_local"]), where)
                self.assertEqual(rounded(e.at).isoformat(), row["greatest_local"], where)
                local = (TOKYO.solar_eclipse if row["kind"] == "solar" else
                         TOKYO.lunar_eclipse)(e)
                self.assertEqual(local.type, row["local_type"], where)
                self.assertEqual(int(local.visible), int(row["visible"]), where)
                if row["kind"] == "solar":
                    self.assertEqual(f"{e.magnitude:.4f}", row["magnitude"], where)
                    self.assertEqual(f"{local.obscuration:.4f}", row["obscuration"], where)
                    keys = ("first", "second", "maximum", "third", "last")
                else:
                    self.assertEqual(f"{e.umbral_magnitude:.4f}", row["magnitude"], where)
                    for name in ("p1", "u1", "u2", "u3", "u4", "p4"):
                        at = e.contacts.get(name)
                        self.assertEqual(rounded(at).isoformat() if at else "",
                                         row[f"{name}_local"], where)
                    keys = ("p1", "u1", "u2", "greatest", "u3", "u4", "p4")
                csv_keys = dict(zip(tsukihi.SOLAR_CONTACTS if row["kind"] == "solar"
                                    else tsukihi.LUNAR_CONTACTS,
                                    ("first", "u1", "second", "maximum", "third", "u4", "last")))
                for name in keys:
                    column = csv_keys[name]
                    contact = local.contacts.get(name)
                    if contact is None:
                        self.assertEqual(row[f"{column}_status"], "none", where)
                        continue
                    self.assertEqual(row[f"{column}_status"],
                                     "above" if contact.above else "below", where)
                    self.assertEqual(rounded(contact.at).isoformat() if contact.at else "",
                                     row[f"{column}_local"], where)
                    self.assertEqual(f"{contact.altitude:.2f}", row[f"{column}_altitude"], where)
            self.assertIsNone(next(solar, None))
            self.assertIsNone(next(lunar, None))


if __name__ == "__main__":
    unittest.main()
