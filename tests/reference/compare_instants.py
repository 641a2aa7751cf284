#!/usr/bin/python3
"""The library's instants of the solar terms and the Moon's principal phases against PyEphem.

    compare_instants.py INSTANTS_DRIVER [--first 1901] [--last 2099]

The driver prints the library's instants (JD UT and JD TT); for each one the same event is solved
here on PyEphem's apparent geocentric positions (true equinox of date), near the library's
instant. Printed: the largest differences in UT (what an almanac shows) and in TT (the positions
alone, free of the two Delta T models), and every event whose date in JST differs. Exit status 1
when one of these fails:
  - the terms of 1950-2030 within 15 s of PyEphem, the phases of every year within 5 s (the
    library's phases, on ELP/MPP02, are within 2.6 s of PyEphem's over 1901-2099, in TT);
  - every term and phase on PyEphem's JST date, except where PyEphem's instant lies within that
    tolerance of midnight.

PyEphem (libastro) is an independent ephemeris, not a perfect one: its Sun comes from VSOP87
truncated to about an arcsecond, its Moon from ELP2000 truncated, and its Delta T after its last
table year (2018 in PyEphem 4.1) is a prediction that runs ahead of the observed values (73.8 s
in 2026 against the observed 69.1 s), which moves its UT instants earlier than the library's.
"""
import argparse
import math
import subprocess
import sys

import ephem

DUBLIN_JD = 2415020.0  # PyEphem's dates count days from 1899-12-31 12h
SECONDS = 86400.0


def ecliptic_longitude(body, jd_ut):
    date = ephem.Date(jd_ut - DUBLIN_JD)
    body.compute(date)
    equatorial = ephem.Equatorial(body.g_ra, body.g_dec, epoch=date)
    return math.degrees(ephem.Ecliptic(equatorial, epoch=date).lon)


def signed(angle):
    return (angle + 180.0) % 360.0 - 180.0


def solve(rest, jd, rate):
    """The root of rest (degrees, growing at about rate a day) near jd, by secant steps."""
    r0 = rest(jd)
    jd1 = jd - r0 / rate
    for _ in range(20):
        r1 = rest(jd1)
        if abs(r1) < 1e-8:
            break
        slope = (r1 - r0) / (jd1 - jd) if jd1 != jd else rate
        jd, r0 = jd1, r1
        jd1 = jd1 - r1 / slope
    return jd1


def illuminated_fraction(sun, moon, jd_ut):
    """(1 + cos i) / 2, the phase angle i from PyEphem's geocentric elongation and distances.
    (PyEphem's own moon_phase attribute is not this geometry: it differs from it by up to 0.004.)"""
    date = ephem.Date(jd_ut - DUBLIN_JD)
    sun.compute(date)
    moon.compute(date)
    psi = float(ephem.separation(moon, sun))
    r = sun.earth_distance * 149597870.7
    delta = moon.earth_distance * 149597870.7
    i = math.atan2(r * math.sin(psi), delta - r * math.cos(psi))
    return (1.0 + math.cos(i)) / 2.0


def pyephem_delta_t(jd_ut):
    return ephem.delta_t(ephem.Date(jd_ut - DUBLIN_JD))


def jst_date(jd_ut):
    return math.floor(jd_ut + 0.5 + 9.0 / 24.0)


def seconds_from_jst_midnight(jd_ut):
    f = (jd_ut + 0.5 + 9.0 / 24.0) % 1.0
    return min(f, 1.0 - f) * SECONDS


def calendar(jd_ut):
    d = ephem.Date(jd_ut - DUBLIN_JD + 9.0 / 24.0 + 0.5 / SECONDS)
    return d.datetime().strftime("%Y-%m-%d %H:%M:%S JST")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("driver")
    parser.add_argument("--first", type=int, default=1901)
    parser.add_argument("--last", type=int, default=2099)
    args = parser.parse_args()
    lines = subprocess.run([args.driver, str(args.first), str(args.last)], check=True,
                           capture_output=True, text=True).stdout.split("\n")
    sun = ephem.Sun()
    moon = ephem.Moon()
    # (kind, span, basis) -> [largest |difference| in seconds, the event]
    worst = {}
    wrong_dates = {"same": [], "own": []}
    failures = []
    count = {"term": 0, "phase": 0}
    worst_fraction = [0.0, ""]  # the illuminated fraction three days after each phase
    for line in lines:
        if not line:
            continue
        kind, which, jd_ut, jd_tt = line.split()
        which = int(which)
        jd_ut = float(jd_ut)
        if kind == "fraction":
            d = abs(float(jd_tt) - illuminated_fraction(sun, moon, jd_ut))
            if d >= worst_fraction[0]:
                worst_fraction[:] = [d, calendar(jd_ut)]
            continue
        delta_t = float(jd_tt) - jd_ut  # the library's Delta T, days
        count[kind] += 1
        if kind == "term":
            ref = solve(lambda jd: signed(ecliptic_longitude(sun, jd) - which), jd_ut,
                        360.0 / 365.2422)
            tolerance = 15.0
        else:
            ref = solve(lambda jd: signed(ecliptic_longitude(moon, jd) -
                                          ecliptic_longitude(sun, jd) - 90.0 * which),
                        jd_ut, 360.0 / 29.530589)
            tolerance = 5.0
        # PyEphem's instant in UT with the library's Delta T ("same"), and with its own ("own").
        ref_same = ref + pyephem_delta_t(ref) / SECONDS - delta_t
        year = int(calendar(jd_ut)[:4])
        for basis, reference in (("same", ref_same), ("own", ref)):
            d = (jd_ut - reference) * SECONDS
            label = f"{kind} {which} {calendar(jd_ut)} (PyEphem {calendar(reference)}): {d:+.1f} s"
            for span in ["1901-2099"] + (["1950-2030"] if 1950 <= year <= 2030 else []):
                entry = worst.setdefault((kind, span, basis), [0.0, ""])
                if abs(d) >= entry[0]:
                    entry[:] = [abs(d), label]
            if jst_date(jd_ut) != jst_date(reference):
                near = seconds_from_jst_midnight(reference) < tolerance
                wrong_dates[basis].append(label + (" (near midnight)" if near else ""))
                if basis == "same" and not near:
                    failures.append("wrong date: " + label)
            checked = kind == "phase" or 1950 <= year <= 2030
            if basis == "same" and checked and abs(d) > tolerance:
                failures.append(f"beyond {tolerance:.0f} s: {label}")

    print(f"{count['term']} terms and {count['phase']} phases of {args.first}-{args.last} against "
          f"PyEphem {ephem.__version__}")
    for basis, title in (("same", "with the library's Delta T for both (the positions alone)"),
                         ("own", "with PyEphem's own Delta T (UT as each prints it)")):
        print(title + ":")
        for (kind, span, b), (d, label) in sorted(worst.items()):
            if b == basis:
                print(f"  {kind:5s} {span}: max |diff| {d:6.1f} s  {label}")
        print(f"  JST dates that differ: {len(wrong_dates[basis])}")
        for label in wrong_dates[basis]:
            print("    " + label)
    print(f"illuminated fraction 3 days after each phase: max |diff| {worst_fraction[0]:.5f} "
          f"({worst_fraction[1]})")
    if worst_fraction[0] > 0.0005:
        failures.append(f"illuminated fraction beyond 0.0005: {worst_fraction[1]}")
    for failure in failures:
        print("FAIL " + failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
