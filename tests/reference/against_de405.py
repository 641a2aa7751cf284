#!/usr/bin/python3
"""The library's instants and eclipses against the JPL ephemeris DE405, by hand.

    against_de405.py LIBTSUKIHI [FIRST LAST]

The reference: DE405's Chebyshev records as Debian's package casacore-data-jpl-de405 carries
them (apt-get install casacore-data-jpl-de405; /usr/share/casacore/data/ephemerides/DE405, 1960
to February 2060), reduced with ERFA (Debian's python3-erfa): light-time, the annual aberration
of erfa.ab, the IAU 2006/2000A precession-nutation (erfa.pnm06a, erfa.nut06a, erfa.obl06), and
for a place erfa.gd2gc and erfa.c2t06a. UT is the library's own (its Delta T, read through
tsukihi_compute_position), so the figures measure the positions alone. Over FIRST-LAST (default
1960-2059) it prints:

  - the solar terms and seasonal days, and the principal phases: the largest and median
    difference in TT, by decade, and the printed JST minutes that differ (and how many of those
    lie within 3 s of a half minute); the JST dates of the new moons that differ;
  - the eclipses: greatest eclipse in TT (the solar one where the Moon's shadow axis passes
    nearest the Earth's centre, the lunar one where the Moon's centre passes nearest the axis of
    the Earth's shadow, which runs from the apparent Sun, as the library takes it; the same from
    the geometric Sun for comparison); at every new and full moon whether DE405 puts an eclipse
    there that the library does not list, or the reverse (Danjon's shadow); the contacts of the
    solar eclipses at Tokyo (the prefectural office) and of the lunar eclipses, with the Sun's
    and the Moon's radii that the library takes.

The casacore table keeps each 32-day record of the ephemeris as an array of 1,018 doubles (the
record's coefficients without its two dates, then two zeros), little-endian, one every 8,160 bytes
from byte 28 of table.f0i, the first starting at JD 2436912.5; the offsets of each body in a
record are DE405's own. The reader checks that the Moon and the Earth-Moon barycentre run on
across record boundaries within ten metres.
"""
import ctypes
import math
import sys

import erfa
import numpy as np

TABLE = '/usr/share/casacore/data/ephemerides/DE405/table.f0i'
START = 2436912.5  # JD (TDB) of the first record
try:
    _raw = open(TABLE, 'rb').read()
except OSError:
    sys.exit(f"{TABLE}: not found (apt-get install casacore-data-jpl-de405)")
RECS = np.array([np.frombuffer(_raw[28 + i * 8160:28 + i * 8160 + 8144], dtype='<f8')
                 for i in range((len(_raw) - 28) // 8160 + 1) if 28 + i * 8160 + 8144 <= len(_raw)])
IPT = {'emb': (231, 13, 2), 'moon': (441, 13, 8), 'sun': (753, 11, 2)}
EMRAT = 81.30056

def body(name, jd):
    jd = np.atleast_1d(np.asarray(jd, dtype=float))
    k = np.floor((jd - START) / 32.0).astype(int)
    o, n, s = IPT[name]
    t0 = START + 32.0 * k
    span = 32.0 / s
    sub = np.minimum(np.floor((jd - t0) / span).astype(int), s - 1)
    x = 2.0 * (jd - t0 - sub * span) / span - 1.0
    # Chebyshev polynomials T0..T(n-1) at x
    T = np.empty((n, len(jd))); T[0] = 1; T[1] = x
    for i in range(2, n): T[i] = 2 * x * T[i - 1] - T[i - 2]
    out = np.empty((3, len(jd)))
    for c in range(3):
        idx = (o - 3) + (sub * 3 + c) * n
        coeffs = np.array([RECS[k[j], idx[j]:idx[j] + n] for j in range(len(jd))])
        out[c] = np.einsum('ij,ji->i', coeffs, T)
    return out  # km, ICRF equatorial

def earth(jd):
    return body('emb', jd) - body('moon', jd) / (1.0 + EMRAT)


# The records run on into one another (and so follow each other in time) within ten metres.
for boundary in START + 32.0 * np.arange(1, len(RECS)):
    for name in ('moon', 'emb'):
        jump = np.abs(body(name, boundary - 1e-9) - body(name, boundary + 1e-9)).max()
        if jump > 0.01:
            sys.exit(f"{TABLE}: {name} jumps {jump:.3f} km at JD {boundary}: not DE405 as read here")

C = 299792.458 * 86400.0  # km a day
AU = 149597870.7
lib = ctypes.CDLL(sys.argv[1])

class Instant(ctypes.Structure):
    _fields_ = [('year', ctypes.c_int32), ('month', ctypes.c_int32), ('day', ctypes.c_int32),
                ('reserved', ctypes.c_int32), ('hours', ctypes.c_double), ('jd_ut', ctypes.c_double)]
class Phen(ctypes.Structure):
    _fields_ = [('what', ctypes.c_int32), ('reserved', ctypes.c_int32), ('when', Instant)]

def vectors(t, aberration=True):
    """The Sun's and the Moon's geocentric places (km, ICRF) at TT t: the Sun at the light-time
    from the Earth, turned by the annual aberration (erfa.ab); the Moon's geocentric place at its
    light-time, whose aberration cancels the Earth's motion over it, as the library takes it."""
    t = np.atleast_1d(np.asarray(t, float)); e = earth(t)
    v = (earth(t + 1e-3) - earth(t - 1e-3)) / 2e-3 / C
    tau = np.zeros_like(t)
    for _ in range(3):
        p = body('sun', t - tau) - e; tau = np.linalg.norm(p, axis=0) / C
    d = np.linalg.norm(p, axis=0); s = np.empty_like(p)
    for i in range(len(t)):
        u = p[:, i] / d[i]
        if aberration:
            vv = v[:, i]; u = erfa.ab(u, vv, d[i] / AU, math.sqrt(1 - vv @ vv))
        s[:, i] = u * d[i]
    m = body('moon', t); tm = np.linalg.norm(m, axis=0) / C; m = body('moon', t - tm)
    return s, m


def apparent_longitude(name, tt):
    """The apparent longitude (degrees) on the true ecliptic and equinox of date."""
    tt = np.atleast_1d(np.asarray(tt, float))
    s, m = vectors(tt)
    p = s if name == 'sun' else m
    out = np.empty(len(tt))
    for i in range(len(tt)):
        q = erfa.pnm06a(2400000.5, tt[i] - 2400000.5) @ p[:, i]
        dpsi, deps = erfa.nut06a(2400000.5, tt[i] - 2400000.5)
        eps = erfa.obl06(2400000.5, tt[i] - 2400000.5) + deps
        y = q[1] * math.cos(eps) + q[2] * math.sin(eps)
        out[i] = math.degrees(math.atan2(y, q[0])) % 360.0
    return out

def solve(func, target, t0):
    t = np.array(t0, float)
    for _ in range(6):
        f = (func(t) - target + 180.0) % 360.0 - 180.0
        h = 1e-4
        g = ((func(t + h) - target + 180.0) % 360.0 - 180.0 - f) / h
        t = t - f / g
    return t

def delta_t_days(jd_ut):
    # the library's own Delta T, through tsukihi_compute_position
    buf = (ctypes.c_char * 512)()
    ctypes.memmove(buf, ctypes.byref(ctypes.c_uint32(512)), 4)
    # a struct of 512 bytes: the library fills what it has, Delta T (s) follows jd_ut
    code = lib.tsukihi_compute_position(ctypes.c_double(0), ctypes.c_double(0), ctypes.c_double(0), ctypes.c_double(jd_ut), buf)
    assert code == 0, code
    return np.frombuffer(bytes(buf)[16:24], '<f8')[0] / 86400.0  # delta_t follows jd_ut

def year_list(fn, year, capacity):
    arr = (Phen * capacity)(); n = ctypes.c_int32()
    assert fn(year, ctypes.c_double(0.0), arr, capacity, ctypes.byref(n)) == 0
    return [(arr[i].what, arr[i].when.jd_ut) for i in range(n.value)]

first, last = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) > 3 else (1960, 2059)
terms = [x for y in range(first, last + 1) for x in year_list(lib.tsukihi_year_terms, y, 40)]
phases = [x for y in range(first, last + 1) for x in year_list(lib.tsukihi_year_phases, y, 60)]
sun = lambda t: apparent_longitude('sun', t)
elong = lambda t: (apparent_longitude('moon', t) - apparent_longitude('sun', t)) % 360.0
for label, items, func, scale in (('terms', terms, sun, 1.0), ('phases', phases, elong, 90.0)):
    ut = np.array([j for _, j in items]); dt = np.array([delta_t_days(j) for j in ut])
    tt = ut + dt
    target = np.array([w * scale if label == 'phases' else w % 360 for w, _ in items], float)
    ref = solve(func, target, tt)
    diff = (tt - ref) * 86400.0
    # printed minutes on JST, the reference on the library's Delta T
    def minute(jd): return np.floor(((jd + 9 / 24.0 + 0.5) % 1.0) * 1440.0 + 0.5)
    lib_min = minute(ut); ref_ut = ref - dt; ref_min = minute(ref_ut)
    sec = (((ref_ut + 9 / 24.0 + 0.5) % 1.0) * 86400.0) % 60.0
    near_half = np.abs(sec - 30.0) < 3.0
    bad = (lib_min != ref_min) & ~near_half
    print(f"{label} {first}-{last}: {len(items)}; TT difference max {np.abs(diff).max():.3f} s, "
          f"median {np.median(np.abs(diff)):.3f} s; printed minute differs {int((lib_min != ref_min).sum())} "
          f"(of which not within 3 s of a half minute: {int(bad.sum())})")
    by = {}
    for (w, j), d in zip(items, diff):
        dec = 1960 + int((j - 2436934.5) / 365.25 / 10) * 10
        by[dec] = max(by.get(dec, 0.0), abs(d))
    print('  by decade, max |TT difference| s:', ' '.join(f"{k}s {v:.2f}" for k, v in sorted(by.items())))

# New moons: the JST date of each, the library's against the reference's (on the library's Delta T).
new = [(w, j) for w, j in phases if w == 0]
ut = np.array([j for _, j in new]); dt = np.array([delta_t_days(j) for j in ut])
ref = solve(elong, np.zeros(len(ut)), ut + dt) - dt
day = lambda jd: np.floor(jd + 9 / 24.0 + 0.5)
print(f"new moons {first}-{last}: {len(new)}; JST dates that differ: {int((day(ut) != day(ref)).sum())}; "
      f"nearest to a JST midnight: {np.min(np.abs(((ref + 9 / 24.0 + 0.5) % 1.0 + 0.5) % 1.0 - 0.5)) * 86400:.0f} s")

# ---- Eclipses


class Solar(ctypes.Structure):
    _fields_ = [('size', ctypes.c_uint32), ('type', ctypes.c_int32), ('central', ctypes.c_int32),
                ('reserved', ctypes.c_int32), ('magnitude', ctypes.c_double), ('gamma', ctypes.c_double),
                ('latitude', ctypes.c_double), ('longitude', ctypes.c_double), ('greatest', Instant)]
class Lunar(ctypes.Structure):
    _fields_ = [('size', ctypes.c_uint32), ('type', ctypes.c_int32), ('pen', ctypes.c_double),
                ('umb', ctypes.c_double), ('gamma', ctypes.c_double), ('contacts', Instant * 7)]

def axis_distance(t):  # km, the Earth's centre from the Moon's shadow axis
    s, m = vectors(t); u = (s - m) / np.linalg.norm(s - m, axis=0)
    return np.linalg.norm(np.cross(m.T, u.T), axis=1)
def moon_from_shadow(t, aberration=True):  # km, the Moon's centre from the shadow's axis
    s, m = vectors(t, aberration)
    u = s / np.linalg.norm(s, axis=0)
    return np.linalg.norm(np.cross(m.T, u.T), axis=1)

def minimum(f, t):
    for _ in range(5):
        h = 1e-3
        f0, fp, fm = f(t), f(t + h), f(t - h)
        t = t - (fp - fm) / (2 * h) / ((fp - 2 * f0 + fm) / h ** 2)
    return t

solar, lunar = [], []
for y in range(first, last + 1):
    s = (Solar * 8)(); s[0].size = ctypes.sizeof(Solar); n = ctypes.c_int32()
    assert lib.tsukihi_year_solar_eclipses(y, ctypes.c_double(0), s, 8, ctypes.byref(n)) == 0
    solar += [(s[i].greatest.jd_ut, s[i].type) for i in range(n.value)]
    l = (Lunar * 8)(); l[0].size = ctypes.sizeof(Lunar)
    assert lib.tsukihi_year_lunar_eclipses(y, ctypes.c_double(0), l, 8, ctypes.byref(n)) == 0
    lunar += [(l[i].contacts[3].jd_ut, l[i].type) for i in range(n.value)]
for label, items, f in (('solar', solar, axis_distance), ('lunar', lunar, moon_from_shadow),
                        ('lunar, shadow from the geometric Sun', lunar, lambda t: moon_from_shadow(t, False))):
    ut = np.array([j for j, _ in items]); tt = ut + np.array([delta_t_days(j) for j in ut])
    ref = minimum(f, tt.copy())
    d = np.abs(tt - ref) * 86400
    print(f"{label} {first}-{last}: {len(items)} eclipses; greatest eclipse, TT: max {d.max():.2f} s, median {np.median(d):.2f} s")

# Completeness: at every new and full moon of the years, whether DE405 puts an eclipse there.
RE, RM, RS = 6378.137, 0.2725076 * 6378.137, 695997.0
new_moons, full_moons = [], []
for y in range(first, last + 1):
    arr = (Phen * 60)(); n = ctypes.c_int32()
    assert lib.tsukihi_year_phases(y, ctypes.c_double(0), arr, 60, ctypes.byref(n)) == 0
    for i in range(n.value):
        (new_moons if arr[i].what == 0 else full_moons if arr[i].what == 2 else []).append(arr[i].when.jd_ut)
def near(jd, items): return any(abs(jd - j) < 1.0 for j, _ in items)
missed, extra, close = 0, 0, 0
for jd in new_moons:
    tt = jd + delta_t_days(jd)
    t = minimum(axis_distance, np.array([tt]))
    s, m = vectors(t); axis = (s - m)[:, 0]; dsm = np.linalg.norm(axis); u = axis / dsm
    d = axis_distance(t)[0]
    f1 = math.asin((RS + RM) / dsm)
    z = -(m[:, 0] @ u)  # the Earth's centre from the Moon along the axis, towards the Sun negative
    l1 = abs(z) * math.tan(f1) + RM / math.cos(f1)
    reach = d - (RE + l1)
    ours = near(jd, solar)
    if abs(reach) < 25.0: close += 1
    elif (reach < 0) != ours: missed += (reach < 0); extra += ours
print(f"solar: {len(new_moons)} new moons; DE405 eclipses missed by the library {missed}, listed by it alone {extra}, "
      f"within 25 km of the limit (the flattening's reach) {close}")
missed, extra, close = 0, 0, 0
for jd in full_moons:
    tt = jd + delta_t_days(jd)
    t = minimum(moon_from_shadow, np.array([tt]))
    s, m = vectors(t); ds, dm = np.linalg.norm(s[:, 0]), np.linalg.norm(m[:, 0])
    theta = math.acos(-(s[:, 0] @ m[:, 0]) / ds / dm)
    pm, ps, ss, sm = math.asin(RE / dm), math.asin(RE / ds), math.asin(RS / ds), math.asin(RM / dm)
    penumbra = 1.01 * pm + ps + ss  # Danjon's enlargement of the Earth's shadow
    reach = (theta - penumbra - sm) / sm  # in Moon radii
    ours = near(jd, lunar)
    if abs(reach) < 0.01: close += 1
    elif (reach < 0) != ours: missed += (reach < 0); extra += ours
print(f"lunar: {len(full_moons)} full moons; DE405 eclipses (Danjon's shadow) missed by the library {missed}, "
      f"listed by it alone {extra}, within 0.01 of the Moon's radius of the limit {close}")

# Tokyo's contacts of the solar eclipses it sees: the topocentric separation of the discs, the
# place turned into the GCRS by ERFA (IAU 2006/2000A, UT from the library's Delta T), the Sun's
# radius 695,997 km and the Moon's 0.2725076 (first, last) and 0.2722810 (second, third) Earth
# radii of 6378.137 km, as the library takes them.
class Contact(ctypes.Structure):
    _fields_ = [('status', ctypes.c_int32), ('reserved', ctypes.c_int32), ('altitude', ctypes.c_double), ('when', Instant)]
class Local(ctypes.Structure):
    _fields_ = [('size', ctypes.c_uint32), ('type', ctypes.c_int32), ('visible', ctypes.c_int32), ('reserved', ctypes.c_int32),
                ('magnitude', ctypes.c_double), ('obscuration', ctypes.c_double), ('contacts', Contact * 7)]
LAT, LON, H = 35.6895, 139.6917, 40.0
site_itrs = np.array(erfa.gd2gc(1, math.radians(LON), math.radians(LAT), H)) / 1000.0
def topocentric(tt):
    s, m = vectors(np.array([tt])); dt = delta_t_days(tt)  # Delta T near enough at tt
    ut = tt - dt
    c2t = erfa.c2t06a(2400000.5, tt - 2400000.5, 2400000.5, ut - 2400000.5, 0.0, 0.0)
    site = c2t.T @ site_itrs
    return s[:, 0] - site, m[:, 0] - site
def separation_less(tt, inner, kind):
    s, m = topocentric(tt)
    sep = math.acos(np.clip(s @ m / np.linalg.norm(s) / np.linalg.norm(m), -1, 1))
    rs = math.asin(695997.0 / np.linalg.norm(s))
    rm = math.asin((0.2722810 if inner else 0.2725076) * 6378.137 / np.linalg.norm(m))
    if kind == 'sep': return sep
    return sep - (abs(rm - rs) if inner else rs + rm)
worst, worst_max, n = 0.0, 0.0, 0
for jd, _ in solar:
    e = Local(); e.size = ctypes.sizeof(Local)
    assert lib.tsukihi_local_solar_eclipse(ctypes.c_double(LAT), ctypes.c_double(LON), ctypes.c_double(H), ctypes.c_double(jd), ctypes.c_double(9.0), ctypes.byref(e)) == 0
    if e.type == 0: continue
    for k in range(7):
        c = e.contacts[k]
        if c.status == 2 or c.when.jd_ut == 0.0: continue  # none, or below the horizon (no instant)
        tt = c.when.jd_ut + delta_t_days(c.when.jd_ut)
        if k == 3:
            f = lambda t: separation_less(t, False, 'sep'); h = 1e-4; t = tt
            for _ in range(4):
                t = t - (f(t + h) - f(t - h)) / (2 * h) / ((f(t + h) - 2 * f(t) + f(t - h)) / h ** 2)
            worst_max = max(worst_max, abs(t - tt) * 86400)
        else:
            inner = k in (2, 4); t = tt
            for _ in range(5):
                g = separation_less(t, inner, 'c'); h = 1e-5
                t = t - g / ((separation_less(t + h, inner, 'c') - g) / h)
            worst = max(worst, abs(t - tt) * 86400)
        n += 1
print(f"Tokyo's solar contacts {first}-{last}: {n}; contacts within {worst:.2f} s, maxima within {worst_max:.2f} s of DE405's")

# The lunar contacts: the Moon's limb on Danjon's penumbra (P1, P4) and umbra (U1 to U4).
def shadow_gap(tt, which):
    s, m = vectors(np.array([tt])); ds, dm = np.linalg.norm(s[:, 0]), np.linalg.norm(m[:, 0])
    theta = math.acos(-(s[:, 0] @ m[:, 0]) / ds / dm)
    pm, ps, ss, sm = math.asin(RE / dm), math.asin(RE / ds), math.asin(RS / ds), math.asin(RM / dm)
    if which in (0, 6): return theta - (1.01 * pm + ps + ss + sm)
    if which in (1, 5): return theta - (1.01 * pm + ps - ss + sm)
    return theta - (1.01 * pm + ps - ss - sm)
worst, n, diffs = 0.0, 0, []
for y in range(first, last + 1):
    l = (Lunar * 8)(); l[0].size = ctypes.sizeof(Lunar); cnt = ctypes.c_int32()
    lib.tsukihi_year_lunar_eclipses(y, ctypes.c_double(0), l, 8, ctypes.byref(cnt))
    for i in range(cnt.value):
        for k in (0, 1, 2, 4, 5, 6):
            jd = l[i].contacts[k].jd_ut
            if jd == 0.0: continue
            t = jd + delta_t_days(jd)
            for _ in range(5):
                g = shadow_gap(t, k); h = 1e-5
                t = t - g / ((shadow_gap(t + h, k) - g) / h)
            dd = abs(t - jd - delta_t_days(jd)) * 86400
            rate = abs((shadow_gap(t + 1e-4, k) - shadow_gap(t - 1e-4, k)) / 2e-4)  # rad a day
            diffs.append((dd, y, k, rate)); worst = max(worst, dd); n += 1
diffs.sort(reverse=True)
print(f"lunar contacts {first}-{last}: {n}; within {worst:.2f} s of DE405's (Danjon's shadow); median {np.median([d[0] for d in diffs]):.2f} s")
print("  largest:", [(round(d[0], 1), d[1], d[2], round(math.degrees(d[3]) * 3600 / 86400, 3)) for d in diffs[:5]], "(s, year, contact, arcsec/s)")
