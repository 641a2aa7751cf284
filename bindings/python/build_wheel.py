#!/usr/bin/env python3
"""Builds the tsukihi wheel, offline, with the C library inside.

    build_wheel.py LIBRARY OUTDIR

LIBRARY is the built libtsukihi.so (build/libtsukihi.so); the wheel goes to OUTDIR. The package
sources are copied with the library to a staging directory first, so that the build leaves
nothing in the source tree. Run it with a Python that has the build, setuptools and wheel
modules (Debian: python3-build, python3-setuptools, python3-wheel), such as /usr/bin/python3.
"""

import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    library, outdir = Path(sys.argv[1]), Path(sys.argv[2]).resolve()
    if not library.is_file():
        print(f"build_wheel.py: {library}: no such library (run make first)", file=sys.stderr)
        return 2
    try:
        import build  # noqa: F401  (only to say what is missing before the build starts)
        import setuptools  # noqa: F401
        import wheel  # noqa: F401
    except ImportError as error:
        print(f"build_wheel.py: {sys.executable} lacks {error.name}; use /usr/bin/python3 with "
              "python3-build, python3-setuptools and python3-wheel installed (scripts/setup)",
              file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as work:
        stage = Path(work) / "tsukihi-python"
        (stage / "tsukihi").mkdir(parents=True)
        for name in ("pyproject.toml", "setup.py"):
            shutil.copy(HERE / name, stage / name)
        for module in (HERE / "tsukihi").glob("*.py"):
            shutil.copy(module, stage / "tsukihi" / module.name)
        shutil.copy(HERE / "tsukihi" / "py.typed", stage / "tsukihi" / "py.typed")
        shutil.copyfile(library.resolve(), stage / "tsukihi" / "libtsukihi.so")
        outdir.mkdir(parents=True, exist_ok=True)
        result = subprocess.run(
            [sys.executable, "-m", "build", "--no-isolation", "--wheel", "--outdir", str(outdir),
             str(stage)], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            sys.stderr.write(result.stdout)
            return 1
    for wheel_file in sorted(outdir.glob("tsukihi-*.whl")):
        print(wheel_file)
    return 0


if __name__ == "__main__":
    sys.exit(main())
