#!/usr/bin/python3
"""Start-up of the program to its first screen, paired with less on the same machine.

Usage: bench/startup_vs_less.py ZTK [RUNS] [TERM]

Each run starts the program in a pseudo-terminal of 80x25 in a fresh directory, and
then less on a text file of 25 lines, one after the other, so that both meet the same
machine. The time to the first screen is from the start of the process to the last
byte of its first burst of output (the burst ends once nothing more comes for 0.2 s);
resident memory (VmRSS) is read while the program waits for its first key. The medians
are printed, with the figures of vim where it is installed. A measurement, not a test.
"""
import os
import select
import shutil
import signal
import statistics
import sys
import tempfile
import time

QUIET = 0.2


def first_screen(argv, cwd, term):
    """Seconds to the last byte of the first burst, and the resident kilobytes then."""
    start = time.perf_counter()
    pid, fd = os.forkpty()
    if pid == 0:
        import fcntl, struct, termios
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(cwd)
        os.environ["TERM"] = term
        os.environ["LESS"] = ""
        os.environ.pop("NO_COLOR", None)
        os.execvp(argv[0], argv)
    last = None
    while True:
        ready, _, _ = select.select([fd], [], [], QUIET if last else 5.0)
        if not ready:
            break
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        last = time.perf_counter()
    rss = 0
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    rss = int(line.split()[1])
    except OSError:
        pass
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(fd)
    return (last - start if last else float("nan")), rss


def main():
    ztk = os.path.realpath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    term = sys.argv[3] if len(sys.argv) > 3 else "xterm-256color"
    work = tempfile.mkdtemp(prefix="startup-vs-less.")
    text = os.path.join(work, "text.txt")
    with open(text, "w") as f:
        for line in range(25):
            f.write("Line %d of a text of twenty-five lines\n" % line)
    programs = {"ztk": None, "less": ["less", text]}
    vim = shutil.which("vim.basic") or shutil.which("vim")
    if vim:
        programs["vim"] = [vim, "-u", "NONE", "-i", "NONE", "-n", text]
    times = {name: [] for name in programs}
    rss = {name: [] for name in programs}
    for run in range(runs):
        start = os.path.join(work, "start%d" % run)
        os.mkdir(start)
        programs["ztk"] = [ztk]
        for name, argv in programs.items():
            seconds, kilobytes = first_screen(argv, start, term)
            times[name].append(seconds)
            rss[name].append(kilobytes)
    shutil.rmtree(work, ignore_errors=True)
    print("%-6s %14s %14s   (%d runs, TERM=%s)" % ("", "first screen", "resident", runs, term))
    for name in programs:
        print("%-6s %11.2f ms %11.2f MB" % (name, statistics.median(times[name]) * 1000,
                                          statistics.median(rss[name]) / 1024))


main()
