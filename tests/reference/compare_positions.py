#!/usr/bin/python3
"""The positions of the reentrant API (tsukihi_compute_position) against independent references.

    compare_positions.py LIBTSUKIHI

On a table of places (both hemispheres, the equator, the polar circles, heights from the Dead
Sea's shore to Mauna Kea) and instants drawn with a fixed seed:

  - the Sun against ERFA (Debian's python3-erfa): the Earth of erfa.epv00, the annual aberration
    of erfa.ab, the IAU 2006 precession with the IAU 2000B nutation (erfa.nut00b, erfa.pn06),
    the sidereal time of erfa.gst06 and the observer of erfa.gd2gc (WGS 84), at the library's
    own Delta T, over 1901-2099: the geocentric and topocentric right ascension and declination
    of date and the airless altitude and azimuth within 1";
  - the Moon against PyEphem (its ELP2000 Moon, at pressure 0 for the airless place), in
    1950-2018 where PyEphem's Delta T is the observed one: right ascension and declination of
    date, geocentric and topocentric, and altitude and azimuth within 4";
  - the refraction against Saemundsson's formula as documented, and against PyEphem's model at
    1010 hPa and 10 C above 2 degrees of altitude (within 15": the two models differ by 4" to
    10" between 5 and 30 degrees);
  - the Moon's phase angle, illuminated fraction, bright limb and parallactic angle against the
    standard formulas on PyEphem's topocentric places (within 0.01 degree and 0.0001);
  - the equation of time against ERFA's sidereal time and Sun (within 0.01 s).

Prints the largest differences; exits 1 when one exceeds its bound.
"""
import math
import random
import sys
from pathlib import Path

import ephem
import erfa

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bindings" / "python"))
import os  # noqa: E402

os.environ["TSUKIHI_LIBRARY"] = sys.argv[1]
from tsukihi import _native  # noqa: E402

DUBLIN_JD = 2415020.0
ARCSEC = 1.0 / 3600.0

# name, latitude, longitude, height (m)
PLACES = [
    ("Tokyo", 35.6895, 139.6917, 40.0),
    ("London", 51.5074, -0.1278, 11.0),
    ("Quito", -0.1807, -78.4678, 2850.0),
    ("Tromso", 69.6492, 18.9553, 10.0),
    ("McMurdo", -77.8463, 166.6683, 24.0),
    ("Mauna Kea", 19.8207, -155.4681, 4205.0),
    ("Dead Sea", 31.5590, 35.4732, -430.0),
    ("Sydney", -33.8688, 151.2093, 58.0),
    ("Reykjavik", 64.1466, -21.9426, 30.0),
    ("Cape Town", -33.9249, 18.4241, 10.0),
]


def signed(a):
    return (a + 180.0) % 360.0 - 180.0


def separation(ra1, dec1, ra2, dec2):
    """The angle between two directions, arcseconds."""
    a = erfa.s2c(math.radians(ra1), math.radians(dec1))
    b = erfa.s2c(math.radians(ra2), math.radians(dec2))
    return math.degrees(erfa.sepp(a, b)) * 3600.0


def horizontal_difference(alt1, az1, alt2, az2):
    """Arcseconds along the sky between two horizontal directions."""
    return separation(az1, alt1, az2, alt2)


def erfa_sun(jd_ut, delta_t, lat, lon, height):
    """The Sun's apparent place of date, geocentric and topocentric, and its airless horizontal
    place, by ERFA."""
    tt2 = jd_ut - 2400000.5 + delta_t / 86400.0
    ut2 = jd_ut - 2400000.5
    pvh, pvb = erfa.epv00(2400000.5, tt2)
    p = -pvh[0]  # the Sun from the Earth, AU
    distance = math.sqrt(sum(x * x for x in p))
    v = pvb[1] * erfa.DAU / erfa.DAYSEC / erfa.CMPS
    bm1 = math.sqrt(1.0 - sum(x * x for x in v))
    apparent = erfa.ab(p / distance, v, distance, bm1)
    dpsi, deps = erfa.nut00b(2400000.5, tt2)
    rbpn = erfa.pn06(2400000.5, tt2, dpsi, deps)[5]
    of_date = erfa.rxp(rbpn, apparent)
    ra, dec = erfa.c2s(of_date)
    gast = erfa.gst06(2400000.5, ut2, 2400000.5, tt2, rbpn)
    # The observer in the frame of date: the terrestrial position turned by the sidereal time.
    site = erfa.gd2gc(1, math.radians(lon), math.radians(lat), height)  # metres
    site_of_date = erfa.rxp(erfa.rz(-gast, erfa.ir()), site)
    topo = of_date * distance * erfa.DAU - site_of_date
    tra, tdec = erfa.c2s(topo)
    last = gast + math.radians(lon)
    az, el = erfa.hd2ae(last - tra, tdec, math.radians(lat))
    eot = signed(math.degrees(gast - ra) - (jd_ut % 1.0) * 360.0) * 4.0
    return {"ra": math.degrees(erfa.anp(ra)), "dec": math.degrees(dec),
            "tra": math.degrees(erfa.anp(tra)), "tdec": math.degrees(tdec),
            "alt": math.degrees(el), "az": math.degrees(az), "eot": eot, "distance": distance}


def observer(lat, lon, height, jd_ut, pressure=0.0):
    o = ephem.Observer()
    o.lat, o.lon, o.elevation = math.radians(lat), math.radians(lon), height
    o.pressure, o.temperature = pressure, 10.0
    o.date = ephem.Date(jd_ut - DUBLIN_JD)
    o.epoch = o.date
    return o


def bright_limb(sun_ra, sun_dec, moon_ra, moon_dec):
    """The position angle of the lit limb (Meeus, Astronomical Algorithms, 48.5), degrees."""
    d = sun_ra - moon_ra
    chi = math.atan2(math.cos(sun_dec) * math.sin(d),
                     math.sin(sun_dec) * math.cos(moon_dec)
                     - math.cos(sun_dec) * math.sin(moon_dec) * math.cos(d))
    return math.degrees(chi) % 360.0


def parallactic(hour_angle, dec, lat):
    """The parallactic angle (Meeus 14.1), degrees."""
    return math.degrees(math.atan2(math.sin(hour_angle),
                                   math.tan(lat) * math.cos(dec)
                                   - math.sin(dec) * math.cos(hour_angle)))


def saemundsson(h):
    h = max(h, -1.0)
    return max(0.0, 1.02 / math.tan(math.radians(h + 10.3 / (h + 5.11))) / 60.0)


def main():
    rng = random.Random(23)
    worst = {}
    failures = []

    def note(what, value, bound, case):
        if value > worst.get(what, (-1.0, None))[0]:
            worst[what] = (value, case)
        if value > bound:
            failures.append(f"{what}: {value:.4g} > {bound} at {case}")

    # The Sun against ERFA, every year of the range.
    for i in range(400):
        name, lat, lon, height = PLACES[i % len(PLACES)]
        jd = rng.uniform(2415385.5, 2488069.5 - 1.0)
        p = _native.compute_position(lat, lon, height, jd)
        s, ref = p["sun"], erfa_sun(jd, p["delta_t"], lat, lon, height)
        case = f"{name} JD {jd:.5f}"
        note("sun geocentric ra/dec (\")",
             separation(s["right_ascension"], s["declination"], ref["ra"], ref["dec"]), 1.0, case)
        note("sun topocentric ra/dec (\")",
             separation(s["topocentric_right_ascension"], s["topocentric_declination"],
                        ref["tra"], ref["tdec"]), 1.0, case)
        note("sun airless alt/az (\")",
             horizontal_difference(s["airless_altitude"], s["azimuth"], ref["alt"], ref["az"]),
             1.0, case)
        note("sun distance (AU)", abs(s["distance"] - ref["distance"]), 1e-5, case)
        note("equation of time (s)", abs(p["equation_of_time"] - ref["eot"]) * 60.0, 0.01, case)
        note("refraction vs the formula (\")",
             abs(s["altitude"] - min(90.0, s["airless_altitude"]
                                     + saemundsson(s["airless_altitude"]))) * 3600.0, 1e-6, case)

    # The Moon against PyEphem, 1950-2018.
    for i in range(400):
        name, lat, lon, height = PLACES[i % len(PLACES)]
        jd = rng.uniform(2433282.5, 2458484.5)
        p = _native.compute_position(lat, lon, height, jd)
        m, s = p["moon"], p["sun"]
        case = f"{name} JD {jd:.5f}"
        o = observer(lat, lon, height, jd)
        moon, sun = ephem.Moon(o), ephem.Sun(o)
        note("moon geocentric ra/dec (\")",
             separation(m["right_ascension"], m["declination"], math.degrees(moon.g_ra),
                        math.degrees(moon.g_dec)), 1.5, case)
        note("moon topocentric ra/dec (\")",
             separation(m["topocentric_right_ascension"], m["topocentric_declination"],
                        math.degrees(moon.ra), math.degrees(moon.dec)), 1.5, case)
        note("moon airless alt/az (\")",
             horizontal_difference(m["airless_altitude"], m["azimuth"], math.degrees(moon.alt),
                                   math.degrees(moon.az)), 1.5, case)
        # PyEphem's earth_distance of the Moon is the distance from the observer.
        note("moon topocentric distance (km)",
             abs(m["topocentric_distance"] - moon.earth_distance * erfa.DAU / 1000.0), 10.0, case)
        limb = bright_limb(sun.ra, sun.dec, moon.ra, moon.dec)
        note("moon bright limb (deg)", abs(signed(p["moon_bright_limb"] - limb)), 0.01, case)
        ha = o.sidereal_time() - moon.ra
        note("moon parallactic angle (deg)",
             abs(signed(m["parallactic_angle"] - parallactic(ha, moon.dec, o.lat))), 0.01, case)
        e = ephem.separation(sun, moon)  # topocentric elongation
        # The phase angle from the topocentric elongation and distances from the observer.
        rm_t = m["topocentric_distance"] * 1000.0 / erfa.DAU
        rs_t = s["topocentric_distance"]
        i_angle = math.degrees(math.atan2(rs_t * math.sin(e), rm_t - rs_t * math.cos(e)))
        note("moon phase angle (deg)", abs(p["moon_phase_angle"] - i_angle), 0.01, case)
        note("moon illuminated", abs(p["moon_illuminated"]
                                    - (1 + math.cos(math.radians(i_angle))) / 2), 1e-4, case)
        if m["airless_altitude"] > 2.0:
            refracted = observer(lat, lon, height, jd, pressure=1010.0)
            mr = ephem.Moon(refracted)
            note("refraction vs PyEphem above 2 deg (\")",
                 abs((m["altitude"] - m["airless_altitude"])
                     - (math.degrees(mr.alt) - math.degrees(moon.alt))) * 3600.0, 15.0, case)

    for what, (value, case) in worst.items():
        print(f"{what:42s} max {value:.4g}  ({case})")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
