"""The voice scenarios: each new word said aloud by the program itself, through a private
speech-dispatcher whose text module writes what it is given to the spoken file (no screen reader
runs); a teacher's recording played instead, heard on the private sound server's null sink; and
the whole game without any speech synthesis within reach.
"""

import math
import os
import struct
import time
import wave

from tessivo_e2e import APP_TITLE, HEARD_DBFS, RATE, Atspi, check, has_state, record, wait_for

NO_VOICE = "Sintesi vocale non disponibile"
# How long a word said by mistake would take to reach the spoken file, at most.
QUIET_S = 1.5


class Spoken:
    """What the program's voice said, one text a line."""

    def __init__(self):
        self.path = os.environ["E2E_SPOKEN"]

    def lines(self):
        with open(self.path, encoding="utf-8", errors="replace") as f:
            return [line.strip() for line in f.read().splitlines()]

    def wait_count(self, word, count):
        """Waits until `word` has been said `count` times in all; then checks that it stays so
        (no repetition queued behind it)."""
        wait_for(f"the word {word} to be said {count} time(s)",
                 lambda: self.lines().count(word) >= count, seen=self.lines)
        time.sleep(QUIET_S)
        check(self.lines().count(word) == count,
              f"{word} said {self.lines().count(word)} times, not {count}: {self.lines()}")


def voice_box(main):
    boxes = [n for n in main.nodes(Atspi.Role.CHECK_BOX) if n.get_name() == "Voce"]
    check(len(boxes) == 1, f"{len(boxes)} check boxes named Voce")
    return boxes[0]


def first_word(app):
    main = app.main()
    app.wait_active(main)
    shown = app.wait_pattern(main)
    return main, shown, app.lists.solve(shown)[1]


def next_word(app, main, shown):
    """Seguente (Alt+S): the next word, and the word behind it."""
    app.key("alt+s")
    second = app.wait_pattern(main, other_than=shown)
    return second, app.lists.solve(second)[1]


def voice(app):
    spoken = Spoken()
    main, shown, word = first_word(app)
    # The first word is said, whole (never its gap, never letter by letter), once.
    check(has_state(voice_box(main), Atspi.StateType.CHECKED), "Voce is not on at start")
    spoken.wait_count(word, 1)
    check(all("_" not in line for line in spoken.lines()), f"a gap was said: {spoken.lines()}")

    # Each new word once.
    shown, word = next_word(app, main, shown)
    spoken.wait_count(word, 1)

    # "Ascolta" (the screen reader's Press, then its key Alt+C) says it again.
    main.press("Ascolta")
    spoken.wait_count(word, 2)
    app.key("alt+c")
    spoken.wait_count(word, 3)

    # "Voce" off with a real click: new words are not said; "Ascolta" still says them.
    app.click_at(voice_box(main))
    wait_for("Voce to be off", lambda: not has_state(voice_box(main), Atspi.StateType.CHECKED))
    shown, word = next_word(app, main, shown)
    time.sleep(QUIET_S)
    check(word not in spoken.lines(), f"{word} was said with Voce off: {spoken.lines()}")
    main.press("Ascolta")
    spoken.wait_count(word, 1)
    check(len(spoken.lines()) == 5, f"more was said than asked for: {spoken.lines()}")


def sine_wav(path, seconds=1.0, hertz=440.0):
    """A loud sine, 16-bit mono at the sink's rate."""
    frames = b"".join(struct.pack("<h", int(20000 * math.sin(2 * math.pi * hertz * i / RATE)))
                      for i in range(int(seconds * RATE)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def voice_recording(app):
    spoken = Spoken()
    main, shown, word = first_word(app)
    spoken.wait_count(word, 1)

    # A teacher records every word of every list: beside "mare.txt", "mare/onda.wav"...
    folder = os.path.join(app.folder, "tutte_le_liste")
    for name, words in app.lists.words.items():
        os.makedirs(os.path.join(folder, name), exist_ok=True)
        for w in words:
            sine_wav(os.path.join(folder, name, w.lower() + ".wav"))

    # The recordings are found in the next game, which "Nuove liste" starts; its first word is
    # played, not said. A wrong answer first puts a score on show that only a new game takes
    # away (the new game may well show the same word with the same gap), and makes the window
    # ask before leaving the game. Its warning sound ends before the recording starts.
    wrong = app.lists.wrong_letter(word)
    app.key(wrong.lower())
    app.wait_fields(main, result=f'"{wrong}" SBAGLIATO', score="0 / 1")
    time.sleep(QUIET_S)
    before = len(spoken.lines())
    result = {}

    def new_game():
        app.key("alt+n")
        box = app.wait_window(APP_TITLE)
        app.wait_active(box)
        box.click("Nuove liste")
        app.wait_window_gone(APP_TITLE)
        app.wait_fields(main, result=None, score=None)
        result["shown"] = app.wait_pattern(main)

    artifacts = os.environ["E2E_ARTIFACTS"]
    level = record(os.path.join(artifacts, "voice_recording-played.wav"), new_game)
    shown = result["shown"]
    word = app.lists.solve(shown)[1]
    check(level.loudest_dbfs > HEARD_DBFS,
          f"the recording of {word} was not heard: the loudest 50 ms were "
          f"{level.loudest_dbfs:.1f} dBFS")
    check(spoken.lines()[before:] == [],
          f"a recorded word was said as well: {spoken.lines()[before:]}")

    # A recording that cannot be played: the word is said instead.
    for name, words in app.lists.words.items():
        for w in words:
            with open(os.path.join(folder, name, w.lower() + ".wav"), "wb") as f:
                f.write(b"not a sound")
    app.key("alt+c")
    spoken.wait_count(word, 1)


def voice_unavailable(app):
    main, shown, word = first_word(app)
    # Without speech synthesis "Voce" and "Ascolta" are disabled, and say why.
    listen = main.button("Ascolta")
    for node in (voice_box(main), listen):
        wait_for(f"{node.get_name()} to be disabled",
                 lambda node=node: not has_state(node, Atspi.StateType.ENABLED))
        check(node.get_description() == NO_VOICE,
              f"{node.get_name()} is described as {node.get_description()!r}")
    # The game plays to its end as ever: every word right, then the final message.
    answered = []
    for number in range(1, 5):
        _, word, letter = app.lists.solve(shown)
        app.type(letter.lower())
        app.wait_fields(main, result=f'"{letter}" CORRETTO', score=f"{number} / {number}")
        answered.append(word)
        if number < 4:
            shown = app.wait_pattern(main, other_than=shown)
    box = app.wait_window("Tessivo 1.0")
    check(any("4" in text for text in box.texts()), f"the final message: {box.describe()}")
    app.key("Return")
    app.wait_window_gone("Tessivo 1.0")
