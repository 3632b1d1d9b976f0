"""End-to-end scenarios of who plays and what is kept of each game: "Chi gioca?" asked from a
class's pupils file and answered with the keyboard, the game's words read back from the pupil's
SQLite file and from the teacher's "Risultati" and its exported table; two programs at once keeping the same pupil's games in a class folder; results that
cannot be kept, told once while the game goes on; a game left at the program's end while the
pupil's file is held locked by another program and the speech server never answers: the program
ends at once all the same, and the game, kept on this computer meanwhile, is written by the next
start.

Each begins by ending the program the harness started (it has no pupils file and no settings of
these scenarios) and starts it again (App.start) in the same folders, or with settings of its
own.
"""

import csv
import io
import os
import select
import sqlite3
import subprocess
import sys
import time

from results import RESULTS_TITLE, export_table, wait_named
from tessivo_e2e import APP_TITLE, CHOOSER_TITLE, CLOSE_FINAL, KEEP_PLAYING, QUIT_QUESTION, App, \
    Atspi, check, first_game, wait_for, x_windows_of

PUPIL_CHOOSER_TITLE = "Chi gioca?"


def write_file(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def answers_of(path):
    """The games of a results file, and its answers in the order asked."""
    check(os.path.exists(path), f"no results file {path}; the folder holds "
                                f"{os.listdir(os.path.dirname(path))}")
    with sqlite3.connect(path) as db:
        games = db.execute("SELECT id, pupil FROM games ORDER BY id").fetchall()
        answers = db.execute("SELECT game, word, hidden, given, first_try, skipped FROM answers "
                             "ORDER BY id").fetchall()
    return games, answers


def play_whole_game(app, main, by_keys):
    """Plays a game of the four words of a test list: the first right after a wrong letter,
    the second skipped, the others right. Returns the words in the order asked, as
    (word, hidden letter, wrong letter or None, skipped)."""
    played = []
    shown = None
    score = 0
    for n in range(1, 5):
        shown = app.wait_pattern(main, other_than=shown)
        _, word, hidden = app.lists.solve(shown)
        wrong = None
        if n == 1:
            wrong = app.lists.wrong_letter(word)
            give(app, main, wrong, by_keys)
            app.wait_fields(main, result=f'"{wrong}" SBAGLIATO', score=f"{score} / {n}")
        if n == 2:
            if by_keys:
                app.key("alt+s")
            else:
                main.press("Seguente")
            played.append((word, hidden, None, True))
            continue
        give(app, main, hidden, by_keys)
        score += 1
        app.wait_fields(main, result=f'"{hidden}" CORRETTO', score=f"{score} / {n}")
        played.append((word, hidden, wrong, False))
    return played


def give(app, main, letter, by_keys):
    if by_keys:
        app.key(letter.lower())
    else:
        main.press(letter.upper())


def close_final_box(app, by_keys):
    """Closes the final message with "Chiudi"; returns its text."""
    box = wait_for("the final message", lambda: final_message(app))
    texts = box.texts()
    if by_keys:
        app.wait_active(box)
        app.key("Escape")
    else:
        box.press(CLOSE_FINAL)
    app.wait_window_gone(APP_TITLE)
    return texts


def final_message(app):
    box = app.window(APP_TITLE)
    return box if box is not None and CLOSE_FINAL in box.buttons() else None


def check_kept(answers, played, game_id=None):
    rows = [a for a in answers if game_id is None or a[0] == game_id]
    check(len(rows) == len(played), f"{len(rows)} answers kept for {len(played)} words: {rows}")
    for (game, word, hidden, given, first_try, skipped), (w, h, wrong, was_skipped) in zip(
            rows, played):
        expected_given = "" if was_skipped else (wrong or "") + h
        check((word, hidden, given, bool(first_try), bool(skipped)) ==
              (w, h, expected_given, not was_skipped and wrong is None, was_skipped),
              f"kept {(word, hidden, given, first_try, skipped)} for {w} "
              f"(hidden {h}, wrong {wrong}, skipped {was_skipped})")


def check_results_window(app, main, pupil, played):
    """The teacher's "Risultati" (Alt+R in the chooser) has the pupil's line and the words the
    pupil missed; "Esporta…" writes one row per word asked, as it was answered."""
    app.open_chooser(main)
    app.key("alt+r")
    window = app.wait_window(RESULTS_TITLE)
    for cell in (pupil, "1", str(len(played))):
        wait_named(window, Atspi.Role.TABLE_CELL, cell)
    for word, _, wrong, skipped in played:
        if wrong or skipped:
            wait_named(window, Atspi.Role.LIST_ITEM, f"{word} (1)")
    path = os.path.join(app.work, "home", "classe.csv")
    export_table(app, window, path)
    with open(path, "rb") as f:
        data = f.read()
    check(data.startswith(b"\xef\xbb\xbf"), f"no byte-order mark: {data[:20]!r}")
    rows = list(csv.reader(io.StringIO(data[3:].decode("utf-8"), newline=""), delimiter=";"))
    heading, body = rows[0], rows[1:]
    columns = [heading.index(name) for name in
               ("Alunno", "Parola", "Lettere date", "Giusta al primo tentativo", "Saltata")]
    check([tuple(row[c] for c in columns) for row in body] ==
          [(pupil, word, "" if skipped else (wrong or "") + hidden,
            "sì" if not skipped and wrong is None else "no", "sì" if skipped else "no")
           for word, hidden, wrong, skipped in played],
          f"the exported rows: {body}")
    app.key("Escape")
    app.wait_window_gone(RESULTS_TITLE)
    app.key("Escape")
    app.wait_window_gone(CHOOSER_TITLE)


def pupils_chosen(app):
    """With a class's pupils file, "Chi gioca?" comes first; Marco, picked with the keyboard,
    plays a game with a wrong letter and a skip, which is kept in Marco's file; the caption
    names him."""
    main, _, _ = first_game(app)
    app.quit(main)
    write_file(os.path.join(app.work, "data", "tessivo", "alunni.txt"), "Giulia\nMarco\n")
    again = app.start()
    try:
        chooser = again.wait_window(PUPIL_CHOOSER_TITLE)
        again.wait_active(chooser)
        lists = [n for n in chooser.nodes() if n.get_name() == "Alunni"]
        check(len(lists) == 1, f"no list named Alunni in {chooser.describe()}")
        names = [lists[0].get_child_at_index(i).get_name()
                 for i in range(lists[0].get_child_count())]
        check(names == ["Giulia", "Marco", "Ospite"], f"the names offered: {names}")
        again.key("Down")
        again.key("Return")
        again.wait_window_gone(PUPIL_CHOOSER_TITLE)
        main = again.main()
        again.wait_active(main)
        caption = f"Marco — {again.caption()}"
        wait_for(f"a window captioned {caption!r}",
                 lambda: caption in x_windows_of(again.pid).values(),
                 seen=lambda: x_windows_of(again.pid))
        played = play_whole_game(again, main, by_keys=True)
        close_final_box(again, by_keys=True)
        check_results_window(again, main, "Marco", played)
        again.quit(main)
    finally:
        again.stop()
    games, answers = answers_of(os.path.join(app.work, "data", "tessivo", "risultati",
                                             "Marco.sqlite"))
    check([pupil for _, pupil in games] == ["Marco"], f"the games kept: {games}")
    check_kept(answers, played)


def shared_folder(app):
    """Two programs at once, the same pupil (the desktop's user), a class folder set in the
    settings: both games are kept, whole, in the one file."""
    main, _, _ = first_game(app)
    app.quit(main)
    config = os.path.join(app.work, "class-config")
    folder = os.path.join(app.work, "class-results")
    write_file(os.path.join(config, "tessivo", "tessivo.conf"),
               f"[risultati]\ncartella={folder}\n")
    env = {"XDG_CONFIG_HOME": config}
    first = app.start(env=env)
    try:
        second = app.start(env=env)
        try:
            mains = [first.main(), second.main()]
            played = [play_whole_game(p, m, by_keys=False) for p, m in zip((first, second), mains)]
            for program in (first, second):
                close_final_box(program, by_keys=False)
            for program, main_window in zip((first, second), mains):
                program.quit(main_window)
        finally:
            second.stop()
    finally:
        first.stop()
    files = [f for f in os.listdir(folder) if f.endswith(".sqlite")]
    check(len(files) == 1, f"the class folder holds {os.listdir(folder)}")
    games, answers = answers_of(os.path.join(folder, files[0]))
    check(len(games) == 2 and games[0][1] == games[1][1], f"the games kept: {games}")
    for (game_id, _), words in zip(games, played):
        check_kept(answers, words, game_id)


def results_not_kept(app):
    """A results folder that cannot be made: the player is told once, at the game's start,
    naming the pupil and the folder; the game is played to its end, and its end tells nothing
    more."""
    main, _, _ = first_game(app)
    app.quit(main)
    # A file where the folder should be: no folder can be made there, whoever runs the test.
    folder = os.path.join(app.work, "not-a-folder")
    write_file(folder, "not a folder\n")
    write_file(os.path.join(app.work, "config", "tessivo", "tessivo.conf"),
               f"[risultati]\ncartella={folder}\n")
    again = app.start()
    try:
        main = again.main()
        notices = []

        def notice():
            box = again.window(APP_TITLE)
            return box if box is not None and "OK" in box.buttons() else None
        box = wait_for("the notice that the results are not kept", notice,
                       seen=again.titles)
        notices.append(box.texts())
        check(any(t.startswith("I risultati di ") and "non vengono salvati" in t and folder in t
                  for t in box.texts()), f"the notice: {box.describe()}")
        box.press("OK")
        again.wait_window_gone(APP_TITLE)
        play_whole_game(again, main, by_keys=False)
        texts = close_final_box(again, by_keys=False)
        check(not any("I risultati" in t for t in texts), f"the final message: {texts}")
        # The game's end failed to be kept as well: that is not told again.
        time.sleep(1)
        check(again.window(APP_TITLE) is None, f"a box after the game: {again.titles()}")
        again.quit(main)
    finally:
        again.stop()
    check(len(notices) == 1, f"notices: {notices}")


# Another program holding a results file: it takes SQLite's exclusive lock, says so, and lets go
# when its standard input closes.
FILE_HOLDER = """
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN EXCLUSIVE")
print("held", flush=True)
sys.stdin.read()
"""
# A speech server that takes every connection and never answers; it marks each one it takes.
SILENT_SPEECH_SERVER = """
import socket, sys, time
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(8)
taken = []
while True:
    taken.append(server.accept()[0])
    open(sys.argv[2], "a").write("taken\\n")
"""
# The bound of the program's end with a thread stuck: it ends a second after its window's close.
END_BOUND_S = 3.0


def games_in(path):
    with sqlite3.connect(path) as db:
        return db.execute("SELECT COUNT(*) FROM games").fetchone()[0]


def waiting_games(app):
    folder = os.path.join(app.work, "data", "tessivo", "risultati-in-attesa")
    return sorted(f for f in os.listdir(folder) if f.endswith(".json")) \
        if os.path.isdir(folder) else []


def leave_game(app, main):
    """Leaves the game under way with "Esci", confirmed; returns when the confirmation went."""
    main.press("Esci")
    box = app.wait_window(APP_TITLE)
    check(box.texts() == [QUIT_QUESTION] and box.buttons() == [KEEP_PLAYING, "Esci"],
          f"the question: {box.describe()}")
    box.press("Esci")
    return time.monotonic()


def answer_wrong(app, main):
    shown = app.wait_pattern(main)
    _, word, _ = app.lists.solve(shown)
    wrong = app.lists.wrong_letter(word)
    app.key(wrong.lower())
    app.wait_fields(main, result=f'"{wrong}" SBAGLIATO', score="0 / 1")
    return word, wrong


def locked_at_end(app):
    """A pupil's file held locked by another program, and a speech server that takes the
    connection and never answers: a game left by closing ends the program within a second or
    so, and waits on this computer; once the file is let go, the next start keeps it."""
    main, _, _ = first_game(app)
    app.wait_active(main)
    answer_wrong(app, main)
    app.expect_quit()
    leave_game(app, main)
    wait_for("the program to end", app.ended)
    folder = os.path.join(app.work, "data", "tessivo", "risultati")
    files = [f for f in os.listdir(folder) if f.endswith(".sqlite")]
    check(len(files) == 1, f"the results folder holds {os.listdir(folder)}")
    path = os.path.join(folder, files[0])
    check(games_in(path) == 1, f"{games_in(path)} games kept at the start")

    holder = subprocess.Popen([sys.executable, "-c", FILE_HOLDER, path], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True)
    socket_path = os.path.join(app.work, "silent-speech.sock")
    taken = os.path.join(app.work, "silent-speech.taken")
    server = subprocess.Popen([sys.executable, "-c", SILENT_SPEECH_SERVER, socket_path, taken])
    try:
        check(holder.stdout.readline().strip() == "held", "the other program has no lock")
        wait_for("the silent speech server", lambda: os.path.exists(socket_path))
        again = app.start(env={"SPEECHD_ADDRESS": f"unix_socket:{socket_path}"})
        try:
            main = again.main()
            # The voice is stuck in the server; the check of the pupil's file at the start reads
            # it without waiting for its lock, which the game meets only when it is written.
            wait_for("the voice to connect to the silent speech server",
                     lambda: os.path.exists(taken))
            again.wait_active(main)
            word, wrong = answer_wrong(again, main)
            # The process's end is seen as it happens, not by polling.
            process = os.pidfd_open(again.pid)
            try:
                closed = leave_game(again, main)
                ended, _, _ = select.select([process], [], [], END_BOUND_S + 10)
                took = time.monotonic() - closed
            finally:
                os.close(process)
            check(ended, f"the program did not end {END_BOUND_S + 10:.0f} s after its close")
            again.process.wait(10)
            print(f"locked_at_end: the program ended {took:.2f} s after the press of Esci that "
                  f"closed its window", file=sys.stderr)
            check(took < END_BOUND_S, f"the program took {took:.2f} s to end")
            check(again.process.returncode == 0,
                  f"the program ended with status {again.process.returncode}")
        finally:
            again.stop()
        waiting = waiting_games(app)
        check(len(waiting) == 1, f"games waiting: {waiting}")
    finally:
        holder.stdin.close()
        holder.wait(10)
        server.terminate()
        server.wait(10)
    check(games_in(path) == 1, f"{games_in(path)} games kept while the file was held")

    last = app.start()
    try:
        main = last.main()
        wait_for("the waiting game to be kept", lambda: not waiting_games(app),
                 seen=lambda: waiting_games(app))
        last.quit(main)
    finally:
        last.stop()
    games, answers = answers_of(path)
    check(len(games) == 2, f"the games kept: {games}")
    left = [(word_kept, given) for game, word_kept, _, given, _, _ in answers
            if game == games[1][0]]
    check(left == [(word, wrong)], f"the words kept of the game left: {left}")


SCENARIOS = {f.__name__: f for f in (pupils_chosen, shared_folder, results_not_kept,
                                     locked_at_end)}
