#!/usr/bin/python3
"""Answer benchmark: the time from a key to the answer's result on screen, and the longest time
the window's thread does not answer during a game, with the voice and the results on.

Run (from the source folder):
    cmake --build build-release --target bench_answer_run
or, with bench_answer already built:
    /usr/bin/python3 bench/answer.py <build>/bench/bench_answer [--runs N] [--answers N]
                                     [--think MS] [--keys x|qt] [--no-sound-server]
                                     [--session-bus]

What it does:
  1. Starts, in a temporary folder, a private Xvfb display (1280x1024, 24 bits) with the openbox
     window manager; a private speech-dispatcher (its own socket) with one generic output module
     that appends "<seconds since the epoch> <text>" to a file for every text it is handed, as
     bench/voice.py does; and a private PulseAudio server with a null sink, which the game's
     sounds play to (--no-sound-server: none, and a wrong answer rings the X bell). Without
     --session-bus there is no D-Bus session bus (and none is started for the program).
  2. Writes a program folder with three lists, uno, due and tre, of the same 100 Italian words.
  3. Runs bench_answer --runs times (3 by default), each with new data and settings folders
     (XDG_DATA_HOME, where the pupil's SQLite results go; XDG_CONFIG_HOME, with 20 words a
     game; system folders that hold only the sound theme) and a cache folder of the runs' own.
     Each run plays --answers answers (200 by default), a wrong letter then the right one for
     each word, with real X key events, and starts a new game from each final message, so that
     each game is written while the next is played. It prints each run's figures and how many
     new words reached speech-dispatcher's module, then the median and the worst of each figure
     over the runs (targets: the answer's 95th percentile at most 8 ms; the window's thread
     never blocked over 50 ms).
It prints figures only; it never passes or fails on them. It fails when a run cannot be played
through (bench_answer's own watchdog ends a run that hangs).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from privatespeech import start_speech, wait_for_socket

WORDS = """
ALBERO ANGURIA ARANCIA AUTOBUS BALENA BANANA BANCO BARCA BICCHIERE BICICLETTA BOSCO BURRO
CAROTA CASA CASTELLO CAVALLO CILIEGIA CIPOLLA COLLINA COLTELLO CONCHIGLIA CONIGLIO COPERTA
CUCCHIAIO CUCINA CUSCINO DELFINO ELEFANTE FARFALLA FINESTRA FIORE FIUME FOGLIA FORCHETTA
FORMAGGIO FORMICA FORNO FRAGOLA GALLINA GATTO GIARDINO GIRAFFA INSALATA LAGO LATTE
LAVAGNA LEONE LETTO LIBRO LIMONE LUNA LUPO MAESTRA MARE MATITA MELA MIELE MONTAGNA MUCCA NAVE
NEVE NUVOLA ONDA ORSO PANE PATATA PECORA PENNA PENTOLA PERA PESCA PESCE PIATTO PIOGGIA
POMODORO PONTE PORTA PRATO PULCINO QUADERNO RAMO RANA SABBIA SCIMMIA SCUOLA SEDIA SOLE
SPIAGGIA STELLA STRADA TARTARUGA TAVOLO TIGRE TOPO TORRE TRENO VENTO VOLPE ZAINO ZUCCA
""".split()

SUMMARY = (("all_p50", "answer, median (ms)"),
           ("all_p95", "answer, 95th percentile (ms)"),
           ("all_max", "answer, maximum (ms)"),
           ("wrong_p95", "wrong answer, 95th percentile (ms)"),
           ("right_p95", "right answer, 95th percentile (ms)"),
           ("deliver_p95", "key to the window, 95th pct. (ms)"),
           ("asleep_p95", "asleep in an answer, 95th pct. (ms)"),
           ("sound_wrong_p95", "wrong answer's sound, 95th pct. (ms)"),
           ("sound_right_p95", "right answer's sound, 95th pct. (ms)"),
           ("blocked_max", "window's thread blocked, longest (ms)"),
           ("blocked_over16", "blocks over 16 ms"),
           ("blocked_over50", "blocks over 50 ms"),
           ("startup_blocked_max", "start-up: longest block (ms)"),
           ("sounds_open_ms", "start-up: sounds opened (ms)"))


def start_display():
    """A private Xvfb on a display number it picks itself: two programs that each look for a
    free number may pick the same, and a client would then talk to the other's server."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1280x1024x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number.isdigit():
        server.kill()
        server.wait()
        sys.exit("Xvfb did not start")
    return server, f":{number}"


def start_sound_server(work, runtime):
    """A private PulseAudio with a null sink: the server, its socket and a client settings file."""
    home = os.path.join(work, "pulse-home")
    os.makedirs(home)
    socket = os.path.join(work, "pulse.sock")
    script = os.path.join(work, "pulse.pa")
    with open(script, "w") as f:
        f.write("load-module module-null-sink sink_name=bench\nset-default-sink bench\n"
                f"load-module module-native-protocol-unix auth-anonymous=1 socket={socket}\n")
    # No D-Bus and no display: the server must not start a session bus of its own.
    env = {k: v for k, v in os.environ.items() if not k.startswith(("DBUS_", "DISPLAY"))}
    env.update(XDG_RUNTIME_DIR=runtime, HOME=home)
    server = subprocess.Popen(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                               "--use-pid-file=no", "-F", script], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for_socket(socket, server, "pulseaudio")
    client = os.path.join(work, "pulse-client.conf")
    with open(client, "w") as f:
        f.write(f"default-server = unix:{socket}\nautospawn = no\n")
    return server, socket, client


def write_program_folder(folder):
    lists = os.path.join(folder, "tutte_le_liste")
    os.makedirs(lists)
    for name in ("uno", "due", "tre"):
        with open(os.path.join(lists, name + ".txt"), "w", encoding="utf-8", newline="") as f:
            f.write("".join(word + "\r\n" for word in WORDS))


def line_count(path):
    with open(path, "rb") as f:
        return f.read().count(b"\n")


def run_once(args, bench, base_env, work, number, spoken):
    run = os.path.join(work, f"run-{number}")
    folders = {name: os.path.join(run, name)
               for name in ("data", "config", "data-dirs", "config-dirs")}
    for folder in folders.values():
        os.makedirs(folder)
    # The system's data folders hold nothing of the game's, only the sound theme, which the
    # game's sounds are looked up in.
    os.symlink("/usr/share/sounds", os.path.join(folders["data-dirs"], "sounds"))
    os.makedirs(os.path.join(folders["config"], "tessivo"))
    with open(os.path.join(folders["config"], "tessivo", "tessivo.conf"), "w") as f:
        f.write("[lezione]\nparole_per_partita=20\n")
    env = dict(base_env, XDG_DATA_HOME=folders["data"], XDG_CONFIG_HOME=folders["config"],
               XDG_DATA_DIRS=folders["data-dirs"], XDG_CONFIG_DIRS=folders["config-dirs"])
    command = [bench, "--program-folder", os.path.join(work, "program"),
               "--answers", str(args.answers), "--think", str(args.think), "--keys", args.keys]
    said_before = line_count(spoken)
    try:
        proc = subprocess.run(command, env=env, capture_output=True, text=True, timeout=600)
    except subprocess.TimeoutExpired:
        sys.exit(f"run {number}: bench_answer did not end")
    time.sleep(0.5)  # the last word's way through the speech server
    said = line_count(spoken) - said_before
    figures = {}
    for line in proc.stdout.splitlines():
        if line.startswith("figures "):
            figures = dict(part.split("=", 1) for part in line.split()[1:])
        else:
            print(f"  {line}")
    if proc.returncode != 0 or not figures:
        sys.exit(f"run {number} failed ({proc.returncode}): {proc.stderr.strip()}")
    print(f"  voice: {said} of {figures['words']} new words reached speech-dispatcher's module",
          flush=True)
    return {key: float(value) for key, value in figures.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("bench", help="path of bench_answer")
    parser.add_argument("--runs", type=int, default=3, help="runs (default 3)")
    parser.add_argument("--answers", type=int, default=200, help="answers a run (default 200)")
    parser.add_argument("--think", type=int, default=50,
                        help="milliseconds between a paint and the next step (default 50)")
    parser.add_argument("--keys", choices=("x", "qt"), default="x",
                        help="real X key events (default), or Qt's test key events")
    parser.add_argument("--no-sound-server", action="store_true",
                        help="no PulseAudio: the game's sounds fall back to the X bell")
    parser.add_argument("--session-bus", action="store_true",
                        help="give the program a private D-Bus session bus (as on a desktop)")
    args = parser.parse_args()
    bench = os.path.abspath(args.bench)

    tools = ["Xvfb", "openbox", "speech-dispatcher"]
    tools += [] if args.no_sound_server else ["pulseaudio"]
    tools += ["dbus-daemon"] if args.session_bus else []
    missing = [tool for tool in tools if not shutil.which(tool)]
    if missing:
        sys.exit(f"missing: {', '.join(missing)} (run scripts/install-deps.sh test)")

    work = tempfile.mkdtemp(prefix="tessivo-answer-bench.")
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    helpers = []
    try:
        speech, speech_socket, spoken = start_speech(work, runtime)
        helpers.append(speech)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "DBUS_", "WAYLAND_", "PULSE_", "XDG_"))}
        # A cache folder of the runs' own: libcanberra keeps its lookups of the sound theme
        # there (misses too), and the user's must neither serve a run nor learn from one.
        env.update(XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb",
                   XDG_CACHE_HOME=os.path.join(work, "cache"),
                   SPEECHD_ADDRESS=f"unix_socket:{speech_socket}")
        if args.no_sound_server:
            # No server, and none started for the program: libcanberra's ALSA finds no card.
            env["PULSE_SERVER"] = f"unix:{os.path.join(work, 'no-pulseaudio')}"
        else:
            sound, sound_socket, client_conf = start_sound_server(work, runtime)
            helpers.append(sound)
            env.update(PULSE_CLIENTCONFIG=client_conf, PULSE_SERVER=f"unix:{sound_socket}")
        xvfb, display = start_display()
        helpers.append(xvfb)
        env["DISPLAY"] = display
        if args.session_bus:
            bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                   env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                   text=True)
            helpers.append(bus)
            env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        else:
            # An address that leads nowhere: without one, a D-Bus client on an X display may
            # start a session bus of its own, which outlives the run.
            env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={os.path.join(work, 'no-bus')}"
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        helpers.append(wm)
        time.sleep(1)
        write_program_folder(os.path.join(work, "program"))

        print(f"display {display} (Xvfb, openbox); speech-dispatcher with a text module; "
              f"{'no sound server' if args.no_sound_server else 'PulseAudio with a null sink'}; "
              f"{'a private' if args.session_bus else 'no'} session bus; {args.runs} runs of "
              f"{args.answers} answers, 20 words a game, lists of {len(WORDS)} words", flush=True)
        results = []
        for number in range(1, args.runs + 1):
            print(f"run {number}:", flush=True)
            results.append(run_once(args, bench, env, work, number, spoken))
    finally:
        for helper in reversed(helpers):
            helper.terminate()
            try:
                helper.wait(10)
            except subprocess.TimeoutExpired:
                helper.kill()
                helper.wait()
        shutil.rmtree(work, ignore_errors=True)

    print()
    print(f"over {len(results)} runs {'':22} {'median':>8} {'worst':>8}")
    for key, label in SUMMARY:
        values = [r[key] for r in results]
        print(f"  {label:38} {statistics.median(values):8.2f} {max(values):8.2f}")
    print("targets: the answer's 95th percentile at most 8 ms; the window's thread never blocked "
          "over 50 ms")


if __name__ == "__main__":
    main()
