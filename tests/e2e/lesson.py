"""End-to-end scenarios of the lesson a teacher prepares in the list chooser and of the lists in
play: what is hidden, how the words are written and how many a game has, kept in the settings
for the next start (the school's defaults under the user's choices); a list kept always in play,
and dropped once its file has gone; lists given on the command line; the chooser's option bar.

They play tests/e2e/lesson-lists: "casa" has many words with a double consonant and some
without, "cielo" none with one, "orto" a few; each list has words with an H. Several of them
end the program and start it again with the same settings folders (App.start).
"""

import configparser
import os

from tessivo_e2e import APP_TITLE, CHOOSER_TITLE, FITTING_RE, HINT, KEEP_IN_PLAY, LETTERS, \
    ON_DISPLAY_RE, Atspi, check, choice_box, chooser_option, chooser_words, final_box, \
    first_game, has_state, near, wait_for

BLUE, YELLOW = (0, 0, 255), (255, 255, 0)
VOWELS = set("AEIOUÀÈÉÌÒÓÙ")
# What is hidden: its name in the chooser, and what the list label adds ("" for any letter).
HIDE_NAMES = {"": "Una lettera qualsiasi", "doppie": "Le doppie", "acca": "L'acca"}
NO_FITTING_HINT = "Nessuna parola di questa lista è adatta a «{}»: premi «Liste» per cambiare"
FILE_DIALOG_TITLE = "Scegli una lista di parole"
# The lesson chosen in the lesson_choices scenario: each drop-down's caption and item, and what
# the settings file then holds in its [lezione] group.
LESSON = [("Cosa nascondere:", "Le doppie"), ("Scrivi le parole:", "in stampato minuscolo"),
          ("Parole per partita:", "10")]
LESSON_KEPT = {"nascondere": "doppie", "scrivi": "minuscolo", "parole_per_partita": "10"}


def doubled_at(word, i):
    """Whether letter i of the word is a consonant written twice, it and a neighbour."""
    return word[i] not in VOWELS and (word[i - 1 : i] == word[i] or word[i + 1 : i + 2] == word[i])


# Where a choice of what to hide may put the gap (word, place) -> bool.
HIDDEN_AT = {"": lambda word, i: True, "doppie": doubled_at, "acca": lambda word, i: word[i] == "H"}


def fits(word, practised):
    return any(HIDDEN_AT[practised](word, i) for i in range(len(word)))


def settings_path(app):
    return os.path.join(app.work, "config", "tessivo", "tessivo.conf")


def school_settings_path(app):
    return os.path.join(app.work, "config-dirs", "tessivo", "tessivo.conf")


def read_settings(app):
    """The user's settings file as {group: {key: value}} ({} when there is none)."""
    parser = configparser.ConfigParser(interpolation=None)
    parser.read(settings_path(app), encoding="utf-8")
    return {section: dict(parser[section]) for section in parser.sections()}


def write_file(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def started(app):
    """The main window of a program just started, and its list label read as (name, notes)."""
    main = app.main()
    label = wait_for("a list label", lambda: app.fields(main).list_label,
                     seen=main.texts)
    return main, app.lists.label_of(label)


def check_shown(app, shown, practised, small):
    """Checks a word shown with its gap against the lesson: its letters' case, where its gap is.
    Returns (list name, word, hidden letter) as the test lists have them (capitals)."""
    check(shown == (shown.lower() if small else shown.upper()),
          f"the word {shown!r} is not in {'small' if small else 'capital'} letters")
    found = app.lists.solve(shown.upper())
    check(HIDDEN_AT[practised](found[1], shown.index("_")),
          f"the gap of {shown!r} is not where «{HIDE_NAMES[practised]}» hides a letter")
    return found


def check_lesson_game(app, main, name, practised, small, per_game=0):
    """Checks the first game on list `name` of a lesson: the list label with what is practised,
    the letter buttons in the lesson's case, and the word and its number ("Parola 1 di N": the
    words that fit, at most per_game) or, when no word of the list fits, the hint that says so.
    Returns the word shown (None: none)."""
    label = name + (f" ({practised})" if practised else "") + " :"
    app.wait_fields(main, list_label=label)
    letters = [c for c, _ in main.keyboard()]
    expected = [c.lower() for c in LETTERS] if small else LETTERS
    check(letters == expected, f"the letter buttons read {letters}")
    fitting = [w for w in app.lists.words[name] if fits(w, practised)]
    if not fitting:
        app.wait_play_state(main, NO_FITTING_HINT.format(HIDE_NAMES[practised]))
        check(app.fields(main).word is None, f"a word on show: {app.fields(main)}")
        return None
    shown = app.wait_pattern(main)
    check_shown(app, shown, practised, small)
    asked = min(per_game, len(fitting)) if per_game else len(fitting)
    app.wait_fields(main, word=shown, progress=f"Parola 1 di {asked}")
    return shown


def show_list(app, dialog, name):
    """Shows a drawn list in the chooser with a click on its button (unless it is on display)."""
    if chooser_option(dialog, ON_DISPLAY_RE)[1] != name:
        app.click_at(dialog.list_buttons([name])[0])
    wait_on_display(app, dialog, name, drawn=True)


def wait_on_display(app, dialog, name, drawn):
    """Waits until the chooser shows the list: its words, in list order (these are plain
    capitals: alphabetical), "In mostra" naming it, and its button pressed in (drawn) or none
    (a list from elsewhere)."""
    expected = sorted(app.lists.words[name])

    def pressed_in():
        return [b.get_name() for b in dialog.list_buttons(app.lists.names)
                if has_state(b, Atspi.StateType.CHECKED)]

    def seen():
        return chooser_words(dialog), dialog.texts(), pressed_in()
    wait_for(f"the list {name} on display in the chooser",
             lambda: chooser_words(dialog) == expected
             and chooser_option(dialog, ON_DISPLAY_RE)[1] == name
             and pressed_in() == ([name] if drawn else []), seen=seen)


def confirm(app, dialog, main):
    dialog.press("Conferma")
    app.wait_window_gone(CHOOSER_TITLE)
    app.wait_active(main)


def lesson_choices(app):
    """"Le doppie", "in stampato minuscolo" and "10" chosen in the chooser on a list of many
    words with double consonants: the game asks ten of them, each with its gap on a double
    consonant, in small letters, with small letter buttons and results; the choices are kept
    in the settings file and the program started again plays with them."""
    main, _, _ = first_game(app)
    dialog = app.open_chooser(main)
    show_list(app, dialog, "casa")
    for caption, item in LESSON:
        app.choose(dialog, caption, item)
    words = app.lists.words["casa"]
    doubles = [w for w in words if fits(w, "doppie")]
    check(10 < len(doubles) < len(words), "casa must have more than ten words with a double "
          "consonant, and words without one")
    wait_for("the chooser to count the words with a double consonant",
             lambda: chooser_option(dialog, FITTING_RE).groups()
             == (str(len(doubles)), str(len(words))), seen=dialog.texts)
    confirm(app, dialog, main)

    shown = check_lesson_game(app, main, "casa", "doppie", True, per_game=10)
    _, word, letter = check_shown(app, shown, "doppie", True)
    app.type(letter.lower())
    app.wait_fields(main, word=word.lower(), result=f'"{letter.lower()}" CORRETTO', score="1 / 1")
    asked, skipped = [word], []
    for n in range(2, 11):
        shown = app.wait_pattern(main, other_than=shown)
        app.wait_fields(main, word=shown, progress=f"Parola {n} di 10")
        asked.append(check_shown(app, shown, "doppie", True)[1])
        app.key("alt+s")
        skipped.append(asked[-1].lower())
    check(len(set(asked)) == 10 and set(asked) <= set(doubles),
          f"the game asked {asked}, not ten words of {doubles}")
    final_box(app, 1, 10, skipped)
    app.key("Escape")
    app.wait_window_gone(APP_TITLE)
    app.wait_game_over(main, True)

    kept = read_settings(app).get("lezione")
    check(kept == LESSON_KEPT, f"the settings file holds {kept}, not {LESSON_KEPT}")
    app.quit(main)

    again = app.start()
    try:
        main, (name, _) = started(again)
        check_lesson_game(again, main, name, "doppie", True, per_game=10)
        dialog = again.open_chooser(main)
        for caption, item in LESSON:
            check(choice_box(dialog, caption).get_name() == item,
                  f"started again, {caption!r} reads {choice_box(dialog, caption).get_name()!r}")
        dialog.press("Annulla")
        again.wait_window_gone(CHOOSER_TITLE)
        again.quit(main)
    finally:
        again.stop()


# A school's settings, and what each start shows with the user's own settings over them.
SCHOOL = "[lezione]\nnascondere=acca\nscrivi=minuscolo\n"
SCHOOL_CASES = [
    # (the user's settings file, or None; what the list label adds; small letters)
    (None, "acca", True),
    ("[lezione]\nnascondere=doppie\n", "doppie", True),
    ("[lezione]\nscrivi=lista\n", "acca", False),
]


def school_default(app):
    """A school's settings ($XDG_CONFIG_DIRS/tessivo/tessivo.conf) give every choice the user's
    settings do not make; starting does not write the user's settings."""
    main, (name, notes) = started(app)
    check(notes == "", f"with no settings the list label adds {notes!r}")
    app.quit(main)
    write_file(school_settings_path(app), SCHOOL)
    for user, practised, small in SCHOOL_CASES:
        if user is None:
            if os.path.exists(settings_path(app)):
                os.remove(settings_path(app))
        else:
            write_file(settings_path(app), user)
        print(f"the user's settings: {user!r}")
        again = app.start()
        try:
            main, (name, _) = started(again)
            check_lesson_game(again, main, name, practised, small)
            again.quit(main)
        finally:
            again.stop()
        if user is None:
            check(not os.path.exists(settings_path(app)), "starting wrote the user's settings")


# A teacher's own list, outside the list folders.
TEACHERS_LIST = ("animali", ["GATTO", "CANE", "PECORA", "MUCCA", "GALLO"])


def open_other_list(app, dialog, path):
    """Opens a list file with "Altra lista…": its path written in the file dialog's file name
    field, then "Apri"."""
    dialog.press("Altra lista…")
    app.answer_file_dialog(FILE_DIALOG_TITLE, path, "Apri")


def kept_list(app):
    """A list opened with "Altra lista…", "Gioca sempre con questa lista" ticked (Alt+G) and
    confirmed: played at once, kept in the settings, the first list at the next start and at
    "Nuove liste". Once its file has gone, the next start says so and lets it go."""
    name, words = TEACHERS_LIST
    app.lists.add(name, words)
    path = os.path.join(app.work, "maestra", name + ".txt")
    write_file(path, "\n".join(words) + "\n")
    main, _, _ = first_game(app)
    dialog = app.open_chooser(main)
    open_other_list(app, dialog, path)
    wait_on_display(app, dialog, name, drawn=False)
    keep = [n for n in dialog.nodes(Atspi.Role.CHECK_BOX) if n.get_name() == KEEP_IN_PLAY]
    check(len(keep) == 1 and not has_state(keep[0], Atspi.StateType.CHECKED),
          f"the check box {KEEP_IN_PLAY!r}, not ticked: {keep}")
    app.key("alt+g")
    wait_for(f"{KEEP_IN_PLAY!r} ticked", lambda: has_state(keep[0], Atspi.StateType.CHECKED))
    confirm(app, dialog, main)
    check_lesson_game(app, main, name, "", False)
    kept = read_settings(app).get("liste", {}).get("sempre")
    check(kept == path, f"the settings keep {kept!r} always in play, not {path!r}")
    app.quit(main)

    again = app.start()
    try:
        main, _ = started(again)
        shown = check_lesson_game(again, main, name, "", False)
        # A word answered wrong, then new lists: a new game, on the kept list first again.
        again.wait_active(main)
        wrong = again.lists.wrong_letter(again.lists.solve(shown)[1])
        again.key(wrong.lower())
        again.wait_fields(main, result=f'"{wrong}" SBAGLIATO', score="0 / 1")
        main.press("Nuove liste")
        again.wait_window(APP_TITLE).press("Nuove liste")
        again.wait_window_gone(APP_TITLE)
        again.wait_fields(main, result=None, score=None)
        check_lesson_game(again, main, name, "", False)
        again.quit(main)
    finally:
        again.stop()

    os.remove(path)
    again = app.start()
    try:
        box = again.wait_window(APP_TITLE)
        text = " ".join(box.texts())
        check(f'La lista "{name}"' in text and path in text
              and "non è più sempre in gioco" in text, f"the message: {box.describe()}")
        box.press("OK")
        main, (drawn, _) = started(again)
        check(drawn in ("casa", "cielo", "orto"), f"the first list is {drawn}")
        check(read_settings(again).get("liste", {}).get("sempre") is None,
              f"the gone list is still kept: {read_settings(again)}")
        again.quit(main)
    finally:
        again.stop()


# Lists outside the list folders, given on the command line.
GIVEN = {"gita": ["ZAINO", "PANINO", "BORRACCIA", "MAPPA"],
         "museo": ["QUADRO", "STATUA", "GUIDA"]}
GIVEN_CASES = [
    # (what is given, for the lists' paths; the lists then drawn first, in order)
    ("a full path", lambda paths: [paths["gita"]], ["gita"]),
    ("a path from the folder it is started in", lambda paths: ["../gite/gita.txt"], ["gita"]),
    ("a file URL and a path", lambda paths: ["file://" + paths["museo"], paths["gita"]],
     ["museo", "gita"]),
]


def given_lists(app):
    """`tessivo FILE…` plays the lists given at once, the first one first, for that run only;
    a file that is not there is named in a message, and the game goes on with drawn lists."""
    paths = {}
    for name, words in GIVEN.items():
        app.lists.add(name, words)
        paths[name] = os.path.join(app.work, "gite", name + ".txt")
        write_file(paths[name], "\n".join(words) + "\n")
    main, _ = started(app)
    app.quit(main)
    for what, args, first in GIVEN_CASES:
        print(f"given: {what}")
        again = app.start(args(paths))
        try:
            main, _ = started(again)
            check_lesson_game(again, main, first[0], "", False)
            dialog = again.open_chooser(main)
            names = [b.get_name() for b in dialog.list_buttons(again.lists.names)]
            check(names[: len(first)] == first, f"the chooser's lists: {names}, not {first} first")
            dialog.press("Annulla")
            again.wait_window_gone(CHOOSER_TITLE)
            again.quit(main)
        finally:
            again.stop()
    check("liste" not in read_settings(app), f"lists given were kept: {read_settings(app)}")

    missing = os.path.join(app.work, "gite", "sparita.txt")
    again = app.start([missing])
    try:
        box = again.wait_window(APP_TITLE)
        check(any(missing in t for t in box.texts()), f"the message: {box.describe()}")
        box.press("OK")
        main, (name, _) = started(again)
        check(name in ("casa", "cielo", "orto"), f"the first list is {name}")
        check_lesson_game(again, main, name, "", False)
        again.quit(main)
    finally:
        again.stop()


def chooser_options(app):
    """The chooser's option bar: a screen reader's Toggle on a list button shows its list, named
    "In mostra", its button blue with yellow text; "Parole adatte" counts the words that fit
    what is to be hidden; "Conferma" with none of the list on display fitting says so and keeps
    the chooser open; "Annulla" changes nothing."""
    main, _, shown = first_game(app)
    before = app.fields(main)
    dialog = app.open_chooser(main)
    buttons = dialog.list_buttons(app.lists.names)
    for hide in ("", "doppie"):
        if hide:
            app.choose(dialog, "Cosa nascondere:", HIDE_NAMES[hide])
        for button in reversed(buttons):
            name = button.get_name()
            actions = [button.get_action_name(i) for i in range(button.get_n_actions())]
            check("Toggle" in actions, f"the button of {name} has no Toggle, only {actions}")
            button.do_action(actions.index("Toggle"))
            wait_on_display(app, dialog, name, drawn=True)
            words = app.lists.words[name]
            fitting = sum(fits(w, hide) for w in words)
            wait_for(f"'Parole adatte: {fitting} su {len(words)}'",
                     lambda: chooser_option(dialog, FITTING_RE).groups()
                     == (str(fitting), str(len(words))), seen=dialog.texts)
            if hide:
                continue
            # Blue with yellow text on display, the others yellow with blue text.
            for other in buttons:
                on = other.get_name() == name
                picture = app.grab(other, "list-button")
                check(near(picture.commonest(), BLUE if on else YELLOW)
                      and len(picture.where(lambda *c: near(c, YELLOW if on else BLUE))) >= 20,
                      f"the button of {other.get_name()} ({'on' if on else 'not on'} display) "
                      f"is mostly {picture.commonest()}")

    # No word of cielo has a double consonant: "Conferma" says so, the chooser stays open.
    show_list(app, dialog, "cielo")
    dialog.press("Conferma")
    box = wait_for("the message of no fitting word",
                   lambda: next((w for w in app.windows() if w.title == APP_TITLE
                                 and w.role != Atspi.Role.FRAME), None), seen=app.titles)
    check(any('"cielo"' in t and "«Le doppie»" in t for t in box.texts()),
          f"the message: {box.describe()}")
    box.press("OK")
    wait_for("the message to close", lambda: all(w.title != APP_TITLE or w.role ==
                                                 Atspi.Role.FRAME for w in app.windows()),
             seen=app.titles)
    check(app.window(CHOOSER_TITLE) is not None, f"the chooser closed: {app.titles()}")
    app.wait_active(dialog)
    # "Annulla": the game goes on as it was, and the chooser opens again on its lesson.
    dialog.press("Annulla")
    app.wait_window_gone(CHOOSER_TITLE)
    app.wait_fields(main, **before._asdict())
    app.wait_play_state(main, HINT)
    dialog = app.open_chooser(main)
    check(choice_box(dialog, "Cosa nascondere:").get_name() == HIDE_NAMES[""],
          f"after Annulla what is hidden reads {choice_box(dialog, 'Cosa nascondere:').get_name()}")
    dialog.press("Annulla")
    app.wait_window_gone(CHOOSER_TITLE)
    check(read_settings(app) == {}, f"Annulla wrote the settings: {read_settings(app)}")


SCENARIOS = {f.__name__: f for f in (lesson_choices, school_default, kept_list, given_lists,
                                     chooser_options)}
