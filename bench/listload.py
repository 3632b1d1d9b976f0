#!/usr/bin/python3
"""List-load benchmark: how fast the game loads a big list file, measured against `sort -f`.

Run (from /work/main):
    cmake --build build-test --target bench_listload_run
or, with the bench program already built:
    /usr/bin/python3 bench/listload.py build-test/bench/bench_listload [--runs N] [--lines N]

What it does:
  1. Generates, in a temporary folder, a list file of 1,000,000 Italian-like words (syllables,
     some accented letters as single code page 1252 bytes, some capitals, CR LF line ends) and a
     UTF-8 copy of the same words with LF line ends.
  2. Makes sure the it_IT.UTF-8 locale exists (generates it with localedef when run as root).
  3. Runs, interleaved, `bench_listload FILE` (loadListFile into a sorted word list, the game's
     code) on the code page 1252 file and on the UTF-8 copy (which the game converts to code
     page 1252 as it reads it), and `sort -f --parallel=1` on the UTF-8 copy (output to
     /dev/null), all under LC_ALL=it_IT.UTF-8, after one unmeasured warm-up run of each. Each
     process is timed from start to exit; its peak resident memory and CPU time come from
     /usr/bin/time.
  4. Prints the medians and, for each of the game's rows, the ratios to sort -f (targets: time
     <= 0.3, peak memory <= 1.5), and checks that both files give the same list.
It prints figures only; it never passes or fails on them.
"""

import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

LOCALE = "it_IT.UTF-8"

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
    cp1252 = os.path.join(folder, "lista.txt")
    utf8 = os.path.join(folder, "lista-utf8.txt")
    with open(cp1252, "wb") as f:
        f.write(("\r\n".join(words) + "\r\n").encode("cp1252"))
    with open(utf8, "wb") as f:
        f.write(("\n".join(words) + "\n").encode("utf-8"))
    return cp1252, utf8


def ensure_locale():
    names = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if any(n.lower().replace("-", "") == "it_it.utf8" for n in names):
        return
    if os.geteuid() != 0:
        sys.exit(f"the locale {LOCALE} is missing; run as root or: localedef -i it_IT -f UTF-8 "
                 f"{LOCALE}")
    print(f"generating the locale {LOCALE} ...", flush=True)
    subprocess.run(["localedef", "-i", "it_IT", "-f", "UTF-8", LOCALE], check=True)


def run(argv, env, stdout, folder):
    """Runs argv; returns (wall seconds, peak resident KiB, CPU seconds, output text).

    The peak memory comes from /usr/bin/time: a process forked from this script would report
    the script's own peak too (Linux keeps the peak across fork and exec), time is small.
    """
    report = os.path.join(folder, "time.out")
    start = time.perf_counter()
    proc = subprocess.run(["/usr/bin/time", "-f", "%M %U %S", "-o", report] + argv, env=env,
                          stdout=stdout, stderr=subprocess.PIPE)
    wall = time.perf_counter() - start
    if proc.returncode != 0:
        sys.exit(f"{argv[0]} failed ({proc.returncode}): {proc.stderr.decode().strip()}")
    with open(report) as f:
        peak_kib, user, system = f.read().split()[-3:]
    out = proc.stdout.decode() if proc.stdout else ""
    return wall, int(peak_kib), float(user) + float(system), out


def fields(text):
    return dict(part.split("=", 1) for part in text.split())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("bench", help="path of the bench_listload program")
    parser.add_argument("--runs", type=int, default=5, help="measured runs of each (default 5)")
    parser.add_argument("--lines", type=int, default=1_000_000, help="lines in the list file")
    args = parser.parse_args()

    ensure_locale()
    env = dict(os.environ, LC_ALL=LOCALE)
    ours = [os.path.abspath(args.bench)]

    with tempfile.TemporaryDirectory(prefix="tessivo-bench-") as folder:
        cp1252, utf8 = generate(folder, args.lines)
        print(f"list file: {args.lines} lines, {os.path.getsize(cp1252)} bytes (code page 1252, "
              f"CR LF); UTF-8 copy {os.path.getsize(utf8)} bytes; locale {LOCALE}")
        sort_argv = ["sort", "-f", "--parallel=1", utf8]

        # Warm-up: both files in the page cache, both programs' libraries loaded once.
        run(ours + [cp1252], env, subprocess.PIPE, folder)
        run(ours + [utf8], env, subprocess.PIPE, folder)
        with open(os.devnull, "wb") as null:
            run(sort_argv, env, null, folder)

        files = {"1252": cp1252, "UTF-8": utf8}
        ours_runs = {name: [] for name in files}
        our_load = {name: [] for name in files}
        words = {}
        sort_runs = []
        for _ in range(args.runs):
            for name, path in files.items():
                wall, rss, cpu, out = run(ours + [path], env, subprocess.PIPE, folder)
                ours_runs[name].append((wall, rss, cpu))
                our_load[name].append(float(fields(out)["load_seconds"]))
                words[name] = fields(out)["words"]
            with open(os.devnull, "wb") as null:
                sort_runs.append(run(sort_argv, env, null, folder)[:3])

        idle = run(ours + ["--idle"], env, subprocess.PIPE, folder)[3]
        checks = {name: run(ours + [path, "--verify"], env, subprocess.PIPE, folder)[3]
                  for name, path in files.items()}

    med = statistics.median
    # Other work on the machine slows both programs, ours (two threads) the more.
    print(f"machine: {os.cpu_count()} cores, load average {os.getloadavg()[0]:.2f} at the end")
    sort_wall, sort_rss, sort_cpu = zip(*sort_runs)
    print(f"runs: {args.runs} of each, interleaved; medians (min..max); CPU = user + system")
    for name in files:
        our_wall, our_rss, our_cpu = zip(*ours_runs[name])
        print(f"  ours  (loadListFile, {name:5}): {med(our_wall):6.3f} s"
              f" ({min(our_wall):.3f}..{max(our_wall):.3f})"
              f"  CPU {med(our_cpu):5.2f} s  peak {med(our_rss) / 1024:6.1f} MiB"
              f"  [load alone {med(our_load[name]):.3f} s; {words[name]} words]")
    print(f"  sort -f --parallel=1:          {med(sort_wall):6.3f} s"
          f" ({min(sort_wall):.3f}..{max(sort_wall):.3f})"
          f"  CPU {med(sort_cpu):5.2f} s  peak {med(sort_rss) / 1024:6.1f} MiB")
    print(f"  bench program without a load: peak {int(fields(idle)['maxrss_kb']) / 1024:.1f} MiB")
    for name in files:
        our_wall, our_rss, _ = zip(*ours_runs[name])
        print(f"  {name:5} time ratio   ours/sort: {med(our_wall) / med(sort_wall):.2f}"
              f"  (target <= 0.3; load alone / sort: {med(our_load[name]) / med(sort_wall):.2f})")
        print(f"  {name:5} memory ratio ours/sort: {med(our_rss) / med(sort_rss):.2f}"
              f"  (target <= 1.5)")
    # The check runs (not timed): neighbours out of collator order (disorder, 0 when right),
    # whether the list holds exactly the words read (exact), and whether the UTF-8 copy gives
    # the very list of the code page 1252 file.
    for name in files:
        for line in checks[name].splitlines()[1:]:
            print(f"  check {name}: {line}")
    same = fields(checks["1252"].splitlines()[1])["list_hash"] == \
        fields(checks["UTF-8"].splitlines()[1])["list_hash"]
    print(f"  check: the UTF-8 copy gives the same list as the code page 1252 file:"
          f" {'yes' if same else 'NO'}")


if __name__ == "__main__":
    main()
