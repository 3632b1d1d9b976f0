#!/usr/bin/python3
"""Start-up benchmark: the game's main window against a bare Qt Widgets window, under Xvfb.

Run (from /work/main):
    cmake --build build-release --target bench_startup_run
or, with the programs already built:
    /usr/bin/python3 bench/startup.py --build build-release [--runs N]

What it does:
  1. Starts a private Xvfb display (1280x1024, 24 bits) with the openbox window manager, and
     runs everything there, without a D-Bus session bus (--session-bus: with a private one).
  2. Runs, interleaved and after one unmeasured warm-up of each, the game (the built `tessivo`
     with the sample lists beside it) and `bench_bare_window` (about 40 child widgets, nothing
     else), each under `bench_startup_watch`, which measures both the same way from outside:
       - time from process start to the first painted frame of its window (X DAMAGE events,
         then the window's pixels are read back), and the CPU time the program had used by
         then (less disturbed by other work on the machine than the time on the clock);
       - peak resident memory (VmHWM) 3 s after that frame;
       - CPU time and wake-ups (context switches of all threads) over the 10 s after that,
         while nobody touches the window.
     The order alternates from round to round, so neither program always goes first.
  3. Prints every run, the medians and the ratios game / bare window (targets: first frame
     and peak memory at most 1.1; idle CPU time and wake-ups zero; the CPU time to the first
     frame is shown beside the first frame's time).

With --hostile it runs the game alone, on list folders that it must stay fast and answering
with: for each shape, a copy of the game in a folder of its own whose list folder holds the
hostile list beside two ordinary ones (the sample lists' first two), the user's and school's
list folders and settings empty, started with the hostile list to play first. The shapes: a list
of one word of 50,000,000 letters; the same word after two short ones; 64 MiB of line ends only
(67,108,864 blank lines); 64 MiB of one-letter lines. For each it prints the time to the first
painted window (the game's, or the box that refuses the list), the peak memory, and the longest
the window's thread took to answer a ping over the --settle seconds after that first frame
(targets: first window under 2 s, peak under 300 MiB).

It prints figures only; it never passes or fails on them.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FIELDS = ("first_frame_ms", "first_frame_cpu_ms", "hwm_kb", "idle_cpu_us", "idle_wakeups")
MIB = 1 << 20


def write_giant_word(path, before=b""):
    """One word of 50,000,000 letters, a to z over and over, after the lines `before`."""
    with open(path, "wb") as f:
        f.write(before + (b"abcdefghijklmnopqrstuvwxyz" * (50_000_000 // 26 + 1))[:50_000_000]
                + b"\n")


def write_repeated(line):
    def write(path):
        with open(path, "wb") as f:
            for _ in range(64):
                f.write(line * (MIB // len(line)))
    return write


HOSTILE_SHAPES = (
    ("gigante", "one word of 50,000,000 letters", write_giant_word),
    ("mista", "that word after two short ones",
     lambda path: write_giant_word(path, b"mare\ncasa\n")),
    ("a-capo", "64 MiB of line ends", write_repeated(b"\n")),
    ("lettere", "64 MiB of one-letter lines", write_repeated(b"a\n")),
)


def free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return f":{n}"
    sys.exit("no free X display number")


def wait_for_display(env, timeout=10):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if subprocess.run(["xdpyinfo"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0:
            return
        time.sleep(0.05)
    sys.exit("Xvfb did not start")


def parse(line):
    values = dict(part.split("=", 1) for part in line.split())
    return values


def run_once(watch, program, env, settle, idle, args=()):
    proc = subprocess.run([watch, "--settle", str(settle), "--idle", str(idle), "--", program,
                           *args], env=env, capture_output=True, text=True)
    if proc.returncode != 0:
        sys.exit(f"{os.path.basename(program)}: {proc.stderr.strip()}")
    return parse(proc.stdout.strip().splitlines()[-1])


def run_hostile(args, watch, game, env, runtime):
    """The game on each hostile list folder, --runs times each; prints every run and medians."""
    samples = sorted(f for f in os.listdir(os.path.join(os.path.dirname(game), "tutte_le_liste"))
                     if f.endswith(".txt"))[:2]
    empty = os.path.join(runtime, "vuota")
    os.makedirs(empty)
    env = dict(env, XDG_DATA_HOME=empty, XDG_DATA_DIRS=empty, XDG_CONFIG_HOME=empty,
               XDG_CONFIG_DIRS=empty, HOME=empty)
    print(f"hostile list folders: each list beside {' and '.join(samples)}; {args.runs} runs each;"
          f" answers to pings over {args.settle:g} s after the first window")
    print(f"{'':32} {'first window':>12} {'CPU to it':>10} {'peak memory':>12}"
          f" {'longest answer':>15}")
    for name, what, write in HOSTILE_SHAPES:
        folder = os.path.join(runtime, name)
        lists = os.path.join(folder, "tutte_le_liste")
        os.makedirs(lists)
        shutil.copy2(game, os.path.join(folder, "tessivo"))
        for sample in samples:
            shutil.copy2(os.path.join(os.path.dirname(game), "tutte_le_liste", sample), lists)
        hostile = os.path.join(lists, name + ".txt")
        write(hostile)
        program = os.path.join(folder, "tessivo")
        # Given on the command line, the hostile list is the one played first, not one of the
        # three drawn at random (all three are read either way).
        run_once(watch, program, env, 0.2, 0.2, [hostile])  # warm-up: the list in the page cache
        runs = [run_once(watch, program, env, args.settle, 0.2, [hostile])
                for _ in range(args.runs)]
        shutil.rmtree(folder)
        for r in runs:
            print(f"  {what:30} {float(r['first_frame_ms']):9.1f} ms"
                  f" {float(r['first_frame_cpu_ms']):7.1f} ms {int(r['hwm_kb']) / 1024:8.1f} MiB"
                  f" {float(r['longest_answer_ms']):12.1f} ms", flush=True)
        med = {f: statistics.median(float(r[f]) for r in runs)
               for f in ("first_frame_ms", "first_frame_cpu_ms", "hwm_kb", "longest_answer_ms")}
        print(f"{'median: ' + what:32} {med['first_frame_ms']:9.1f} ms"
              f" {med['first_frame_cpu_ms']:7.1f} ms {med['hwm_kb'] / 1024:8.1f} MiB"
              f" {med['longest_answer_ms']:12.1f} ms   (targets: < 2000 ms, < 300 MiB)",
              flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", help="build folder (finds the three programs in it)")
    parser.add_argument("--watch", help="path of bench_startup_watch")
    parser.add_argument("--bare", help="path of bench_bare_window")
    parser.add_argument("--game", help="path of the game (tessivo)")
    parser.add_argument("--runs", type=int, help="measured runs of each (default 7)")
    parser.add_argument("--settle", type=float, default=3, help="seconds before the memory reading")
    parser.add_argument("--idle", type=float, default=10, help="seconds of idling measured")
    parser.add_argument("--session-bus", action="store_true",
                        help="give the programs a private D-Bus session bus (as on a desktop)")
    parser.add_argument("--hostile", action="store_true",
                        help="the game alone on hostile list folders (see above); --runs "
                             "defaults to 3")
    args = parser.parse_args()
    if args.runs is None:
        args.runs = 3 if args.hostile else 7
    if args.build:
        args.watch = args.watch or os.path.join(args.build, "bench", "bench_startup_watch")
        args.bare = args.bare or os.path.join(args.build, "bench", "bench_bare_window")
        args.game = args.game or os.path.join(args.build, "tessivo")
    if not (args.watch and (args.bare or args.hostile) and args.game):
        parser.error("give --build, or --watch, --bare and --game (--bare not with --hostile)")
    programs = {"game": os.path.abspath(args.game)}
    if not args.hostile:
        programs["bare"] = os.path.abspath(args.bare)
    watch = os.path.abspath(args.watch)
    lists = os.path.join(os.path.dirname(programs["game"]), "tutte_le_liste")
    if not os.path.isdir(lists):
        sys.exit(f"no sample lists beside the game ({lists})")

    tools = ["Xvfb", "openbox", "xdpyinfo"] + (["dbus-daemon"] if args.session_bus else [])
    missing = [tool for tool in tools if not shutil.which(tool)]
    if missing:
        sys.exit(f"missing: {', '.join(missing)} (packages xvfb, openbox, x11-utils, dbus)")

    display = free_display()
    runtime = tempfile.mkdtemp(prefix="tessivo-startup-")
    os.chmod(runtime, 0o700)
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_", "DBUS_", "WAYLAND_")) and k != "XDG_SESSION_TYPE"}
    env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")
    # The game's voice connects only after the first frame; a speech server that its client
    # started would outlive the run (it can hang without a sound server) and weigh on the runs
    # after it. The voice is left out of reach, and fails at once.
    env["SPEECHD_ADDRESS"] = f"unix_socket:{runtime}/no-speech-dispatcher"
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wm = None
    bus = None
    try:
        wait_for_display(env)
        if args.session_bus:
            bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                   env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                   text=True)
            env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        time.sleep(1)
        if args.hostile:
            run_hostile(args, watch, programs["game"], env, runtime)
            return
        print(f"display {display} (Xvfb, openbox), {'a private' if bus else 'no'} session bus; "
              f"{args.runs} runs each, interleaved; memory {args.settle:g} s after the first "
              f"frame, idling over the next {args.idle:g} s")
        for name in programs:  # warm-up: libraries and fonts in the page cache
            run_once(watch, programs[name], env, 0.2, 0.2)

        results = {name: [] for name in programs}
        for i in range(args.runs):
            order = ["bare", "game"] if i % 2 == 0 else ["game", "bare"]
            for name in order:
                r = run_once(watch, programs[name], env, args.settle, args.idle)
                results[name].append(r)
                print(f"  run {i + 1} {name:4}: first frame {float(r['first_frame_ms']):7.1f} ms "
                      f"(CPU {float(r['first_frame_cpu_ms']):5.1f} ms), "
                      f"peak {int(r['hwm_kb']) / 1024:6.1f} MiB, idle CPU "
                      f"{int(r['idle_cpu_us']) / 1000:6.2f} ms, wake-ups {r['idle_wakeups']:>4} "
                      f"({r['threads']})", flush=True)
    finally:
        for helper in (wm, bus):
            if helper:
                helper.terminate()
                helper.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(runtime, ignore_errors=True)

    med = {name: {f: statistics.median(float(r[f]) for r in results[name]) for f in FIELDS}
           for name in programs}
    print()
    print(f"{'median of ' + str(args.runs):16} {'first frame':>12} {'CPU to it':>10} "
          f"{'peak memory':>12} {'idle CPU':>10} {'idle wake-ups':>14}")
    for name, label in (("game", "game"), ("bare", "bare window")):
        m = med[name]
        print(f"{label:16} {m['first_frame_ms']:9.1f} ms {m['first_frame_cpu_ms']:7.1f} ms "
              f"{m['hwm_kb'] / 1024:8.1f} MiB {m['idle_cpu_us'] / 1000:7.2f} ms "
              f"{m['idle_wakeups']:14.0f}")
    g, b = med["game"], med["bare"]
    print(f"{'game / bare':16} {g['first_frame_ms'] / b['first_frame_ms']:12.2f} "
          f"{g['first_frame_cpu_ms'] / b['first_frame_cpu_ms']:10.2f} "
          f"{g['hwm_kb'] / b['hwm_kb']:12.2f}   (targets: first frame <= 1.10, peak memory "
          f"<= 1.10; idle: 0 ms, 0)")
    worst_cpu = max(int(r["idle_cpu_us"]) for r in results["game"])
    worst_wakeups = max(int(r["idle_wakeups"]) for r in results["game"])
    print(f"game while idle, worst run: {worst_cpu / 1000:.2f} ms CPU, {worst_wakeups} wake-ups "
          f"in {args.idle:g} s")


if __name__ == "__main__":
    main()
