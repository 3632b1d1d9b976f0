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
import time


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
        conf, log, runtime = (os.path.join(work, d) for d in ("speechd", "log", "runtime"))
        os.makedirs(os.path.join(conf, "modules"))
        os.makedirs(log)
        os.makedirs(runtime, mode=0o700)
        spoken = os.path.join(work, "spoken.txt")
        open(spoken, "w").close()
        socket = os.path.join(work, "speechd.sock")
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write(f'AudioOutputMethod "alsa"\nAudioALSADevice "null"\nLogDir "{log}"\n'
                    'AddModule "textlog" "sd_generic" "textlog.conf"\nDefaultModule textlog\n')
        with open(os.path.join(conf, "modules", "textlog.conf"), "w") as f:
            f.write(f"GenericExecuteSynth \"printf '%s %s\\\\n' \\\"$(date +%s.%N)\\\" "
                    f"'$DATA' >> {spoken}\"\n"
                    'GenericLanguage "it" "it" "utf-8"\nAddVoice "it" "MALE1" "textlog"\n'
                    'DefaultVoice "textlog"\n')
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        server = subprocess.Popen(["speech-dispatcher", "-s", "-t", "0", "-C", conf, "-L", log,
                                   "-c", "unix_socket", "-S", socket], env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while not os.path.exists(socket):
            if server.poll() is not None or time.monotonic() > deadline:
                print("speech-dispatcher did not start", file=sys.stderr)
                return 1
            time.sleep(0.05)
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
