"""The Japanese calendar, the solar terms and the Moon's phases through the Python binding."""

import collections
import datetime
import math
import unittest

import tsukihi
from tsukihi import TsukihiError

UTC = datetime.timezone.utc
JST = datetime.timezone(datetime.timedelta(hours=9))


def date(text):
    return datetime.date.fromisoformat(text)


def jst(text):
    return datetime.datetime.fromisoformat(text).replace(tzinfo=JST)


class LunisolarDates(unittest.TestCase):
    def test_lunisolar_date_rokuyo_and_kanshi(self):
        # (date, 旧暦 as printed, lunisolar year, 六曜, the day's 干支, the year's 干支).
        # Published calendars: 2026-01-01 is 旧暦11月13日 大安; 旧正月 2026 is 02-17 (先勝, month
        # 1 day 1), its eve 12月29日; 2025 has 閏6月 from 07-25 to 08-22, 7月 beginning 08-23;
        # 2033 閏11月 begins 12-22 (the resolution of the calendar publishers); 2000-01-01 is a
        # 戊午 day. The year's 干支 turns at 立春 (2026-02-04): 乙巳 to 丙午.
        cases = [
            ("2026-01-01", "旧暦11月13日", 2025, "大安", "乙亥", "乙巳"),
            ("2026-02-16", "旧暦12月29日", 2025, "仏滅", "辛酉", "丙午"),
            ("2026-02-17", "旧暦1月1日", 2026, "先勝", "壬戌", "丙午"),
            ("2026-02-03", "旧暦12月16日", 2025, "先負", "戊申", "乙巳"),
            ("2026-02-04", "旧暦12月17日", 2025, "仏滅", "己酉", "丙午"),
            ("2025-07-24", "旧暦6月30日", 2025, "大安", "甲午", "乙巳"),
            ("2025-07-25", "旧暦閏6月1日", 2025, "赤口", "乙未", "乙巳"),
            ("2025-08-22", "旧暦閏6月29日", 2025, "仏滅", "癸亥", "乙巳"),
            ("2025-08-23", "旧暦7月1日", 2025, "先勝", "甲子", "乙巳"),
            ("2033-12-22", "旧暦閏11月1日", 2033, "大安", "丁未", "癸丑"),
            ("2000-01-01", "旧暦11月25日", 1999, "大安", "戊午", "己卯"),
        ]
        for day_text, text, year, rokuyo, day_kanshi, year_kanshi in cases:
            day = tsukihi.calendar_day(date(day_text))
            with self.subTest(date=day_text):
                self.assertEqual(day.date, date(day_text))
                self.assertEqual((day.lunisolar_text, day.lunisolar_year, day.rokuyo,
                                  day.day_kanshi, day.year_kanshi),
                                 (text, year, rokuyo, day_kanshi, year_kanshi))
                self.assertEqual(day.lunisolar_leap, "閏" in text)
                self.assertIsInstance(day.lunisolar_leap, bool)
                # 六曜 is (month + day) mod 6 from 大安, a leap month counting with its number.
                self.assertEqual(tsukihi.calendar_day(day.date).rokuyo,
                                 "大安赤口先勝友引先負仏滅"[
                                     2 * ((day.lunisolar_month + day.lunisolar_day) % 6):][:2])
        first = tsukihi.calendar_day(date("2026-01-01"))
        self.assertEqual((first.rokuyo_en, first.day_kanshi_en, first.year_kanshi_en),
                         ("Taian", "kinoto-i", "kinoto-mi"))

    def test_holidays_and_seasonal_days_of_a_date(self):
        # (date, holiday, its English name, the 雑節). 2026 from the Cabinet Office's list: 05-06
        # substitutes for 05-03, a Sunday; 09-22 lies between 敬老の日 and 秋分の日. 2020 and
        # 2021 moved スポーツの日 for the Olympic Games; 2019-05-01 was a one-off holiday. 2025's
        # summer 土用 began on 07-19, itself an 丑 day.
        cases = [
            ("2026-05-06", "振替休日", "Substitute Holiday", ()),
            ("2026-09-22", "国民の休日", "Citizens' Holiday", ()),
            ("2026-09-21", "敬老の日", "Respect for the Aged Day", ("社日",)),
            ("2026-07-20", "海の日", "Marine Day", ("土用入り",)),
            ("2020-07-24", "スポーツの日", "Sports Day", ()),
            ("2021-07-23", "スポーツの日", "Sports Day", ()),
            ("2019-05-01", "天皇の即位の日", "Day of the Emperor's Accession", ()),
            ("2026-02-03", None, None, ("節分",)),
            ("2025-07-19", None, None, ("土用入り", "土用の丑の日")),
            ("2026-03-18", None, None, ()),
        ]
        for day_text, holiday, holiday_en, seasonal in cases:
            day = tsukihi.calendar_day(date(day_text))
            with self.subTest(date=day_text):
                self.assertEqual((day.holiday, day.holiday_en, day.seasonal),
                                 (holiday, holiday_en, seasonal))
                self.assertEqual(len(day.seasonal_en), len(seasonal))
        self.assertEqual(tsukihi.calendar_day(date("2025-07-19")).seasonal_en,
                         ("Start of Doyo", "Day of the Ox in Doyo"))

    def test_a_run_of_dates_in_batches(self):
        # 1096 dates take three calls of at most 366; each date of the run is the date alone.
        run = tsukihi.calendar_days(date("2024-12-30"), date("2027-12-30"))
        self.assertEqual(len(run), 1096)
        self.assertEqual([d.date for d in run],
                         [date("2024-12-30") + datetime.timedelta(n) for n in range(1096)])
        for n in (0, 1, 365, 366, 367, 731, 732, 1095):
            with self.subTest(index=n):
                self.assertEqual(run[n], tsukihi.calendar_day(run[n].date))
        # The lunar days count on by one, or start again at 1 with a new month.
        for before, after in zip(run, run[1:]):
            if after.lunisolar_day != 1:
                self.assertEqual(after.lunisolar_day, before.lunisolar_day + 1, after.date)
            else:
                self.assertIn(before.lunisolar_day, (29, 30), after.date)
        # Last before first is refused, as the program refuses it (exit 2), not an empty list.
        for first, last in [("2026-03-01", "2026-02-01"), ("2026-01-02", "2026-01-01"),
                            ("2100-01-02", "1900-01-01")]:
            with self.assertRaisesRegex(ValueError, "is before the first"):
                tsukihi.calendar_days(date(first), date(last))
        # A datetime counts by its date.
        self.assertEqual(tsukihi.calendar_day(datetime.datetime(2026, 1, 1, 23, 59)).date,
                         date("2026-01-01"))


class CalendarYear(unittest.TestCase):
    def test_the_holidays_of_2026(self):
        # The Cabinet Office's list of 2026.
        expected = [
            ("2026-01-01", "元日"), ("2026-01-12", "成人の日"), ("2026-02-11", "建国記念の日"),
            ("2026-02-23", "天皇誕生日"), ("2026-03-20", "春分の日"), ("2026-04-29", "昭和の日"),
            ("2026-05-03", "憲法記念日"), ("2026-05-04", "みどりの日"),
            ("2026-05-05", "こどもの日"), ("2026-05-06", "振替休日"), ("2026-07-20", "海の日"),
            ("2026-08-11", "山の日"), ("2026-09-21", "敬老の日"), ("2026-09-22", "国民の休日"),
            ("2026-09-23", "秋分の日"), ("2026-10-12", "スポーツの日"),
            ("2026-11-03", "文化の日"), ("2026-11-23", "勤労感謝の日"),
        ]
        entries = tsukihi.calendar_year(2026)
        holidays = [(e.date.isoformat(), e.name) for e in entries if e.kind == "holiday"]
        self.assertEqual(holidays, expected)
        self.assertEqual(entries[0].name_en, "New Year's Day")
        self.assertEqual({e.kind for e in entries}, {"holiday", "seasonal"})
        # 雑節 from 立春 2026-02-04 and the equinoxes (the published almanac's dates).
        seasonal = {(e.date.isoformat(), e.name) for e in entries if e.kind == "seasonal"}
        for day_text, name in [("2026-02-03", "節分"), ("2026-03-17", "彼岸入り"),
                               ("2026-03-23", "彼岸明け"), ("2026-05-02", "八十八夜"),
                               ("2026-09-01", "二百十日"), ("2026-09-11", "二百二十日"),
                               ("2026-09-20", "彼岸入り"), ("2026-09-26", "彼岸明け")]:
            self.assertIn((day_text, name), seasonal)
        # In date order, a holiday first within a date.
        keys = [(e.date, e.kind != "holiday") for e in entries]
        self.assertEqual(keys, sorted(keys))

    def test_the_year_list_matches_the_dates(self):
        for year in (1949, 1990, 2020, 2026, 2099):
            entries = tsukihi.calendar_year(year)
            listed = [(e.date, e.kind, e.name, e.name_en) for e in entries]
            from_days = []
            for day in tsukihi.calendar_days(datetime.date(year, 1, 1),
                                             datetime.date(year, 12, 31)):
                if day.holiday:
                    from_days.append((day.date, "holiday", day.holiday, day.holiday_en))
                from_days += [(day.date, "seasonal", ja, en)
                              for ja, en in zip(day.seasonal, day.seasonal_en)]
            with self.subTest(year=year):
                self.assertEqual(listed, from_days)


class SolarTerms(unittest.TestCase):
    def test_published_instants(self):
        # (name, degree, instant in JST to the second): 小寒 the reference of the issue, the
        # equinoxes and solstices of 2026 PyEphem's (to the minute the published 23:46, 17:25,
        # 09:05, 05:50). Within 15 seconds.
        terms = {t.name: t for t in tsukihi.solar_terms(2026)}
        cases = [("小寒", 285, "2026-01-05 17:22:55"), ("春分", 0, "2026-03-20 23:45:53"),
                 ("夏至", 90, "2026-06-21 17:24:31"), ("秋分", 180, "2026-09-23 09:05:09"),
                 ("冬至", 270, "2026-12-22 05:50:00")]
        for name, degree, when in cases:
            term = terms[name]
            with self.subTest(term=name):
                self.assertEqual(term.degree, degree)
                self.assertAlmostEqual((term.when - jst(when)).total_seconds(), 0, delta=15)
                self.assertEqual(term.when.utcoffset(), datetime.timedelta(hours=9))
        self.assertEqual((terms["小寒"].date, terms["小寒"].hhmm, terms["小寒"].name_en),
                         (date("2026-01-05"), "17:23", "Lesser cold"))

    def test_a_year_of_terms(self):
        terms = tsukihi.solar_terms(2026)
        self.assertEqual(len(terms), 30)
        self.assertEqual(sorted(t.degree for t in terms if not t.seasonal), list(range(0, 360, 15)))
        # The seasonal days by the names the day's term gives them.
        self.assertEqual(sorted((t.degree, t.name) for t in terms if t.seasonal),
                         [(27, "土用"), (80, "入梅"), (100, "半夏"), (117, "土用"), (207, "土用"),
                          (297, "土用")])
        self.assertEqual([t.jd_ut for t in terms], sorted(t.jd_ut for t in terms))
        for term in terms:
            with self.subTest(term=term.name):
                self.assertEqual(term.date.year, 2026)
                clock = term.when.timetz()
                self.assertAlmostEqual(clock.hour + clock.minute / 60 + clock.second / 3600
                                       + clock.microsecond / 3.6e9, term.hours, delta=1e-9)
                # Julian Day 2440587.5 is 1970-01-01 0h UT.
                self.assertAlmostEqual(term.when.timestamp() / 86400 + 2440587.5, term.jd_ut,
                                       delta=1e-6)


class MoonPhases(unittest.TestCase):
    def test_published_instants_and_counts(self):
        # 2026's first full moon 01-03 19:02:51 JST and first new moon 01-19 04:51:55 JST
        # (PyEphem; published 19:03 and 04:52). Within 60 seconds.
        phases = tsukihi.moon_phases(2026)
        full = next(p for p in phases if p.phase == "full")
        new = next(p for p in phases if p.phase == "new")
        self.assertAlmostEqual((full.when - jst("2026-01-03 19:02:51")).total_seconds(), 0,
                               delta=60)
        self.assertAlmostEqual((new.when - jst("2026-01-19 04:51:55")).total_seconds(), 0,
                               delta=60)
        self.assertEqual((full.hhmm, full.name, full.name_en), ("19:03", "満月", "Full moon"))
        counts = collections.Counter(p.phase for p in phases)
        self.assertEqual(set(counts), set(tsukihi.PHASES))
        self.assertTrue(all(count in (12, 13) for count in counts.values()), counts)
        # The four phases follow each other in order, a quarter of a lunation apart.
        order = tsukihi.PHASES
        for before, after in zip(phases, phases[1:]):
            self.assertEqual(order.index(after.phase), (order.index(before.phase) + 1) % 4)
            self.assertTrue(6.0 < after.jd_ut - before.jd_ut < 8.6, after.when)
        names = {p.phase: p.name for p in phases}
        self.assertEqual(names, {"new": "新月", "first_quarter": "上弦", "full": "満月",
                                 "last_quarter": "下弦"})

    def test_the_utc_offset_moves_the_clock_and_the_year(self):
        # The full moon of 2009-12-31 19:13 UTC (published) is 2010-01-01 04:13 in JST: the
        # last phase of 2009 in UTC, the first of 2010 in JST.
        first_2010 = tsukihi.moon_phases(2010)[0]
        last_2009 = tsukihi.moon_phases(2009, 0.0)[-1]
        self.assertEqual((first_2010.phase, first_2010.date, first_2010.hhmm),
                         ("full", date("2010-01-01"), "04:13"))
        self.assertEqual((last_2009.phase, last_2009.date, last_2009.hhmm),
                         ("full", date("2009-12-31"), "19:13"))
        self.assertEqual(first_2010.when, last_2009.when)  # the same instant
        self.assertEqual(first_2010.jd_ut, last_2009.jd_ut)
        self.assertNotIn(first_2010.jd_ut, [p.jd_ut for p in tsukihi.moon_phases(2010, 0)])
        # The terms at another offset: the same instants on another clock.
        jst_terms = tsukihi.solar_terms(2026)
        for offset in (0.0, -5.5, datetime.timedelta(hours=5, minutes=45)):
            hours = offset.total_seconds() / 3600 if isinstance(offset, datetime.timedelta) \
                else offset
            with self.subTest(offset=offset):
                terms = tsukihi.solar_terms(2026, offset)
                self.assertEqual([t.jd_ut for t in terms], [t.jd_ut for t in jst_terms])
                for here, there in zip(terms, jst_terms):
                    self.assertLess(abs(here.when - there.when),
                                    datetime.timedelta(microseconds=100))
                    self.assertEqual(here.when.utcoffset(), datetime.timedelta(hours=hours))
                    self.assertAlmostEqual((here.hours - there.hours - hours + 9 + 12) % 24 - 12,
                                           0, delta=1e-7)

    def test_the_day_reads_the_same_instants(self):
        tokyo = tsukihi.Almanac(35.6895, 139.6917)
        for term in tsukihi.solar_terms(2026)[::3]:
            day = tokyo.day(term.date)
            with self.subTest(term=term.name, date=term.date):
                self.assertEqual((day.term_degree, day.term), (term.degree, term.name))
                self.assertAlmostEqual(day.term_hour, term.hours, delta=1e-6)
        for phase in tsukihi.moon_phases(2026, -5.0)[::5]:
            day = tokyo.day(phase.date, -5.0)
            with self.subTest(phase=phase.phase, date=phase.date):
                self.assertEqual(day.phase, phase.phase)
                # The day solves the phase on its own tracks of the Sun and the Moon: 0.02 s.
                self.assertAlmostEqual(day.phase_hour, phase.hours, delta=0.02 / 3600)


class MoonPhaseAtAnInstant(unittest.TestCase):
    def test_against_pyephem(self):
        # (UTC instant, elongation in degrees, illuminated fraction): PyEphem 4.1's apparent
        # ecliptic longitudes and moon_phase.
        cases = [(datetime.datetime(2026, 1, 3, 10, 3), 179.996, 0.99864),
                 (datetime.datetime(2026, 3, 20, 12, 0), 18.974, 0.02846),
                 (datetime.datetime(2026, 6, 21, 0, 0), 79.026, 0.40807),
                 (datetime.datetime(1955, 7, 1, 3, 0), 135.288, 0.85517),
                 (datetime.datetime(2090, 11, 15, 18, 30), 282.175, 0.39289),
                 (datetime.datetime(2026, 1, 10, 15, 0), 269.622, 0.50432)]
        for when, elongation, illuminated in cases:
            phase = tsukihi.moon_phase(when.replace(tzinfo=UTC))
            with self.subTest(when=when):
                self.assertAlmostEqual(phase.elongation, elongation, delta=0.02)
                self.assertAlmostEqual(phase.illuminated, illuminated, delta=0.005)
                # The illuminated fraction is (1 + cos i) / 2 of the phase angle i, which is
                # about 180 less the elongation (the Moon's latitude keeps it off 0 at full).
                self.assertAlmostEqual((1 + math.cos(math.radians(phase.phase_angle))) / 2,
                                       phase.illuminated, delta=1e-6)
                self.assertAlmostEqual(phase.phase_angle,
                                       180 - min(elongation, 360 - elongation), delta=6)
                # Any time zone, the same instant.
                local = tsukihi.moon_phase(when.replace(tzinfo=UTC).astimezone(JST))
                self.assertAlmostEqual(local.jd_ut, phase.jd_ut, delta=1e-9)
                self.assertEqual(local.illuminated, phase.illuminated)

    def test_the_principal_phases_at_their_instants(self):
        # At each instant the list gives, the elongation is the phase's, to well under a second
        # of the Moon's motion (0.5 degree an hour).
        for phase in tsukihi.moon_phases(2026)[:8]:
            at = tsukihi.moon_phase(phase.when)
            target = 90.0 * tsukihi.PHASES.index(phase.phase)
            with self.subTest(phase=phase.phase, when=phase.when):
                self.assertAlmostEqual((at.elongation - target + 180) % 360 - 180, 0,
                                       delta=0.5 / 3600)


class Arguments(unittest.TestCase):
    def test_refused_arguments_raise_with_the_library_text(self):
        year_text, offset_text = "year outside 1901 to 2099", "UTC offset outside -14 to +14 hours"
        far = datetime.timezone(datetime.timedelta(hours=15))
        cases = [
            (lambda: tsukihi.solar_terms(1900), 9, year_text),
            (lambda: tsukihi.moon_phases(2100), 9, year_text),
            (lambda: tsukihi.calendar_year(2**32 + 2026), 9, year_text),  # would wrap to 2026
            (lambda: tsukihi.calendar_year(-(2**31) - 1), 9, year_text),
            (lambda: tsukihi.solar_terms(2026, 14.5), 7, offset_text),
            (lambda: tsukihi.moon_phases(2026, float("nan")), 3, "a number is not finite"),
            (lambda: tsukihi.calendar_day(date("1900-12-31")), 9, year_text),
            (lambda: tsukihi.calendar_day(date("2100-01-01")), 9, year_text),
            (lambda: tsukihi.calendar_days(date("2099-12-01"), date("2100-01-05")), 9, year_text),
            (lambda: tsukihi.moon_phase(datetime.datetime(2100, 1, 1, tzinfo=UTC)), 9, year_text),
            (lambda: tsukihi.moon_phase(datetime.datetime(2026, 1, 1, tzinfo=far)), 7,
             offset_text),
        ]
        for number, (call, code, text) in enumerate(cases):
            with self.subTest(case=number):
                with self.assertRaises(TsukihiError) as caught:
                    call()
                self.assertEqual((caught.exception.code, str(caught.exception)), (code, text))
        with self.assertRaisesRegex(ValueError, "aware"):
            tsukihi.moon_phase(datetime.datetime(2026, 1, 1))  # naive: its clock is unknown
        for call in (lambda: tsukihi.solar_terms(2026.0), lambda: tsukihi.moon_phases("2026"),
                     lambda: tsukihi.calendar_year(None), lambda: tsukihi.solar_terms(2026, "9"),
                     lambda: tsukihi.calendar_day("2026-01-01"),
                     lambda: tsukihi.calendar_days(date("2026-01-01"), 5),
                     lambda: tsukihi.moon_phase(date("2026-01-01"))):
            self.assertRaises(TypeError, call)
        # The edges are accepted.
        self.assertEqual(tsukihi.calendar_day(date("1901-01-01")).lunisolar_year, 1900)
        self.assertEqual(tsukihi.calendar_day(date("2099-12-31")).date, date("2099-12-31"))
        self.assertEqual(tsukihi.solar_terms(2099, 14)[-1].date.year, 2099)
        self.assertEqual(tsukihi.moon_phases(1901, -14)[0].date.year, 1901)
        edge = datetime.datetime(1901, 1, 1, tzinfo=datetime.timezone(datetime.timedelta(hours=14)))
        self.assertTrue(0 <= tsukihi.moon_phase(edge).illuminated <= 1)


if __name__ == "__main__":
    unittest.main()
