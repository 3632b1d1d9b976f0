#!/usr/bin/python3
"""Start-up of the real program without a window: the command line, a missing display, and a
limit on open files too low to play.

    startup.py <tessivo binary> <version>

Each row of CASES starts the program with its arguments and environment (none of them may open
a window) and checks its exit status, standard output and standard error. Every failing row is
reported; the script exits with 1 when any failed.
"""

import os
import re
import resource
import subprocess
import sys
import tempfile

NEEDS_DESKTOP = "tessivo: il gioco ha bisogno di un desktop grafico"
NO_DISPLAY_LINE = (
    "tessivo: il gioco ha bisogno di un desktop grafico (nessun display: DISPLAY e WAYLAND_DISPLAY"
    " non sono impostate) / the game needs a graphical desktop (no display: DISPLAY and"
    " WAYLAND_DISPLAY are not set)\n")
HINT = ('tessivo: prova "tessivo --help" per le opzioni / try "tessivo --help" for the options\n')
HELP_LINES = [
    re.compile(r"Utilizzo: \S*tessivo \[opzioni\] \[lista\.txt…\]$"),
    re.compile(r"Gioco di ortografia per bambini: .+\.$"),
    re.compile(r"$"),
    re.compile(r"Opzioni:$"),
    re.compile(r"  -h, --help +\S.*$"),
    re.compile(r"  -v, --version +\S.*$"),
    re.compile(r"$"),
    re.compile(r"Parametri:$"),
    re.compile(r"  liste +Le liste \(file \.txt\) con cui giocare subito, al massimo tre\.$"),
]


def free_display():
    """An X display number that no server holds: no lock file, no socket (abstract ones too)."""
    with open("/proc/net/unix") as f:
        sockets = f.read()
    for number in range(99, 200):
        if (not os.path.exists(f"/tmp/.X{number}-lock")
                and not os.path.exists(f"/tmp/.X11-unix/X{number}")
                and f"@/tmp/.X11-unix/X{number}\n" not in sockets):
            return number
    sys.exit("no free X display number between 99 and 199")


def too_few_files_line(allowed):
    return (f"tessivo: il gioco ha bisogno di poter aprire almeno 64 file, ma il sistema gliene "
            f"concede {allowed} (ulimit -n) / the game needs to open at least 64 files, but the "
            f"system allows {allowed} (ulimit -n)\n")


def exactly(expected):
    return lambda text: None if text == expected else f"expected {expected!r}"


def lines_match(patterns):
    def check(text):
        lines = text.split("\n")
        if lines[-1] != "" or len(lines) - 1 != len(patterns):
            return f"expected {len(patterns)} lines ending in a line end"
        for line, pattern in zip(lines, patterns):
            if not pattern.match(line):
                return f"the line {line!r} does not match {pattern.pattern!r}"
        return None
    return check


def one_line_with(*parts):
    def check(text):
        if text.count("\n") != 1 or not text.endswith("\n"):
            return "expected exactly one line"
        missing = [p for p in parts if p not in text]
        return f"missing {missing!r}" if missing else None
    return check


def cases(version):
    display = free_display()
    no_display = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "QT_QPA_PLATFORM": None}
    # name, arguments, environment changes (None: unset), status, check of stdout, of stderr,
    # and optionally the limit on open files (soft, hard)
    return [
        ("no display", [], no_display, 1, exactly(""), exactly(NO_DISPLAY_LINE)),
        ("empty display names", [], dict(no_display, DISPLAY="", WAYLAND_DISPLAY=""), 1,
         exactly(""), exactly(NO_DISPLAY_LINE)),
        ("a display with no server", [],
         dict(no_display, DISPLAY=f":{display}"), 1, exactly(""),
         one_line_with(NEEDS_DESKTOP, "the game needs a graphical desktop (Qt: ",
                       f"could not connect to display :{display}")),
        ("a platform plug-in that is missing", [], dict(no_display, QT_QPA_PLATFORM="nosuch"), 1,
         exactly(""),
         one_line_with(NEEDS_DESKTOP, 'Could not find the Qt platform plugin "nosuch"')),
        ("--help without a display", ["--help"], no_display, 0, lines_match(HELP_LINES),
         exactly("")),
        ("-h without a display", ["-h"], no_display, 0, lines_match(HELP_LINES), exactly("")),
        ("--help wins over --version", ["--version", "--help"], no_display, 0,
         lines_match(HELP_LINES), exactly("")),
        ("--version without a display", ["--version"], no_display, 0,
         exactly(f"tessivo {version}\n"), exactly("")),
        ("-v without a display", ["-v"], no_display, 0, exactly(f"tessivo {version}\n"),
         exactly("")),
        # A wrong command line is refused before the display is looked for.
        ("an unknown long option", ["--bogus"], no_display, 1, exactly(""),
         exactly("tessivo: Unknown option 'bogus'.\n" + HINT)),
        ("an unknown short option", ["-x"], no_display, 1, exactly(""),
         exactly("tessivo: Unknown option 'x'.\n" + HINT)),
        ("an option of Qt's", ["-platform", "offscreen"], no_display, 1, exactly(""),
         lambda text: None if text.endswith(HINT) and "Unknown option" in text
         else "expected Qt's error and the hint"),
        ("--help with a list", ["--help", "lista.txt"], no_display, 0, lines_match(HELP_LINES),
         exactly("")),
        # A list to play is taken, and the game then looks for its display.
        ("a list without a display", ["lista.txt"], no_display, 1, exactly(""),
         exactly(NO_DISPLAY_LINE)),
        # Too few open files allowed: refused before the display is opened, where Qt, GLib and
        # SQLite would each fail in a way of their own (GLib ends the program).
        ("too few open files", [], dict(no_display, DISPLAY=f":{display}"), 1, exactly(""),
         exactly(too_few_files_line(12)), (12, 12)),
        ("too few open files under a hard limit", [], dict(no_display, DISPLAY=f":{display}"), 1,
         exactly(""), exactly(too_few_files_line(40)), (12, 40)),
        # A low soft limit under a higher hard one is raised, and the game goes on to its display.
        ("a low soft limit of open files", [], dict(no_display, DISPLAY=f":{display}"), 1,
         exactly(""),
         one_line_with(NEEDS_DESKTOP, f"could not connect to display :{display}"), (12, 4096)),
    ]


def run(binary, name, arguments, changes, status, check_out, check_err, open_files, folder):
    env = dict(os.environ, LC_ALL="C.UTF-8", XDG_RUNTIME_DIR=folder)
    for key, value in changes.items():
        if value is None:
            env.pop(key, None)
        else:
            env[key] = value
    try:
        limit = (lambda: resource.setrlimit(resource.RLIMIT_NOFILE, open_files)) if open_files \
            else None
        proc = subprocess.run([binary] + arguments, env=env, cwd=folder, capture_output=True,
                              timeout=30, preexec_fn=limit)
    except subprocess.TimeoutExpired:
        return ["did not end within 30 s (a window opened?)"]
    out = proc.stdout.decode("utf-8", "replace")
    err = proc.stderr.decode("utf-8", "replace")
    problems = []
    if proc.returncode != status:
        ended = (f"was ended by signal {-proc.returncode}" if proc.returncode < 0
                 else f"ended with status {proc.returncode}")
        problems.append(f"{ended}, expected status {status}")
    for stream, text, check in (("standard output", out, check_out),
                                ("standard error", err, check_err)):
        problem = check(text)
        if problem:
            problems.append(f"{stream}: {problem}; it was {text!r}")
    return problems


def main():
    binary, version = os.path.abspath(sys.argv[1]), sys.argv[2]
    failed = 0
    with tempfile.TemporaryDirectory(prefix="tessivo-startup-") as folder:
        os.chmod(folder, 0o700)
        for name, *row in cases(version):
            open_files = row.pop() if len(row) == 6 else None
            problems = run(binary, name, *row, open_files, folder)
            print(f"{'FAIL' if problems else 'ok  '}  {name}")
            for problem in problems:
                print(f"      {problem}")
            failed += bool(problems)
    if failed:
        sys.exit(f"{failed} of the start-up cases failed")


if __name__ == "__main__":
    main()
