#!/usr/bin/env python3
"""The library's reentrant day beside astronomy-engine (npm) and PyEphem (Debian), on every date
of 2026 at Tokyo, in interleaved rounds on one core: prints the time a day of each (the median of
the rounds, with their range) and the ratios measured in this run.

    bench/compare_peers.py build/bench/tsukihi_bench [ROUNDS]

astronomy-engine comes from bench/peers (npm ci there first); PyEphem from Debian's python3-ephem.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
PLACE = ("35.6581", "139.7414")
YEAR, OFFSET = "2026", "9"


def library(bench, scratch):
    subprocess.run(
        [bench, "--benchmark_filter=^(reentrant_day|unit/sin_4096)$", "--benchmark_repetitions=1",
         f"--benchmark_out={scratch}", "--benchmark_out_format=json"],
        check=True, capture_output=True, text=True)
    runs = {b["run_name"]: b for b in json.loads(Path(scratch).read_text())["benchmarks"]}
    per_day = runs["reentrant_day"]["real_time"] * 1e-9 / 365  # ns an iteration of 365 days
    sine = runs["unit/sin_4096"]["real_time"] * 1e-9 / 4096
    return per_day, sine


def peer(command):
    out = subprocess.run(command, check=True, capture_output=True, text=True, cwd=HERE / "peers")
    return json.loads(out.stdout)["seconds_per_day"]


def main():
    bench = str(Path(sys.argv[1]).resolve())
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    cpu = max(os.sched_getaffinity(0))
    os.sched_setaffinity(0, {cpu})  # the children inherit the one core
    times = {"tsukihi": [], "astronomy-engine": [], "PyEphem": []}
    sines = []
    scratch = Path(tempfile.mkdtemp()) / "library.json"
    for _ in range(rounds):
        per_day, sine = library(bench, scratch)
        times["tsukihi"].append(per_day)
        sines.append(sine)
        times["astronomy-engine"].append(
            peer(["node", "astronomy_engine_day.mjs", *PLACE, YEAR, OFFSET, "1"]))
        times["PyEphem"].append(
            peer(["/usr/bin/python3", "pyephem_day.py", *PLACE, YEAR, OFFSET, "1"]))
    ours = statistics.median(times["tsukihi"])
    print(f"every date of {YEAR} at Tokyo, {rounds} interleaved rounds on core {cpu}")
    print(f"one sin-equivalent: {statistics.median(sines) * 1e9:.2f} ns")
    for name, values in times.items():
        m = statistics.median(values)
        print(f"{name:18s} {m * 1e6:10.1f} us a day (rounds {min(values) * 1e6:.1f} to "
              f"{max(values) * 1e6:.1f})  {m / ours:8.1f} x tsukihi  "
              f"{m / statistics.median(sines):10.0f} sin-equivalents")


if __name__ == "__main__":
    main()
