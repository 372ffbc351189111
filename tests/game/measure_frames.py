#!/usr/bin/env python3
"""Frame rate, CPU share and memory of the real executable running Coral Leap.

Headless by default; with --window it runs in a real window: on the display of $DISPLAY, or
without one on an Xvfb server of 1280 x 1024 that the script starts and stops. A first run
starts full screen at zoom 1 (no saved preference), so a short run before the measured one
presses F11, which saves the windowed choice: the measured run opens the zoomed window a
player gets from then on.

The run plays rounds from an input script (OK at frame 30, then every 100 frames, so a new
round starts whenever one has ended) and takes screenshots at two frames; the moments those
files appear mark the two frames, and /proc/<pid>/stat and /proc/<pid>/status give the CPU
time and memory at those moments. Start-up (window, sound font, first frames) lies before the
first mark and is not counted.

    python3 tests/game/measure_frames.py build/src/game/korvexemu [--zoom 2] [--from 300]
        [--to 1500] [--window] [--fonts fonts/KorvexEmuFonts] [extra host options...]

prints one line per figure. Linux only (reads /proc).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

XVFB_DISPLAY = ":77"


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line, 12 and 13 after the command name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def memory_kib(pid, key):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("executable")
    parser.add_argument("--zoom", default="2")
    parser.add_argument("--max-fps", default="60")
    parser.add_argument("--from", dest="first", type=int, default=300)
    parser.add_argument("--to", dest="last", type=int, default=1500)
    parser.add_argument("--window", action="store_true")
    parser.add_argument("--fonts", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "../../fonts/KorvexEmuFonts"))
    args, extra = parser.parse_known_args()

    work = tempfile.mkdtemp(prefix="kx_measure_")
    environment = dict(os.environ)
    xvfb = None
    if args.window and not environment.get("DISPLAY"):
        xvfb = subprocess.Popen(["Xvfb", XVFB_DISPLAY, "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"], stderr=subprocess.DEVNULL)
        environment["DISPLAY"] = XVFB_DISPLAY
        time.sleep(1.0)
    try:
        if os.path.isdir(args.fonts):
            shutil.copytree(args.fonts, os.path.join(work, "KorvexEmuFonts"))
        with open(os.path.join(work, "rounds.txt"), "w") as script:
            for frame in range(30, args.last + 100, 100):
                script.write(f"{frame} key Return\n")
        mode = [] if args.window else ["-headless"]
        if args.window:
            with open(os.path.join(work, "windowed.txt"), "w") as script:
                script.write("5 key F11\n")
            subprocess.run([os.path.abspath(args.executable), "-canvas", "240", "320",
                            "-input", "windowed.txt", "-frames", "30"], cwd=work,
                           env=environment, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=True)
        command = [os.path.abspath(args.executable)] + mode + ["-canvas", "240", "320",
                   "-zoom", args.zoom, "-maxFPS", args.max_fps, "-input", "rounds.txt",
                   "-screenshots", f"{args.first},{args.last}", "-frames",
                   str(args.last + 10)] + extra
        process = subprocess.Popen(command, cwd=work, env=environment,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        shots = os.path.join(work, "Screenshots")
        marks = []
        while process.poll() is None and len(marks) < 2:
            count = len(os.listdir(shots)) if os.path.isdir(shots) else 0
            if count > len(marks):
                marks.append((time.monotonic(), cpu_seconds(process.pid),
                              memory_kib(process.pid, "VmRSS")))
            time.sleep(0.002)
        peak = memory_kib(process.pid, "VmHWM") if process.poll() is None else 0
        # The kernel folds its per-CPU counters into the high-water mark lazily, so it can
        # trail a resident size read a moment earlier.
        peak = max(peak, marks[-1][2] if marks else 0)
        process.wait()
        if len(marks) < 2:
            sys.exit("measure_frames: the run ended before its second mark: " +
                     process.stderr.read().decode(errors="replace"))
        (t0, cpu0, _), (t1, cpu1, rss1) = marks
        frames = args.last - args.first
        print(f"command: {' '.join(command)}")
        print(f"frames {args.first}..{args.last}: {frames} in {t1 - t0:.2f} s = "
              f"{frames / (t1 - t0):.1f} fps")
        print(f"cpu: {100 * (cpu1 - cpu0) / (t1 - t0):.1f} % of one core")
        print(f"resident memory: {rss1 / 1024:.1f} MiB at frame {args.last}, "
              f"peak {peak / 1024:.1f} MiB")
    finally:
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
