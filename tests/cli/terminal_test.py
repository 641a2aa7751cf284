#!/usr/bin/env python3
"""A month's table on a terminal narrower than it: the compact form, which fits and says how to
get every column; on a wide terminal, and into a pipe, the whole table.

    terminal_test.py TSUKIHI
"""
import fcntl
import os
import struct
import subprocess
import sys
import termios


def on_terminal(tool, args, columns):
    """What the program writes to a pseudo-terminal `columns` wide."""
    main, side = os.openpty()
    fcntl.ioctl(side, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
    env = dict(os.environ, XDG_CONFIG_HOME="/nonexistent-tsukihi-config")
    process = subprocess.Popen([tool, *args], stdout=side, stderr=subprocess.DEVNULL, env=env)
    os.close(side)
    out = b""
    while True:
        try:
            data = os.read(main, 65536)
        except OSError:  # the terminal closed with the program
            break
        if not data:
            break
        out += data
    os.close(main)
    assert process.wait() == 0
    return out.decode().replace("\r\n", "\n")


def width(line):
    return sum(2 if ord(c) >= 0x3000 else 1 for c in line)


def main():
    tool = sys.argv[1]
    args = ["month", "2026-03", "--place", "Tokyo"]
    piped = subprocess.run([tool, *args], capture_output=True, text=True, check=True,
                           env=dict(os.environ, XDG_CONFIG_HOME="/nonexistent-tsukihi-config"))
    full_width = max(width(line) for line in piped.stdout.splitlines() if line[:1].isdigit())
    assert full_width > 80, full_width

    compact = on_terminal(tool, args, 80)
    assert "Every column: a wider" in compact, compact
    assert max(width(line) for line in compact.splitlines()) <= 80, compact
    row = next(line for line in compact.splitlines() if line.startswith("2026-03-20"))
    # The Sun's rise, transit and set as the full table gives them.
    full_row = next(line for line in piped.stdout.splitlines() if line.startswith("2026-03-20"))
    for time in row.split()[2:5]:
        assert time in full_row, (time, full_row)

    wide = on_terminal(tool, args, 200)
    assert wide == piped.stdout, "a terminal wide enough shows the whole table"
    print("ok")


if __name__ == "__main__":
    main()
