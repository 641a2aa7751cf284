#!/usr/bin/python3
"""`tsukihi calendar YEAR --format ics` read back with a real iCalendar parser (Debian's
python3-icalendar, installed by scripts/setup): the file's form (CRLF, lines folded at 75 octets
without splitting a UTF-8 character), its calendar properties, every event against the CSV of the
same list, and UIDs that stay the same from run to run, across --kinds and across clocks.

usage: ics_test.py TSUKIHI_PROGRAM
"""
import csv
import datetime
import io
import os
import subprocess
import sys
import unittest

import icalendar

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else os.environ.get("TSUKIHI_CLI", "")
JST = datetime.timezone(datetime.timedelta(hours=9))


def run(*args, env=None):
    environment = dict(os.environ, XDG_CONFIG_HOME="/nonexistent-tsukihi-config")
    environment.update(env or {})
    return subprocess.run([PROGRAM, *args], capture_output=True, check=True,
                          env=environment).stdout


def events(data):
    calendar = icalendar.Calendar.from_ical(data)
    for component in calendar.walk():
        assert not component.errors, (component.name, component.errors)
    return calendar, calendar.walk("VEVENT")


class IcsFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.data = run("calendar", "2026", "--format", "ics")
        cls.rows = list(csv.DictReader(io.StringIO(
            run("calendar", "2026", "--format", "csv").decode("utf-8"))))

    def test_lines(self):
        self.assertTrue(self.data.endswith(b"END:VCALENDAR\r\n"))
        lines = self.data.split(b"\r\n")[:-1]
        folded = 0
        for line in lines:
            self.assertNotIn(b"\n", line)
            self.assertNotIn(b"\r", line)
            self.assertLessEqual(len(line), 75, line)
            line.decode("utf-8")  # a fold never splits a character
            folded += line.startswith(b" ")
        self.assertGreater(folded, 0, "the long descriptions are folded")

    def test_calendar_and_events(self):
        calendar, vevents = events(self.data)
        self.assertEqual(str(calendar["VERSION"]), "2.0")
        self.assertTrue(str(calendar["PRODID"]).startswith("-//tsukihi//"))
        self.assertEqual(str(calendar["CALSCALE"]), "GREGORIAN")
        self.assertEqual(len(vevents), len(self.rows))
        uids = [str(e["UID"]) for e in vevents]
        self.assertEqual(len(set(uids)), len(uids), "UIDs are unique")
        kinds = {}
        for event, row in zip(vevents, self.rows):
            where = f'{row["date"]} {row["name_ja"]}'
            kinds[row["kind"]] = kinds.get(row["kind"], 0) + 1
            self.assertTrue(str(event["UID"]).endswith("@tsukihi"), where)
            self.assertIsInstance(event.decoded("DTSTAMP"), datetime.datetime)
            self.assertEqual(str(event["SUMMARY"]), row["name_ja"], where)
            self.assertTrue(str(event["DESCRIPTION"]).startswith(row["name_en"] + ": "), where)
            date = datetime.date.fromisoformat(row["date"])
            start = event.decoded("DTSTART")
            if row["kind"] in ("holiday", "seasonal"):
                # All day: the date, and DTEND the day after.
                self.assertNotIsInstance(start, datetime.datetime, where)
                self.assertEqual(start, date, where)
                self.assertEqual(event.decoded("DTEND"), date + datetime.timedelta(days=1), where)
            else:
                # At the instant in UTC, to the minute: the almanac's JST date and time.
                self.assertIsInstance(start, datetime.datetime, where)
                self.assertEqual(start.utcoffset(), datetime.timedelta(0), where)
                self.assertNotIn("DTEND", event)
                hours, minutes = map(int, row["time"].split(":"))
                expected = datetime.datetime.combine(date, datetime.time(0), JST) + \
                    datetime.timedelta(hours=hours, minutes=minutes)
                self.assertEqual(start, expected, where)
                self.assertEqual(start.second, 0, where)
                # The comma before the time is escaped in the file and read back as one.
                self.assertTrue(str(event["DESCRIPTION"]).endswith(
                    f', {row["date"]} {row["time"]} JST'), where)
        self.assertEqual((kinds["holiday"], kinds["term"], kinds["phase"], kinds["eclipse"]),
                         (18, 24, 50, 4))
        self.assertGreater(kinds["seasonal"], 20)
        self.assertIn(b"\\, 2026-01-05 17:23 JST", self.data.replace(b"\r\n ", b""))

    def test_uids_are_stable(self):
        """The same events keep their UIDs on another run (another DTSTAMP), with fewer kinds,
        and on another clock, so that importing again updates them."""
        _, first = events(self.data)
        by_uid = {str(e["UID"]): e for e in first}
        _, again = events(run("calendar", "2026", "--format", "ics",
                              env={"SOURCE_DATE_EPOCH": "86400"}))
        self.assertEqual([str(e["UID"]) for e in again], list(by_uid))
        self.assertEqual(str(again[0]["DTSTAMP"].to_ical().decode()), "19700102T000000Z")

        _, holidays = events(run("calendar", "2026", "--format", "ics", "--kinds", "holiday"))
        self.assertEqual(len(holidays), 18)
        for e in holidays:
            self.assertEqual(e.decoded("DTSTART"), by_uid[str(e["UID"])].decoded("DTSTART"))

        _, new_york = events(run("calendar", "2026", "--format", "ics", "--tz", "America/New_York",
                                 "--kinds", "term,phase"))
        common = [e for e in new_york if str(e["UID"]) in by_uid]
        self.assertGreater(len(common), 70)
        for e in common:
            self.assertEqual(e.decoded("DTSTART"), by_uid[str(e["UID"])].decoded("DTSTART"))

    def test_eclipses(self):
        """The eclipses at greatest eclipse, to the minute in UTC, each saying whether the place
        sees it; their UIDs stay the same with and without a place and on another clock."""
        _, seen = events(run("calendar", "2026", "--format", "ics", "--kinds", "eclipse",
                             "--place", "tokyo"))
        got = [(str(e["UID"]), e.decoded("DTSTART"), str(e["SUMMARY"]),
                str(e["DESCRIPTION"]).rsplit(", ", 1)[1]) for e in seen]
        utc = datetime.timezone.utc
        self.assertEqual(got, [
            ("eclipse-solar-20260217@tsukihi", datetime.datetime(2026, 2, 17, 12, 12, tzinfo=utc),
             "金環日食", "not visible from Tokyo"),
            # Greatest 11:33:42 UT (20:33:42 JST).
            ("eclipse-lunar-20260303@tsukihi", datetime.datetime(2026, 3, 3, 11, 34, tzinfo=utc),
             "皆既月食", "visible from Tokyo"),
            ("eclipse-solar-20260812@tsukihi", datetime.datetime(2026, 8, 12, 17, 46, tzinfo=utc),
             "皆既日食", "not visible from Tokyo"),
            ("eclipse-lunar-20260828@tsukihi", datetime.datetime(2026, 8, 28, 4, 13, tzinfo=utc),
             "部分月食", "not visible from Tokyo"),
        ])
        for e in seen:
            self.assertEqual(e["CATEGORIES"].to_ical(), b"eclipse")
        _, elsewhere = events(run("calendar", "2026", "--format", "ics", "--kinds", "eclipse",
                                  "--tz", "America/New_York"))
        self.assertEqual([(str(e["UID"]), e.decoded("DTSTART")) for e in elsewhere],
                         [g[:2] for g in got])
        self.assertTrue(all(str(e["DESCRIPTION"]).endswith(("UTC-04:00", "UTC-05:00"))
                            for e in elsewhere), [str(e["DESCRIPTION"]) for e in elsewhere])


if __name__ == "__main__":
    unittest.main(verbosity=2)
