"""A private speech-dispatcher for the benchmarks: its output module writes what it is handed,
with the time, to a file, so that a benchmark sees when each word reached speech."""

import os
import subprocess
import sys
import time


def wait_for_socket(path, server, what, timeout=20):
    end = time.monotonic() + timeout
    while not os.path.exists(path):
        if server.poll() is not None or time.monotonic() > end:
            sys.exit(f"{what} did not start")
        time.sleep(0.05)


def start_speech(work, runtime):
    """A private speech-dispatcher whose module writes what it is handed to spoken.txt."""
    conf, log = os.path.join(work, "speechd"), os.path.join(work, "speechd-log")
    os.makedirs(os.path.join(conf, "modules"))
    os.makedirs(log)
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
    env.pop("DISPLAY", None)
    server = subprocess.Popen(["speech-dispatcher", "-s", "-t", "0", "-C", conf, "-L", log,
                               "-c", "unix_socket", "-S", socket], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for_socket(socket, server, "speech-dispatcher")
    return server, socket, spoken
