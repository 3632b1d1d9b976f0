"""The sound scenarios: what the program plays for a right and a wrong answer, recorded from the
private sound server's null sink, and the desktop's switch for event sounds, published by a
real XSETTINGS manager (xsettingsd) on the test's X display.
"""

import array
import ctypes
import os
import signal
import subprocess
import wave

from tessivo_e2e import HEARD_DBFS, RATE, WAIT_S, check, record, wait_for, x_display


def answer(app, main, given, result, score):
    """Gives a letter and waits for its result and the score."""
    app.answer(main, given)
    app.wait_fields(main, result=f'"{given}" {result}', score=score)


def first_word(app):
    """The main window, active under X (the letters are typed to it), and its first word."""
    main = app.main()
    if not app.wayland:
        app.wait_active(main)
    return main, app.wait_pattern(main)


def heard(level, what):
    check(level.loudest_dbfs > HEARD_DBFS,
          f"no sound after {what}: the loudest 50 ms were {level.loudest_dbfs:.1f} dBFS, not "
          f"above {HEARD_DBFS} dBFS")


def silent(level, what):
    check(level.loudest_dbfs <= HEARD_DBFS,
          f"a sound after {what}: the loudest 50 ms were {level.loudest_dbfs:.1f} dBFS")


def audible_seconds(path):
    """How long the sound of a recording lasts: from its first 50 ms louder than HEARD_DBFS to
    its last."""
    with wave.open(path, "rb") as w:
        samples = array.array("h", w.readframes(w.getnframes()))
    window = RATE * 2 // 20
    threshold = 32768 * 10 ** (HEARD_DBFS / 20)
    loud = [start for start in range(0, len(samples), window)
            if max((abs(s) for s in samples[start : start + window]), default=0) > threshold]
    return (loud[-1] - loud[0] + window) / (2 * RATE) if loud else 0.0


def sound(app):
    """A wrong answer sounds the warning; a right one a sound of its own. Under X the letters
    are typed, under Wayland given through the letter buttons."""
    main, shown = first_word(app)
    _, word, letter = app.lists.solve(shown)
    wrong = app.lists.wrong_letter(word)
    recording = os.path.join(app.artifacts, app.scenario + "-{}.wav")

    # Easy mode: the word stays after the wrong answer, for the right one.
    warning = record(recording.format("wrong"),
                     lambda: answer(app, main, wrong, "SBAGLIATO", "0 / 1"))
    heard(warning, "a wrong answer")
    right = record(recording.format("right"),
                   lambda: answer(app, main, letter, "CORRETTO", "1 / 1"))
    heard(right, "a right answer")
    # It comes far more often than the warning, and is no louder.
    check(right.loudest_dbfs <= warning.loudest_dbfs + 1.0,
          f"a right answer's sound is louder than the warning: its loudest 50 ms were "
          f"{right.loudest_dbfs:.1f} dBFS, the warning's {warning.loudest_dbfs:.1f} dBFS")
    # Not the warning again: the theme's two sounds last differently long (the warning about
    # half a second longer).
    lengths = [audible_seconds(recording.format(kind)) for kind in ("wrong", "right")]
    print(f"sounds heard for {lengths[0]:.2f} s (wrong) and {lengths[1]:.2f} s (right)")
    check(abs(lengths[0] - lengths[1]) > 0.2,
          f"a right answer's sound lasts as long as the warning: {lengths} s")


# The XSETTINGS manager's selection on screen 0 and the property it publishes its settings in.
SELECTION = b"_XSETTINGS_S0"
SETTINGS = "_XSETTINGS_SETTINGS"


def settings_owner():
    """The window owning the XSETTINGS selection, 0 when no manager runs."""
    with x_display() as (xlib, display):
        xlib.XInternAtom.restype = ctypes.c_ulong
        xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        xlib.XGetSelectionOwner.restype = ctypes.c_ulong
        xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        return xlib.XGetSelectionOwner(display, xlib.XInternAtom(display, SELECTION, False))


def published(owner):
    """The settings property of the manager's window, as xprop prints it."""
    return subprocess.run(["xprop", "-id", str(owner), SETTINGS], capture_output=True,
                          text=True, timeout=WAIT_S).stdout


class SettingsManager:
    """xsettingsd on the test's display, publishing the event-sound switch."""

    def __init__(self, work):
        self.config = os.path.join(work, "xsettingsd.conf")
        self.log = open(os.path.join(work, "xsettingsd.log"), "wb")
        self.process = None
        self.owner = 0

    def start(self, event_sounds):
        self._write(event_sounds)
        self.process = subprocess.Popen(["xsettingsd", "-c", self.config], stdout=self.log,
                                        stderr=subprocess.STDOUT)

        def owned():
            check(self.process.poll() is None,
                  f"xsettingsd ended with status {self.process.returncode}")
            return settings_owner()
        self.owner = wait_for("xsettingsd to own the XSETTINGS selection", owned)
        wait_for("xsettingsd to publish its settings", lambda: "=" in published(self.owner))

    def switch(self, event_sounds):
        """Changes the switch while the manager runs, as a desktop's settings panel does."""
        before = published(self.owner)
        self._write(event_sounds)
        self.process.send_signal(signal.SIGHUP)  # xsettingsd reads its file again
        wait_for("xsettingsd to publish the change", lambda: published(self.owner) != before,
                 seen=lambda: published(self.owner))

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(WAIT_S)
        self.log.close()

    def _write(self, event_sounds):
        with open(self.config, "w") as f:
            f.write(f"Net/EnableEventSounds {int(event_sounds)}\n"
                    'Net/ThemeName "Adwaita"\n')


def sound_switched_off(app):
    """With the desktop's event sounds switched off, neither a wrong nor a right answer plays
    anything; switched on again while the game runs, the sounds are back."""
    main, shown = first_word(app)
    _, word, letter = app.lists.solve(shown)
    wrong = app.lists.wrong_letter(word)
    recording = os.path.join(app.artifacts, app.scenario + "-{}.wav")
    check(settings_owner() == 0, "an XSETTINGS manager runs already on the test's display")

    manager = SettingsManager(app.work)
    try:
        manager.start(event_sounds=False)
        silent(record(recording.format("wrong"),
                      lambda: answer(app, main, wrong, "SBAGLIATO", "0 / 1")),
               "a wrong answer with event sounds off")
        silent(record(recording.format("right"),
                      lambda: answer(app, main, letter, "CORRETTO", "1 / 1")),
               "a right answer with event sounds off")

        manager.switch(event_sounds=True)
        shown = app.wait_pattern(main, other_than=shown)
        _, word, letter = app.lists.solve(shown)
        heard(record(recording.format("right-on-again"),
                     lambda: answer(app, main, letter, "CORRETTO", "2 / 2")),
              "a right answer with event sounds switched on again")
    finally:
        manager.stop()
