#!/usr/bin/python3
"""Voice benchmark: starts a private speech-dispatcher (its own runtime folder and socket) with
one generic output module that appends "<seconds since the epoch> <text>" to a file for every
text it is handed, runs bench_voice against it, prints what bench_voice prints, and ends the
server it started. Figures only; it never passes or fails on them.

    /usr/bin/python3 bench/voice.py <build>/bench/bench_voice
"""

import os
import shutil
import subprocess
import sys
import tempfile

from privatespeech import start_speech


def main():
    if len(sys.argv) != 2:
        print("usage: voice.py <bench_voice>", file=sys.stderr)
        return 2
    bench = os.path.abspath(sys.argv[1])
    if not shutil.which("speech-dispatcher"):
        print("speech-dispatcher is missing: run scripts/install-deps.sh test", file=sys.stderr)
        return 1
    work = tempfile.mkdtemp(prefix="tessivo-voice-bench.")
    server = None
    try:
        runtime = os.path.join(work, "runtime")
        os.makedirs(runtime, mode=0o700)
        server, socket, spoken = start_speech(work, runtime)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        env["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        return subprocess.run([bench, spoken], env=env, timeout=300).returncode
    finally:
        if server is not None:
            server.terminate()
            try:
                server.wait(10)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
