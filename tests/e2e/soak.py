"""The soak: the real program under a long run of random input from a seeded random source.

Run by run-soak.sh as the scenario "soak" of run-scenario.sh. After every input the window texts
are read through the accessibility bus; the next input is drawn for what is on show then:

- the main window: letters typed (small or capital, often the missing one; an accented one
  small, with its key of the Italian keyboard) and clicked (A to Z, and the buttons of the
  list's other characters), a digit, Return, "Seguente", "Liste", "Nuove liste", "Autore" and
  the "Facile" check box;
- the list chooser: its three list buttons, "Conferma", "Annulla", its close box, a key;
- the About box: the mail link (its opener, a stand-in, told to fail now and then, which brings
  up the error box), "Chiudi", its close box, Escape, a key;
- a message box: on the final score, Return (its first button), Escape ("Chiudi") or a click
  on one of its buttons: "Ripeti gli errori" when it names missed words (a game on just those
  words), "Nuova partita" (the same list again), "Chiudi" (the ended game stays); on the
  question asked before a game under way is left for new lists, Return or Escape ("Continua a
  giocare") or a click on either button; on an error, Return, Escape or a click on OK.

The lists (accented-lists/) are one of accented capitals and two of A to Z: as the lists played
change, the letter keyboard gains or loses its row of accented capitals, the window grows or
shrinks with it and the commands move; the soak finds the controls again then. Once a game is
over the letters are disabled: letters given then are no answers.

During the one-second pause after a right answer (and, with easy mode off, a wrong one) the
program drops letters (typed or clicked:
the word on show is answered already) and holds commands (the command buttons, "Facile"), which
it carries out in order once the pause is over; behind a dialog it does neither. So a window may
open some time after the input that asked for it, and a message box may come up first and take
the input: the soak only waits (a few seconds at most) for a window it opened or closed to show
the change, and goes on either way. Some letters given early in a pause are checked, those
after which the program answered a read that still showed the pause well before its end (it was
keeping up with its input then): when the pause is over, the next word (or the final score's
box) comes with no result and the score of the pause, unless a command was given during that
pause, or just before it was first seen (a read can overtake input). A click on a clickable
panel near the one before it, within the double-click time, is the second press of a double
click, which the panels ignore: the soak waits for nothing then. At the end every window is
closed and "Esci" ends the program.

It fails when the program ends before "Esci" (a crash), when an accessibility read gets no
answer within 5 seconds, when a letter given during a pause is judged, or when the program's
memory (VmRSS) grows by more than 10 MiB from input 300 to the end. E2E_SOAK_SEED replays a run
(the same inputs for the same windows; the program's timing may still lead a replay elsewhere),
E2E_SOAK_INPUTS sets the number of inputs (1000), E2E_SOAK_TRACE=1 prints every input and what
was on show after it.
"""

import collections
import os
import random
import subprocess
import time

from tessivo_e2e import ABOUT_TITLE, APP_TITLE, CHOOSER_TITLE, CLOSE_FINAL, KEEP_PLAYING, LETTERS, \
    QUIT_QUESTION, REPEAT_MISSED, Atspi, close_box_place, frame_extents, \
    Failure, GLib, centre, check, extents, keysym, walk

MAIL_ERROR = "Si è verificato un errore !!"
MAIN = "(the main window)"  # stands for its title, which is the message boxes' too

READ_LIMIT_S = 5.0  # an accessibility read that takes longer is no answer
SETTLE_S = 3.0  # how long a window opened or closed is given to show the change
DOUBLE_CLICK_S = 0.5  # Qt's double-click time (400 ms) and some
# A letter given this soon after a pause can have begun is given during it (the pause lasts a
# second).
SURELY_IN_PAUSE_S = 0.4
# The letter is checked only if the program, after it was given, answered a read that still
# showed the pause this soon after the pause can have begun: the program was then keeping up
# with its input, well before the pause's end. On a loaded machine a program held back for
# more than the rest of the second takes the letter after the pause's end, rightly.
ANSWERED_IN_PAUSE_S = 0.7
# The share of such letters that are checked: each check waits for the pause to end.
PAUSE_CHECK_SHARE = 0.25
MEMORY_FROM = 300  # the input after which memory is first measured
MEMORY_GROWTH_LIMIT = 10 * 1024 * 1024

State = collections.namedtuple("State", "windows fields")


def in_pause(fields):
    """Whether the main window shows the pause after an answer that ends a word (a right one,
    or with easy mode off a wrong one): the whole word, its result and the score. (Outside a
    pause a result is shown with a word that has its hole: a wrong answer in easy mode. A read
    of the labels made as the pause ends can find the word and the result of the pause and the
    score of what comes after.)"""
    return bool(fields.result and fields.score and fields.word and "_" not in fields.word)


def vm_rss(pid):
    """The resident memory of a process, in bytes."""
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    raise Failure(f"no VmRSS for process {pid}")


def alive(pid):
    """Whether the process is running (not ended, nor ended and waiting to be reaped)."""
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


class XInput:
    """One xdotool for the whole run, reading its commands line by line: starting one for every
    input would cost more than the rest of the soak."""

    def __init__(self):
        self.process = subprocess.Popen(["xdotool", "-"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, bufsize=1)

    def run(self, command):
        """Runs an xdotool command and returns when it has been carried out (the X server has
        the input; the program may not have acted on it yet)."""
        # The screen's size, written out once the command before it is done, marks its end.
        # (Not the pointer's place: that would make the window under the pointer the one later
        # commands act on, and it may be gone by then.)
        self.process.stdin.write(f"{command}\ngetdisplaygeometry\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline()
        check(answer.strip() != "" and answer.split()[0].isdigit(),
              f"xdotool failed on {command!r}")

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=5)


class Soak:
    def __init__(self, app, rng):
        self.app = app
        # A call on the accessibility bus that gets no answer within the limit fails.
        Atspi.set_timeout(int(READ_LIMIT_S * 1000), -1)
        self.x = XInput()
        self.last_click = ((-100, -100), 0.0)  # the program's last click: place, time
        self.rng = rng
        self.main = app.main()
        app.wait_active(self.main)
        self.inputs = collections.Counter()  # input kind -> count
        self.count = 0
        self.trace = os.environ.get("E2E_SOAK_TRACE") == "1"
        self.opened = collections.Counter()  # window title -> times it came up
        self.boxes = collections.Counter()  # message box -> times an input went to it
        self.unsettled = 0
        self.settle_time = 0.0
        self.reads = 0
        self.read_time = 0.0
        self.slowest_read = 0.0
        # The pause on show: when it began at the earliest (the start of the last read that did
        # not show it), or None.
        self.read_started = time.monotonic()
        self.pause_from = None
        self.last_command_at = float("-inf")  # when the last input other than a letter was given
        self.letters_in_pause = 0  # letters given during a pause, and checked
        self.letters_unchecked = 0  # given early in a pause, the program not seen keeping up
        self.mail_opener = os.path.join(os.environ["XDG_RUNTIME_DIR"], "mail-opener")
        os.makedirs(self.mail_opener, exist_ok=True)

        # The main window's controls: where they are, and the keyboard they were found with
        # (the main window's extents and the characters after "Z"). "Seguente" is not on show
        # while easy mode is off: it is placed from "Liste", beside it in the same bar.
        self.keyboard = self.main.button("A").get_parent()
        self.main_places = {}
        self.main_places_for = None
        self.layouts = collections.Counter()  # characters after "Z" -> times found so
        self.seguente_from_liste = None
        self.find_main_places()
        self.frame = frame_extents(self.app.x_window)
        self.labels = [n for n in walk(self.main.node) if n.get_role() == Atspi.Role.LABEL]
        self.chooser_places = None  # (the chooser's extents, its controls) once it has come up
        self.state = State(windows=[], fields=None)
        self.state = self.read()

    # Reading ------------------------------------------------------------------------------------

    def keyboard_now(self):
        """What tells the main window's layout: its extents, and the characters of the keyboard
        after "Z" (which make the rows under the letters). None while the keyboard is being
        made again."""
        try:
            count = self.keyboard.get_child_count()
            beyond = [self.keyboard.get_child_at_index(i) for i in range(len(LETTERS), count)]
            if None in beyond:
                return None
            return extents(self.main.node), tuple(n.get_name() for n in beyond)
        except GLib.Error:
            return None

    def find_main_places(self):
        """Finds the main window's controls again if its layout has changed since they were
        found; returns their places, name -> (x, y)."""
        deadline = time.monotonic() + READ_LIMIT_S
        while True:
            now = self.keyboard_now()
            if now is not None and now == self.main_places_for:
                return self.main_places
            try:
                places = {}
                for node in self.main.nodes():
                    role, name = node.get_role(), node.get_name()
                    if role == Atspi.Role.PUSH_BUTTON or (role == Atspi.Role.CHECK_BOX
                                                          and name == "Facile"):
                        places[name] = centre(node)
            except GLib.Error:
                places = None
            # The layout found is the one read before and after.
            if now is not None and places is not None and self.keyboard_now() == now:
                break
            check(time.monotonic() < deadline, "the main window's keyboard did not settle")
            time.sleep(0.02)
        if self.seguente_from_liste is None and "Seguente" in places:
            self.seguente_from_liste = [a - b for a, b in zip(places["Seguente"],
                                                              places["Liste"])]
        if "Seguente" not in places and "Liste" in places and self.seguente_from_liste:
            places["Seguente"] = tuple(a + b for a, b in zip(places["Liste"],
                                                             self.seguente_from_liste))
        missing = [n for n in LETTERS + list(now[1]) + ["Seguente", "Liste", "Nuove liste",
                                                        "Autore", "Esci", "Facile"]
                   if n not in places]
        check(not missing, f"controls not found in the main window: {missing}")
        self.main_places, self.main_places_for = places, now
        self.layouts["".join(now[1]) or "A-Z"] += 1
        return places

    def read(self):
        """The accessibility read: the program's windows on show and the main window's texts.
        It must be answered within READ_LIMIT_S. A window that closes while it is read is gone
        from the bus halfway: the read is made again."""
        started = time.monotonic()
        while True:
            if not alive(self.app.pid):
                raise Failure("the program has ended (crashed)")
            try:
                windows = self.app.windows()
                # The main window has the title of the message boxes; it is the only frame.
                titles = [MAIN if w.role == Atspi.Role.FRAME else w.title for w in windows]
                fields = self.fields()
                break
            except GLib.Error as error:
                if not alive(self.app.pid):
                    raise Failure(f"the program has ended (crashed): {error}") from error
                if time.monotonic() - started > READ_LIMIT_S:
                    raise Failure(f"an accessibility read got no answer within "
                                  f"{READ_LIMIT_S:.0f} s: {error}") from error
                time.sleep(0.02)
        took = time.monotonic() - started
        self.read_time += took
        self.reads += 1
        self.slowest_read = max(self.slowest_read, took)
        check(took <= READ_LIMIT_S, f"an accessibility read took {took:.1f} s")
        for title in set(titles) - {t for t, _ in self.state.windows}:
            self.opened[title] += 1
        # A pause seen for the first time (another word, or another score, than the one seen
        # last) began after the last read started.
        before = self.state.fields
        if not in_pause(fields):
            self.pause_from = None
        elif before is None or not in_pause(before) or \
                (before.word, before.score) != (fields.word, fields.score):
            self.pause_from = self.read_started
        self.read_started = started
        return State(windows=list(zip(titles, windows)), fields=fields)

    def fields(self):
        """What the main window shows, as App.fields reads it, from the names of its labels only
        (they are always on show): the read is made after every input, and must be quick."""
        return self.app.fields(self.main, [n.get_name() for n in self.labels])

    def describe(self):
        return [f"{t!r} {w.texts()}" for t, w in self.state.windows]

    def top(self, state):
        """The window that input goes to: a message box first, then a dialog, then the main
        window. Returns (kind, Window)."""
        for title, kind in ((APP_TITLE, "box"), (CHOOSER_TITLE, "chooser"),
                            (ABOUT_TITLE, "about")):
            found = [w for t, w in state.windows if t == title]
            if found:
                return kind, found[-1]
        return "main", self.main

    def settle(self, what, done):
        """Reads until done(state) holds, for SETTLE_S at most; goes on either way (a command
        given during the pause is carried out after it, and a message box may come up first).
        Returns whether done(state) came to hold."""
        started = time.monotonic()
        try:
            while True:
                self.state = self.read()
                if done(self.state):
                    return True
                if time.monotonic() > started + SETTLE_S:
                    self.unsettled += 1
                    print(f"soak: input {self.count + 1}: waited {SETTLE_S:.0f} s for {what} "
                          f"in vain; on show: {self.describe()}", flush=True)
                    return False
                time.sleep(0.02)
        finally:
            self.settle_time += time.monotonic() - started

    def showing_either(self, *titles):
        return lambda state: any(t in titles for t, _ in state.windows)

    def gone(self, window):
        return lambda state: all(w.node != window.node for _, w in state.windows)

    # Input --------------------------------------------------------------------------------------

    def click(self, place, frame=False):
        """Clicks at a place. Returns False when the program takes the click for the second
        press of a double click (near the last click it saw, within the double-click time),
        which the clickable panels (the commands, the list panels, the mail link) ignore."""
        self.x.run(f"mousemove {place[0]} {place[1]} click --delay 0 1")
        if frame:
            return True  # the window manager's: the program never sees it
        now = time.monotonic()
        last_place, last_time = self.last_click
        self.last_click = (place, now)
        return not (now - last_time < DOUBLE_CLICK_S
                    and max(abs(a - b) for a, b in zip(place, last_place)) <= 5)

    def key(self, key):
        self.x.run(f"key --clearmodifiers {key}")

    def close_box(self, window):
        """Clicks the close box at the right end of the window's title bar."""
        self.click(close_box_place(window.node, self.frame), frame=True)

    def letter(self):
        """A letter (or another character of the keyboard): most often the missing one when a
        word with a hole is on show, so that games come to their end."""
        word = self.state.fields.word
        if word and "_" in word and self.rng.random() < 0.6:
            return self.app.lists.solve(word)[2]
        # The keyboard's characters when its controls were last found.
        return self.rng.choice(LETTERS + list(self.main_places_for[1]))

    def on_main(self):
        kinds = ["type", "click letter", "other key", "Seguente", "Facile", "Nuove liste",
                 "Liste", "Autore"]
        # Once the game is over (no hole in the word, and no pause), new lists come up more
        # often.
        fields = self.state.fields
        over = not (fields.word and "_" in fields.word) and not in_pause(fields)
        weights = [30, 15, 3, 4, 2, 15 if over else 2, 4, 3]
        kind = self.rng.choices(kinds, weights)[0]
        before = self.state.fields
        surely_in_pause = (kind in ("type", "click letter") and self.pause_from is not None
                           and time.monotonic() - self.pause_from < SURELY_IN_PAUSE_S
                           and self.rng.random() < PAUSE_CHECK_SHARE)
        if kind not in ("type", "click letter"):
            self.last_command_at = time.monotonic()
        # Clicks need the controls' places as they are now; keys do not.
        places = self.find_main_places() if kind not in ("type", "other key") else None
        if kind == "type":
            # The Italian keyboard has keys for the small accented letters only.
            letter = self.letter()
            capital = letter in LETTERS and self.rng.random() < 0.5
            self.key(keysym(letter if capital else letter.lower()))
        elif kind == "click letter":
            self.click(places[self.letter()])
        elif kind == "other key":
            self.key(self.rng.choice(["7", "Return", "space", "Escape"]))
        elif not self.click(places[kind]) and kind != "Facile":
            kind += " (second press)"
        self.state = self.read()
        if surely_in_pause and not self.command_in_pause():
            kind += " (in the pause)"
            if self.still_in_pause(before):
                self.letter_in_pause(before)
            else:
                self.letters_unchecked += 1
        # A click given during the pause after the last word waits for the final score's box.
        if kind == "Liste":
            self.settle("the chooser to open", self.showing_either(CHOOSER_TITLE, APP_TITLE))
        elif kind == "Autore":
            self.settle("the About box to open", self.showing_either(ABOUT_TITLE, APP_TITLE))
        return kind

    def command_in_pause(self):
        """Whether a command may wait in the pause on show: one given during it, or after the
        last read that did not show it (a read can overtake the input given just before it, as
        they reach the program by different ways: the command may have come after the right
        answer)."""
        return self.pause_from is not None and self.last_command_at > self.pause_from

    def still_in_pause(self, before):
        """Whether the read made after a letter was given showed the pause that `before` shows,
        with no other window, and came back well before that pause's end."""
        fields = self.state.fields
        return (in_pause(fields) and (fields.word, fields.score) == (before.word, before.score)
                and all(t == MAIN for t, _ in self.state.windows) and self.pause_from is not None
                and time.monotonic() - self.pause_from < ANSWERED_IN_PAUSE_S)

    def letter_in_pause(self, before):
        """A letter was given during the pause that `before` shows: once the pause is over, the
        next word (or the final score's box) comes unanswered, with the pause's score."""
        if not self.settle("the pause to end", lambda state: not in_pause(state.fields)):
            return
        self.letters_in_pause += 1
        after = self.state.fields
        check(after.result is None and after.score == before.score,
              f"input {self.count + 1}: a letter given during the pause after {before.result} "
              f"was judged: after the pause the main window shows {after}")

    def chooser_controls(self, chooser):
        """The places of the chooser's list panels and buttons (found again if it has moved)."""
        where = extents(chooser.node)
        if self.chooser_places is None or self.chooser_places[0] != where:
            places = {}
            for node in chooser.nodes(Atspi.Role.PUSH_BUTTON):
                places[node.get_name()] = centre(node)
            panels = [centre(n) for n in chooser.list_buttons(self.app.lists.names)]
            check(len(panels) == 3 and "Conferma" in places and "Annulla" in places,
                  f"the chooser's controls: {chooser.describe()}")
            self.chooser_places = (where, {"panels": panels, "Conferma": places["Conferma"],
                                           "Annulla": places["Annulla"]})
        return self.chooser_places[1]

    def on_chooser(self, chooser):
        places = self.chooser_controls(chooser)
        kinds = ["list panel", "Conferma", "Annulla", "close box", "key"]
        kind = self.rng.choices(kinds, [40, 15, 15, 10, 5])[0]
        if kind == "list panel":
            if not self.click(self.rng.choice(places["panels"])):
                kind += " (second press)"
        elif kind == "close box":
            self.close_box(chooser)
        elif kind == "key":
            key = self.rng.choice(["a", "Escape", "Return", "Down"])
            self.key(key)
            kind = key
        else:
            self.click(places[kind])
        self.state = self.read()
        if kind in ("Conferma", "Annulla", "close box", "Escape"):
            self.settle("the chooser to close", self.gone(chooser))
        return kind

    def on_about(self, about):
        kinds = ["mail link", "Chiudi", "close box", "Escape", "key"]
        kind = self.rng.choices(kinds, [30, 30, 15, 10, 5])[0]
        if kind == "mail link":
            return self.mail_link(about)
        if kind == "Chiudi":
            self.click(centre(about.button("Chiudi")))
        elif kind == "close box":
            self.close_box(about)
        elif kind == "Escape":
            self.key("Escape")
        else:
            self.key(self.rng.choice(LETTERS).lower())
        self.state = self.read()
        if kind in ("Chiudi", "close box", "Escape"):
            self.settle("the About box to close", self.gone(about))
        return kind

    def mail_link(self, about):
        """Clicks the mail link, its opener told to take the link or to fail; waits for the
        opener to be called and, when it failed, for the error box."""
        # Until the error box has come up once, the opener fails: every soak sees it.
        fails = self.rng.random() < 0.5 or self.boxes["error"] == 0
        flag = os.path.join(self.mail_opener, "fail")
        if fails:
            open(flag, "w").close()
        elif os.path.exists(flag):
            os.remove(flag)
        calls = len(self.opener_calls())
        links = [n for n in about.nodes(Atspi.Role.PUSH_BUTTON) if "@" in n.get_name()]
        check(len(links) == 1, f"the mail link in the About box: {about.buttons()}")
        kind = "mail link (fails)" if fails else "mail link"
        if not self.click(centre(links[0])):
            self.state = self.read()
            return kind + " (second press)"
        self.state = self.read()
        # The flag stays as it is until the opener has looked at it.
        self.settle("the mail opener to be called", lambda _: len(self.opener_calls()) > calls)
        for call in self.opener_calls()[calls:]:
            outcome, link = call.split(" ", 1)
            check(link.startswith("mailto:") and "@" in link,
                  f"the mail opener was given {link!r}, not a mailto: link")
            if outcome == "failed":
                self.settle("the error box to open", self.showing_either(APP_TITLE))
        return kind

    def opener_calls(self):
        """The calls of the stand-in mail opener so far: "<taken|failed> <link>"."""
        try:
            with open(os.path.join(self.mail_opener, "links"), encoding="utf-8") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def box_kind(self, box):
        """Which message box it is: "error", "final score" (with "words missed" when it names
        some), "question" (before new lists are drawn in a game under way); else its texts."""
        texts = box.texts()
        if MAIL_ERROR in texts:
            return "error"
        if any("La partita è finita" in t for t in texts):
            missed = box.has_button(REPEAT_MISSED)
            return "final score, words missed" if missed else "final score"
        if any(t.startswith("La partita non è finita") for t in texts):
            return "question"
        return repr(texts)

    def on_box(self, box):
        which = self.box_kind(box)
        self.boxes[which] += 1
        # Keys, and clicks on each button. On the final score "Ripeti gli errori", when
        # offered, half the time: its short games end often; on the question, leaving the game
        # as often as going on with it.
        if which.startswith("final score"):
            clicks = box.buttons()
            weights = [1, 1] + ([3, 1, 1] if REPEAT_MISSED in clicks else [1, 1])
        elif which == "question":
            clicks, weights = box.buttons(), [1, 1, 1, 3]
        else:
            clicks, weights = ["OK"], [1, 1, 1]
        kinds = ["Return", "Escape"] + clicks
        check(len(kinds) == len(weights), f"unexpected buttons on the {which} box: {clicks}")
        kind = self.rng.choices(kinds, weights)[0]
        if kind in clicks:
            self.click(centre(box.button(kind)))
        else:
            self.key(kind)
        self.state = self.read()
        self.settle("the message box to close", self.gone(box))
        return f"{kind} on a message box"

    def step(self):
        kind, window = self.top(self.state)
        if kind != "main":
            # A dialog's input can start a game ("Conferma", "Ripeti gli errori").
            self.last_command_at = time.monotonic()
        if kind == "box":
            done = self.on_box(window)
        elif kind == "chooser":
            done = self.on_chooser(window)
        elif kind == "about":
            done = self.on_about(window)
        else:
            done = self.on_main()
        self.inputs[f"{kind}: {done}"] += 1
        self.count += 1
        if self.trace:
            print(f"soak: input {self.count}: {kind}: {done} -> "
                  f"{[t for t, _ in self.state.windows if t != MAIN]} "
                  f"{tuple(self.state.fields)}", flush=True)

    def wind_down(self):
        """Closes every window but the main one and waits for the pause to end: the program is
        left with nothing to do."""
        deadline = time.monotonic() + 20
        quiet = 0
        while quiet < 2:
            check(time.monotonic() < deadline,
                  f"the program did not come to rest; on show: {self.describe()}")
            kind, window = self.top(self.state)
            fields = self.state.fields
            if kind == "box":
                # What leaves everything as it is: the ended game stays, the game goes on.
                which = self.box_kind(window)
                stay = CLOSE_FINAL if which.startswith("final") else \
                    KEEP_PLAYING if which == "question" else "OK"
                self.click(centre(window.button(stay)))
            elif kind == "chooser":
                self.click(self.chooser_controls(window)["Annulla"])
            elif kind == "about":
                self.click(centre(window.button("Chiudi")))
            elif in_pause(fields):
                pass  # the pause
            else:
                quiet += 1
                time.sleep(0.2)
                self.state = self.read()
                continue
            quiet = 0
            time.sleep(0.1)
            self.state = self.read()

    def quit(self):
        """Clicks "Esci" and waits for the program to end. In a game under way it is asked
        first whether it should end the game: "Esci" again in the question. A message box that
        came up at the last moment (the last input ended a game) takes the click: it is closed,
        and "Esci" clicked again. (A click given during a pause is carried out after it: the
        program may then end while the soak is closing that box.)"""
        for attempt in range(3):
            try:
                self.wind_down()
            except Failure:
                if attempt > 0 and not alive(self.app.pid):
                    return
                raise
            self.click(self.find_main_places()["Esci"])
            deadline = time.monotonic() + 3
            asked = False
            while alive(self.app.pid):
                if time.monotonic() > deadline:
                    break
                if not asked:
                    try:
                        question = [w for w in self.app.windows() if w.title == APP_TITLE
                                    and w.role != Atspi.Role.FRAME
                                    and self.box_kind(w) == "question"]
                    except GLib.Error:
                        question = []  # the program is ending
                    if question:
                        check(question[0].texts() == [QUIT_QUESTION],
                              f"Esci asked {question[0].texts()}")
                        self.click(centre(question[0].button("Esci")))
                        asked = True
                        deadline = time.monotonic() + 3
                time.sleep(0.05)
            else:
                return
            self.state = self.read()
        raise Failure(f"Esci did not end the program; on show: {self.describe()}")


def soak(app):
    seed = int(os.environ.get("E2E_SOAK_SEED") or random.SystemRandom().randrange(10**9))
    count = int(os.environ.get("E2E_SOAK_INPUTS") or 1000)
    print(f"soak: seed {seed} (E2E_SOAK_SEED={seed} replays this run), {count} inputs",
          flush=True)
    started = time.monotonic()
    s = Soak(app, random.Random(seed))
    memory_from = None
    for n in range(1, count + 1):
        s.step()
        if n == MEMORY_FROM:
            memory_from = vm_rss(app.pid)
        if n % 100 == 0:
            print(f"soak: {n} inputs in {time.monotonic() - started:.0f} s, "
                  f"memory {vm_rss(app.pid) / 2**20:.1f} MiB", flush=True)

    s.wind_down()
    memory_end = vm_rss(app.pid)
    took = time.monotonic() - started
    print(f"soak: {count} inputs in {took:.0f} s; {s.reads} accessibility reads, the slowest "
          f"{s.slowest_read:.2f} s, {s.read_time:.0f} s in all; {s.settle_time:.0f} s waiting "
          f"for windows to open or close, {s.unsettled} times in vain", flush=True)
    print(f"soak: windows that came up: {dict(s.opened)}; message boxes: {dict(s.boxes)}; "
          f"letters given during a pause, and checked: {s.letters_in_pause} (and "
          f"{s.letters_unchecked} not, the program not seen keeping up); keyboards "
          f"found after a change, by their characters after Z: {dict(s.layouts)}")
    print("soak: inputs: " + ", ".join(f"{k} {v}" for k, v in sorted(s.inputs.items())))
    if memory_from is not None:
        growth = memory_end - memory_from
        print(f"soak: memory after input {MEMORY_FROM} {memory_from / 2**20:.1f} MiB, at the end "
              f"{memory_end / 2**20:.1f} MiB ({growth / 2**20:+.1f} MiB)", flush=True)
        check(growth <= MEMORY_GROWTH_LIMIT,
              f"memory grew by {growth / 2**20:.1f} MiB after input {MEMORY_FROM}")
    if count >= 500:
        # A run this long reaches every kind of window; one that does not has lost its way.
        for title in (CHOOSER_TITLE, ABOUT_TITLE, APP_TITLE):
            check(s.opened[title] > 0, f"the window {title!r} never came up")
        check(s.opener_calls(), "the mail link never reached the mail opener")
        check(s.boxes["error"] > 0, f"the error box ({MAIL_ERROR!r}) never came up")
        check(s.boxes["question"] > 0, "new lists were never asked for in a game under way")

    # "Esci" ends the program; the harness checks that it ends by itself with status 0.
    app.expect_quit()
    s.quit()
    s.x.close()
