#!/usr/bin/env python3
"""Every example of README.md and docs/*.md run, and its output compared with the one shown.

    check_examples.py ROOT TOOL LIBRARY CC [CXX]

- A ```text block whose first line is `$ tsukihi ...` is a session: each `$ ` line is a command
  run with the built program (TOOL), and the lines under it, up to the next `$ ` line, are what
  it writes to standard output. A line `...` ends the part compared (the program may write more);
  blank lines before the next `$ ` line only separate the commands. A command with `>` or `|` is
  shown, not run.
- A ```c block with a `main` function is compiled with CC against the built library (LIBRARY)
  and run, a ```cpp block with one with CXX (C++20, c++ by default) the same way; a ```python block is run with this interpreter on bindings/python and LIBRARY. The
  ```text block that follows either (the next block of the file) is its output. A C example that
  includes <windows.h> is built with tests/docs/windows_shim, which loads the library as
  LoadLibrary and GetProcAddress would, so the example that Windows hosts read runs here.
- A ```js block with an output block must be the example of bindings/js/README.md, code and
  output, which `make test-web` runs from the packed npm package.
"""

import os
import re
import shlex
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT, TOOL, LIBRARY = (Path(a).resolve() for a in sys.argv[1:4])
CC = sys.argv[4]
CXX = sys.argv[5] if len(sys.argv) > 5 else "c++"
HERE = Path(__file__).resolve().parent
BLOCK = re.compile(r"^```(\w*)\n(.*?)^```$", re.S | re.M)


def documents():
    return [ROOT / "README.md"] + sorted((ROOT / "docs").glob("*.md"))


def blocks(path):
    """(language, text, line number) of every fenced block of a file."""
    text = path.read_text(encoding="utf-8")
    return [(m.group(1), m.group(2), text.count("\n", 0, m.start()) + 1)
            for m in BLOCK.finditer(text)]


def examples(language):
    """(where, code, expected output) of every block of a language followed by an output block."""
    found = []
    for path in documents():
        found_blocks = blocks(path)
        for i, (lang, code, line) in enumerate(found_blocks):
            if lang != language or i + 1 == len(found_blocks):
                continue
            next_lang, output, _ = found_blocks[i + 1]
            if next_lang == "text" and not output.startswith("$ "):
                found.append((f"{path.name}:{line}", code, output))
    return found


def sessions():
    """(where, command, expected output, whole) of every `$ tsukihi` command of the documents."""
    found = []
    for path in documents():
        for lang, text, line in blocks(path):
            if lang != "text" or not text.startswith("$ tsukihi"):
                continue
            lines = text.split("\n")[:-1]
            starts = [i for i, l in enumerate(lines) if l.startswith("$ ")] + [len(lines)]
            for a, b in zip(starts, starts[1:]):
                output = lines[a + 1:b]
                while b < len(lines) and output and output[-1] == "":
                    output.pop()
                whole = "..." not in output
                if not whole:
                    output = output[:output.index("...")]
                expected = "".join(l + "\n" for l in output)
                found.append((f"{path.name}:{line + 1 + a}", lines[a][2:], expected, whole))
    return found


def environment(home):
    env = {k: v for k, v in os.environ.items()
           if k not in ("TSUKIHI_LIBRARY", "PYTHONPATH", "XDG_CONFIG_HOME", "TZ")}
    env["HOME"] = str(home)
    env["XDG_CONFIG_HOME"] = str(home / "config")  # no places file of the user
    return env


class Examples(unittest.TestCase):
    maxDiff = None
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.home = Path(self.work.name)

    def tearDown(self):
        self.work.cleanup()

    def test_tool_sessions(self):
        checked = 0
        for where, command, expected, whole in sessions():
            if ">" in command or "|" in command:
                self.assertEqual(expected, "", f"{where}: a command shown, not run, has output")
                continue
            with self.subTest(where=where, command=command):
                argv = shlex.split(command)
                self.assertEqual(argv[0], "tsukihi", where)
                run = subprocess.run([str(TOOL)] + argv[1:], cwd=self.home,
                                     env=environment(self.home), capture_output=True)
                self.assertEqual(run.returncode, 0, run.stderr.decode("utf-8", "replace"))
                printed = run.stdout.decode("utf-8")
                if whole:
                    self.assertEqual(printed, expected)
                else:
                    self.assertEqual(printed[:len(expected)], expected)
                checked += 1
        self.assertGreater(checked, 0, "no `$ tsukihi` example found")

    def test_c_examples(self):
        library_dir = LIBRARY.parent
        for where, code, expected in examples("c"):
            if "int main(" not in code:
                continue
            with self.subTest(where=where):
                source = self.home / "example.c"
                source.write_text(code, encoding="utf-8")
                program = self.home / "example"
                command = [CC, "-std=c99", "-Wall", "-Wextra", "-Werror",
                           f"-I{ROOT / 'include'}", str(source), "-o", str(program)]
                env = environment(self.home)
                if "<windows.h>" in code:
                    command[1:1] = [f"-I{HERE / 'windows_shim'}"]
                    command += ["-ldl"]
                    env["TSUKIHI_LIBRARY"] = str(LIBRARY)
                else:
                    command += [str(LIBRARY), f"-Wl,-rpath,{library_dir}"]
                built = subprocess.run(command, capture_output=True, text=True)
                self.assertEqual(built.returncode, 0, built.stderr)
                run = subprocess.run([str(program)], env=env, capture_output=True)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stdout.decode("utf-8"), expected)

    def test_cpp_examples(self):
        found = [e for e in examples("cpp") if "int main(" in e[1]]
        self.assertGreater(len(found), 0, "no C++ example found")
        for where, code, expected in found:
            with self.subTest(where=where):
                source = self.home / "example.cpp"
                source.write_text(code, encoding="utf-8")
                program = self.home / "example"
                built = subprocess.run(
                    [CXX, "-std=c++20", "-Wall", "-Wextra", "-Werror", f"-I{ROOT / 'include'}",
                     str(source), "-o", str(program), str(LIBRARY),
                     f"-Wl,-rpath,{LIBRARY.parent}"], capture_output=True, text=True)
                self.assertEqual(built.returncode, 0, built.stderr)
                run = subprocess.run([str(program)], env=environment(self.home),
                                     capture_output=True)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stdout.decode("utf-8"), expected)

    def test_python_examples(self):
        found = examples("python")
        self.assertGreater(len(found), 0, "no Python example found")
        for where, code, expected in found:
            with self.subTest(where=where):
                script = self.home / "example.py"
                script.write_text(code, encoding="utf-8")
                env = environment(self.home)
                env["TSUKIHI_LIBRARY"] = str(LIBRARY)
                env["PYTHONPATH"] = str(ROOT / "bindings" / "python")
                run = subprocess.run([sys.executable, str(script)], cwd=self.home, env=env,
                                     capture_output=True)
                self.assertEqual(run.returncode, 0, run.stderr.decode("utf-8", "replace"))
                self.assertEqual(run.stdout.decode("utf-8"), expected)

    def test_js_examples_are_the_packages(self):
        package = (ROOT / "bindings" / "js" / "README.md").read_text(encoding="utf-8")
        code = re.search(r"^```js\n(.*?)^```$", package, re.S | re.M).group(1)
        output = re.search(r"prints\n\n```\n(.*?)^```$", package, re.S | re.M).group(1)
        for where, shown, printed in examples("js"):
            with self.subTest(where=where):
                self.assertEqual(shown, code, "not the example of bindings/js/README.md")
                self.assertEqual(printed, output, "not the output of bindings/js/README.md")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
