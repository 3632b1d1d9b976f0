#!/usr/bin/python3
"""List-load benchmark: how fast the game loads a big list file, measured against `sort -f`.

Run (from /work/main, as root the first time: it generates the it_IT.UTF-8 locale):
    cmake --build build-release --target bench_listload_run
or, with the bench program already built:
    /usr/bin/python3 bench/listload.py build-release/bench/bench_listload [--runs N] [--lines N]
        [--dictionary FILE] [--hostile [--limit SECONDS]]

What it does:
  1. Generates, in a temporary folder, a list file of 1,000,000 Italian-like words (syllables,
     some accented letters, some capitals) in UTF-8 with LF line ends, and a code page 1252 copy
     of the same words with CR LF line ends. The Italian dictionary (/usr/share/dict/italian,
     Debian's witalian package: UTF-8, LF) is the third file.
  2. Makes sure the it_IT.UTF-8 locale exists (generates it with localedef when run as root).
  3. Runs, interleaved, `bench_listload FILE` (loadListFile with the user's collator, the game's
     code) on each file, and `sort -f --parallel=1` on the UTF-8 list and on the dictionary
     (output to /dev/null), all under LC_ALL=it_IT.UTF-8, after one unmeasured warm-up run of
     each; the dictionary, quick to load, four times as often. Each process is timed from start
     to exit; its peak resident memory and CPU time come from /usr/bin/time.
  4. Prints the figures side by side: our load and sort -f on the same file, the time ratio of
     the medians and of the fastest runs (the fastest are the least disturbed by other work on
     the machine; targets: at most 0.5 for the 1,000,000-word list, 0.6 for the dictionary) and
     our peak memory (target: at most 200 MiB for the 1,000,000-word list); the code page 1252
     copy is set against sort -f on the UTF-8 list, which holds the same words. Then where the
     time of one load goes (bench_listload --phases), and the checks: each list holds its file's
     words in collator order, equal words in file order, and the copy gives the very same list.
  5. With --hostile, also loads files of unwelcome shapes once each (a 64 MiB file of line ends
     only, a 64 MiB single line, a file one byte over 64 MiB, a file of 1,000,001 lines, the
     largest list allowed: a million lines of 66 letters, a 64 MiB line of letters and accents
     apart, and the list and the dictionary in decomposed form, NFD, as some editors save them)
     and prints the time, peak memory and answer (words or error) of each; a load still going
     after --limit seconds is stopped and reported so.
It prints figures only; it never passes or fails on them.
"""

import argparse
import os
import random
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import unicodedata

LOCALE = "it_IT.UTF-8"
DICTIONARY = "/usr/share/dict/italian"
MAX_BYTES = 64 << 20
MAX_LINES = 1_000_000

# Syllable parts, the plain ones repeated so that they come up more often.
ONSETS = ["", "", "b", "c", "c", "d", "f", "g", "l", "l", "m", "m", "n", "n", "p", "p", "r", "r",
          "s", "s", "t", "t", "v", "z", "ch", "gh", "gl", "gn", "sc", "br", "cr", "tr", "pr", "st",
          "sp", "str", "fr", "gr", "qu"]
VOWELS = "aaeeiioou"
CODAS = [""] * 12 + ["n", "r", "l", "s"]
ACCENTED = {"a": "à", "e": "èé", "i": "ì", "o": "ò", "u": "ù"}


def make_word(rng):
    """An Italian-like word: 1 to 5 syllables, some accents, some capitals."""
    syllables = []
    for _ in range(rng.choice((1, 2, 2, 3, 3, 3, 4, 4, 5))):
        onset = rng.choice(ONSETS)
        vowel = rng.choice(VOWELS.replace("u", "") if onset == "qu" else VOWELS)
        syllables.append(onset + vowel + rng.choice(CODAS))
    word = "".join(syllables)
    roll = rng.random()
    if roll < 0.12:
        # A stressed final vowel, as in città or perché.
        for i in range(len(word) - 1, -1, -1):
            if word[i] in ACCENTED:
                word = word[:i] + rng.choice(ACCENTED[word[i]]) + word[i + 1:]
                break
    elif roll < 0.16:
        i = rng.randrange(len(word))
        if word[i] in ACCENTED:
            word = word[:i] + rng.choice(ACCENTED[word[i]]) + word[i + 1:]
    roll = rng.random()
    if roll < 0.08:
        word = word.capitalize()
    elif roll < 0.09:
        word = word.upper()
    return word


def generate(folder, lines):
    rng = random.Random(20240501)
    words = [make_word(rng) for _ in range(lines)]
    utf8 = os.path.join(folder, "lista.txt")
    cp1252 = os.path.join(folder, "lista-1252.txt")
    with open(utf8, "wb") as f:
        f.write(("\n".join(words) + "\n").encode("utf-8"))
    with open(cp1252, "wb") as f:
        f.write(("\r\n".join(words) + "\r\n").encode("cp1252"))
    return utf8, cp1252


def generate_hostile(folder, decompose):
    """The unwelcome shapes: (what, path). `decompose`: (what, path) of files to save as NFD."""
    shapes = []

    def write(name, what, chunks):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            for chunk in chunks:
                f.write(chunk)
        shapes.append((what, path))

    mib = 1 << 20
    write("a-capo.txt", "64 MiB of line ends only", [b"\n" * mib] * 64)
    write("una-riga.txt", "64 MiB, one line", [b"a" * mib] * 64)
    write("troppo.txt", "64 MiB + 1 byte",
          [(b"parola\n" * (MAX_BYTES // 7 + 1))[:MAX_BYTES + 1]])
    write("righe.txt", "1,000,001 lines", [b"parola\n" * (MAX_LINES + 1)])
    # The most a list may hold: a million words of 66 letters, just under 64 MiB.
    write("lunghe.txt", "1,000,000 lines of 66 letters",
          [(b"abcdefghijklmnopqrstuvwxyz" * 4)[i % 26:i % 26 + 66] + b"\n"
           for i in range(MAX_LINES)])
    # Letters and accents apart (e + U+0301), for the composition (NFC) to join: one long line.
    write("accenti.txt", "64 MiB of e + U+0301, one line",
          [("e\u0301" * (MAX_BYTES // 3)).encode()])
    for i, (what, path) in enumerate(decompose):
        with open(path, encoding="utf-8") as f:
            text = unicodedata.normalize("NFD", f.read())
        write(f"nfd-{i}.txt", f"{what}, NFD", [text.encode()])
    return shapes


def ensure_locale():
    names = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if any(n.lower().replace("-", "") == "it_it.utf8" for n in names):
        return
    if os.geteuid() != 0:
        sys.exit(f"the locale {LOCALE} is missing; run as root or: localedef -i it_IT -f UTF-8 "
                 f"{LOCALE}")
    print(f"generating the locale {LOCALE} ...", flush=True)
    subprocess.run(["localedef", "-i", "it_IT", "-f", "UTF-8", LOCALE], check=True)


def run(argv, env, stdout, folder, may_fail=False, limit=None):
    """Runs argv; returns (wall seconds, peak resident KiB, CPU seconds, output text).

    The peak memory comes from /usr/bin/time: a process forked from this script would report
    the script's own peak too (Linux keeps the peak across fork and exec), time is small.
    After `limit` seconds the program and time are stopped; the output text is then None.
    """
    report = os.path.join(folder, "time.out")
    start = time.perf_counter()
    proc = subprocess.Popen(["/usr/bin/time", "-f", "%M %U %S", "-o", report] + argv, env=env,
                            stdout=stdout, stderr=subprocess.PIPE, start_new_session=True)
    try:
        out, err = proc.communicate(timeout=limit)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.communicate()
        return time.perf_counter() - start, 0, 0.0, None
    wall = time.perf_counter() - start
    if proc.returncode != 0 and not may_fail:
        sys.exit(f"{' '.join(argv)} failed ({proc.returncode}): {err.decode().strip()}")
    with open(report) as f:
        peak_kib, user, system = f.read().split()[-3:]
    return wall, int(peak_kib), float(user) + float(system), out.decode() if out else ""


def fields(text):
    return dict(part.split("=", 1) for part in text.split())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("bench", help="path of the bench_listload program")
    parser.add_argument("--runs", type=int, default=5, help="measured runs of each (default 5)")
    parser.add_argument("--lines", type=int, default=MAX_LINES, help="lines in the list file")
    parser.add_argument("--dictionary", default=DICTIONARY,
                        help=f"the Italian dictionary (default {DICTIONARY}, package witalian)")
    parser.add_argument("--hostile", action="store_true",
                        help="also load files of unwelcome shapes, once each")
    parser.add_argument("--limit", type=float, default=60,
                        help="seconds a load of an unwelcome shape may take (default 60)")
    args = parser.parse_args()
    if not os.path.isfile(args.dictionary):
        sys.exit(f"no dictionary at {args.dictionary} (apt-get install witalian)")

    ensure_locale()
    env = dict(os.environ, LC_ALL=LOCALE)
    ours = [os.path.abspath(args.bench)]
    null = open(os.devnull, "wb")

    with tempfile.TemporaryDirectory(prefix="tessivo-bench-") as folder:
        utf8, cp1252 = generate(folder, args.lines)
        files = {"list": utf8, "list 1252": cp1252, "dictionary": args.dictionary}
        # What sort -f is set against: the same words in UTF-8.
        sorted_as = {"list": utf8, "list 1252": utf8, "dictionary": args.dictionary}
        sorts = {"list": utf8, "dictionary": args.dictionary}
        descriptions = {
            "list": f"{args.lines} generated words, UTF-8, LF",
            "list 1252": "the same words, code page 1252, CR LF",
            "dictionary": f"{args.dictionary}, UTF-8, LF",
        }
        print(f"locale {LOCALE}; machine: {os.cpu_count()} cores")
        for name, path in files.items():
            print(f"  {name:10} {os.path.getsize(path):>10} bytes  {descriptions[name]}")

        def sort_argv(path):
            return ["sort", "-f", "--parallel=1", path]

        # Warm-up: the files in the page cache, the programs' libraries loaded once.
        for path in files.values():
            run(ours + [path], env, subprocess.PIPE, folder)
        for path in sorts.values():
            run(sort_argv(path), env, null, folder)

        ours_runs = {name: [] for name in files}
        our_load = {name: [] for name in files}
        words = {}
        sort_runs = {name: [] for name in sorts}
        for round in range(4 * args.runs):
            for name, path in files.items():
                if name != "dictionary" and round % 4 != 0:
                    continue
                wall, rss, cpu, out = run(ours + [path], env, subprocess.PIPE, folder)
                ours_runs[name].append((wall, rss, cpu))
                our_load[name].append(float(fields(out)["load_seconds"]))
                words[name] = fields(out)["words"]
                if name in sorts:
                    sort_runs[name].append(run(sort_argv(path), env, null, folder)[:3])

        idle = run(ours + ["--idle"], env, subprocess.PIPE, folder)[3]
        phases = {name: fields(run(ours + [path, "--phases"], env, subprocess.PIPE, folder)[3])
                  for name, path in files.items()}
        checks = {name: run(ours + [path, "--verify", sorted_as[name]], env, subprocess.PIPE,
                            folder, may_fail=True)[3]
                  for name, path in files.items()}

        report(args, files, ours_runs, our_load, words, sort_runs, idle, phases, checks)
        if args.hostile:
            print("unwelcome shapes, one load each:", flush=True)
            decompose = [("the list", utf8), ("the dictionary", args.dictionary)]
            for what, path in generate_hostile(folder, decompose):
                # In the page cache first, as the other files are.
                with open(path, "rb") as f:
                    while f.read(1 << 20):
                        pass
                size = os.path.getsize(path)
                wall, rss, _, out = run(ours + [path], env, subprocess.PIPE, folder,
                                        limit=args.limit)
                os.remove(path)
                if out is None:
                    print(f"  {what:32} {size:>9} bytes: still loading after {wall:.0f} s,"
                          f" stopped", flush=True)
                    continue
                out = fields(out)
                answer = f"{out['words']} words" if "words" in out else f"error {out.get('error')}"
                print(f"  {what:32} {size:>9} bytes: {wall:7.3f} s (load alone"
                      f" {float(out['load_seconds']):.3f} s), peak {rss / 1024:6.1f} MiB, {answer}",
                      flush=True)


def report(args, files, ours_runs, our_load, words, sort_runs, idle, phases, checks):
    med = statistics.median
    print(f"runs: {args.runs} of each list, {4 * args.runs} of the dictionary, interleaved; whole "
          f"processes, start to exit; median (min..max); CPU = user + system; load average "
          f"{os.getloadavg()[0]:.2f} at the end")
    print(f"{'':10} {'ours':>24} {'sort -f':>24} {'ratio':>6} {'fastest':>7} {'target':>6}"
          f" {'our peak':>10} {'sort peak':>9}")
    targets = {"list": 0.5, "list 1252": 0.5, "dictionary": 0.6}
    for name in files:
        wall, rss, cpu = zip(*ours_runs[name])
        sort_wall, sort_rss, sort_cpu = zip(*sort_runs["list" if name == "list 1252" else name])
        print(f"{name:10} {med(wall):6.3f} s ({min(wall):.3f}..{max(wall):.3f})"
              f" {med(sort_wall):6.3f} s ({min(sort_wall):.3f}..{max(sort_wall):.3f})"
              f" {med(wall) / med(sort_wall):6.2f} {min(wall) / min(sort_wall):7.2f}"
              f" {'<= ' + str(targets[name]):>6} {med(rss) / 1024:6.1f} MiB"
              f" {med(sort_rss) / 1024:5.1f} MiB")
    for name in files:
        _, _, cpu = zip(*ours_runs[name])
        _, _, sort_cpu = zip(*sort_runs["list" if name == "list 1252" else name])
        print(f"  {name:10} CPU ours {med(cpu):.3f} s, sort -f {med(sort_cpu):.3f} s;"
              f" the load alone {med(our_load[name]):.3f} s; {words[name]} words")
    list_peak = med(list(zip(*ours_runs["list"]))[1]) / 1024
    print(f"peak memory of the {args.lines}-word list's load: {list_peak:.1f} MiB (target <= 200);"
          f" the bench program without a load: {int(fields(idle)['maxrss_kb']) / 1024:.1f} MiB")
    print("where one load's time goes (bench_listload --phases, CPU seconds):")
    for name in files:
        p = phases[name]
        print(f"  {name:10} " + "  ".join(f"{k} {float(p[k]):.3f}" for k in
                                           ("collator_open", "read", "count", "decode", "split",
                                            "sort", "free")))
    # The check runs (not timed): the list holds the file's words (exact), neighbours out of
    # collator order (disorder) and equal words out of file order (unstable), 0 when right.
    for name in files:
        line = checks[name].splitlines()[-1] if checks[name].strip() else "no output"
        print(f"check {name:10}: {line}")
    hashes = {name: fields(checks[name].splitlines()[-1]).get("list_hash")
              for name in ("list", "list 1252")}
    same = hashes["list"] is not None and hashes["list"] == hashes["list 1252"]
    print(f"check: the code page 1252 copy gives the same list as the UTF-8 file:"
          f" {'yes' if same else 'NO'}")


if __name__ == "__main__":
    main()
