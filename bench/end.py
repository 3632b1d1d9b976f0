#!/usr/bin/python3
"""End benchmark: how long the game takes to end after its window is closed while its threads
are stuck, under Xvfb with the openbox window manager.

Run:
    cmake --build <build> --target bench_end_run
or, with the game built:
    /usr/bin/python3 bench/end.py --game <build>/tessivo [--runs N]

Each run gives the game a class folder (its settings' [risultati] cartella) whose pupil's file
another process holds with SQLite's exclusive lock, and a speech server that takes the
connection and never answers. Once the window is on screen it types a letter (a game under way,
to be kept at the end: the lock is met then), then "Esci" (Alt+E) and, in the question that
follows, "Esci" (Tab, Space).
It prints the time from that last key to the process's end (seen through a pidfd, not by
polling), the exit status, and how many games were left waiting to be kept at the next start.
Figures only; it never passes or fails on them.
"""

import argparse
import os
import pwd
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FILE_HOLDER = """
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN EXCLUSIVE")
print("held", flush=True)
sys.stdin.read()
"""
SILENT_SPEECH_SERVER = """
import socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(8)
taken = []
while True:
    taken.append(server.accept()[0])
"""


def desktop_pupil():
    """The pupil the game plays for without a pupils file: the account's full name, else its
    login name (a name that is a safe file name as it is)."""
    account = pwd.getpwuid(os.getuid())
    return account.pw_gecos.split(",")[0].strip() or account.pw_name


def xdotool(env, *args):
    return subprocess.run(["xdotool", *map(str, args)], env=env, capture_output=True,
                          text=True, timeout=30).stdout.strip()


def wait_until(what, probe, timeout):
    deadline = time.monotonic() + timeout
    while not probe():
        if time.monotonic() > deadline:
            sys.exit(f"waited {timeout} s for {what}")
        time.sleep(0.05)


def run_once(game, env, work):
    """One run: the seconds from the last key to the end, the exit status, the games waiting."""
    folder = os.path.join(work, "classe")
    os.makedirs(folder, exist_ok=True)
    waiting = os.path.join(work, "data", "tessivo", "risultati-in-attesa")
    shutil.rmtree(waiting, ignore_errors=True)
    socket_path = os.path.join(work, "silent-speech.sock")
    if os.path.exists(socket_path):
        os.remove(socket_path)
    holder = subprocess.Popen([sys.executable, "-c", FILE_HOLDER,
                               os.path.join(folder, desktop_pupil() + ".sqlite")],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    server = subprocess.Popen([sys.executable, "-c", SILENT_SPEECH_SERVER, socket_path])
    program = None
    try:
        if holder.stdout.readline().strip() != "held":
            sys.exit("the pupil's file could not be held")
        while not os.path.exists(socket_path):
            time.sleep(0.02)
        program = subprocess.Popen([game],
                                   env=dict(env, SPEECHD_ADDRESS=f"unix_socket:{socket_path}"),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = xdotool(env, "search", "--sync", "--onlyvisible", "--pid", program.pid)
        if not window:
            sys.exit("the game showed no window")
        window = window.splitlines()[0]
        # The voice connects, and sticks, once the window is on screen; the lock on the pupil's
        # file is met when the game is kept, at the end.
        time.sleep(1)
        xdotool(env, "windowactivate", "--sync", window)
        xdotool(env, "key", "--clearmodifiers", "a")
        time.sleep(1.5)  # the pause after a right answer
        xdotool(env, "key", "--clearmodifiers", "alt+e")
        time.sleep(0.7)
        xdotool(env, "key", "--clearmodifiers", "Tab")
        process = os.pidfd_open(program.pid)
        try:
            xdotool(env, "key", "--clearmodifiers", "space")
            started = time.monotonic()
            ended, _, _ = select.select([process], [], [], 30)
            took = time.monotonic() - started
        finally:
            os.close(process)
        if not ended:
            sys.exit("the game did not end within 30 s of its close")
        status = program.wait(10)
        games = len([f for f in os.listdir(waiting) if f.endswith(".json")]) \
            if os.path.isdir(waiting) else 0
        return took, status, games
    finally:
        if program and program.poll() is None:
            program.kill()
            program.wait()
        holder.stdin.close()
        holder.wait(10)
        server.terminate()
        server.wait(10)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--game", required=True, help="path of the game (tessivo)")
    parser.add_argument("--runs", type=int, default=5, help="measured runs (default 5)")
    args = parser.parse_args()
    game = os.path.abspath(args.game)
    missing = [tool for tool in ("Xvfb", "openbox", "xdotool") if not shutil.which(tool)]
    if missing:
        sys.exit(f"missing: {', '.join(missing)} (packages xvfb, openbox, xdotool)")

    work = tempfile.mkdtemp(prefix="tessivo-end-")
    os.chmod(work, 0o700)
    for folder in ("runtime", "config/tessivo", "data", "none"):
        os.makedirs(os.path.join(work, folder), mode=0o700, exist_ok=True)
    with open(os.path.join(work, "config", "tessivo", "tessivo.conf"), "w") as f:
        f.write(f"[risultati]\ncartella={os.path.join(work, 'classe')}\n")
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_", "DBUS_", "WAYLAND_", "XDG_")) and k != "SPEECHD_ADDRESS"}
    env.update(XDG_RUNTIME_DIR=os.path.join(work, "runtime"), QT_QPA_PLATFORM="xcb",
               XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_CONFIG_DIRS=os.path.join(work, "none"),
               XDG_DATA_HOME=os.path.join(work, "data"), XDG_DATA_DIRS=os.path.join(work, "none"),
               LC_ALL="C.UTF-8")
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1024x768x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    wm = None
    try:
        with os.fdopen(read_end) as displayfd:
            env["DISPLAY"] = ":" + displayfd.readline().strip()
        # The window manager finds its theme in the machine's data folders, which the game
        # does not see.
        wm = subprocess.Popen(["openbox", "--sm-disable"],
                              env=dict(os.environ, DISPLAY=env["DISPLAY"]),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        print(f"end: the pupil's file held by another process, a speech server that never "
              f"answers; {args.runs} runs (display {env['DISPLAY']}, openbox)")
        times = []
        for i in range(args.runs):
            took, status, games = run_once(game, env, work)
            times.append(took)
            print(f"  run {i + 1}: ended {took * 1000:6.0f} ms after the close, status {status}, "
                  f"{games} game(s) waiting", flush=True)
        print(f"  median {statistics.median(times) * 1000:.0f} ms, longest "
              f"{max(times) * 1000:.0f} ms (target: within 1 s of the close)")
    finally:
        for process in (wm, server):
            if process:
                process.terminate()
                process.wait(10)
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
