#!/usr/bin/env python3
"""The Python package as a user gets it: the wheel built offline as `make python` builds it,
installed with pip into a fresh virtual environment, and the README's Python example run there,
from another directory and with neither TSUKIHI_LIBRARY nor PYTHONPATH. Its output must be the
one the README shows under it, so that neither can drift. There too: a date on a zone's clock,
and `mypy --strict` (Debian's mypy, when installed) on a user's file against the installed
package's hints.

    wheel_test.py LIBRARY README.md
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path

LIBRARY, README = (Path(a).resolve() for a in sys.argv[1:3])
BUILD_WHEEL = Path(__file__).resolve().parents[2] / "bindings" / "python" / "build_wheel.py"


def readme_example():
    """The first ```python block of the README and the ```text block that follows it."""
    text = README.read_text(encoding="utf-8")
    code = re.search(r"^```python\n(.*?)^```$", text, re.S | re.M)
    if code is None:
        raise AssertionError("README.md has no ```python block")
    output = re.compile(r"^```text\n(.*?)^```$", re.S | re.M).search(text, code.end())
    if output is None:
        raise AssertionError("README.md has no ```text block after its ```python block")
    return code.group(1), output.group(1)


# A user's file for `mypy --strict`: the package's hints, found through its py.typed marker in
# the installed wheel, must type every call, and a wrong use must be reported.
TYPED_USER = """\
import datetime
from typing import List, Optional
from zoneinfo import ZoneInfo

import tsukihi
from tsukihi import Almanac, Day, Event

london = ZoneInfo("Europe/London")
place = Almanac(51.5074, -0.1278)
day: Day = place.day(datetime.date(2026, 6, 21), tz=london)
rise: Event = day.sunrise
at: Optional[datetime.datetime] = rise.at
days: List[Day] = place.days(datetime.date(2026, 3, 28), datetime.date(2026, 3, 30), tz=london)
hhmm: Optional[str] = days[0].sunset.hhmm
term: datetime.datetime = tsukihi.solar_terms(2026, tz=london)[0].at
phase: datetime.datetime = tsukihi.moon_phases(2026, utc_offset=1.0)[0].when
age: float = place.moon_age(datetime.date(2026, 6, 21), 12.0, tz=london)
print(at, hhmm, term, phase, age, day.term_at)
"""
TYPED_MISUSE = "from tsukihi import Almanac\nhours: int = Almanac(0, 0).day(0).sunrise.hours\n"


class WheelInAFreshEnvironment(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work_dir = tempfile.TemporaryDirectory()
        work = cls.work = Path(cls.work_dir.name)
        built = subprocess.run([sys.executable, str(BUILD_WHEEL), str(LIBRARY),
                                str(work / "dist")], capture_output=True, text=True)
        if built.returncode != 0:
            raise AssertionError(built.stderr)
        (cls.wheel,) = (work / "dist").glob("tsukihi-*.whl")
        cls.environment = work / "venv"
        subprocess.run([sys.executable, "-m", "venv", str(cls.environment)], check=True)
        cls.python = cls.environment / "bin" / "python"
        cls.installed = subprocess.run(
            [str(cls.python), "-m", "pip", "install", "--no-index", "--no-deps", str(cls.wheel)],
            capture_output=True, text=True)
        cls.env = {k: v for k, v in os.environ.items()
                   if k not in ("TSUKIHI_LIBRARY", "PYTHONPATH", "LD_LIBRARY_PATH")}
        cls.elsewhere = work / "elsewhere"
        cls.elsewhere.mkdir()

    @classmethod
    def tearDownClass(cls):
        cls.work_dir.cleanup()

    def run_there(self, code):
        """Runs Python code with the environment's interpreter, from another directory."""
        (self.elsewhere / "example.py").write_text(code, encoding="utf-8")
        return subprocess.run([str(self.python), "example.py"], cwd=self.elsewhere, env=self.env,
                              capture_output=True, text=True, encoding="utf-8")

    def test_readme_example_runs_from_the_installed_wheel(self):
        self.assertRegex(self.wheel.name, r"^tsukihi-1\.1\.0-py3-none-linux_[a-z0-9_]+\.whl$")
        self.assertEqual(self.installed.returncode, 0,
                         self.installed.stdout + self.installed.stderr)
        code, expected = readme_example()
        run = self.run_there(code)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout, expected)

        # The package and the library it loaded both come from the environment.
        where = subprocess.run(
            [str(self.python), "-c", "import tsukihi; print(tsukihi.__file__); "
             "print(tsukihi.load_library()._name)"],
            cwd=self.elsewhere, env=self.env, capture_output=True, text=True, check=True)
        package, library = where.stdout.split("\n")[:2]
        self.assertTrue(package.startswith(str(self.environment)), package)
        self.assertTrue(library.startswith(str(self.environment)), library)
        self.assertTrue(library.endswith("tsukihi/libtsukihi.so"), library)

    def test_a_date_on_a_zones_clock(self):
        # London's sunrise at the June solstice of 2026, 04:43 BST to the minute (published),
        # on the clock of Europe/London, as an aware datetime.
        run = self.run_there(
            "import datetime\nfrom zoneinfo import ZoneInfo\nfrom tsukihi import Almanac\n"
            "day = Almanac(51.5074, -0.1278).day(datetime.date(2026, 6, 21), "
            "tz=ZoneInfo('Europe/London'))\n"
            "print(day.sunrise.at, day.sunrise.hhmm, day.utc_offset)\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertRegex(run.stdout, r"^2026-06-21 04:4[23]:\d\d\.\d{6}\+01:00 04:43 1\.0\n$")

    def test_mypy_strict_accepts_a_users_file(self):
        mypy = shutil.which("mypy")
        if mypy is None:
            self.skipTest("mypy is not installed (Debian's mypy, from scripts/setup)")
        self.assertTrue(any(name.endswith("tsukihi/py.typed")
                            for name in zipfile.ZipFile(self.wheel).namelist()))
        for name, code, passes in [("user.py", TYPED_USER, True),
                                   ("misuse.py", TYPED_MISUSE, False)]:
            (self.elsewhere / name).write_text(code, encoding="utf-8")
            checked = subprocess.run(
                [mypy, "--strict", "--python-executable", str(self.python),
                 name], cwd=self.elsewhere, env=self.env, capture_output=True, text=True)
            with self.subTest(file=name):
                if passes:
                    self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
                else:
                    self.assertEqual(checked.returncode, 1, checked.stdout + checked.stderr)
                    # Both wrong uses, and no complaint of a package without hints.
                    self.assertIn('"day" of "Almanac" has incompatible type "int"',
                                  checked.stdout)
                    self.assertIn('expression has type "Optional[float]", variable has type '
                                  '"int"', checked.stdout)
                    self.assertNotIn("import-untyped", checked.stdout)
                    self.assertNotIn("missing library stubs", checked.stdout)

    def test_mypy_strict_accepts_the_package_itself(self):
        mypy = shutil.which("mypy")
        if mypy is None:
            self.skipTest("mypy is not installed (Debian's mypy, from scripts/setup)")
        checked = subprocess.run([mypy, "--strict", "--python-executable", str(self.python),
                                  "-p", "tsukihi"], cwd=self.elsewhere, env=self.env,
                                 capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_mypy_strict_knows_a_days_fields_only(self):
        # A Day makes its fields when they are read; its types must still name each of them
        # and no other.
        mypy = shutil.which("mypy")
        if mypy is None:
            self.skipTest("mypy is not installed (Debian's mypy, from scripts/setup)")
        (self.elsewhere / "fields.py").write_text(
            "import datetime\nfrom tsukihi import Almanac\n"
            "day = Almanac(0, 0).day(datetime.date(2026, 1, 1))\n"
            "print(day.sunrise_at)\nweekday: str = day.weekday\n", encoding="utf-8")
        checked = subprocess.run([mypy, "--strict", "--python-executable", str(self.python),
                                  "fields.py"], cwd=self.elsewhere, env=self.env,
                                 capture_output=True, text=True)
        self.assertEqual(checked.returncode, 1, checked.stdout + checked.stderr)
        self.assertIn('"Day" has no attribute "sunrise_at"', checked.stdout)
        self.assertIn('expression has type "int", variable has type "str"', checked.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
