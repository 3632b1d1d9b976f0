"""End-to-end scenarios: the real program under X, played with real keys and clicks, and what
it plays and makes the screen reader say.

Run by run-scenario.sh as `scenarios.py <scenario>`. Each scenario begins with the program just
shown, its first game running on list 1 of a draw among the three test lists (tests/e2e/lists,
four words each, every word with a hole fitting one word only; for the accents scenario
tests/e2e/accented-lists, on an Italian keyboard).
"""

import os
import sys
import time
import traceback

from lesson import SCENARIOS as LESSON_SCENARIOS
from pupils import SCENARIOS as PUPILS_SCENARIOS
from results import SCENARIOS as RESULTS_SCENARIOS
from soak import soak
from sounds import sound, sound_switched_off
from voice import voice, voice_recording, voice_unavailable
from tessivo_e2e import ABOUT_TITLE, APP_TITLE, CHOOSER_TITLE, CLOSE_FINAL, KEEP_PLAYING, \
    LETTERS, MISSED_SUFFIX, NEW_GAME, NEW_LISTS_QUESTION, NO_GAME_HINT, NO_WORD, QUIT_QUESTION, \
    TOO_FEW_LISTS_HINT, App, Atspi, Speech, check, extents, final_box, first_game, has_state, \
    near, says, spells, wait_for, walk, x_frame_buttons, x_keyboard_layout, x_keycode, \
    x_property, x_size_hints, x_window_name, x_windows_of


def answer_right(app, main, shown, score):
    """Types the hidden letter in small letters. During the one-second pause the whole word,
    the result and the new score are on show together. Returns when the typing began."""
    _, word, letter = app.lists.solve(shown)
    started = time.monotonic()
    app.type(letter.lower())
    app.wait_fields(main, word=word, result=f'"{letter}" CORRETTO', score=score)
    return started


def answer_wrong(app, main, shown, score):
    """Types a letter that is not in the word and waits for its result and the score."""
    _, word, _ = app.lists.solve(shown)
    wrong = app.lists.wrong_letter(word)
    app.key(wrong.lower())
    app.wait_fields(main, result=f'"{wrong}" SBAGLIATO', score=score)
    return wrong


def facile_box(main):
    boxes = [n for n in main.nodes(Atspi.Role.CHECK_BOX) if n.get_name() == "Facile"]
    check(len(boxes) == 1, f"{len(boxes)} check boxes named Facile")
    return boxes[0]


def startup(app):
    # The caption is the search pattern of the list files: the program's real folder.
    caption = x_window_name(app.x_window)
    check(caption == app.caption(), f"window caption {caption!r}, expected {app.caption()!r}")
    main, name, shown = first_game(app)
    # To assistive technology it is a frame named after the program (app.main() finds it so),
    # and so is its icon: the caption, a path, means nothing when spoken.
    icon_name = x_property(app.x_window, "_NET_WM_ICON_NAME")
    check(icon_name == f'"{APP_TITLE}"', f"the window's icon name is {icon_name}")
    # A close box only, and a fixed size.
    buttons = x_frame_buttons(app.x_window)
    check(buttons == {"close"}, f"the main window asks for the title bar buttons {buttons}")
    sizes = x_size_hints(app.x_window)
    check(sizes == ((645, 457), (645, 457)), f"the main window's minimum and maximum: {sizes}")

    # The first game plays list 1, whose name the label shows; nothing judged yet.
    check(name in app.lists.names, f"list label {name!r} names none of {app.lists.names}")
    list_name, word, _ = app.lists.solve(shown)
    check(list_name == name, f"the word {word} is from {list_name!r}, the label says {name!r}")
    texts = main.texts()
    fields = app.fields(main, texts)
    check(fields.result is None and fields.score is None, f"result and score: {fields}")
    for text in ("Indovina la lettera che manca nella parola :", "Risultato :",
                 "Il tuo punteggio :",
                 "Clicca su una lettera (o premi un tasto sulla tastiera) per completare la "
                 "parola."):
        check(text in texts, f"{text!r} not on show; on show: {texts}")

    # The window: client area 633 x 445 inside a 6-pixel margin.
    _, _, width, height = extents(main.node)
    check((width, height) == (645, 457), f"the main window is {width} x {height}")

    # The letter keyboard: A to Z in two rows of 13 buttons of 44 x 44, 48 pixels apart across
    # and 50 down; "A" has the focus. Then the commands and easy mode, on.
    keys = {n.get_name(): n for n in main.nodes(Atspi.Role.PUSH_BUTTON) if len(n.get_name()) == 1}
    check(sorted(keys) == LETTERS, f"letter buttons {sorted(keys)}")
    ax, ay, _, _ = extents(keys["A"])
    for i, letter in enumerate(LETTERS):
        where = extents(keys[letter])
        expected = (ax + 48 * (i % 13), ay + 50 * (i // 13), 44, 44)
        check(where == expected, f"button {letter} at {where}, expected {expected}")
    check(has_state(keys["A"], Atspi.StateType.FOCUSED), "the A button has the focus at start")
    for command in ("Seguente", "Liste", "Nuove liste", "Autore", "Esci"):
        check(main.has_button(command), f"no {command!r} button; buttons: {main.buttons()}")
    check(has_state(facile_box(main), Atspi.StateType.CHECKED), "Facile is checked at start")

    app.screenshot(main)

    # "Esci" ends the program; the harness checks that it ends by itself with status 0.
    app.expect_quit()
    main.press("Esci")


def play(app):
    main, name, first = first_game(app)
    words = app.lists.words[name]
    check(len(words) == 4, f"list {name} must have four words for this scenario")

    # The right letter, tapped twice in a row: the first tap is judged, the second comes during
    # the pause after it and is no answer. After the pause (no sooner than a second after the
    # key) the result is emptied and the next word waits unanswered, the score still 1 / 1.
    _, word, letter = app.lists.solve(first)
    started = time.monotonic()
    app.type(letter.lower() * 2)
    app.wait_fields(main, word=word, result=f'"{letter}" CORRETTO', score="1 / 1",
                    progress="Parola 1 di 4")
    second = app.wait_pattern(main, other_than=first)
    check(time.monotonic() - started >= 0.95, "the next word came before the one-second pause")
    # The second tap was dropped, not kept for the next word, which stays unanswered.
    app.wait_fields(main, word=second, result=None, score="1 / 1", progress="Parola 2 di 4")
    time.sleep(0.3)
    fields = app.fields(main)
    check((fields.word, fields.result, fields.score) == (second, None, "1 / 1"),
          f"the second tap answered the next word: {fields}")

    # A wrong letter in easy mode: result and unchanged score, the word stays for another try.
    answer_wrong(app, main, second, "1 / 2")
    app.wait_fields(main, word=second)

    # Space on the focused letter button is one answer, a space (it does not press the button
    # too); Esc and Backspace are no answers.
    app.key("space")
    app.wait_fields(main, word=second, result='" " SBAGLIATO', score="1 / 2")
    app.key("Escape", "BackSpace")
    time.sleep(0.3)
    fields = app.fields(main)
    check(fields.result == '" " SBAGLIATO', f"Esc or Backspace was judged: {fields}")

    # The right letter with a real mouse click on its button.
    _, _, letter = app.lists.solve(second)
    main.click(letter)
    app.wait_fields(main, result=f'"{letter}" CORRETTO', score="2 / 2")
    third = app.wait_pattern(main, other_than=second)
    app.wait_fields(main, word=third, result=None, score="2 / 2", progress="Parola 3 di 4")

    # Easy mode off with a click on the check box: "Seguente" goes at once.
    facile = facile_box(main)
    app.click_at(facile)
    wait_for("Facile unchecked and Seguente gone",
             lambda: not has_state(facile, Atspi.StateType.CHECKED)
             and not main.has_button("Seguente"), seen=main.buttons)

    # A wrong letter held down for a second and a half with easy mode off: its first press
    # shows the word whole for the pause, then the last word comes; its repeats are no answers
    # (during the pause, nor after it), so the last word waits unanswered and the game goes on.
    wrong = app.lists.wrong_letter(app.lists.solve(third)[1])
    app.hold_key(wrong.lower(), 1.5)
    fourth = app.wait_pattern(main, other_than=third)
    app.wait_fields(main, word=fourth, result=None, score="2 / 3", progress="Parola 4 di 4")
    time.sleep(0.3)
    fields = app.fields(main)
    check((fields.word, fields.result, fields.score) == (fourth, None, "2 / 3")
          and app.window(APP_TITLE) is None,
          f"the held key answered more than once: {fields}, windows {app.titles()}")
    shown = sorted(app.lists.solve(w)[1] for w in (first, second, third, fourth))
    check(shown == sorted(words), f"a game shows every word once: {shown}, list {words}")

    # The last word right: after the pause, the final message under the application's title.
    # It names the words missed, in that order: the second (answered wrong before it was
    # answered right) and the third (answered wrong with easy mode off); two words of four were
    # right at the first try. "Chiudi", clicked, closes it.
    answer_right(app, main, fourth, "3 / 4")
    missed = [app.lists.solve(w)[1] for w in (second, third)]
    box = final_box(app, 3, 4, missed, first_try=2)
    x_windows = x_windows_of(app.pid)
    check(APP_TITLE in x_windows.values(), f"no X window titled {APP_TITLE!r}: {x_windows}")
    box.click(CLOSE_FINAL)
    app.wait_window_gone(APP_TITLE)

    # The ended game stays on screen: closing the message with "Chiudi" starts no new game;
    # the letters are disabled and the hint says how to play again.
    app.wait_active(main)
    last_word = app.lists.solve(fourth)[1]
    ended = app.wait_fields(main, word=last_word, result=None, score="3 / 4")
    check(ended.list_label == name + " :", f"the list label stays: {ended}")
    app.wait_game_over(main, True)
    app.screenshot(main)
    fields = app.fields(main)
    check(fields == ended, f"no new game after the final message: {fields}")


def chooser(app):
    main, name1, shown = first_game(app)
    answer_wrong(app, main, shown, "0 / 1")
    before = app.fields(main)

    def open_chooser(open_it):
        open_it()
        dialog = app.wait_window(CHOOSER_TITLE)
        app.wait_active(dialog)
        # Minimise, maximise and close, and a size of its own.
        dialog_id = dialog.x_id()
        buttons = x_frame_buttons(dialog_id)
        check(buttons == {"minimise", "maximise", "close"}, f"chooser title bar: {buttons}")
        low, high = x_size_hints(dialog_id)
        check(high is None or (low or (0, 0)) < high, f"the chooser is resizable: {low}, {high}")
        # Three list buttons, left to right lists 1, 2 and 3, named by their lists.
        names = [b.get_name() for b in dialog.list_buttons(app.lists.names)]
        check(sorted(names) == sorted(app.lists.names), f"list buttons: {dialog.describe()}")
        check(names[0] == name1, f"the first list button is list 1, {name1!r}: {names}")
        return dialog, names

    def word_list(dialog):
        lists = [n for n in dialog.nodes() if n.get_role() == Atspi.Role.LIST]
        check(len(lists) == 1, f"one word list in the chooser, found {len(lists)}")
        return lists[0], [lists[0].get_child_at_index(i)
                          for i in range(lists[0].get_child_count())]

    def words_on_display(dialog):
        return [item.get_name() for item in word_list(dialog)[1]]

    def pressed_in(dialog):
        return [b.get_name() for b in dialog.list_buttons(app.lists.names)
                if has_state(b, Atspi.StateType.CHECKED)]

    def wait_words(dialog, name):
        # The words in list order (these are plain capitals: alphabetical), the list's button
        # pressed in, the others not.
        expected = sorted(app.lists.words[name])
        wait_for(f"the words of {name}, {expected}, in the chooser, its button pressed in",
                 lambda: words_on_display(dialog) == expected and pressed_in(dialog) == [name],
                 seen=lambda: (words_on_display(dialog), pressed_in(dialog)))
        # Four words run down the first of three columns, each a third of the list's inside
        # wide (a narrower one would cut the words short), in rows of 23 pixels.
        box, items = word_list(dialog)
        bx, by, bw, _ = extents(box)
        for row, item in enumerate(items):
            x, y, w, h = extents(item)
            check(x == bx + 1 and y == by + 1 + 23 * row and h == 23
                  and (bw - 2) // 3 - 1 <= w <= (bw - 2) // 3,
                  f"word {item.get_name()} at {(x, y, w, h)} in a list at {extents(box)}")

    def main_as_before():
        # The list on display in the chooser is not the main window's until "Conferma".
        fields = app.fields(main)
        check(fields == before, f"the main window changed: {fields}, before {before}")

    # The commands are tab stops after the letters: from "A", Tab goes through "B" to "Z",
    # "Facile" and "Seguente" to "Liste", where Enter opens the chooser. Esc closes it.
    check(main.focused() == "A", f"{main.focused()!r} has the focus at start, not 'A'")
    app.key(*["Tab"] * 28)
    wait_for("'Liste' to have the focus", lambda: main.focused() == "Liste", seen=main.focused)
    dialog, names = open_chooser(lambda: app.key("Return"))
    wait_words(dialog, name1)
    app.key("Escape")
    app.wait_window_gone(CHOOSER_TITLE)
    app.wait_active(main)
    main_as_before()

    # Picking list 3 shows it in the chooser only; "Annulla" leaves the main window as it was.
    dialog, names = open_chooser(lambda: main.press("Liste"))
    wait_words(dialog, name1)
    app.click_at(dialog.list_buttons([names[2]])[0])
    wait_words(dialog, names[2])
    main_as_before()
    dialog.press("Annulla")
    app.wait_window_gone(CHOOSER_TITLE)
    app.wait_active(main)
    main_as_before()

    # Opened again, it shows the list played, still list 1. Picking list 2 and confirming
    # makes it the list played and starts a new game on it.
    dialog, names = open_chooser(lambda: main.press("Liste"))
    wait_words(dialog, name1)
    app.click_at(dialog.list_buttons([names[1]])[0])
    wait_words(dialog, names[1])
    main_as_before()
    app.screenshot(dialog)
    dialog.press("Conferma")
    app.wait_window_gone(CHOOSER_TITLE)
    app.wait_active(main)

    def word_of_list_2():
        now = app.fields(main)
        if now.word and "_" in now.word and app.lists.solve(now.word)[0] == names[1]:
            return now
        return None
    now = wait_for(f"a word of {names[1]}", word_of_list_2, seen=lambda: app.fields(main))
    check(now.list_label == names[1] + " :" and now.result is None and now.score is None,
          f"after Conferma: {now}")
    # A new game: the score counts from one word again.
    answer_right(app, main, now.word, "1 / 1")


def about(app):
    main, _, first = first_game(app)
    # A game under way: the first word right, the second wrong.
    answer_right(app, main, first, "1 / 1")
    current = app.wait_pattern(main, other_than=first)
    wrong = answer_wrong(app, main, current, "1 / 2")

    main.press("Autore")
    dialog = app.wait_window(ABOUT_TITLE)
    x_windows = x_windows_of(app.pid)
    check(ABOUT_TITLE in x_windows.values(), f"no X window titled {ABOUT_TITLE!r}: {x_windows}")
    texts = dialog.texts()
    for text in ("Tessivo", "Versione 1.0"):
        check(text in texts, f"{text!r} not in the About box: {dialog.describe()}")
    for start in ("Sviluppato da ", "Adattato e tradotto da "):
        check(any(t.startswith(start) and len(t) > len(start) for t in texts),
              f"no credit line {start!r}...: {dialog.describe()}")
    check(any("@" in b for b in dialog.buttons()), f"no contact address: {dialog.describe()}")
    x, y, w, h = extents(dialog.node)
    check(abs(x + w / 2 - 512) <= 30 and abs(y + h / 2 - 384) <= 30,
          f"the About box is centred on the 1024 x 768 screen: {(x, y, w, h)}")
    app.wait_active(dialog)
    app.screenshot(dialog)
    # A close box only, and a fixed size.
    dialog_id = dialog.x_id()
    buttons = x_frame_buttons(dialog_id)
    check(buttons == {"close"}, f"the About box asks for the title bar buttons {buttons}")
    low, high = x_size_hints(dialog_id)
    check(low == high == (w, h), f"the About box's minimum and maximum: {low}, {high}")

    # A letter typed while the box is open does not reach the game; Esc closes the box.
    app.type(app.lists.solve(current)[2].lower())
    time.sleep(0.3)
    check(app.window(ABOUT_TITLE) is not None, "a letter closed the About box")
    app.key("Escape")
    app.wait_window_gone(ABOUT_TITLE)
    app.wait_active(main)
    app.wait_fields(main, word=current, result=f'"{wrong}" SBAGLIATO', score="1 / 2")

    # "Chiudi", clicked, closes it too.
    main.press("Autore")
    dialog = app.wait_window(ABOUT_TITLE)
    app.wait_active(dialog)
    dialog.click("Chiudi")
    app.wait_window_gone(ABOUT_TITLE)
    app.wait_active(main)
    # The game goes on where it was: the same word, result and score, and the next right
    # answer counts on.
    app.wait_fields(main, word=current, result=f'"{wrong}" SBAGLIATO', score="1 / 2")
    answer_right(app, main, current, "2 / 2")


def replay(app):
    """A game with a word answered wrong and a word skipped; its final message offers
    "Ripeti gli errori", its default, pressed with Enter: a new game on just those two words,
    each once, its score counted from 0, and at its end, all right, the score alone."""
    main, name, first = first_game(app)
    check(len(app.lists.words[name]) == 4, f"list {name} must have four words for this scenario")
    # The first word wrong, then right; the second skipped ("Seguente", Alt+S); the others right.
    answer_wrong(app, main, first, "0 / 1")
    answer_right(app, main, first, "1 / 1")
    second = app.wait_pattern(main, other_than=first)
    app.wait_fields(main, word=second, result=None)
    app.key("alt+s")
    third = app.wait_pattern(main, other_than=second)
    app.wait_fields(main, word=third, result=None, score="1 / 1")
    answer_right(app, main, third, "2 / 3")
    fourth = app.wait_pattern(main, other_than=third)
    answer_right(app, main, fourth, "3 / 4")
    missed = [app.lists.solve(w)[1] for w in (first, second)]
    box = final_box(app, 3, 4, missed, first_try=2)
    # Behind the box the game is over.
    app.wait_game_over(main, True)
    app.screenshot(box)

    app.key("Return")
    app.wait_window_gone(APP_TITLE)
    app.wait_active(main)
    label = name + MISSED_SUFFIX + " :"
    shown = app.wait_pattern(main)
    app.wait_fields(main, word=shown, list_label=label, result=None, score=None,
                    progress="Parola 1 di 2")
    app.wait_game_over(main, False)
    asked = []
    for n in (1, 2):
        if n > 1:
            shown = app.wait_pattern(main, other_than=shown)
        asked.append(app.lists.solve(shown)[1])
        answer_right(app, main, shown, f"{n} / {n}")
    check(sorted(asked) == sorted(missed), f"the missed words {missed} played again as {asked}")

    # All right this time, at the first try: praise and the score alone. Esc gives "Chiudi": no
    # new game.
    final_box(app, 2, 2, [])
    app.key("Escape")
    app.wait_window_gone(APP_TITLE)
    app.wait_active(main)
    app.wait_fields(main, word=asked[-1], list_label=label, result=None, score="2 / 2")
    app.wait_game_over(main, True)

    # "Nuove liste" (Alt+N) starts a game on a new draw: the letters are back, and the hint.
    app.key("alt+n")
    shown = app.wait_pattern(main)
    fields = app.wait_fields(main, word=shown, result=None, score=None)
    check(fields.list_label == app.lists.solve(shown)[0] + " :", f"after Nuove liste: {fields}")
    app.wait_game_over(main, False)


def choose_list(app, main, name):
    """Plays a list from the chooser ("Liste"; a click on the list's button unless it is the
    list played, which is pressed in; "Conferma"). Returns the first word of the new game."""
    main.press("Liste")
    dialog = app.wait_window(CHOOSER_TITLE)
    app.wait_active(dialog)

    def pressed_in():
        return [b.get_name() for b in dialog.list_buttons(app.lists.names)
                if has_state(b, Atspi.StateType.CHECKED)]
    played = wait_for("a list button pressed in", pressed_in, seen=pressed_in)
    if played != [name]:
        app.click_at(dialog.list_buttons([name])[0])
        wait_for(f"the button of {name} pressed in", lambda: pressed_in() == [name],
                 seen=pressed_in)
    dialog.press("Conferma")
    app.wait_window_gone(CHOOSER_TITLE)
    app.wait_active(main)

    def new_game():
        now = app.fields(main)
        started = now.word and "_" in now.word and now.score is None
        return now.word if started and now.list_label == name + " :" else None
    return wait_for(f"a new game on {name}", new_game, seen=lambda: app.fields(main))


# How many games of the accented list the accents scenario may play to see a hidden "À" and
# another word's hidden accented letter: a game misses the first about once in four or five.
ACCENTS_GAMES = 12


def accents(app):
    """A list of accented capitals saved as UTF-8 by a Linux editor (accented-lists/), played on
    an Italian keyboard: its words are shown right, the keyboard grows a row for its accented
    capitals, a hidden "À" is answered with the Italian keyboard's à key and another word's
    hidden accented letter with a click on its button. The hidden letter is drawn at random:
    the words are played (the others skipped) until both have come."""
    # The Italian layout types à with a key of its own (xdotool then presses that key).
    layout = x_keyboard_layout()
    check(layout == "it", f"the keyboard layout is {layout!r}, not the Italian one")
    agrave_key = x_keycode("agrave")
    check(agrave_key != 0, "no key of the keyboard types à")
    main, _, _ = first_game(app)
    accented = [n for n, words in app.lists.words.items() if not all(w.isascii() for w in words)]
    check(len(accented) == 1, f"one test list of accented words, not {accented}")
    accented = accented[0]
    words = app.lists.words[accented]
    extra = app.lists.beyond_a_to_z(accented)
    plain = next(n for n in app.lists.names if n != accented)

    # A list of A to Z: the keyboard has the letters only, the window its usual size.
    choose_list(app, main, plain)
    check([c for c, _ in main.keyboard()] == LETTERS, f"keyboard of {plain}: {main.keyboard()}")
    wx, wy, ww, wh = extents(main.node)
    check((ww, wh) == (645, 457), f"the main window is {ww} x {wh} for a list of A to Z")
    liste = extents(main.button("Liste"))

    # The accented list: a row under "N" to "Z" of its other characters in code page order,
    # like the letters' buttons; the window and the panels under the keyboard 50 pixels lower.
    choose_list(app, main, accented)
    keys = dict(main.keyboard())
    check(list(keys) == LETTERS + extra, f"keyboard of {accented}: {list(keys)}, not {extra}")
    ax, ay, _, _ = extents(keys["A"])
    for i, character in enumerate(extra):
        where = extents(keys[character])
        expected = (ax + 48 * (i % 13), ay + 100 + 50 * (i // 13), 44, 44)
        check(where == expected, f"button {character} at {where}, expected {expected}")
    wx2, wy2, ww, wh = extents(main.node)
    rows = (len(extra) + 12) // 13
    check((ww, wh) == (645, 457 + 50 * rows), f"the main window is {ww} x {wh}, {rows} row(s) more")
    moved = extents(main.button("Liste"))
    check(moved[0] - wx2 == liste[0] - wx and moved[1] - wy2 == liste[1] - wy + 50 * rows,
          f"'Liste' at {moved} in a window at {(wx2, wy2)}, before {liste} in one at {(wx, wy)}")
    app.screenshot(main)
    # The row's buttons are tab stops after "Z", before "Facile".
    check(main.focused() == "A", f"{main.focused()!r} has the focus, not 'A'")
    for tabs, focused in ((25, "Z"), (1, extra[0]), (len(extra) - 1, extra[-1]), (1, "Facile")):
        app.key(*["Tab"] * tabs)
        wait_for(f"{focused!r} to have the focus", lambda: main.focused() == focused,
                 seen=main.focused)
    app.key(*["shift+Tab"] * (26 + len(extra)))
    wait_for("'A' to have the focus again", lambda: main.focused() == "A", seen=main.focused)

    # The words: a hidden "À" typed with the à key, then another word's hidden accented letter
    # clicked; the others skipped, but for the last word of a game, answered right.
    typed = clicked = None  # the words answered so
    whole = set()  # the words seen whole on screen
    for game in range(1, ACCENTS_GAMES + 1):
        if game > 1:
            choose_list(app, main, accented)
        right, asked, skipped, shown = 0, 0, [], None
        while asked < len(words):
            shown = app.wait_pattern(main, other_than=shown)
            asked += 1
            _, word, hidden = app.lists.solve(shown)
            if hidden == "À" and typed is None:
                app.key("agrave")
                typed = word
            elif hidden not in LETTERS and clicked is None and word != typed:
                app.click_at(main.button(hidden))
                clicked = word
            elif asked == len(words):
                if hidden in LETTERS:
                    app.type(hidden.lower())
                else:
                    app.click_at(main.button(hidden))
            else:
                app.key("alt+s")
                skipped.append(word)
                continue
            right += 1
            app.wait_fields(main, word=word, result=f'"{hidden}" CORRETTO',
                            score=f"{right} / {asked}")
            whole.add(word)
        # The final message names the words skipped as they are written; Esc gives "Chiudi".
        final_box(app, right, asked, skipped)
        whole.update(skipped)
        app.key("Escape")
        app.wait_window_gone(APP_TITLE)
        app.wait_active(main)
        app.wait_fields(main, list_label=accented + " :", result=None,
                        score=f"{right} / {asked}")
        app.wait_game_over(main, True)
        if typed and clicked:
            break
    check(typed and clicked, f"in {ACCENTS_GAMES} games no hidden À (answered: {typed}) or "
          f"no other hidden accented letter (answered: {clicked})")
    print(f"accents: À typed in {typed}, an accented letter clicked in {clicked}, in {game} "
          f"game(s)")
    check("CITTÀ" in whole, f"CITTÀ was never shown whole; words shown whole: {whole}")
    # The key typed was the layout's own: xdotool left the keyboard map as it was.
    check(x_keycode("agrave") == agrave_key, "the key of à changed while it was typed")


def speech(app):
    """The screen reader says each result with the score in one announcement, and the next word
    with its gap and its number in the game."""
    spoken = Speech()
    main, _, first = first_game(app)
    heard = len(spoken.lines())

    wrong = answer_wrong(app, main, first, "0 / 1")
    heard = spoken.wait_said(f'"{wrong}" SBAGLIATO, 0 / 1', after=heard)

    _, _, letter = app.lists.solve(first)
    answer_right(app, main, first, "1 / 1")
    heard = spoken.wait_said(f'"{letter}" CORRETTO, 1 / 1', after=heard)
    second = app.wait_pattern(main, other_than=first)
    heard = spoken.wait_line(f"the word {second} with its gap, then 'Parola 2 di 4'",
                             lambda line: spells(line, second) and says(line, "Parola 2 di 4"),
                             after=heard)

    # With easy mode off a wrong answer shows the word whole for a pause: the result, the score
    # and the word spelled make one announcement, "Si scrive: ..." (the speech server hands it
    # to its output sentence by sentence: a line each); then the next word. Easy mode goes off
    # by its key, Alt+F, which is no answer; the box has no focus, so its state is announced.
    facile = facile_box(main)
    app.key("alt+f")
    wait_for("Facile unchecked", lambda: not has_state(facile, Atspi.StateType.CHECKED))
    app.wait_fields(main, word=second, score="1 / 1")
    heard = spoken.wait_said("Facile non attivo", after=heard)
    _, word, _ = app.lists.solve(second)
    wrong = answer_wrong(app, main, second, "1 / 2")
    third = app.wait_pattern(main, other_than=second)
    heard = spoken.wait_said(f'"{wrong}" SBAGLIATO, 1 / 2', after=heard)
    heard = spoken.wait_said("Si scrive: " + " ".join(word), after=heard - 1)
    heard = spoken.wait_spelled(third, after=heard)

    # At the end of the game the player hears the words to practise (here the first two,
    # answered wrong), which the final message names: the screen reader reads it as it comes up,
    # and then its focused button, which spells them. The last word is typed, as the third was:
    # when both hide the same letter, the second press of a key must count as much as the first.
    answer_right(app, main, third, "2 / 3")
    fourth = app.wait_pattern(main, other_than=third)
    _, word, letter = app.lists.solve(fourth)
    app.type(letter.lower())
    app.wait_fields(main, word=word, result=f'"{letter}" CORRETTO', score="3 / 4")
    missed = [app.lists.solve(w)[1] for w in (first, second)]
    final_box(app, 3, 4, missed, first_try=2)
    # The box's text is on the accessibility bus (final_box read it there). Orca reads it with
    # the alert when its labels are showing by the time it presents the alert, which a loaded
    # machine sometimes misses; the words spelled with the focused button are always heard.
    heard = spoken.wait_said(APP_TITLE, after=heard)
    spoken.wait_said("Da ripassare: " + " ".join(missed[0]), after=heard - 1)
    announced = [n.get_name() for n in walk(main.node)
                 if n.get_role() == Atspi.Role.NOTIFICATION]
    check(len(announced) == 1 and says(announced[0], "Da ripassare")
          and all(spells(announced[0], word) for word in missed),
          f"the last announcement, {announced}, does not spell the words to practise {missed}")


# The colours of the result field (white text on them) and of the mark of the hidden letter.
MAROON, RIGHT_GREEN, WRONG_RED, BLUE, WHITE = \
    (128, 0, 0), (0, 100, 0), (180, 0, 0), (0, 0, 255), (255, 255, 255)


def label_named(main, name):
    found = [n for n in walk(main.node) if n.get_role() == Atspi.Role.LABEL
             and n.get_name() == name]
    check(len(found) == 1, f"{len(found)} labels named {name!r}")
    return found[0]


def shows(fields, expected):
    """Whether the fields read are those expected (a dict of some of them)."""
    return all(getattr(fields, k) == v for k, v in expected.items())


def facile_off(app, main):
    """Easy mode off by its key, Alt+F (no answer)."""
    facile = facile_box(main)
    app.key("alt+f")
    wait_for("Facile unchecked", lambda: not has_state(facile, Atspi.StateType.CHECKED))


def grab_while(app, node, name, showing, fits):
    """Grabs the node's place on screen while showing() holds, until a picture fits (what is
    read through the accessibility bus can come before it is painted). Returns that picture,
    or None when showing() stopped holding first; fails when none fits for WAIT_S."""
    deadline = time.monotonic() + 10
    while True:
        picture = app.grab(node, name)
        if not showing():
            return None
        if fits(picture):
            return picture
        check(time.monotonic() < deadline,
              f"the {name} never looked right; its commonest colour: {picture.commonest()}")


def shown_after_mistake(app):
    """With easy mode off a wrong answer shows the word whole in the word panel for the
    one-second pause, its hidden letter painted in maroon and underlined, with the result and
    the score; then the next word comes, unanswered. The pause can be over before the screen is
    grabbed on a busy machine: then the next word is answered wrong too (three at most)."""
    main, _, shown = first_game(app)
    panel = label_named(main, shown)
    facile_off(app, main)
    # Below the strip of the list's name and the word's number, in the word panel.
    strip = sum(extents(label_named(main, "Parola 1 di 4"))[1::2]) - extents(panel)[1]

    def maroon(picture):
        return [(x, y) for x, y in picture.where(lambda *c: near(c, MAROON, 16)) if y >= strip]

    def blue(picture):
        return [(x, y) for x, y in picture.where(lambda *c: near(c, BLUE, 60)) if y >= strip]

    def hole(picture):
        """Where the "_" of the word with its hole is across: its ink goes below the capitals'
        (the blue ink in the lowest rows), or None."""
        ink = blue(picture)
        bottom = max((y for _, y in ink), default=0)
        under = [x for x, y in ink if y >= bottom - 1]
        return (min(under) + max(under)) / 2 if under and max(under) - min(under) > 10 else None

    for asked in (1, 2, 3):
        _, word, _ = app.lists.solve(shown)
        at = shown.index("_")
        wrong = app.lists.wrong_letter(word)
        hole_at = hole(grab_while(app, panel, "pattern", lambda: app.word(main) == shown,
                                  lambda p: hole(p) is not None))
        app.key(wrong.lower())
        pause = dict(word=word, result=f'"{wrong}" SBAGLIATO', score=f"0 / {asked}",
                     progress=f"Parola {asked} di 4")
        app.wait_fields(main, **pause)
        picture = grab_while(app, panel, "word", lambda: shows(app.fields(main), pause),
                             lambda p: len(maroon(p)) >= 30)
        # Then the next word, with no result and the score of the pause.
        next_shown = app.wait_pattern(main)
        app.wait_fields(main, word=next_shown, result=None, score=f"0 / {asked}",
                        progress=f"Parola {asked + 1} di 4")
        if picture is not None:
            break
        print(f"the pause after {word} was over before the screen was grabbed")
        shown = next_shown
    check(picture is not None, "no picture of the word panel in three pauses")

    # The maroon letter is where the hole was (the word is centred: a letter and "_" differ a
    # little in width), with blue letters on either side but at the word's ends; and it is
    # underlined: it goes lower than they do.
    ink, red = blue(picture), maroon(picture)
    left, right = min(x for x, _ in red), max(x for x, _ in red)
    check(left - 4 <= hole_at <= right + 4
          and any(x < left for x, _ in ink) == (at > 0)
          and any(x > right for x, _ in ink) == (at < len(word) - 1),
          f"the maroon letter of {word}, at x {left} to {right}, is not letter {at + 1}, where "
          f"the hole was (x {hole_at}): blue from x {min(x for x, _ in ink)} to "
          f"{max(x for x, _ in ink)}")
    check(max(y for _, y in red) > max(y for _, y in ink) + 1,
          f"the maroon letter of {word} is not underlined: it ends at y "
          f"{max(y for _, y in red)}, the blue letters at {max(y for _, y in ink)}")


def result_colours(app):
    """The result field: maroon while empty, white on green with a check mark for a right
    answer, white on red with a cross for a wrong one, read from the screen; its place and the
    score's in the answer bar."""
    main, _, shown = first_game(app)
    result, mark = app.result_field(main)
    score = app.labelled(main, "Il tuo punteggio :")
    bx, by, _, _ = extents(result.get_parent())
    for field, expected in ((result, (8, 30, 412, 53)), (score, (426, 32, 200, 49))):
        x, y, w, h = extents(field)
        check((x - bx, y - by, w, h) == expected,
              f"{field.get_name()!r} at {(x - bx, y - by, w, h)} in the answer bar, not {expected}")
    rx, _, _, _ = extents(result)
    mx, _, mw, _ = extents(mark)
    check(rx <= mx and mx + mw <= rx + 44, f"the mark at x {mx} to {mx + mw}, the result at {rx}")

    def look(what, text, colour, mark_text):
        """Waits for the result text, then for the field to look so while it shows that text;
        returns False when the text went first (the pause after a right answer was over)."""
        app.wait_fields(main, result=text)
        white = 0 if text is None else 20

        def fits(picture):
            return (near(picture.commonest(), colour)
                    and len(picture.where(lambda *c: near(c, WHITE, 30))) >= white)
        picture = grab_while(app, result, what, lambda: app.fields(main).result == text, fits)
        if picture is None:
            return False
        check(mark.get_name() == mark_text,
              f"{what}: the mark reads {mark.get_name()!r}, not {mark_text!r}")
        return True

    check(look("result-empty", None, MAROON, ""), "the empty result changed")
    wrong = answer_wrong(app, main, shown, "0 / 1")
    check(look("result-wrong", f'"{wrong}" SBAGLIATO', WRONG_RED, "✗"), "the result changed")
    for _ in range(3):
        _, _, letter = app.lists.solve(shown)
        app.key(letter.lower())
        if look("result-right", f'"{letter}" CORRETTO', RIGHT_GREEN, "✓"):
            break
        print("the pause was over before the screen was grabbed")
        shown = app.wait_pattern(main, other_than=shown)
    else:
        raise AssertionError("no picture of a right answer's result in three pauses")
    # After the pause the field is empty again.
    app.wait_pattern(main, other_than=shown)
    check(look("result-emptied", None, MAROON, ""), "the emptied result changed")


def leave_question(app):
    """Leaving a game under way ("Esci", the close box, "Nuove liste") asks first; going on
    playing (the default, and Esc) keeps the game as it was; nothing answered, no question."""
    main, name, shown = first_game(app)
    answer_wrong(app, main, shown, "0 / 1")
    before = app.fields(main)
    cases = [
        # (how the game is left, the question, its leaving button, how it is answered)
        ("Esci", QUIT_QUESTION, "Esci", "click"),
        ("close box", QUIT_QUESTION, "Esci", "Escape"),
        ("Nuove liste", NEW_LISTS_QUESTION, "Nuove liste", "Return"),
    ]

    def leave(how):
        if how == "close box":
            app.click_close_box(main)
        else:
            main.press(how)

    def question(text, leaving):
        box = app.wait_window(APP_TITLE)
        app.wait_active(box)
        check(box.texts() == [text] and box.buttons() == [KEEP_PLAYING, leaving],
              f"the question: {box.describe()}")
        wait_for(f"{KEEP_PLAYING!r} to have the focus", lambda: box.focused() == KEEP_PLAYING,
                 seen=box.focused)
        return box

    for how, text, leaving, answer in cases:
        leave(how)
        box = question(text, leaving)
        if answer == "click":
            box.click(KEEP_PLAYING)
        else:
            app.key(answer)
        app.wait_window_gone(APP_TITLE)
        app.wait_active(main)
        app.wait_fields(main, **before._asdict())
        app.wait_game_over(main, False)

    # New lists, asked for and confirmed: a new game, nothing answered in it. New lists then
    # come at once.
    main.press("Nuove liste")
    question(NEW_LISTS_QUESTION, "Nuove liste").click("Nuove liste")
    app.wait_window_gone(APP_TITLE)
    shown = app.wait_pattern(main)
    app.wait_fields(main, word=shown, result=None, score=None, progress="Parola 1 di 4")
    main.press("Nuove liste")
    time.sleep(0.3)
    check(app.window(APP_TITLE) is None, f"new lists asked for with nothing answered: "
          f"{app.titles()}")
    shown = app.wait_pattern(main)
    # Something answered: the close box asks, and "Esci" there ends the program.
    app.wait_active(main)
    answer_wrong(app, main, shown, "0 / 1")
    app.click_close_box(main)
    box = question(QUIT_QUESTION, "Esci")
    app.expect_quit()
    box.click("Esci")


def final_choices(app):
    """The final message's buttons: "Nuova partita" plays the same list again from its first
    word; "Seguente" on the last word ends the game at once, the word missed; Esc gives
    "Chiudi", which leaves the ended game on screen."""
    main, name, shown = first_game(app)
    words = app.lists.words[name]
    for n in range(1, len(words) + 1):
        if n > 1:
            shown = app.wait_pattern(main, other_than=shown)
        answer_right(app, main, shown, f"{n} / {n}")
    box = final_box(app, len(words), len(words), [])
    box.click(NEW_GAME)
    app.wait_window_gone(APP_TITLE)
    app.wait_active(main)
    shown = app.wait_pattern(main)
    fields = app.wait_fields(main, word=shown, result=None, score=None,
                             progress=f"Parola 1 di {len(words)}")
    check(fields.list_label == name + " :" and app.lists.solve(shown)[0] == name,
          f"Nuova partita played another list: {fields}, not {name}")
    app.wait_game_over(main, False)

    # The first word right, then every word skipped with "Seguente" (Alt+S), the last one too.
    answer_right(app, main, shown, "1 / 1")
    skipped = []
    for n in range(2, len(words) + 1):
        shown = app.wait_pattern(main, other_than=shown)
        app.wait_fields(main, word=shown, result=None, progress=f"Parola {n} di {len(words)}")
        app.key("alt+s")
        skipped.append(app.lists.solve(shown)[1])
    final_box(app, 1, len(words), skipped)
    app.key("Escape")
    app.wait_window_gone(APP_TITLE)
    app.wait_active(main)
    app.wait_fields(main, word=shown, list_label=name + " :")
    app.wait_game_over(main, True)


# The folders where no game can be played: the error box that comes first, if any, and the hint.
NO_GAME = {
    "no_game_two_lists": ("ci sono solo 2 liste di parole", TOO_FEW_LISTS_HINT),
    "no_game_one_letter": (None, NO_GAME_HINT),
}


def no_game(app):
    """No game can be played: two lists only (an error, then the hint to add lists), or lists
    of one-letter words, never asked (the hint to draw other lists). The letters are disabled,
    the word panel waits for a word; "Nuove liste" draws again, asking nothing."""
    error, hint = NO_GAME[app.scenario]

    def error_box():
        box = app.wait_window(APP_TITLE)
        check(len(box.texts()) == 1 and error in box.texts()[0], f"the error: {box.describe()}")
        box.press("OK")
        app.wait_window_gone(APP_TITLE)

    if error:
        error_box()
    main = app.main()
    for attempt in range(2):
        app.wait_play_state(main, hint)
        fields = app.wait_fields(main, result=None, score=None, progress=None)
        check(NO_WORD in main.texts() and fields.word is None, f"a word on show: {fields}")
        app.wait_active(main)
        app.key("a")
        time.sleep(0.3)
        fields = app.fields(main)
        check(fields.result is None and fields.score is None, f"a letter was judged: {fields}")
        if attempt == 0:
            main.press("Nuove liste")
            if error:
                error_box()


SCENARIOS = {f.__name__: f for f in (startup, play, replay, chooser, about, accents, speech,
                                     shown_after_mistake, result_colours, leave_question,
                                     final_choices)}
SCENARIOS.update({name: no_game for name in NO_GAME})
SCENARIOS.update(sound_x11=sound, sound_wayland=sound, sound_x11_switched_off=sound_switched_off)
SCENARIOS.update(voice=voice, voice_recording=voice_recording,
                 voice_unavailable=voice_unavailable)
SCENARIOS.update(LESSON_SCENARIOS)
SCENARIOS.update(PUPILS_SCENARIOS)
SCENARIOS.update(RESULTS_SCENARIOS)
SCENARIOS["soak"] = soak  # run by run-soak.sh


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in SCENARIOS:
        print(f"usage: scenarios.py {{{'|'.join(SCENARIOS)}}}", file=sys.stderr)
        return 2
    app = App()
    try:
        SCENARIOS[sys.argv[1]](app)
    except Exception as error:  # noqa: BLE001 - every failure is reported the same way
        print(f"FAILED: {error}", file=sys.stderr)
        traceback.print_exc()
        try:
            print(f"windows: {[w.describe() for w in app.windows()]}", file=sys.stderr)
        except Exception:  # noqa: BLE001 - the program may be gone; the failure says enough
            pass
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
