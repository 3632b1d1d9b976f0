"""Drives the running program as a player would and reads what the player sees and hears.

Input is real X input (xdotool: keys to the focused window, mouse moves and clicks); what is on
screen is read through the accessibility bus (AT-SPI): labels expose their text as their name,
clickable panels and push buttons are buttons named by their caption with a "Press" action.
Under Wayland no client can send input to another, so the letters are given through the letter
buttons' "Press" action. What the program plays is recorded from a private sound server's null
sink; what the screen reader says is read from the file its speech goes to. Every wait polls
with a bound and fails with what was last seen.
"""

import array
import collections
import contextlib
import ctypes
import ctypes.util
import math
import os
import re
import signal
import subprocess
import time
import unicodedata
import wave

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

WAIT_S = 10.0  # bound of every wait for the program to show something
POLL_S = 0.05

APP_TITLE = "Tessivo 1.0"
CHOOSER_TITLE = "Scegli la lista di parole :"
ABOUT_TITLE = "Informazioni sull'autore"
LETTERS = [chr(c) for c in range(ord("A"), ord("Z") + 1)]
RESULT_RE = re.compile(r'^"(.)" (CORRETTO|SBAGLIATO)$')
SCORE_RE = re.compile(r"^(\d+) / (\d+)$")
HINT = "Clicca su una lettera (o premi un tasto sulla tastiera) per completare la parola."
GAME_OVER_HINT = "Partita finita: premi «Nuove liste» o «Liste» per giocare ancora."
# The hints while no game can be played: the lists drawn have no word to ask, or there are not
# three lists to draw.
NO_GAME_HINT = "Premi «Nuove liste» per provare altre liste"
TOO_FEW_LISTS_HINT = "Servono almeno tre liste di parole: premi «Liste» per sapere dove metterle"
NO_WORD = "Parola da completare"  # the word panel while no word is asked
PROGRESS_RE = re.compile(r"^Parola (\d+) di (\d+)$")
# The list label: the list's name, what is practised and "errori" in brackets, " :".
LIST_LABEL_RE = re.compile(r"^(.+?)(?: \(([^()]+)\))? :$")
# The final message's buttons, left to right (the first one only when words were missed).
REPEAT_MISSED = "Ripeti gli errori"
NEW_GAME = "Nuova partita"
CLOSE_FINAL = "Chiudi"
MISSED_SUFFIX = " (errori)"  # after the list's name while the missed words are played again
# The question before a game under way is left, and its buttons: going on playing, leaving.
KEEP_PLAYING = "Continua a giocare"
QUIT_QUESTION = "La partita non è finita: vuoi davvero uscire?"
NEW_LISTS_QUESTION = "La partita non è finita: vuoi davvero cominciare con nuove liste?"


def praise(score, asked, first_try):
    """The headline of the final message: every word right at the first try, at least 80 % of
    the words right, at least half of them, or fewer."""
    if first_try == asked:
        return "Bravissimo!"
    if score * 10 >= asked * 8:
        return "Molto bene!"
    if score * 10 >= asked * 5:
        return "Bene, continua così!"
    return "Continua a esercitarti: ogni partita ti fa migliorare!"


def final_message(score, asked, missed, first_try=None):
    """The message at the end of a game as the screen reader reads it (the plain text of the
    box's rich text, a line for each paragraph and line break): the praise, the score ("3/4"),
    the words right at the first try when they are fewer than the words right, and the words
    missed, if any (fewer than the 20 it names). first_try: the score, if not given."""
    first_try = score if first_try is None else first_try
    text = (f"{praise(score, asked, first_try)}\n"
            f"La partita è finita. Il tuo punteggio è di {score}/{asked}")
    if first_try != score:
        text += f"\nGiuste al primo tentativo: {first_try} su {asked}"
    return text + ("\n\nDa ripassare: " + ", ".join(missed) if missed else "")


def final_buttons(missed):
    """The final message's buttons, left to right."""
    return ([REPEAT_MISSED] if missed else []) + [NEW_GAME, CLOSE_FINAL]


Fields = collections.namedtuple("Fields", "word result score list_label progress")


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# ---------------------------------------------------------------------------------------------
# The three test lists, as the program reads them.


class Lists:
    """The known lists of the test list folder: name -> words, in file order. They are saved as
    a Linux editor saves them: UTF-8 without a byte-order mark, lines ended by LF."""

    def __init__(self, folder, playable=True):
        """playable: the folder holds three lists whose words can be asked (else it is a folder
        where no game can be played, and only its words are read)."""
        self.words = {}
        for entry in sorted(os.listdir(folder)):
            if entry.endswith(".txt"):
                with open(os.path.join(folder, entry), "rb") as f:
                    data = f.read()
                check(not data.startswith(b"\xef\xbb\xbf") and b"\r" not in data,
                      f"the test list {entry} has a byte-order mark or CR line ends")
                self.words[entry[: -len(".txt")]] = data.decode("utf-8").split()
        if not playable:
            return
        check(len(self.words) == 3, f"expected three test lists in {folder}")
        # Every word with one letter hidden must point to one word of one list only, or the
        # right answer and the list on show could not be told.
        words = self.all_words()
        check(len(set(words)) == len(words), f"a test word is in two lists: {words}")
        seen = {}
        for word in words:
            check(word.isupper() and word.isalpha(), f"test word {word!r} is not in capitals")
            for i in range(len(word)):
                pattern = word[:i] + "_" + word[i + 1 :]
                other = seen.setdefault(pattern, word)
                check(other == word, f"test words {word} and {other} share the pattern {pattern}")

    @property
    def names(self):
        return list(self.words)

    def add(self, name, words):
        """Knows a list from elsewhere too (one given to play or opened with "Altra lista…"):
        its words, in capitals, must not share a pattern with the others'."""
        check(name not in self.words, f"a test list is named {name} already")
        self.words[name] = list(words)
        seen = {}
        for word in self.all_words():
            check(word.isupper() and word.isalpha(), f"test word {word!r} is not in capitals")
            for i in range(len(word)):
                other = seen.setdefault(word[:i] + "_" + word[i + 1 :], word)
                check(other == word, f"test words {word} and {other} share a pattern")

    def label_of(self, text):
        """The list label read as (the list's name, the notes in brackets after it: what is
        practised, "errori"; "" for none), or None when it names no known list:
        "casa (doppie, errori) :" is ("casa", "doppie, errori")."""
        found = LIST_LABEL_RE.match(text)
        if found is None or found[1] not in self.words:
            return None
        return found[1], found[2] or ""

    def all_words(self):
        return [w for words in self.words.values() for w in words]

    def solve(self, shown):
        """The (list name, word, hidden letter) of a word shown with one "_"."""
        check(shown.count("_") == 1, f"the word shown, {shown!r}, has not exactly one '_'")
        i = shown.index("_")
        fits = [(name, w, w[i]) for name, words in self.words.items() for w in words
                if len(w) == len(shown) and w[:i] == shown[:i] and w[i + 1 :] == shown[i + 1 :]]
        check(len(fits) == 1, f"the word shown, {shown!r}, fits {len(fits)} test words: {fits}")
        return fits[0]

    def is_word_or_pattern(self, text):
        """Whether text is a word of the lists, whole or with one "_", in any case."""
        if text.count("_") > 1:
            return False
        text = text.upper()
        return any(len(text) == len(w) and all(t in (c, "_") for t, c in zip(text, w))
                   for w in self.all_words())

    @staticmethod
    def wrong_letter(word):
        """A letter that is not in the word at all."""
        return next(c for c in "QXZKJWYH" if c not in word)

    def beyond_a_to_z(self, name):
        """The characters of a list other than A to Z, in the order of their code points: the
        characters of the keyboard's rows under the letters."""
        return sorted({c for word in self.words[name] for c in word if c not in LETTERS})


def keysym(character):
    """The name of the X key symbol that types a character: the character itself for A to Z and
    a to z, the name X gives it for an accented Latin letter ("agrave" for "à")."""
    if character.isascii():
        return character
    found = re.fullmatch(r"LATIN (SMALL|CAPITAL) LETTER (\w) WITH (\w+)",
                         unicodedata.name(character))
    check(found is not None, f"no X key symbol known for {character!r}")
    letter = found[2].lower() if found[1] == "SMALL" else found[2]
    return letter + found[3].lower()


# ---------------------------------------------------------------------------------------------
# X input and windows.


def xdotool(*args):
    result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                            timeout=WAIT_S)
    check(result.returncode == 0, f"xdotool {' '.join(map(str, args))} failed: {result.stderr}")
    return result.stdout.strip()


def x_window_name(window):
    return xdotool("getwindowname", window)


def x_property(window, name):
    """An X property of a window as xprop prints it after the "=" (None: not set)."""
    out = subprocess.run(["xprop", "-id", str(window), name], capture_output=True, text=True,
                         timeout=WAIT_S).stdout.strip()
    return out.split(" = ", 1)[1] if " = " in out else None


def x_size_hints(window):
    """The minimum and maximum sizes of a window's WM_NORMAL_HINTS, as (width, height) or None."""
    out = subprocess.run(["xprop", "-id", str(window), "WM_NORMAL_HINTS"], capture_output=True,
                         text=True, timeout=WAIT_S).stdout
    sizes = {}
    for kind in ("minimum", "maximum"):
        found = re.search(kind + r" size: (\d+) by (\d+)", out)
        sizes[kind] = (int(found[1]), int(found[2])) if found else None
    return sizes["minimum"], sizes["maximum"]


# The window functions and decorations of _MOTIF_WM_HINTS (flags, functions, decorations, ...).
MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 0x08, 0x10, 0x20
MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x20, 0x40


def x_frame_buttons(window):
    """The title bar buttons a window asks the window manager for: a subset of minimise,
    maximise and close, from its Motif hints (the hints every X desktop reads)."""
    hints = x_property(window, "_MOTIF_WM_HINTS")
    check(hints is not None, f"window {window} has no _MOTIF_WM_HINTS")
    flags, functions, decorations = (int(v, 16) for v in hints.split(",")[:3])
    check(flags & 1, f"window {window}: the Motif hints set no functions ({hints})")
    buttons = set()
    if functions & MWM_FUNC_MINIMIZE or decorations & MWM_DECOR_MINIMIZE:
        buttons.add("minimise")
    if functions & MWM_FUNC_MAXIMIZE or decorations & MWM_DECOR_MAXIMIZE:
        buttons.add("maximise")
    if functions & MWM_FUNC_CLOSE:
        buttons.add("close")
    return buttons


class _XKeyboardState(ctypes.Structure):
    _fields_ = [("key_click_percent", ctypes.c_int), ("bell_percent", ctypes.c_int),
                ("bell_pitch", ctypes.c_uint), ("bell_duration", ctypes.c_uint),
                ("led_mask", ctypes.c_ulong), ("global_auto_repeat", ctypes.c_int),
                ("auto_repeats", ctypes.c_char * 32)]


@contextlib.contextmanager
def x_display():
    """Xlib, with the functions used here declared, and a connection to the X display (closed
    on the way out): (xlib, display)."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XAutoRepeatOn.argtypes = [ctypes.c_void_p]
    xlib.XGetKeyboardControl.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XKeyboardState)]
    xlib.XStringToKeysym.restype = ctypes.c_ulong
    xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
    xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
    xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    display = xlib.XOpenDisplay(None)
    check(display, "cannot open the X display")
    try:
        yield xlib, display
    finally:
        xlib.XCloseDisplay(display)


def x_auto_repeat_on():
    """Turns on the X server's key repeat, as `xset r on` does, and checks that it is on: a key
    held down then sends a press, and after a moment a release and a press again and again."""
    with x_display() as (xlib, display):
        xlib.XAutoRepeatOn(display)
        state = _XKeyboardState()
        xlib.XGetKeyboardControl(display, ctypes.byref(state))  # a round trip: the change is in
        check(state.global_auto_repeat == 1, "the X server's key repeat stays off")


def x_keyboard_layout():
    """The X server's keyboard layout ("us", "it")."""
    out = subprocess.run(["setxkbmap", "-query"], capture_output=True, text=True,
                         timeout=WAIT_S).stdout
    found = re.search(r"^layout:\s*(\S+)$", out, re.MULTILINE)
    check(found is not None, f"setxkbmap -query gave no layout: {out!r}")
    return found[1]


def x_keycode(name):
    """The key that types an X key symbol in the X server's keyboard map (0: no key does)."""
    with x_display() as (xlib, display):
        symbol = xlib.XStringToKeysym(name.encode("ascii"))
        check(symbol != 0, f"{name!r} is no X key symbol")
        return xlib.XKeysymToKeycode(display, symbol)


def x_windows_of(pid):
    """The visible top-level X windows of a process, id -> title."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                            capture_output=True, text=True, timeout=WAIT_S)
    windows = {}
    for line in result.stdout.split():
        name = subprocess.run(["xdotool", "getwindowname", line], capture_output=True,
                              text=True, timeout=WAIT_S)
        if name.returncode == 0:
            windows[int(line)] = name.stdout.rstrip("\n")
    return windows


def wait_for(what, probe, timeout=WAIT_S, seen=None):
    """Polls probe() until it returns a true value, which is returned. After timeout seconds it
    fails, saying what it waited for and, from seen(), what was on show instead."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except (Failure, GLib.Error) as error:
            last = error
        if time.monotonic() > deadline:
            message = f"waited {timeout:.0f} s for {what}"
            if seen is not None:
                try:
                    message += f"; on show: {seen()}"
                except Exception as error:  # the program may be gone
                    message += f"; nothing to read ({error})"
            raise Failure(message + (f" ({last})" if last else ""))
        time.sleep(POLL_S)


# ---------------------------------------------------------------------------------------------
# The program on the accessibility bus.


def walk(node):
    """The node and all its descendants, depth first."""
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child)


def showing(node):
    states = node.get_state_set()
    return states.contains(Atspi.StateType.SHOWING) and states.contains(Atspi.StateType.VISIBLE)


def has_state(node, state):
    return node.get_state_set().contains(state)


def centre(node):
    r = node.get_extents(Atspi.CoordType.SCREEN)
    return r.x + r.width // 2, r.y + r.height // 2


def extents(node):
    r = node.get_extents(Atspi.CoordType.SCREEN)
    return r.x, r.y, r.width, r.height


def frame_extents(x_window):
    """The window manager's frame around an X window: left, right, top, bottom."""
    frame = x_property(x_window, "_NET_FRAME_EXTENTS")
    check(frame is not None, "no frame extents from the window manager")
    return [int(v) for v in frame.split(",")]


def close_box_place(node, frame):
    """Where the close box of a top-level window is, with the frame extents of the window
    manager's frames: at the right end of the title bar (openbox: a square as high as the bar,
    less its border)."""
    _, right, top, _ = frame
    x, y, w, _ = extents(node)
    return x + w + right - top // 2 - 1, y - top // 2


class Window:
    """One top-level window of the program as AT-SPI shows it."""

    def __init__(self, app, node):
        self.app = app
        self.node = node
        self._labels = None

    @property
    def title(self):
        return self.node.get_name()

    @property
    def role(self):
        return self.node.get_role()

    @property
    def x_title(self):
        """The caption the window has on X: the main window's is the list search pattern, while
        its accessible name is the program's title."""
        return self.app.caption() if self.role == Atspi.Role.FRAME else self.title

    def nodes(self, role=None):
        return [n for n in walk(self.node) if showing(n) and (role is None or n.get_role() == role)]

    def texts(self):
        """The texts of the labels on show, in the order of the tree. The labels are looked up
        once (a window's labels stay; their texts change), so that reading them is quick."""
        if self._labels is None:
            self._labels = [n for n in walk(self.node) if n.get_role() == Atspi.Role.LABEL]
        return [n.get_name() for n in self._labels if showing(n)]

    def label(self, predicate, texts=None):
        """The one text among the labels on show that satisfies predicate, or None."""
        found = [t for t in (self.texts() if texts is None else texts) if predicate(t)]
        check(len(found) <= 1, f"several labels fit: {found}")
        return found[0] if found else None

    def button(self, name):
        found = [n for n in self.nodes(Atspi.Role.PUSH_BUTTON) if n.get_name() == name]
        check(len(found) == 1, f"{len(found)} buttons named {name!r} on show in {self.title!r}")
        return found[0]

    def list_buttons(self, names):
        """The chooser's list buttons, left to right: the controls on show named after the
        lists. (They can be pressed in, so a screen reader is told they are check boxes.)"""
        found = [n for n in self.nodes() if n.get_name() in names
                 and n.get_role() in (Atspi.Role.PUSH_BUTTON, Atspi.Role.CHECK_BOX,
                                      Atspi.Role.TOGGLE_BUTTON, Atspi.Role.RADIO_BUTTON)]
        return sorted(found, key=lambda n: extents(n)[0])

    def focused(self):
        """The name of the control on show that has the keyboard focus, or None. (A group that
        hands its focus to one of its controls, as a message box's row of buttons does, says
        that it has the focus too while that control has it: it is not counted.)"""
        found = [n.get_name() for n in self.nodes() if has_state(n, Atspi.StateType.FOCUSED)
                 and has_state(n, Atspi.StateType.FOCUSABLE)]
        return found[0] if len(found) == 1 else None

    def buttons(self):
        return [n.get_name() for n in self.nodes(Atspi.Role.PUSH_BUTTON)]

    def keyboard(self):
        """The letter keyboard's buttons on show, in the order of the tree (which is their
        order on the keyboard), as (character, node); a space's button is named "spazio"."""
        return [(n.get_name(), n) for n in self.nodes(Atspi.Role.PUSH_BUTTON)
                if len(n.get_name()) == 1 or n.get_name() == "spazio"]

    def has_button(self, name):
        return name in self.buttons()

    def press(self, name):
        """Presses a button through its accessible "Press" action."""
        node = self.button(name)
        actions = [node.get_action_name(i) for i in range(node.get_n_actions())]
        check("Press" in actions, f"button {name!r} has no Press action, only {actions}")
        try:
            done = node.do_action(actions.index("Press"))
        except GLib.Error as error:
            raise Failure(f"pressing {name!r} got no answer (the press must return at once, "
                          f"even when it opens a modal window): {error}") from error
        check(done, f"pressing {name!r} failed")

    def click(self, name):
        """Clicks a button with the real mouse, at its centre."""
        self.app.click_at(self.button(name))

    def x_id(self):
        """The window's X id, found by its caption among the program's windows."""
        ids = [i for i, t in x_windows_of(self.app.pid).items() if t == self.x_title]
        check(len(ids) == 1, f"{len(ids)} X windows titled {self.x_title!r}")
        return ids[0]

    def describe(self):
        return f"{self.title!r}: labels {self.texts()}, buttons {self.buttons()}"


# The chooser's option bar: the captions of its drop-downs and their keys (with Alt).
CHOICE_KEYS = {"Cosa nascondere:": "n", "Scrivi le parole:": "s", "Parole per partita:": "p"}
KEEP_IN_PLAY = "Gioca sempre con questa lista"
ON_DISPLAY_RE = re.compile(r"^In mostra: (.*)$")
FITTING_RE = re.compile(r"^Parole adatte: (\d+) su (\d+)$")


def choice_box(dialog, caption):
    """The drop-down of the chooser that its caption labels."""
    found = [n for n in dialog.nodes(Atspi.Role.COMBO_BOX) if any(
        r.get_relation_type() == Atspi.RelationType.LABELLED_BY
        and r.get_target(0).get_name() == caption for r in n.get_relation_set())]
    check(len(found) == 1, f"{len(found)} drop-downs labelled {caption!r}")
    return found[0]


def choice_items(box):
    """The items a drop-down offers, in order (its pop-up list's)."""
    popup = box.get_child_at_index(0)
    return [popup.get_child_at_index(i).get_name() for i in range(popup.get_child_count())]


def chooser_words(dialog):
    """The words on display in the chooser: its word list's items, in order."""
    lists = [n for n in dialog.nodes(Atspi.Role.LIST) if n.get_name() == "Parole"]
    check(len(lists) == 1, f"{len(lists)} word lists in the chooser")
    return [lists[0].get_child_at_index(i).get_name()
            for i in range(lists[0].get_child_count())]


def chooser_option(dialog, pattern):
    """The match of the option bar's label that pattern fits (ON_DISPLAY_RE, FITTING_RE)."""
    found = [m for m in map(pattern.match, dialog.texts()) if m]
    check(len(found) == 1, f"{len(found)} labels fit {pattern.pattern}: {dialog.texts()}")
    return found[0]


class App:
    """The running program: its windows on the accessibility bus and its X input. The one the
    harness started, or one started again by a scenario (start())."""

    def __init__(self, process=None, lists=None):
        """process: the program as start() started it (None: the harness's); lists: the known
        lists (None: those of the test list folder)."""
        self.process = process
        self.pid = process.pid if process else int(os.environ["TESSIVO_PID"])
        self.wayland = os.environ.get("E2E_DISPLAY") == "wayland"
        # The main window's X id; none under Wayland, nor for a program started again (whose
        # first window may be a message box).
        self.x_window = (int(os.environ["TESSIVO_WINDOW"]) if not self.wayland and not process
                         else None)
        self.folder = os.environ["TESSIVO_FOLDER"]
        self.artifacts = os.environ["E2E_ARTIFACTS"]
        self.scenario = os.environ["E2E_SCENARIO"]
        self.work = os.environ["E2E_WORK"]
        self.lists = lists or Lists(os.environ["E2E_LISTS"],
                                    playable=not self.scenario.startswith("no_game"))
        self.node = wait_for("the program on the accessibility bus", self._find,
                             seen=lambda: "the program ended" if self.ended() else "nothing")
        # Read everything afresh from the program: no event loop runs here to keep a cache up
        # to date.
        self.node.set_cache_mask(Atspi.Cache.NONE)

    def start(self, args=(), env=None):
        """Starts the program again as the harness did (from another folder, with the same
        environment and settings folders), with the command-line arguments args and the
        environment's variables env changed, once this one has ended. Returns it once it is
        on the accessibility bus. Its output goes after the first one's."""
        check(self.ended(), "the program is started again while it runs")
        program_env = dict(os.environ)
        program_env.update(line.split("=", 1) for line in os.environ["TESSIVO_ENV"].splitlines())
        program_env.update(env or {})
        with open(os.path.join(self.work, "tessivo.log"), "ab") as log:
            process = subprocess.Popen([os.environ["TESSIVO_LAUNCH"], *map(str, args)],
                                       cwd=os.path.join(self.work, "elsewhere"), env=program_env,
                                       stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        try:
            return App(process, self.lists)
        except BaseException:
            process.kill()
            process.wait()
            raise

    def ended(self):
        """Whether the program has ended (the harness's: its process is gone)."""
        if self.process:
            return self.process.poll() is not None
        try:
            os.kill(self.pid, 0)
            with open(f"/proc/{self.pid}/stat") as f:  # a zombie waits for the harness
                return f.read().rsplit(")", 1)[1].split()[0] == "Z"
        except (ProcessLookupError, FileNotFoundError):
            return True

    def quit(self, main):
        """Ends the program with "Esci" (no game under way: no question) and waits for it to
        end by itself, cleanly."""
        if not self.process:
            self.expect_quit()
        main.press("Esci")
        wait_for("the program to end after Esci", self.ended)
        if self.process:
            check(self.process.returncode == 0,
                  f"the program ended with status {self.process.returncode}")

    def stop(self):
        """Ends a program started again that is still running (after a failure), by its id."""
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(WAIT_S)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def _find(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == self.pid:
                return app if app.get_child_count() > 0 else None
        return None

    # Windows ----------------------------------------------------------------------------------

    def windows(self):
        wins = []
        for i in range(self.node.get_child_count()):
            child = self.node.get_child_at_index(i)
            if child is not None and showing(child):
                wins.append(Window(self, child))
        return wins

    def window(self, title, role=None):
        """The one window on show with this title and role, or None. Without a role: a window
        that is not a frame, which the main window is (it has the title of the message boxes)."""
        found = [w for w in self.windows() if w.title == title
                 and (w.role == role if role is not None else w.role != Atspi.Role.FRAME)]
        return found[0] if len(found) == 1 else None

    def wait_window(self, title, timeout=WAIT_S, role=None):
        return wait_for(f"a window titled {title!r}", lambda: self.window(title, role), timeout,
                        seen=self.titles)

    def wait_window_gone(self, title, timeout=WAIT_S):
        wait_for(f"the window {title!r} to close", lambda: self.window(title) is None, timeout,
                 seen=self.titles)

    def titles(self):
        try:
            return [w.title for w in self.windows()]
        except GLib.Error as error:
            return str(error)

    def main(self):
        """The main window: the frame named after the program (its X caption is the list search
        pattern)."""
        return self.wait_window(APP_TITLE, role=Atspi.Role.FRAME)

    def caption(self):
        return os.path.join(os.path.realpath(self.folder), "tutte_le_liste") + "/*.txt"

    def wait_active(self, window, timeout=WAIT_S):
        """Waits until the window has the keyboard focus, so that keys typed reach it."""
        wait_for(f"{window.title!r} to be the active window",
                 lambda: has_state(window.node, Atspi.StateType.ACTIVE), timeout)

    # The main window's fields ------------------------------------------------------------------

    def fields(self, main, texts=None):
        """What the main window shows, read at one go: the word (with its hole, or whole during
        the pause and at the end), the result, the score, the list label and the word's number
        ("Parola 2 di 4") (None: empty).
        `texts`: the main window's texts when already read (else the labels on show)."""
        texts = main.texts() if texts is None else texts
        return Fields(
            word=main.label(self.lists.is_word_or_pattern, texts),
            result=main.label(lambda t: RESULT_RE.match(t) is not None, texts),
            score=main.label(lambda t: SCORE_RE.match(t) is not None, texts),
            list_label=main.label(lambda t: self.lists.label_of(t) is not None, texts),
            progress=main.label(lambda t: PROGRESS_RE.match(t) is not None, texts))

    def word(self, main):
        return self.fields(main).word

    def wait_fields(self, main, timeout=WAIT_S, **expected):
        """Waits until the main window shows these fields (word=, result=, score=, list_label=,
        progress=; None: empty) at one time, and returns all the fields then."""
        def probe():
            now = self.fields(main)
            return now if all(getattr(now, k) == v for k, v in expected.items()) else None
        return wait_for(f"the main window to show {expected}", probe, timeout,
                        seen=lambda: self.fields(main))

    @staticmethod
    def labelled(main, caption):
        """The field that the caption labels (its buddy), found by its relation: a field's name
        is its text, or its caption's while it is empty."""
        found = [n for n in walk(main.node) if n.get_role() == Atspi.Role.LABEL and any(
            r.get_relation_type() == Atspi.RelationType.LABELLED_BY
            and r.get_target(0).get_name() == caption for r in n.get_relation_set())]
        check(len(found) == 1, f"{len(found)} fields labelled {caption!r}")
        return found[0]

    def result_field(self, main):
        """The result field and the mark at its left, its only child."""
        field = self.labelled(main, "Risultato :")
        check(field.get_child_count() == 1, "the result field has no mark in it")
        return field, field.get_child_at_index(0)

    def wait_game_over(self, main, over):
        """Waits until the main window shows a game over (the letters disabled, the hint telling
        how to play again) or a game under way (the letters enabled, the usual hint)."""
        self.wait_play_state(main, GAME_OVER_HINT if over else HINT)

    def wait_play_state(self, main, hint):
        """Waits until the main window shows this hint, with the letters enabled for a game
        under way (HINT), disabled for any other (a game over, no game to play)."""
        def shows():
            texts = main.texts()
            enabled = [has_state(n, Atspi.StateType.ENABLED) for _, n in main.keyboard()]
            return hint in texts and enabled and set(enabled) == {hint == HINT}
        wait_for(f"the hint {hint!r} and the letters {'en' if hint == HINT else 'dis'}abled",
                 shows, seen=lambda: (main.texts(), [(c, has_state(n, Atspi.StateType.ENABLED))
                                                     for c, n in main.keyboard()]))

    def wait_pattern(self, main, other_than=None):
        """Waits for a word with its hole (another one than other_than) and returns it."""
        def probe():
            shown = self.word(main)
            return shown if shown and "_" in shown and shown != other_than else None
        return wait_for(f"a word with a hole (not {other_than!r})", probe,
                        seen=lambda: self.fields(main))

    # Input -------------------------------------------------------------------------------------

    def key(self, *keys):
        xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        xdotool("type", "--clearmodifiers", "--delay", 30, text)

    def hold_key(self, key, seconds):
        """Holds a key down for a while, as a child leaning on it would: with the X server's
        key repeat on, the program gets one press, then repeats until the key is let go."""
        x_auto_repeat_on()
        xdotool("keydown", key)
        try:
            time.sleep(seconds)
        finally:
            xdotool("keyup", key)

    def answer(self, main, letter):
        """Gives a letter as the player would: typed in small letters on X; under Wayland,
        where no input can be sent to the program, through its letter button."""
        if self.wayland:
            main.press(letter.upper())
        else:
            self.key(letter.lower())

    def click_at(self, node):
        x, y = centre(node)
        # Moving with --sync waits for the pointer to move: not when it is there already.
        where = dict(line.split("=", 1) for line in xdotool("getmouselocation", "--shell").split())
        if (int(where["X"]), int(where["Y"])) != (x, y):
            xdotool("mousemove", "--sync", x, y)
        xdotool("click", 1)

    def click_close_box(self, window):
        """Clicks the close box of a window's title bar, which the window manager draws."""
        place = close_box_place(window.node, frame_extents(self.x_window))
        xdotool("mousemove", "--sync", *place)
        xdotool("click", 1)

    # Artefacts ---------------------------------------------------------------------------------

    def screenshot(self, window):
        """Saves a picture of the window as <artifacts>/<scenario>.png, once it is painted (a
        window just mapped is black until the program paints it)."""
        path = os.path.join(self.artifacts, f"{self.scenario}.png")
        x_id = window.x_id()

        def painted():
            subprocess.run(["import", "-window", str(x_id), path], check=True, timeout=30,
                           capture_output=True)
            black = subprocess.run(["convert", path, "-fill", "white", "+opaque", "black",
                                    "-format", "%[fx:1-mean]", "info:"], check=True,
                                   timeout=30, capture_output=True, text=True).stdout
            return float(black) < 0.1
        wait_for(f"{window.title!r} to be painted for the screenshot", painted)
        print(f"screenshot: {path}")

    def grab(self, node, name):
        """A picture of what is on screen where a node is (its extents), read from the X
        server's root window; kept as <artifacts>/<scenario>-<name>.ppm."""
        x, y, w, h = extents(node)
        check(w > 0 and h > 0, f"nothing to grab: {node.get_name()!r} at {(x, y, w, h)}")
        data = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}",
                               "+repage", "-depth", "8", "ppm:-"], check=True, timeout=30,
                              capture_output=True).stdout
        picture = Picture.from_ppm(data)
        check((picture.width, picture.height) == (w, h),
              f"grabbed {picture.width} x {picture.height} at {(x, y)}, not {w} x {h}")
        path = os.path.join(self.artifacts, f"{self.scenario}-{name}.ppm")
        with open(path, "wb") as f:
            f.write(picture.to_ppm())
        return picture

    # The list chooser ---------------------------------------------------------------------------

    def answer_file_dialog(self, title, path, button):
        """Answers the file dialog titled `title`: `path` written in its file name field, then
        `button` ("Apri", "Salva")."""
        files = self.wait_window(title)
        fields = [n for n in files.nodes(Atspi.Role.TEXT)
                  if has_state(n, Atspi.StateType.EDITABLE)]
        check(len(fields) == 1,
              f"{len(fields)} text fields in the file dialog: {files.describe()}")
        Atspi.EditableText.set_text_contents(fields[0], path)
        wait_for("the file name written",
                 lambda: Atspi.Text.get_text(fields[0], 0, -1) == path)
        files.press(button)
        self.wait_window_gone(title)

    def open_chooser(self, main):
        """Opens the chooser with "Liste" and returns it once it has the focus."""
        main.press("Liste")
        dialog = self.wait_window(CHOOSER_TITLE)
        self.wait_active(dialog)
        return dialog

    def choose(self, dialog, caption, item):
        """Picks an item of a drop-down of the chooser's option bar as the keyboard does: Alt and
        its caption's underlined letter, Home, then Down to the item. Waits until the drop-down
        reads it (a drop-down is named by its current item; its caption labels it)."""
        box = choice_box(dialog, caption)
        items = choice_items(box)
        check(item in items, f"{caption!r} offers {items}, not {item!r}")
        key = CHOICE_KEYS[caption]
        self.key(f"alt+{key}", "Home", *["Down"] * items.index(item))
        wait_for(f"{caption!r} to read {item!r}", lambda: box.get_name() == item,
                 seen=box.get_name)

    def expect_quit(self):
        """Tells the harness that the program is meant to end by itself now."""
        open(os.path.join(self.work, "quit-expected"), "w").close()


# ---------------------------------------------------------------------------------------------
# What every game shows.


def first_game(app):
    """The main window (focused), the list name its label shows and the first word."""
    main = app.main()
    if not app.wayland:  # under Wayland no key is typed, and no window need be active
        app.wait_active(main)
    shown = app.wait_pattern(main)
    label = app.fields(main).list_label
    check(label is not None, f"no list label; on show: {main.texts()}")
    return main, app.lists.label_of(label)[0], shown


def final_box(app, score, asked, missed, first_try=None):
    """Waits for the final message, under the application's title, and checks it: its praise,
    the score (score/asked), the words right at the first try when fewer (first_try; None: all
    the words right), the words missed in the order they were missed; its buttons, left to
    right, "Ripeti gli errori" (when words were missed), "Nuova partita" and "Chiudi"; the first
    one, the default, has the focus. Returns the box."""
    box = app.wait_window(APP_TITLE)
    app.wait_active(box)
    texts, buttons = box.texts(), box.buttons()
    expected = final_buttons(missed)
    check(texts == [final_message(score, asked, missed, first_try)] and buttons == expected,
          f"final message for {score}/{asked} ({first_try} at the first try) with the words "
          f"missed {missed}: {box.describe()}")
    wait_for(f"{expected[0]!r} to have the focus in the final message",
             lambda: box.focused() == expected[0], seen=box.focused)
    return box


# ---------------------------------------------------------------------------------------------
# Pictures of the screen.


class Picture:
    """An RGB picture: width, height and its pixels, row by row, as (r, g, b)."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    @classmethod
    def from_ppm(cls, data):
        """Reads a binary PPM (P6) of 8-bit samples, as ImageMagick writes it."""
        found = re.match(rb"P6\s+(?:#[^\n]*\s+)*(\d+)\s+(\d+)\s+(\d+)\s", data)
        check(found is not None and found[3] == b"255", f"not an 8-bit PPM: {data[:20]!r}")
        width, height = int(found[1]), int(found[2])
        body = data[found.end() : found.end() + 3 * width * height]
        check(len(body) == 3 * width * height, "the PPM is cut short")
        pixels = [tuple(body[i : i + 3]) for i in range(0, len(body), 3)]
        return cls(width, height, pixels)

    def to_ppm(self):
        return (f"P6\n{self.width} {self.height}\n255\n".encode("ascii")
                + bytes(c for p in self.pixels for c in p))

    def where(self, fits):
        """The places (x, y) of the pixels whose colour satisfies fits(r, g, b)."""
        return [(i % self.width, i // self.width) for i, p in enumerate(self.pixels) if fits(*p)]

    def commonest(self):
        """The colour most of the pixels have."""
        return collections.Counter(self.pixels).most_common(1)[0][0]


def near(colour, expected, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


# ---------------------------------------------------------------------------------------------
# Sound: what the program plays into the private sound server's null sink.

RATE = 44100  # the null sink's rate; two channels of 16-bit samples
HEARD_DBFS = -50.0  # a sound is heard when a 50 ms stretch of it is louder than this
RECORD_TAIL_S = 2.5  # an idle null sink delivers in large chunks: record this long after acting
MIN_RECORDED_S = 2.0  # less than this means the recorder got nothing to judge


Level = collections.namedtuple("Level", "seconds peak_dbfs loudest_dbfs")


def dbfs(value):
    return 20 * math.log10(value / 32768) if value > 0 else float("-inf")


def level_of(samples):
    """The length, the peak and the loudest 50 ms (RMS) of interleaved stereo 16-bit samples."""
    window = RATE * 2 // 20
    loudest = 0.0
    for start in range(0, len(samples), window):
        chunk = samples[start : start + window]
        loudest = max(loudest, math.sqrt(sum(s * s for s in chunk) / len(chunk)))
    peak = max((abs(s) for s in samples), default=0)
    return Level(len(samples) / (2 * RATE), dbfs(peak), dbfs(loudest))


def record(path, action):
    """Records the null sink's monitor while action() runs and RECORD_TAIL_S after; keeps the
    recording as a WAV file at path and returns its Level."""
    sink = os.environ["E2E_SINK"]
    raw = path + ".raw"
    with open(raw, "wb") as out:
        recorder = subprocess.Popen(["parec", "-d", sink + ".monitor", "--raw", "--format=s16le",
                                     f"--rate={RATE}", "--channels=2"], stdout=out)
    try:
        def recording():
            check(recorder.poll() is None, f"parec ended with status {recorder.returncode}")
            outputs = subprocess.run(["pactl", "list", "short", "source-outputs"],
                                     capture_output=True, text=True, timeout=WAIT_S).stdout
            return outputs.strip() != ""
        wait_for("the recorder to be connected to the sound server", recording)
        action()
        time.sleep(RECORD_TAIL_S)
    finally:
        recorder.send_signal(signal.SIGINT)
        try:
            recorder.wait(WAIT_S)
        except subprocess.TimeoutExpired:
            recorder.kill()
            recorder.wait()
    samples = array.array("h")
    with open(raw, "rb") as f:
        data = f.read()
    os.remove(raw)
    samples.frombytes(data[: len(data) // 4 * 4])
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples.tobytes())
    level = level_of(samples)
    print(f"recorded {path}: {level.seconds:.2f} s, peak {level.peak_dbfs:.1f} dBFS, loudest "
          f"50 ms {level.loudest_dbfs:.1f} dBFS")
    check(level.seconds >= MIN_RECORDED_S,
          f"the recording {path} holds only {level.seconds:.2f} s: nothing to judge")
    return level


# ---------------------------------------------------------------------------------------------
# Speech: what the screen reader said, one text per line of the spoken file.

# How the hidden letter of a word is said.
GAP_SPOKEN = "trattino basso"


def spoken_words(text):
    """The words and numbers of a text, in capitals: punctuation and spacing do not count."""
    return re.findall(r"[^\W_]+", text.upper())


def says(line, text):
    """Whether a spoken line says text, its words in one run."""
    said, words = spoken_words(line), spoken_words(text)
    return any(said[i : i + len(words)] == words for i in range(len(said) - len(words) + 1))


def spells(line, shown):
    """Whether a spoken line says the word shown with its gap, however its letters are grouped
    ("C A trattino basso A", "CA trattino basso A")."""
    letters = "".join(spoken_words(shown.replace("_", f" {GAP_SPOKEN} ")))
    return letters in "".join(spoken_words(line))


class Speech:
    """The screen reader's speech, as speech-dispatcher's text module wrote it."""

    def __init__(self):
        self.path = os.environ["E2E_SPOKEN"]

    def lines(self):
        with open(self.path, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()

    def wait_line(self, what, predicate, after):
        """Waits for a line after the first `after` lines that satisfies predicate; returns the
        number of lines up to and with it."""
        def probe():
            lines = self.lines()
            found = [i for i in range(after, len(lines)) if predicate(lines[i])]
            return found[0] + 1 if found else None
        return wait_for(f"the screen reader to say {what}", probe,
                        seen=lambda: self.lines()[after:])

    def wait_said(self, text, after):
        """Waits for text, said at one go after the first `after` lines."""
        return self.wait_line(repr(text), lambda line: says(line, text), after)

    def wait_spelled(self, shown, after):
        """Waits for the word shown, said with its gap, after the first `after` lines."""
        return self.wait_line(f"the word {shown} with {GAP_SPOKEN!r} for its gap",
                              lambda line: spells(line, shown), after)
