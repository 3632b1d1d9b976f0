"""End-to-end scenario of the teacher's "Risultati", opened from the list chooser: a pupil's
line and missed words read through the accessibility bus, the table exported through the real
file dialog and read back, and "Ripassa" playing the pupil's missed words.

The pupil's result file is written here with Python's sqlite3 as the program's first version
wrote it (version 1 of the tables that src/results/resultsstore.h describes, which the program
still reads), in the results folder of the run's data folder; the window reads the folder each
time it opens.
"""

import csv
import io
import os
import sqlite3

from tessivo_e2e import CHOOSER_TITLE, Atspi, check, first_game, wait_for, walk

RESULTS_TITLE = "Risultati"
EXPORT_TITLE = "Esporta i risultati di tutti gli alunni"
PUPIL = "Giulia"
STARTED = "2024-05-02T09:30:00.000Z"
# The words of her game: (word, hidden place, hidden letter, letters given, right at first try).
ANSWERS = [("gatto", 2, "t", "t", True), ("palla", 2, "l", "xl", False),
           ("cane", 2, "n", "mn", False)]


def write_results(folder):
    """One game of PUPIL in her file of the results folder."""
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, PUPIL + ".sqlite")
    with sqlite3.connect(path) as db:
        db.executescript(
            "CREATE TABLE games (id INTEGER PRIMARY KEY, pupil TEXT NOT NULL, "
            "started TEXT NOT NULL, list_name TEXT NOT NULL, list_path TEXT NOT NULL, "
            "hide TEXT NOT NULL);"
            "CREATE TABLE answers (id INTEGER PRIMARY KEY, "
            "game INTEGER NOT NULL REFERENCES games(id), asked TEXT NOT NULL, "
            "word TEXT NOT NULL, place INTEGER NOT NULL, hidden TEXT NOT NULL, "
            "given TEXT NOT NULL, first_try INTEGER NOT NULL, skipped INTEGER NOT NULL, "
            "seconds REAL NOT NULL);"
            "CREATE INDEX games_by_pupil ON games (pupil);"
            "CREATE INDEX answers_by_game ON answers (game);"
            "PRAGMA user_version = 1;")
        game = db.execute("INSERT INTO games (pupil, started, list_name, list_path, hide) "
                          "VALUES (?, ?, 'animali', '/liste/animali.txt', '')",
                          (PUPIL, STARTED)).lastrowid
        for word, place, hidden, given, right in ANSWERS:
            db.execute("INSERT INTO answers (game, asked, word, place, hidden, given, first_try, "
                       "skipped, seconds) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 3.5)",
                       (game, STARTED, word, place, hidden, given, int(right)))
    db.close()
    return path


def named(window, role, name):
    return [n for n in walk(window.node) if n.get_role() == role and n.get_name() == name]


def wait_named(window, role, name):
    return wait_for(f"{name!r} in {window.title!r}", lambda: named(window, role, name),
                    seen=window.describe)


def export_table(app, results, path):
    """"Esporta…", the file's path written in the save dialog's file name field, then "Salva"."""
    results.press("Esporta…")
    app.answer_file_dialog(EXPORT_TITLE, path, "Salva")
    wait_for(f"the table in {path}", lambda: os.path.exists(path)
             and any("sono nel file" in t for t in results.texts()), seen=results.describe)


def check_table(path):
    """The exported table: UTF-8 with a byte-order mark, ';' between fields, CR LF, a heading,
    then one row per word asked."""
    with open(path, "rb") as f:
        data = f.read()
    check(data.startswith(b"\xef\xbb\xbf"), f"no byte-order mark: {data[:20]!r}")
    check(data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b""),
          f"rows not ended by CR LF: {data!r}")
    rows = list(csv.reader(io.StringIO(data[3:].decode("utf-8"), newline=""), delimiter=";"))
    heading, body = rows[0], rows[1:]
    check(heading[1] == "Alunno" and heading[5] == "Parola", f"the heading: {heading}")
    check([(r[1], r[5]) for r in body] == [(PUPIL, a[0]) for a in ANSWERS],
          f"the rows: {body}")
    check(all(len(r) == len(heading) for r in body), f"rows of other lengths: {rows}")


def results(app):
    """"Risultati" (Alt+R in the chooser) lists the pupil with her figures and her missed words;
    "Esporta…" writes her table; "Ripassa" closes both windows and plays her missed words,
    labelled "<pupil> (ripasso) :"."""
    write_results(os.path.join(app.work, "data", "tessivo", "risultati"))
    main, _, _ = first_game(app)
    dialog = app.open_chooser(main)
    app.key("alt+r")
    window = app.wait_window(RESULTS_TITLE)
    for cell in (PUPIL, "1", "3", "33%"):
        wait_named(window, Atspi.Role.TABLE_CELL, cell)
    for item in ("palla (1)", "cane (1)", "doppie: 1", "altro: 1"):
        wait_named(window, Atspi.Role.LIST_ITEM, item)
    tables = [n for n in walk(window.node) if n.get_role() == Atspi.Role.TABLE]
    check([t.get_name() for t in tables] == ["Alunni"], f"the tables: {tables}")

    path = os.path.join(app.work, "home", "tabella.csv")
    export_table(app, window, path)
    check_table(path)

    window.press("Ripassa")
    app.wait_window_gone(RESULTS_TITLE)
    app.wait_window_gone(CHOOSER_TITLE)
    label = f"{PUPIL} (ripasso) :"
    wait_for(f"the list label {label!r}", lambda: label in main.texts(), seen=main.texts)
    check(dialog is not None, "the chooser was never open")


SCENARIOS = {"results": results}
