#!/usr/bin/python3
"""Runs a full-screen program in a pseudo-terminal of its own and walks it with keys.

Usage: pty_walk.py TERM COLS ROWS OUTDIR WALK PROGRAM [ARG...]

WALK holds one step a line: a key name (Enter, Esc, Up, Down, Left, Right, PgDn, PgUp,
Home, End, Tab, Space) or text:LETTERS for typed text, either of them as N*KEY for the
key sent N times 15 ms apart, as a key held down repeats; # starts a comment. The bytes the
program writes are kept per step in OUTDIR/NNN.out (000.out for the start), each step
taken once the program has stayed quiet for a while, so that each file holds the whole
response to one key. At the end, while the program waits for a key, the processor time it
has used is written to OUTDIR/cpu in microseconds: the scheduler's count of its time on a
processor (/proc/PID/schedstat, exact to the nanosecond), or where there is none its
resource usage (user and system, counted in clock ticks); then it is sent a hangup. The key sequences are those of the terminal type's description; a key it lacks is
left out, and its step with it.
"""
import curses
import fcntl
import os
import select
import signal
import struct
import sys
import termios
import time

QUIET = 0.25  # seconds of silence that end a step
FIRST = 1.0  # the start may take its time before the first byte
REPEAT = 0.015  # between the keys of a key held down


def key_bytes(name):
    caps = {"Up": "kcuu1", "Down": "kcud1", "Left": "kcub1", "Right": "kcuf1",
            "PgDn": "knp", "PgUp": "kpp", "Home": "khome", "End": "kend"}
    fixed = {"Enter": b"\r", "Esc": b"\x1b", "Tab": b"\t", "Space": b" "}
    if name.startswith("text:"):
        return name[5:].encode()
    if name in fixed:
        return fixed[name]
    if name in caps:
        return curses.tigetstr(caps[name]) or b""
    if len(name) == 1:
        return name.encode()
    sys.exit("unknown key " + name)


def drain(fd, first_wait, quiet=QUIET):
    """What the program writes until it has been quiet for `quiet` seconds after the
    first byte, which is waited for `first_wait` seconds."""
    data = b""
    wait = first_wait
    while True:
        ready, _, _ = select.select([fd], [], [], wait)
        if not ready:
            return data
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return data
        if not chunk:
            return data
        data += chunk
        wait = quiet


def processor_time(pid):
    """Microseconds the process has run on a processor so far, or None where unknown."""
    try:
        with open("/proc/%d/schedstat" % pid) as f:
            return int(f.read().split()[0]) / 1000
    except (OSError, ValueError, IndexError):
        return None


def main():
    term, cols, rows, outdir, walk = sys.argv[1:6]
    program = sys.argv[6:]
    curses.setupterm(term, sys.stdout.fileno() if sys.stdout.isatty() else -1)
    steps = []
    for line in open(walk):
        line = line.split("#", 1)[0].strip()
        if line:
            steps.append(line)
    keys = []
    for step in steps:
        times, _, key = step.rpartition("*")
        keys.append((key_bytes(key), int(times) if times else 1))
    os.makedirs(outdir, exist_ok=True)
    pid, fd = os.forkpty()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", int(rows), int(cols), 0, 0))
        os.environ["TERM"] = term
        os.environ.pop("NO_COLOR", None)
        os.execvp(program[0], program)
    out = drain(fd, FIRST)
    with open(os.path.join(outdir, "000.out"), "wb") as f:
        f.write(out)
    for number, (key, times) in enumerate(keys, 1):
        if not key:
            continue  # a key the terminal type lacks is left out of the walk
        out = b""
        for _ in range(times - 1):
            os.write(fd, key)
            out += drain(fd, REPEAT, REPEAT)
        os.write(fd, key)
        out += drain(fd, FIRST)
        with open(os.path.join(outdir, "%03d.out" % number), "wb") as f:
            f.write(out)
    on_processor = processor_time(pid)
    os.kill(pid, signal.SIGHUP)
    while True:
        try:
            os.read(fd, 65536)
        except OSError:
            break
    _, _, usage = os.wait4(pid, 0)
    if on_processor is None:
        on_processor = (usage.ru_utime + usage.ru_stime) * 1e6
    with open(os.path.join(outdir, "cpu"), "w") as f:
        f.write("%d\n" % round(on_processor))


main()
