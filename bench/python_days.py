"""What the Python binding adds to the library's own time for a year of days, and how calls from
several threads scale.

    cmake --build build -j3
    TSUKIHI_LIBRARY=build/libtsukihi.so PYTHONPATH=bindings/python python3 bench/python_days.py

(a) Almanac.days for the 365 dates of 2026 at Tokyo (UTC+9) in one call, against the library's
own tsukihi_compute_days of the same dates, called through ctypes into a struct array made
beforehand; and the same year with every field of every Day read (the events, their datetimes,
the names), which is what a caller that reads everything pays. (b) 1, 2, 4 and 8 threads (made
once for each count), each computing Almanac.days for a year at a place of its own (eight
mid-latitude cities, so that each thread has about the same work) --years times in a round (8;
in rounds of one year, 2 ms, the library's own call in eight threads measured 2.2 times one on
an 8-core virtual machine: the threads' waking, not their work), a round timed from the first
thread's start to the last one's end: days per second of all of them, and that over one
thread's; beside it the same for the library's own call. Every count and work is run in each
repetition, each work after a round of both to settle, so that the machine's speed, which moves
from minute to minute, falls on the ratios' two sides alike. Each figure is the median of the
repetitions, with the smallest and the largest after it. The machine's other work shows in the
threads' figures first: compare runs at a low load.
"""

from __future__ import annotations

import argparse
import contextlib
import ctypes
import dataclasses
import datetime
import os
import statistics
import threading
import time
from typing import Callable, Dict, List, Optional, Sequence, Tuple

import tsukihi
from tsukihi import Almanac, _native

FIRST, LAST = datetime.date(2026, 1, 1), datetime.date(2026, 12, 31)
DATES = (LAST - FIRST).days + 1
TOKYO = (35.6581, 139.7414, 0.0, 9.0)
# Latitude, longitude, height, UTC offset: one place for each thread.
PLACES = [TOKYO, (51.5074, -0.1278, 0.0, 0.0), (40.7128, -74.0060, 0.0, -5.0),
          (-33.8688, 151.2093, 0.0, 10.0), (-33.9249, 18.4241, 0.0, 2.0),
          (-23.5505, -46.6333, 0.0, -3.0), (28.6139, 77.2090, 0.0, 5.5),
          (48.8566, 2.3522, 0.0, 1.0)]


def spread(times: Sequence[float], scale: float = 1e3) -> str:
    return (f"{statistics.median(times) * scale:.2f} "
            f"({min(times) * scale:.2f} to {max(times) * scale:.2f})")


def timed(works: Sequence[Callable[[], object]], repetitions: int) -> List[List[float]]:
    """The times of each work, in seconds, the works run in turn in each repetition."""
    times: List[List[float]] = [[] for _ in works]
    for repetition in range(repetitions + 1):  # the first to warm: the library loaded, the
        for work, kept in zip(works, times):   # caches of names and zones filled
            started = time.perf_counter()
            work()
            if repetition:
                kept.append(time.perf_counter() - started)
    return times


def one_call(repetitions: int) -> None:
    latitude, longitude, height, offset = TOKYO
    tokyo = Almanac(latitude, longitude, height)
    lib = _native.load_library()
    structs = (_native.Day * DATES)()
    for struct in structs:
        struct.size = _native.DAY_FULL_SIZE

    def library() -> None:
        code = lib.tsukihi_compute_days(latitude, longitude, height, FIRST.year, FIRST.month,
                                        FIRST.day, DATES, offset, structs)
        assert code == 0

    def binding() -> None:
        tokyo.days(FIRST, LAST, utc_offset=offset)

    names = [field.name for field in dataclasses.fields(tsukihi.Day)]

    def read_all() -> None:
        for day in tokyo.days(FIRST, LAST, utc_offset=offset):
            for name in names:
                getattr(day, name)
            day.term, day.term_at, day.phase_at, day.sunrise.hhmm

    # Interleaved, so that a load that comes and goes on the machine falls on all three alike.
    library_times, binding_times, read_times = timed([library, binding, read_all], repetitions)
    base = statistics.median(library_times)
    print(f"(a) {DATES} dates at Tokyo, ms, median (min to max) of {repetitions}:")
    print(f"    tsukihi_compute_days through ctypes  {spread(library_times)}")
    print(f"    Almanac.days, one call                {spread(binding_times)}"
          f"   ratio {statistics.median(binding_times) / base:.3f}")
    print(f"    the same with every field read        {spread(read_times)}"
          f"   ratio {statistics.median(read_times) / base:.3f}")


def threads(repetitions: int, years: int) -> None:
    almanacs = [(Almanac(lat, lon, h), offset) for lat, lon, h, offset in PLACES]
    lib = _native.load_library()
    structs = [(_native.Day * DATES)() for _ in PLACES]
    for run in structs:
        for struct in run:
            struct.size = _native.DAY_FULL_SIZE

    def binding(k: int) -> None:
        almanac, offset = almanacs[k]
        for _ in range(years):
            almanac.days(FIRST, LAST, utc_offset=offset)

    def library(k: int) -> None:
        latitude, longitude, height, offset = PLACES[k]
        for _ in range(years):
            lib.tsukihi_compute_days(latitude, longitude, height, FIRST.year, FIRST.month,
                                     FIRST.day, DATES, offset, structs[k])

    print(f"(b) {years} calls of a year at its own place in each thread ({os.cpu_count()} "
          f"CPUs), ms, median (min to max) of {repetitions}; the library's own call in the same "
          f"threads beside:")
    counts = (1, 2, 4, 8)
    works = (binding, library)
    pools = [Threads(count) for count in counts]
    times: Dict[Tuple[int, Callable[[int], None]], List[float]] = {
        (count, work): [] for count in counts for work in works}
    with contextlib.ExitStack() as stack:
        for pool in pools:
            stack.enter_context(pool)
        # Every count and work in each repetition, each work measured after a round of both
        # (the first work after a change of count ran slower otherwise). The first two
        # repetitions settle the threads and are dropped.
        for repetition in range(repetitions + 2):
            for count, pool in zip(counts, pools):
                for work in works:
                    pool.run(work)
                for work in works:
                    elapsed = pool.run(work)
                    if repetition >= 2:
                        times[count, work].append(elapsed)
    for count in counts:
        line = f"    {count} thread{'s' if count > 1 else ' '}"
        for name, work in (("Almanac.days", binding), ("tsukihi_compute_days", library)):
            rate = count * years * DATES / statistics.median(times[count, work])
            one = years * DATES / statistics.median(times[1, work])
            line += (f"   {name} {spread(times[count, work])}, {rate:.0f} days/s, "
                     f"{rate / one:.2f}x")
        print(line)


class Threads:
    """count threads made once, each running work(k), k its own index, in every round; a
    round's time runs from the first thread's start of its work to the last one's end. Threads
    made afresh for each round would add their start and the scheduler's spreading of them over
    the cores, which a year's days (a few milliseconds) do not outlast."""

    def __init__(self, count: int) -> None:
        self.work: Optional[Callable[[int], None]] = None
        self.start = threading.Barrier(count + 1)
        self.end = threading.Barrier(count + 1)
        self.threads = [threading.Thread(target=self._loop, args=(k,)) for k in range(count)]
        self.spans = [(0.0, 0.0)] * count  # each thread's start and end of its work, a round's

    def __enter__(self) -> "Threads":
        for thread in self.threads:
            thread.start()
        return self

    def __exit__(self, *exc: object) -> None:
        self.work = None
        self.start.wait()
        for thread in self.threads:
            thread.join()

    def _loop(self, k: int) -> None:
        while True:
            self.start.wait()
            work = self.work
            if work is None:
                return
            started = time.perf_counter()
            work(k)
            self.spans[k] = (started, time.perf_counter())
            self.end.wait()

    def run(self, work: Callable[[int], None]) -> float:
        self.work = work
        self.start.wait()
        self.end.wait()
        return max(end for _, end in self.spans) - min(start for start, _ in self.spans)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--repetitions", type=int, default=21)
    parser.add_argument("--years", type=int, default=8,
                        help="calls of a year in each thread in a round (b)")
    args = parser.parse_args()
    print(f"tsukihi {tsukihi.library_version()} ({ctypes.CDLL.__name__} over "
          f"{os.environ.get('TSUKIHI_LIBRARY', 'the packaged library')})")
    one_call(args.repetitions)
    threads(args.repetitions, args.years)


if __name__ == "__main__":
    main()
