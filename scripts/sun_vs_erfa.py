#!/usr/bin/python3
"""The Sun's apparent longitude of the library against a reference built on ERFA, 1901-2099.

    scripts/sun_vs_erfa.py SUN_DRIVER         compare (build/tests/sun_driver), exit 1 if the
                                              largest difference exceeds the tolerance
    scripts/sun_vs_erfa.py --write-fixture    write tests/data/sun_apparent_longitude_erfa.csv

The reference (Debian's python3-erfa, the IAU SOFA routines) is the apparent geocentric longitude
of the Sun referred to the mean ecliptic of date and the true equinox of date:

  * the Earth's barycentric and heliocentric place and velocity from erfa.epv00 (a fit to the
    JPL ephemeris DE405, independent of VSOP87; TDB taken equal to TT, which moves the Sun by
    under 0.0001");
  * the Sun's barycentric place at the time its light left it (light-time iterated), seen from
    the Earth, with the annual aberration of the Earth's barycentric velocity (erfa.ab,
    relativistic form): a proper direction in the GCRS;
  * frame bias, IAU 2006 precession and IAU 2000A nutation (erfa.pnm06a), then the rotation by
    the true obliquity (erfa.obl06 plus the nutation in obliquity of erfa.nut06a) about the true
    equinox: the x axis is the true equinox, the xy plane the mean ecliptic of date.

The true equator meets the mean ecliptic of date at the true equinox, so this is the longitude of
the almanacs, the mean longitude of date plus the nutation in longitude; the script checks it
against that second route (erfa.ecm06, the mean ecliptic and equinox of date, plus delta psi).
"""
import argparse
import pathlib
import subprocess
import sys

import erfa
import numpy as np

ROOT = pathlib.Path(__file__).resolve().parent.parent
FIXTURE = ROOT / "tests/data/sun_apparent_longitude_erfa.csv"
ARCSEC = 3600.0
TOLERANCE = 0.05  # arcseconds
FIRST = 2415385.5  # 1901-01-01 0h
LAST = 2488069.5  # 2100-01-01 0h
J2000 = 2451545.0
C_AU_PER_DAY = erfa.CMPS * erfa.DAYSEC / erfa.DAU


def reference(jd_tt):
    """The apparent longitude (degrees, [0, 360)) and, for the checks, the same by the mean
    ecliptic of date plus delta psi, and the geometric heliocentric longitude of the Earth on
    the IAU 2006 mean ecliptic and equinox of date."""
    jd_tt = np.asarray(jd_tt, dtype=float)
    d1 = np.full_like(jd_tt, 2400000.5)
    d2 = jd_tt - 2400000.5
    pvh, pvb = erfa.epv00(d1, d2)
    earth_b, earth_v = pvb["p"], pvb["v"]
    sun_b = pvb["p"] - pvh["p"]
    sun_v = pvb["v"] - pvh["v"]
    # Light-time: the Sun where it was when the light left it (its barycentric motion over the
    # 8.3 minutes is straight to far below a microarcsecond).
    p = sun_b - earth_b
    for _ in range(3):
        tau = np.linalg.norm(sun_b - earth_b, axis=1) / C_AU_PER_DAY
        p = sun_b - sun_v * tau[:, None] - earth_b
    distance = np.linalg.norm(p, axis=1)
    natural = p / distance[:, None]
    v = earth_v / C_AU_PER_DAY
    bm1 = np.sqrt(1.0 - np.sum(v * v, axis=1))
    proper = erfa.ab(natural, v, distance, bm1)
    # True equator and equinox of date, then the mean ecliptic of date about the true equinox.
    rbpn = erfa.pnm06a(d1, d2)
    dpsi, deps = erfa.nut06a(d1, d2)
    eps_true = erfa.obl06(d1, d2) + deps
    ecliptic = erfa.rx(eps_true, rbpn)
    x = np.einsum("nij,nj->ni", ecliptic, proper)
    apparent = np.degrees(np.arctan2(x[:, 1], x[:, 0])) % 360.0
    # Second route: the mean ecliptic and equinox of date (IAU 2006), plus delta psi.
    m = np.einsum("nij,nj->ni", erfa.ecm06(d1, d2), proper)
    via_mean = (np.degrees(np.arctan2(m[:, 1], m[:, 0]) + dpsi)) % 360.0
    # The Earth's geometric heliocentric longitude, mean ecliptic and equinox of date.
    h = np.einsum("nij,nj->ni", erfa.ecm06(d1, d2), pvh["p"])
    heliocentric = np.degrees(np.arctan2(h[:, 1], h[:, 0])) % 360.0
    return apparent, via_mean, heliocentric


def wrap(degrees):
    return (np.asarray(degrees) + 180.0) % 360.0 - 180.0


def instants(step):
    # Offset from whole days so that the instants fall at every hour of the day over the run.
    return np.arange(FIRST + 0.123, LAST, step)


def write_fixture():
    # 401 instants, one every half year or so, at varied times of day and year.
    jd = instants(181.6)
    apparent, _, _ = reference(jd)
    lines = [
        "# The Sun's apparent longitude (degrees, mean ecliptic and true equinox of date) from",
        "# ERFA: epv00, light-time, ab, pnm06a and the true obliquity (obl06 + nut06a).",
        "# Written by scripts/sun_vs_erfa.py --write-fixture: do not edit by hand.",
        "jd_tt,longitude",
    ]
    lines += [f"{j:.6f},{a:.10f}" for j, a in zip(jd, apparent)]
    FIXTURE.write_text("\n".join(lines) + "\n")
    print(f"wrote {FIXTURE} ({len(jd)} instants)")


def library(driver, jd):
    out = subprocess.run([driver], input="\n".join(f"{j:.9f}" for j in jd), text=True,
                         capture_output=True, check=True).stdout
    rows = np.array([[float(f) for f in line.split()] for line in out.splitlines()])
    if rows.shape[0] != len(jd) or np.any(np.abs(rows[:, 0] - jd) > 1e-6):
        sys.exit("sun_driver: unexpected output")
    return rows


def compare(driver):
    jd = instants(7.3)
    apparent, via_mean, heliocentric = reference(jd)
    routes = np.max(np.abs(wrap(apparent - via_mean))) * ARCSEC
    rows = library(driver, jd)
    error = wrap(rows[:, 1] - apparent) * ARCSEC
    geometry = wrap(rows[:, 2] - heliocentric - 180.0) * ARCSEC
    dpsi, deps = erfa.nut00b(np.full_like(jd, 2400000.5), jd - 2400000.5)
    nutation = max(np.max(np.abs(rows[:, 3] - np.degrees(dpsi))),
                   np.max(np.abs(rows[:, 4] - np.degrees(deps)))) * ARCSEC
    t = (jd - J2000) / 36525.0
    print(f"{len(jd)} instants, every 7.3 days from 1901 to 2099")
    print(f"reference: the two routes to the true equinox differ by at most {routes:.6f}\"")
    print(f"the library's IAU 2000B nutation against erfa.nut00b: at most {nutation:.2e}\"")
    print(f"the geometric longitude against epv00 and ecm06: mean {np.mean(geometry):+.4f}\", "
          f"at most {np.max(np.abs(geometry)):.4f}\", trend {np.polyfit(t, geometry, 1)[0]:+.4f}\" "
          "a century")
    print("apparent longitude, library minus ERFA, arcseconds: max |error|, mean")
    worst = 0.0
    for name, lo, hi in (("1901-2099", FIRST, LAST), ("1901-2000", FIRST, 2451544.5),
                         ("2000-2099", 2451544.5, LAST), ("1901-1950", FIRST, 2433282.5),
                         ("1950-2050", 2433282.5, 2469807.5), ("2050-2099", 2469807.5, LAST)):
        e = error[(jd >= lo) & (jd < hi)]
        worst = max(worst, np.max(np.abs(e)))
        print(f"  {name}: {np.max(np.abs(e)):8.4f} {np.mean(e):+8.4f}")
    slope, intercept = np.polyfit(t, error, 1)
    print(f"trend: {slope:+.4f}\" a century (offset {intercept:+.4f}\")")
    ok = worst <= TOLERANCE and routes < 1e-4 and nutation < 1e-6
    print(("within" if ok else "NOT within") + f" {TOLERANCE}\"")
    return 0 if ok else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("driver", nargs="?", help="the sun_driver program")
    parser.add_argument("--write-fixture", action="store_true")
    args = parser.parse_args()
    if args.write_fixture:
        write_fixture()
        return 0
    if not args.driver:
        parser.error("give the sun_driver program, or --write-fixture")
    return compare(args.driver)


if __name__ == "__main__":
    sys.exit(main())
