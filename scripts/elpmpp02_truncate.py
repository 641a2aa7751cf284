#!/usr/bin/env python3
"""Writes src/ephemeris/elpmpp02_terms.inc from the published series of the lunar theory ELP/MPP02.

The inputs are the six series files of Chapront & Francou (2003), "The lunar theory ELP revisited.
Introduction of new planetary perturbations", A&A 404, 735, kept xz-compressed and unchanged in
data/elpmpp02 (see the README there). Their SHA-256 are checked, so that the table always comes
from the same published figures. The constants are those of the authors' fit to the JPL ephemeris
DE405 with their additive corrections to the secular terms (the note "Lunar solution ELP, version
ELP/MPP02", Chapront & Francou, October 2002, sections 3 to 5 and tables 1 to 6):

    scripts/elpmpp02_truncate.py [--check] [--step DAYS]

The script evaluates the whole theory (35,901 terms), keeps the terms whose largest size over
1900-2100 (|amplitude| x |t|^n, t in Julian centuries from J2000, so |t| <= 1) reaches the
threshold of its coordinate, writes the table and the test fixture tests/data/elpmpp02_full.csv
(the full series at a few instants), then compares the truncated with the full series every STEP
days (1.3 by default) from 1901 to 2099 and prints the largest differences. The table gives each
term as S sin(psi) + C cos(psi), psi an integer combination of the 13 fundamental arguments, and
the combinations as a tree in which each is another plus a multiple of one argument, so that the
evaluator forms every term's sine and cosine by one complex product; the table as written is
checked against the same terms as A sin(phase polynomial) on the same instants. It also
reproduces the authors' check values (their table 8, DE405 fit, J2000 rectangular coordinates).
With --check it writes nothing and exits 1 when the .inc or the fixture in the repository differ
from what it would write, or when a difference exceeds its tolerance.

Needs numpy: Debian's python3-numpy (scripts/setup installs it), so run it with /usr/bin/python3
where another python3 comes first on the PATH.
"""
import argparse
import hashlib
import lzma
import math
import pathlib
import sys

import numpy as np

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "data/elpmpp02"
OUTPUT = ROOT / "src/ephemeris/elpmpp02_terms.inc"
FIXTURE = ROOT / "tests/data/elpmpp02_full.csv"

PUBLISHED_SHA256 = {
    "ELP_MAIN.S1": "3602147c43b77f86394c9034ea0e66807c6a674eeac87ada2a23aecd328706f1",
    "ELP_MAIN.S2": "c06fca782f973a5365a4a19dd8b8a2a5ce711063e007ad929be6206686e459b8",
    "ELP_MAIN.S3": "22f2cebde62d7451bc984ea67716b32091848c6f33ce746a9d1ba5de76074a56",
    "ELP_PERT.S1": "222b2895f476370e93b05c50bc207d5f637ca3cd7002f848054ff44b9f1742ba",
    "ELP_PERT.S2": "0fd9af9d5e79fb9315c2ea295c8abe8f1ca385401fa93c8a032d64eb45c7d209",
    "ELP_PERT.S3": "15123e2eb0683ebffacc2b67339693532060a4db1f9c26eba502e0dad941d216",
}
# Terms announced by the headers of the files: main problem, then Poisson series of t^0 to t^3.
PUBLISHED_COUNTS = {
    1: (1023, (11314, 1199, 219, 2)),
    2: (918, (6462, 516, 52, 0)),
    3: (704, (12115, 1165, 210, 2)),
}
NAMES = {1: "Longitude", 2: "Latitude", 3: "Distance"}

# Truncation: arcseconds (longitude, latitude), km (distance), on |A| |t|^n with |t| <= 1.
THRESHOLDS = {1: 2.0e-3, 2: 2.0e-3, 3: 5.0e-3}
# The reentrant day's rises, sets and transits sum only the largest terms, a prefix of each power
# of t: within about 1" and 1.5 km of the whole theory, a tenth of a second of a rise or set
# where the Moon climbs at a usual rate.
DAY_THRESHOLDS = {1: 2.0e-2, 2: 2.0e-2, 3: 5.0e-2}
DAY_TOLERANCES = {1: 1.0, 2: 1.0, 3: 1.5}
# The largest differences from the full series allowed over 1901-2099.
TOLERANCES = {1: 0.2, 2: 0.2, 3: 0.5}
# The table's terms S sin(psi) + C cos(psi) on a tree of combinations against the same terms as
# A sin(phase polynomial): rounding only (", km).
REWRITE_TOLERANCE = 1e-6

ARCSEC = 648000.0 / math.pi  # arcseconds in a radian
DAYS_PER_CENTURY = 36525.0
J2000 = 2451545.0


def dms(d, m, s):
    return (d * 3600.0 + m * 60.0 + s)  # arcseconds


# Table 1: nominal secular developments (arcsec, arcsec/cy^k) of W1, W2, W3, T and varpi'.
W1 = [dms(218, 18, 59.95571), 1732559343.73604, -6.8084, 0.006604, -0.00003169]
W2 = [dms(83, 21, 11.67475), 14643420.3171, -38.2631, -0.045047, 0.00021301]
W3 = [dms(125, 2, 40.39816), -6967919.5383, 6.3590, 0.007625, -0.00003586]
T = [dms(100, 27, 59.13885), 129597742.2930, -0.0202, 0.000009, 0.00000015]
VARPI = [dms(102, 56, 14.45766), 1161.24342, 0.529265, -0.00011814, 0.000011379]

# Table 3, column ELP/MPP02(405): the corrections of the fit to DE405.
DW1_0, DW2_0, DW3_0 = -0.07008, 0.20794, -0.07215
DW1_1, DW2_1, DW3_1 = -0.35106, 0.08017, -0.04317
DW1_2 = -0.03743
DGAMMA, DE, DT_0, DT_1, DVARPI_0, DEP = 0.00085, -0.00006, -0.00033, 0.00732, -0.00749, 0.00224

# Table 4: the corrections to nu, Gamma, E, e' and n' for the amplitudes of the main problem.
D_NU = 0.55604 + DW1_1  # arcsec/cy
D_GAMMA = -0.08066 + DGAMMA  # arcsec
D_E = 0.01789 + DE
D_EP = -0.12879 + DEP
D_NP = -0.0642 + DT_1  # arcsec/cy

M_RATIO = 0.074801329  # m = n'/nu
ALPHA = 0.002571881  # a0/a'

# Table 5: derivatives of W2(1)/nu and W3(1)/nu with respect to (nu, Gamma, E, e', n').
B_PRIME = {
    2: (0.311079095, -0.004482398, -0.001102485, 0.001056062, 0.000050928),
    3: (-0.103837907, 0.000668287, -0.001298072, -0.000178028, -0.000037342),
}

# Table 6: additive corrections to the secular terms (to be used with the DE405 fit).
SECULAR_ADDITIONS = {(1, 3): -0.00018865, (1, 4): -0.00001024, (2, 2): 0.00470602,
                     (2, 3): -0.00025213, (3, 2): -0.00261070, (3, 3): -0.00010712}

# Table 2: planetary mean longitudes (arcsec, arcsec/cy) of Mercury, Venus, Mars, Jupiter,
# Saturn, Uranus and Neptune.
PLANETS = [
    (dms(252, 15, 3.216919), 538101628.66888),
    (dms(181, 58, 44.758419), 210664136.45777),
    (dms(355, 26, 3.642778), 68905077.65936),
    (dms(34, 21, 5.379392), 10925660.57335),
    (dms(50, 4, 38.902495), 4399609.33632),
    (dms(314, 3, 4.354234), 1542482.57845),
    (dms(304, 20, 56.808371), 786547.89700),
]

# Section 3.1: zeta = W1 + (p + dp) t, p the IAU 1976 precession constant and dp Herring's
# correction (arcsec/cy).
PRECESSION_CONSTANT = 5029.0966
PRECESSION_CORRECTION = -0.29965
# Section 5.1: the accumulated precession p_A (Laskar 1986, truncated), arcsec/cy^k.
P_A = [0.0, 5029.0966, 1.1120, 0.000077, -0.00002353]
# The distance scale a0(DE405)/a0(ELP).
DISTANCE_SCALE = 384747.961370173 / 384747.980674318
# Section 5.1: Laskar's P and Q of the ecliptic of date, coefficients of t to t^5.
LASKAR_P = [0.10180391e-4, 0.47020439e-6, -0.5417367e-9, -0.2507948e-11, 0.463486e-14]
LASKAR_Q = [-0.113469002e-3, 0.12372674e-6, 0.12654170e-8, -0.1371808e-11, -0.320334e-14]

# Table 8.b: J2000 rectangular coordinates (km) at 0h TDB, DE405 fit with the corrections of
# the secular terms.
CHECK_VALUES = [
    (2500000.5, (274034.59103, 252067.53689, -18998.75519)),
    (2300000.5, (353104.31359, -195254.11808, 34943.54592)),
    (2100000.5, (-19851.27674, -385646.17717, -27597.66134)),
    (1900000.5, (-370342.79254, -37574.25533, -4527.91840)),
    (1700000.5, (-164673.04720, 367791.71329, 31603.98027)),
]

# The instants of the test fixture: 1901-2099, spread over the years and the lunar month.
FIXTURE_INSTANTS = [2415385.5, 2421000.25, 2430000.75, 2436934.5, 2441317.5, 2448000.125,
                    2451545.0, 2455197.5, 2460311.5, 2461072.5, 2466000.875, 2475000.5,
                    2481000.375, 2488068.5]


def lunar_arguments():
    """The corrected polynomials (arcsec) of W1, W2, W3, T, varpi' (section 4.3)."""
    w = {1: list(W1), 2: list(W2), 3: list(W3)}
    t_ = list(T)
    varpi = list(VARPI)
    nu = W1[1]
    w[1][0] += DW1_0
    w[2][0] += DW2_0
    w[3][0] += DW3_0
    w[1][1] += DW1_1
    w[2][1] += DW2_1
    w[3][1] += DW3_1
    w[1][2] += DW1_2
    t_[0] += DT_0
    t_[1] += DT_1
    varpi[0] += DVARPI_0
    # Section 4.3.2: the corrections to the mean motions of the perigee and the node implied by
    # those of nu, n', Gamma, E and e'.
    for i in (2, 3):
        b = B_PRIME[i]
        tidal = b[0] + 2.0 * ALPHA / (3.0 * M_RATIO) * b[4]
        nominal = {2: W2, 3: W3}[i][1]
        w[i][1] += ((nominal / nu - M_RATIO * tidal) * DW1_1 + tidal * DT_1
                    + nu * (b[1] * DGAMMA + b[2] * DE + b[3] * DEP) / ARCSEC)
    for (i, k), value in SECULAR_ADDITIONS.items():
        w[i][k] += value
    return w, t_, varpi


def fundamental_arguments():
    """The 13 arguments D, F, l, l', Me, V, T, Ma, J, S, U, N, zeta as polynomials (radians)."""
    w, t_, varpi = lunar_arguments()
    sub = lambda a, b: [x - y for x, y in zip(a, b)]
    d = sub(w[1], t_)
    d[0] += 180.0 * 3600.0
    args = [d, sub(w[1], w[3]), sub(w[1], w[2]), sub(t_, varpi)]
    planets = [[p0, p1, 0.0, 0.0, 0.0] for p0, p1 in PLANETS]
    args += planets[:2] + [t_] + planets[2:]
    zeta = list(w[1])
    zeta[1] += PRECESSION_CONSTANT + PRECESSION_CORRECTION
    args.append(zeta)
    return np.array(args) / ARCSEC, w


def published(name):
    data = lzma.decompress((DATA / (name + ".xz")).read_bytes())
    if hashlib.sha256(data).hexdigest() != PUBLISHED_SHA256[name]:
        sys.exit(name + ": not the published file (SHA-256 differs)")
    return data.decode("ascii").splitlines()


def fortran_float(text):
    return float(text.replace("D", "E").replace("d", "e"))


def load():
    """{coordinate: (amplitude, phase polynomial [5], power of t, multipliers [13], S, C) arrays},
    all terms, corrected.

    Amplitudes in arcseconds (longitude, latitude) or km (distance, scaled to DE405), every term
    written A t^n sin(phase), and also t^n (S sin(psi) + C cos(psi)) with psi the integer
    combination of the 13 fundamental arguments given by its multipliers."""
    args, _ = fundamental_arguments()
    series = {}
    for coord in (1, 2, 3):
        amplitudes, phases, powers, multipliers, sines, cosines = [], [], [], [], [], []
        lines = published(f"ELP_MAIN.S{coord}")
        header, rows = lines[0], [l for l in lines[1:] if l.strip()]
        count = int(header.split()[-1])
        if ("MAIN PROBLEM" not in header or count != len(rows)
                or count != PUBLISHED_COUNTS[coord][0]):
            sys.exit(f"ELP_MAIN.S{coord}: not the published layout")
        for row in rows:
            # FORTRAN format 4i3, 2x, f13.5, 6f12.2.
            i = [int(row[3 * k:3 * k + 3]) for k in range(4)]
            a = float(row[14:27])
            b = [float(row[27 + 12 * k:39 + 12 * k]) for k in range(6)]
            # Section 4.3.1: the corrections implied by the fitted constants.
            tidal = b[0] + 2.0 * ALPHA / (3.0 * M_RATIO) * b[4]
            delta = (-M_RATIO * tidal * D_NU / W1[1] + tidal * D_NP / W1[1]
                     + (b[1] * D_GAMMA + b[2] * D_E + b[3] * D_EP) / ARCSEC)
            if coord == 3:
                delta -= 2.0 / 3.0 * a * D_NU / W1[1]
            phase = np.array(i, dtype=float) @ args[:4]
            if coord == 3:
                phase[0] += math.pi / 2.0  # cosine series
            amplitudes.append(a + delta)
            phases.append(phase)
            powers.append(0)
            multipliers.append(i + [0] * 9)
            sines.append(0.0 if coord == 3 else a + delta)
            cosines.append(a + delta if coord == 3 else 0.0)
        lines = [l for l in published(f"ELP_PERT.S{coord}") if l.strip()]
        power = None
        seen = []
        for row in lines:
            if row.startswith("PERTURBATIONS"):
                fields = row.split()
                power = int(fields[-1])
                seen.append(int(fields[-2]))
                continue
            # FORTRAN format 5x, 2d20.13, 13i3 (the three further integers are zero).
            s = fortran_float(row[5:25])
            c = fortran_float(row[25:45])
            i = [int(row[45 + 3 * k:48 + 3 * k]) for k in range(16)]
            if any(i[13:]):
                sys.exit(f"ELP_PERT.S{coord}: unexpected argument in {row!r}")
            phase = np.array(i[:13], dtype=float) @ args
            phase[0] += math.atan2(c, s)  # S sin(phi) + C cos(phi) = A sin(phi + atan2(C, S))
            amplitudes.append(math.hypot(s, c))
            phases.append(phase)
            powers.append(power)
            multipliers.append(i[:13])
            sines.append(s)
            cosines.append(c)
        counts = tuple(seen)
        powers_arr = np.array(powers)
        if counts != PUBLISHED_COUNTS[coord][1] or any(
                (powers_arr == n).sum() - (0 if n else PUBLISHED_COUNTS[coord][0]) != counts[n]
                for n in range(4)):
            sys.exit(f"ELP_PERT.S{coord}: not the published layout")
        amp = np.array(amplitudes)
        sin_amp, cos_amp = np.array(sines), np.array(cosines)
        if coord == 3:
            amp = amp * DISTANCE_SCALE
            sin_amp, cos_amp = sin_amp * DISTANCE_SCALE, cos_amp * DISTANCE_SCALE
        ph = np.array(phases)
        ph[:, 0] = np.mod(ph[:, 0], 2.0 * math.pi)
        series[coord] = (amp, ph, powers_arr, np.array(multipliers, dtype=int), sin_amp, cos_amp)
    return series


def evaluate(terms, t):
    """The sum of the terms at the instants t (centuries), in the terms' unit."""
    amp, ph, pw = terms[:3]
    t = np.atleast_1d(np.asarray(t, dtype=float))
    out = np.empty_like(t)
    chunk = max(1, 4_000_000 // max(1, len(amp)))
    for start in range(0, len(t), chunk):
        tc = t[start:start + chunk]
        powers = np.vstack([tc ** k for k in range(5)])
        angle = ph @ powers
        factor = np.vstack([tc ** n for n in range(4)])[pw]
        out[start:start + chunk] = (amp[:, None] * factor * np.sin(angle)).sum(axis=0)
    return out


def polynomial(coefficients, t):
    return sum(c * t ** k for k, c in enumerate(coefficients))


def longitude_of_date_polynomial():
    """W1 + p_A + dp t (arcsec): the mean longitude from the mean equinox of date (section 5.1)."""
    _, w = fundamental_arguments()
    out = [a + b for a, b in zip(w[1], P_A)]
    out[1] += PRECESSION_CORRECTION
    return out


def geocentric(series, t):
    """Longitude and latitude of date (degrees) and distance (km) at the instants t."""
    lon = evaluate(series[1], t) + polynomial(longitude_of_date_polynomial(), t)
    lat = evaluate(series[2], t)
    return np.mod(lon / 3600.0, 360.0), lat / 3600.0, evaluate(series[3], t)


def j2000_rectangular(series, t):
    """The authors' J2000 rectangular coordinates (km) at the instants t (section 5.1)."""
    _, w = fundamental_arguments()
    v = (evaluate(series[1], t) + polynomial(w[1], t)) / ARCSEC
    u = evaluate(series[2], t) / ARCSEC
    r = evaluate(series[3], t)
    x, y, z = r * np.cos(v) * np.cos(u), r * np.sin(v) * np.cos(u), r * np.sin(u)
    p = t * polynomial(LASKAR_P, t)
    q = t * polynomial(LASKAR_Q, t)
    s = 2.0 * np.sqrt(1.0 - p * p - q * q)
    return ((1 - 2 * p * p) * x + 2 * p * q * y + p * s * z,
            2 * p * q * x + (1 - 2 * q * q) * y - q * s * z,
            -p * s * x + q * s * y + (1 - 2 * p * p - 2 * q * q) * z)


def truncate(series):
    kept = {}
    for coord, columns in series.items():
        amp, pw = columns[0], columns[2]
        keep = np.abs(amp) >= THRESHOLDS[coord]  # |t|^n <= 1 over 1900-2100
        # Within each power of t, the largest terms first.
        order = np.lexsort((-np.abs(amp), pw))
        order = order[keep[order]]
        kept[coord] = tuple(column[order] for column in columns)
    return kept


def argument_tree(kept):
    """The combinations of fundamental arguments that the kept terms use, as a tree.

    Node 0 is the zero angle; every further node is its parent plus a multiple k of one
    fundamental argument, so that its sine and cosine come from its parent's by one complex
    product with e^(ik arg). A combination is attached to any node already present that differs
    from it in one argument only (by at most the largest multiple of that argument in the
    table); failing that, a node without its last argument is added first. The combinations of
    the day's terms (DAY_THRESHOLDS) come first, then the longitude's, so that the day's sums and
    the longitude alone need only the first nodes. Returns the steps [(parent, argument, k)] of
    nodes 1.., {combination: node}, the numbers of nodes that the longitude and the day's terms
    need, and the largest multiple of each argument."""
    largest = np.abs(np.vstack([kept[c][3] for c in (1, 2, 3)])).max(axis=0)
    zero = (0,) * 13
    node_of = {zero: 0}
    steps = []
    # For each argument j, the nodes by their combination with argument j left out.
    without = [{zero: [0]} for _ in range(13)]
    combos = [zero]

    def add(v, parent, j):
        node_of[v] = len(combos)
        combos.append(v)
        steps.append((parent, j, v[j] - combos[parent][j]))
        for i in range(13):
            without[i].setdefault(v[:i] + (0,) + v[i + 1:], []).append(node_of[v])

    def attach(v):
        if v in node_of:
            return
        for j in range(13):
            for n in without[j].get(v[:j] + (0,) + v[j + 1:], []):
                if abs(v[j] - combos[n][j]) <= largest[j]:
                    add(v, n, j)
                    return
        j = max(i for i in range(13) if v[i])
        shorter = v[:j] + (0,) + v[j + 1:]
        attach(shorter)
        add(v, node_of[shorter], j)

    key = lambda v: (sum(1 for x in v if x), v)
    day = set()
    for coord in (1, 2, 3):
        large = np.abs(kept[coord][0]) >= DAY_THRESHOLDS[coord]
        day |= {tuple(int(x) for x in row) for row in kept[coord][3][large]}
    for v in sorted(day, key=key):
        attach(v)
    day_nodes = len(combos)
    for coord in (1, 2, 3):
        for v in sorted({tuple(int(x) for x in row) for row in kept[coord][3]}, key=key):
            attach(v)
        if coord == 1:
            longitude_nodes = len(combos)
    return steps, node_of, longitude_nodes, day_nodes, [int(x) for x in largest]


def render(kept, series):
    lon = longitude_of_date_polynomial()
    args, _ = fundamental_arguments()
    steps, node_of, longitude_nodes, day_nodes, largest = argument_tree(kept)
    out = [
        "// ELP/MPP02, the Moon: geocentric longitude and latitude (arcseconds) and distance (km).",
        "// Published by Chapront & Francou (2003), A&A 404, 735: files ELP_MAIN.S1-S3 and",
        "// ELP_PERT.S1-S3 (data/elpmpp02), with the constants of their fit to DE405 and their",
        "// corrections of the secular terms. Written by scripts/elpmpp02_truncate.py: do not edit",
        "// by hand.",
        "//",
        "// Each term is t^n (S sin(psi) + C cos(psi)), t in Julian centuries of TDB from J2000.0,",
        "// psi an integer combination of the 13 fundamental arguments D, F, l, l', Me, V, T, Ma, J,",
        "// S, U, N and zeta (the main problem: of D, F, l and l' only). The amplitudes of the main",
        "// problem are corrected for the fitted constants, distances are scaled to DE405's a0. A",
        "// term is kept when its largest size over 1900-2100, sqrt(S^2 + C^2) |t|^n, reaches " +
        ", ".join(f"{THRESHOLDS[c]:g}" for c in (1, 2, 3)) + " (\", \", km).",
        "",
        "// One step of the tree of combinations: node i + 1 is node `parent` plus `multiple` times",
        "// the fundamental argument `argument`; node 0 is the zero angle.",
        "struct elp_step {",
        "    unsigned short parent;",
        "    unsigned char argument;",
        "    signed char multiple;",
        "};",
        "",
        "// One term: S sin(psi) + C cos(psi), psi the angle of node `combination`.",
        "struct elp_term {",
        "    double sine;",
        "    double cosine;",
        "    unsigned short combination;",
        "};",
        "",
        "// The mean longitude of the Moon from the mean equinox of date, W1 + p_A + dp t",
        "// (arcseconds, coefficients of t^0 to t^4).",
        "inline constexpr double kMoonMeanLongitudeOfDate[5] = {" +
        ", ".join(repr(c) for c in lon) + "};",
        "",
        "// The fundamental arguments D, F, l, l', Me, V, T, Ma, J, S, U, N, zeta (radians,",
        "// coefficients of t^0 to t^4), and the largest multiple of each that the tree uses.",
        "inline constexpr int kElpArgumentCount = 13;",
        "inline constexpr double kElpArguments[kElpArgumentCount][5] = {",
    ]
    for a in args:
        out.append("    {" + ", ".join(repr(float(c)) for c in a) + "},")
    out.append("};")
    out.append("inline constexpr int kElpLargestMultiple[kElpArgumentCount] = {" +
               ", ".join(str(k) for k in largest) + "};")
    out.append("")
    out.append(f"// {len(steps)} steps to the {len(steps) + 1} nodes; the longitude's terms use "
               f"the first {longitude_nodes}, the day's the first {day_nodes}.")
    out.append("inline constexpr elp_step kElpSteps[] = {")
    for i in range(0, len(steps), 8):
        out.append("    " + " ".join(f"{{{p}, {j}, {k}}}," for p, j, k in steps[i:i + 8]))
    out.append("};")
    out.append(f"inline constexpr unsigned short kElpLongitudeNodes = {longitude_nodes};")
    out.append(f"inline constexpr unsigned short kElpDayNodes = {day_nodes};")
    out.append("")
    out.append("// The reentrant day sums, within each power of t, only the terms before its DayEnd: "
               "those of")
    out.append("// size " + ", ".join(f"{DAY_THRESHOLDS[c]:g}" for c in (1, 2, 3)) +
               " (\", \", km) or more.")
    for coord in (1, 2, 3):
        name = NAMES[coord]
        pw, mult, sin_amp, cos_amp = kept[coord][2:]
        full_pw = series[coord][2]
        counts = [f"{int((pw == n).sum())}/{int((full_pw == n).sum())}" for n in range(4)]
        ends = [int((pw <= n).sum()) for n in range(4)]
        out.append("")
        out.append(f"// {name}: kept/published terms of t^0 to t^3: {', '.join(counts)}.")
        out.append(f"inline constexpr elp_term kMoon{name}[] = {{")
        for m, a, b in zip(mult, sin_amp, cos_amp):
            node = node_of[tuple(int(x) for x in m)]
            out.append(f"    {{{float(a)!r}, {float(b)!r}, {node}}},")
        out.append("};")
        out.append("// Index one past the last term of each power of t, 0 to 3.")
        out.append(f"inline constexpr unsigned short kMoon{name}End[4] = {{" +
                   ", ".join(str(e) for e in ends) + "};")
        large = np.abs(kept[coord][0]) >= DAY_THRESHOLDS[coord]
        day_ends = [(ends[n - 1] if n else 0) + int((large & (pw == n)).sum()) for n in range(4)]
        out.append(f"inline constexpr unsigned short kMoon{name}DayEnd[4] = {{" +
                   ", ".join(str(e) for e in day_ends) + "};")
    return "\n".join(out) + "\n"


def render_fixture(series):
    t = (np.array(FIXTURE_INSTANTS) - J2000) / DAYS_PER_CENTURY
    lon, lat, dist = geocentric(series, t)
    out = ["# The Moon from the full ELP/MPP02 (DE405 fit), by scripts/elpmpp02_truncate.py.",
           "# jd_tt,longitude_deg,latitude_deg,distance_km (mean ecliptic and equinox of date)"]
    for jd, a, b, c in zip(FIXTURE_INSTANTS, lon, lat, dist):
        out.append(f"{jd!r},{a:.10f},{b:.10f},{c:.6f}")
    return "\n".join(out) + "\n"


def compare(series, kept, step):
    """Largest differences truncated - full over 1901-2099, and the authors' check values."""
    ok = True
    jd = np.arange(2415385.5, 2488069.5, step)  # 1901-01-01 to 2100-01-01
    t = (jd - J2000) / DAYS_PER_CENTURY
    full = geocentric(series, t)

    def against_full(terms, label, tolerances, what):
        """Prints the largest differences of these terms from the full series; False when one
        exceeds its tolerance."""
        part = geocentric(terms, t)
        dlon = (part[0] - full[0] + 180.0) % 360.0 - 180.0
        worst = (np.abs(dlon).max() * 3600.0, np.abs(part[1] - full[1]).max() * 3600.0,
                 np.abs(part[2] - full[2]).max())
        print(f"{label}longitude {worst[0]:.4f}\", latitude {worst[1]:.4f}\", distance "
              f"{worst[2]:.4f} km (tolerances {tolerances[1]}\", {tolerances[2]}\", "
              f"{tolerances[3]} km)")
        within = True
        for coord in (1, 2, 3):
            if worst[coord - 1] > tolerances[coord]:
                print(f"  {what}{NAMES[coord]} exceeds its tolerance")
                within = False
        return within

    ok = against_full(kept, f"truncated - full, 1901-2099, {len(jd)} instants every {step:g} "
                      "days: ", TOLERANCES, "") and ok
    day_kept = {}
    for coord in (1, 2, 3):
        large = np.abs(kept[coord][0]) >= DAY_THRESHOLDS[coord]
        day_kept[coord] = tuple(column[large] for column in kept[coord])
    counts = ", ".join(str(len(day_kept[c][0])) for c in (1, 2, 3))
    ok = against_full(day_kept, f"the day's terms ({counts}) - full: ", DAY_TOLERANCES,
                      "the day's ") and ok
    # The periodic sums of the table as written, each term's combination read back from the steps
    # of the tree.
    steps, node_of, _, _, _ = argument_tree(kept)
    combos = [np.zeros(13, dtype=int)]
    for parent, j, k in steps:
        combos.append(combos[parent].copy())
        combos[-1][j] += k
    args, _ = fundamental_arguments()
    angles = np.array(combos) @ args @ np.vstack([t ** k for k in range(5)])
    table = []
    for coord in (1, 2, 3):
        pw, mult, sin_amp, cos_amp = kept[coord][2:]
        nodes = [node_of[tuple(int(x) for x in m)] for m in mult]
        table.append(sum((sin_amp[:, None] * np.sin(angles[nodes]) + cos_amp[:, None] *
                          np.cos(angles[nodes]))[pw == n].sum(axis=0) * t ** n for n in range(4)))
    same = [np.abs(table[c - 1] - evaluate(kept[c], t)).max() for c in (1, 2, 3)]
    print(f"the table as written - the truncated series: longitude {same[0]:.2g}\", latitude "
          f"{same[1]:.2g}\", distance {same[2]:.2g} km (tolerance {REWRITE_TOLERANCE:g})")
    if max(same) > REWRITE_TOLERANCE:
        ok = False
    t8 = (np.array([jd for jd, _ in CHECK_VALUES]) - J2000) / DAYS_PER_CENTURY
    xyz = j2000_rectangular(series, t8)
    print("full series against the authors' check values (table 8, DE405), J2000 x, y, z (km):")
    for k, (jd8, ref) in enumerate(CHECK_VALUES):
        diff = [xyz[i][k] - ref[i] for i in range(3)]
        print(f"  JD {jd8}: " + ", ".join(f"{xyz[i][k]:.5f} ({diff[i]:+.5f})" for i in range(3)))
        if max(abs(d) for d in diff) > 0.01:  # 10 m
            ok = False
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--step", type=float, default=1.3, help="days between compared instants")
    args = parser.parse_args()
    series = load()
    kept = truncate(series)
    text = render(kept, series)
    fixture = render_fixture(series)
    status = 0
    if args.check:
        for path, content in ((OUTPUT, text), (FIXTURE, fixture)):
            same = path.exists() and path.read_text() == content
            print(f"{path.name} is " + ("up to date" if same else "out of date"))
            status |= 0 if same else 1
    else:
        OUTPUT.write_text(text)
        FIXTURE.write_text(fixture)
        print(f"wrote {OUTPUT} and {FIXTURE}")
    print("terms kept: " + ", ".join(
        f"{NAMES[c]} {len(kept[c][0])}/{len(series[c][0])}" for c in (1, 2, 3)))
    if not compare(series, kept, args.step):
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
