#!/usr/bin/env python3
"""The tsukihi program's time and memory on large inputs and outputs, run by hand:

    python3 bench/tool_bench.py build/tools/tsukihi [REPETITIONS]

- a places file of 1 MiB (about 40,000 places) read by `tsukihi places`: the wall time of each
  run, and the median;
- the peak resident memory (GNU time's "Maximum resident set size") of `days` for one year and
  for 1901 to 2099, as JSON and as CSV, written to /dev/null.

It prints figures and asserts nothing about them: the machine's load decides the times.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def places_file(path, size=1 << 20):
    """Distinct names with coordinates in several of the accepted forms, up to `size` bytes."""
    lines, total, i = ["name,latitude,longitude,height,tz\n"], 0, 0
    forms = ["{}.{:04d},{}.{:04d},{},\n", "\"{}°{:02d}'10\"\"\",{}:{:02d}:20E,{},Asia/Tokyo\n"]
    while True:
        lat, lon = 20 + i % 25, 120 + i % 25
        line = f"place-{i:06d}," + forms[i % 2].format(lat, i % 60, lon, i % 60, i % 3000)
        if total + len(line.encode()) > size - 64:
            break
        lines.append(line)
        total += len(line.encode())
        i += 1
    with open(path, "w", encoding="utf-8") as f:
        f.writelines(lines)
    return i


def peak_kib(args):
    """The peak resident set of one run, in KiB, from GNU time."""
    result = subprocess.run(["/usr/bin/time", "-v", *args], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, check=True)
    for line in result.stderr.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split(":")[1])
    raise RuntimeError(result.stderr)


def main():
    tool = sys.argv[1]
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    env = dict(os.environ, XDG_CONFIG_HOME="/nonexistent-tsukihi-config")
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "places.csv")
        count = places_file(path)
        times = []
        for _ in range(repetitions):
            start = time.perf_counter()
            subprocess.run([tool, "places", "--places-file", path], env=env, check=True,
                           stdout=subprocess.DEVNULL)
            times.append(time.perf_counter() - start)
        print(f"places file of {os.path.getsize(path)} bytes, {count} places: "
              f"median {statistics.median(times):.3f} s over {repetitions} runs "
              f"({', '.join(f'{t:.3f}' for t in times)})")
    for label, dates in (("2026", ["2026-01-01", "2026-12-31"]),
                         ("1901-2099", ["1901-01-01", "2099-12-31"])):
        for form in ("json", "csv"):
            kib = peak_kib([tool, "days", *dates, "--format", form])
            print(f"days {label} --format {form}: peak {kib / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
