/*
 * Builds a game in a temporary folder and drives it as a player would, so that widget tests can
 * compare what the window shows with what they wrote. Files are written first; create() then
 * builds the session from the folder and the window on top of the session, and show() makes the
 * window exposed and active, which key and focus tests rely on. Input goes to the native window
 * handle, so Qt itself routes it to a widget. Words recorded while writing lists are later matched
 * with the word on screen to find the hidden letter.
 */
#include "windowfixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QButtonGroup>
#include <QWindow>
#include <QtTest>
#include <algorithm>

#include "platform/inputgate.h"
#include "results/resultsstore.h"
#include "results/resultswriter.h"

namespace tessivo::test {

using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

// For example, script({4, 1}) yields 0, 1, 2, 4, 1.
std::unique_ptr<RandomSource> script(std::vector<int> game) {
  std::vector<int> values{0, 1, 2};
  values.insert(values.end(), game.begin(), game.end());
  return std::make_unique<ScriptedRandom>(std::move(values));
}

WindowFixture::WindowFixture(std::unique_ptr<RandomSource> random)
    : folders{{"XDG_CONFIG_HOME", (dir.path() / "settings").c_str()},
              {"XDG_DATA_HOME", (dir.path() / "data").c_str()}},
      random(std::move(random)) {}

WindowFixture::~WindowFixture() {
  // The chooser has the window as its QObject parent, which deletes its remaining children;
  // deleting it first avoids a second delete. The window holds a reference to the session, so the
  // session goes last.
  listChooser.reset();
  window.reset();
  session.reset();
}

void WindowFixture::writeList(const std::string& fileName, const QStringList& words) {
  fs::create_directories(listFolder());
  QString text;
  for (const QString& word : words) text += word + u"\r\n"_s;
  dir.write("tutte_le_liste/" + fileName, text.toStdString());
  // Entries add up over calls, so writeSameLists() records each word three times.
  written.insert(written.end(), words.begin(), words.end());
}

void WindowFixture::writeSameLists(const QStringList& words) {
  for (const char* name : {"uno.txt", "due.txt", "tre.txt"}) writeList(name, words);
}

void WindowFixture::writeAnimals() {
  writeList("Cani.txt", {u"BASSOTTO"_s});
  writeList("Gatti.txt", {u"PERSIANO"_s});
  writeList("Uccelli.txt", {u"PASSERO"_s});
}

void WindowFixture::writePupils(const std::string& bytes) {
  // This path must agree with the XDG_DATA_HOME set in the constructor.
  fs::create_directories(dir.path() / "data" / "tessivo");
  dir.write("data/tessivo/alunni.txt", bytes);
}

void WindowFixture::writeSettings(const std::string& text) {
  fs::create_directories(dir.path() / "settings" / "tessivo");
  dir.write("settings/tessivo/tessivo.conf", text);
}

QString WindowFixture::resultsFolder() const {
  return QString::fromStdString((dir.path() / "data" / "tessivo" / "risultati").string());
}

std::vector<PlayedGame> WindowFixture::gamesOf(const QString& pupil) const {
  auto games = ResultsStore({resultsFolder(), false}).games(pupil);
  // A failed read gives a warning and an empty list, so an empty result alone does not mean that
  // no game was played.
  if (const auto* error = std::get_if<ResultsError>(&games)) {
    qWarning() << "cannot read the games:" << error->detail;
    return {};
  }
  return std::get<std::vector<PlayedGame>>(games);
}

void WindowFixture::waitForResults() {
  session->results().waitUntilDone();
  // Runs the events already posted to this thread, so their effects are visible when the call
  // returns.
  QCoreApplication::processEvents();
}

MainWindow& WindowFixture::open() {
  create();
  show();
  return *window;
}

void WindowFixture::create() {
  session =
      std::make_unique<GameSession>(*random, desktopInUse->voice(), programFolder(), listsToPlay);
  window = std::make_unique<MainWindow>(*session, *desktopInUse);
}

void WindowFixture::show() {
  window->show();
  // A failed QVERIFY leaves only this function: open() still returns the window, with the test
  // marked as failed.
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

ListChooser& WindowFixture::chooser() {
  if (!listChooser) {
    listChooser = std::make_unique<ListChooser>(*desktopInUse, window.get());
    window->setListChooser(listChooser.get());
  }
  return *listChooser;
}

InputGate& WindowFixture::gate() const {
  return *child<InputGate>("inputGate");
}

void WindowFixture::endPause() {
  gate().endPause();
}

void WindowFixture::waitForClicks() const {
  const auto pressed = [this] {
    // The buttons are looked up afresh at each poll, while QTRY_VERIFY keeps events running so
    // that a held button can come up.
    const auto buttons = window->findChildren<QAbstractButton*>();
    return std::any_of(buttons.begin(), buttons.end(),
                       [](const QAbstractButton* b) { return b->isDown(); });
  };
  QTRY_VERIFY_WITH_TIMEOUT(!pressed(), 5000);
}

void WindowFixture::type(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers) {
  QTest::sendKeyEvent(QTest::Click, window->windowHandle(), key, text, modifiers);
}

void WindowFixture::typeLetter(QChar letter) {
  const QChar upper = letter.toUpper();
  // Qt's key codes for capitals equal their Latin-1 codes: 'c' becomes 'C', 67 - 65 = 2, hence
  // Key_A + 2 = Key_C. The text sent is the small letter, as without Shift.
  type(Qt::Key(Qt::Key_A + (upper.unicode() - 'A')), QString(letter.toLower()));
}

void WindowFixture::alt(QChar letter) {
  const QChar upper = letter.toUpper();
  type(Qt::Key(Qt::Key_A + (upper.unicode() - 'A')), QString(letter.toLower()), Qt::AltModifier);
}

void WindowFixture::click(QWidget* target, Qt::MouseButton button) {
  QTest::mouseClick(window->windowHandle(), button, {}, at(target));
}

void WindowFixture::doubleClick(QWidget* target) {
  QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at(target));
}

QPoint WindowFixture::at(QWidget* target) const {
  // Window coordinates are needed because the events go to the window's handle, not to the target.
  return target->mapTo(window.get(), target->rect().center());
}

QAbstractButton* WindowFixture::letter(QChar letter) const {
  const QByteArray name = "letter" + QString(letter.toUpper()).toUtf8();
  return child<QAbstractButton>(name.constData());
}

QWidget* WindowFixture::focusTarget(const QString& name) const {
  if (name.size() == 1) return letter(name.at(0));
  return child(qPrintable(name));
}

QString WindowFixture::focusName() const {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return QStringLiteral("none");
  auto* button = qobject_cast<QAbstractButton*>(focus);
  // QButtonGroup::id() gives -1 for a button outside the group, so such a button is named by its
  // object name, or failing that by its class.
  if (button && child<QButtonGroup>("letters")->id(button) >= 0) return button->text();
  if (!focus->objectName().isEmpty()) return focus->objectName();
  return QString::fromLatin1(focus->metaObject()->className());
}

void WindowFixture::act(QWidget* target, const QString& action) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(target);
  QVERIFY(face && face->actionInterface());
  face->actionInterface()->doAction(action);
}

std::pair<QString, QChar> WindowFixture::shown() const {
  const auto entry = entryBehind(written, word());
  // No match, or a hidden character that needs two UTF-16 units and so cannot fit one QChar, gives
  // an empty word and a null letter.
  if (!entry || QChar::requiresSurrogates(entry->hidden)) return {};
  return {entry->entry, QChar(static_cast<char16_t>(entry->hidden))};
}

void WindowFixture::answerRight() {
  typeLetter(shown().second);
}

}  // namespace tessivo::test
