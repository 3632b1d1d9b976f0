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


def run_once(watch, program, env, settle, idle):
    proc = subprocess.run([watch, "--settle", str(settle), "--idle", str(idle), "--", program],
                          env=env, capture_output=True, text=True)
    if proc.returncode != 0:
        sys.exit(f"{os.path.basename(program)}: {proc.stderr.strip()}")
    return parse(proc.stdout.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", help="build folder (finds the three programs in it)")
    parser.add_argument("--watch", help="path of bench_startup_watch")
    parser.add_argument("--bare", help="path of bench_bare_window")
    parser.add_argument("--game", help="path of the game (tessivo)")
    parser.add_argument("--runs", type=int, default=7, help="measured runs of each (default 7)")
    parser.add_argument("--settle", type=float, default=3, help="seconds before the memory reading")
    parser.add_argument("--idle", type=float, default=10, help="seconds of idling measured")
    parser.add_argument("--session-bus", action="store_true",
                        help="give the programs a private D-Bus session bus (as on a desktop)")
    args = parser.parse_args()
    if args.build:
        args.watch = args.watch or os.path.join(args.build, "bench", "bench_startup_watch")
        args.bare = args.bare or os.path.join(args.build, "bench", "bench_bare_window")
        args.game = args.game or os.path.join(args.build, "tessivo")
    if not (args.watch and args.bare and args.game):
        parser.error("give --build, or --watch, --bare and --game")
    programs = {"game": os.path.abspath(args.game), "bare": os.path.abspath(args.bare)}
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
