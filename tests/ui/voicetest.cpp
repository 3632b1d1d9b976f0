// Widget tests of the word said aloud, on the offscreen platform, with a voice that records what
// it is asked: each new word said whole, as the list has it, with "Voce" on and never with it
// off; "Ascolta" saying it again, and waiting out the pause as the other commands do; a teacher's
// recording asked for instead; "Voce" and "Ascolta" disabled, with the reason, where nothing can
// speak; and "Voce" off from the start beside a screen reader.
#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QWindow>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "platform/inputgate.h"
#include "support/testsupport.h"
#include "ui/mainwindow.h"
#include "windowfixture.h"

using namespace Qt::StringLiterals;
using tessivo::MainWindow;
using tessivo::test::FakeDesktop;
using tessivo::test::ScriptedRandom;
using tessivo::test::TempDir;

namespace {

using Said = QList<std::pair<QString, QString>>;

// A program folder of three lists of the same words (whichever is drawn, they are played in a
// known order: the random source gives 0 every time), the fake desktop, and the window.
class Fixture : public tessivo::test::WindowFixture {
 public:
  explicit Fixture(const QStringList& words = {u"GATTO"_s, u"CANE"_s, u"TOPO"_s})
      : WindowFixture(std::make_unique<ScriptedRandom>(std::vector<int>{0, 1, 2})) {
    writeSameLists(words);
  }

  MainWindow& open() {
    create();
    window->show();
    [&] {
      QVERIFY(QTest::qWaitForWindowExposed(window.get()));
      QCOMPARE(desktop.errors, QStringList{});
    }();
    return *window;
  }

  void alt(Qt::Key key, const char* text) {
    QTest::sendKeyEvent(QTest::Click, window->windowHandle(), key, QString::fromLatin1(text),
                        Qt::AltModifier);
  }
  using WindowFixture::click;
  // Types the letter of `word`, the word on screen, that its gap stands for.
  void answerRight(const QString& word) {
    const QChar letter = word.at(child<QLabel>("wordPanel")->text().indexOf(u'_'));
    QTest::sendKeyEvent(QTest::Click, window->windowHandle(),
                        Qt::Key(Qt::Key_A + (letter.unicode() - 'A')), QString(letter.toLower()),
                        {});
  }
  const Said& said() const { return desktop.fakeVoice.said; }
  // The words said, without their recordings.
  QStringList words() const {
    QStringList words;
    for (const auto& [word, recording] : said()) words << word;
    return words;
  }
};

}  // namespace

class VoiceTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void newWordsAreSaid_data();
  void newWordsAreSaid();
  void listenSaysTheWordAgain_data();
  void listenSaysTheWordAgain();
  void listenWaitsOutThePause();
  void recordingIsAskedFor();
  void withoutSpeech();
  void screenReader_data();
  void screenReader();
};

void VoiceTest::newWordsAreSaid_data() {
  // "skip": Seguente; "voice": a click on Voce; "altV": Alt+V.
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QStringList>("said");

  QTest::newRow("the first word, whole") << QStringList{} << QStringList{u"CANE"_s};
  QTest::newRow("each new word once")
      << QStringList{u"skip"_s, u"skip"_s} << QStringList{u"CANE"_s, u"TOPO"_s, u"GATTO"_s};
  QTest::newRow("Voce off: no more words")
      << QStringList{u"voice"_s, u"skip"_s, u"skip"_s} << QStringList{u"CANE"_s};
  QTest::newRow("Voce off by Alt+V") << QStringList{u"altV"_s, u"skip"_s} << QStringList{u"CANE"_s};
  QTest::newRow("Voce on again: the words after it")
      << QStringList{u"voice"_s, u"skip"_s, u"voice"_s, u"skip"_s}
      << QStringList{u"CANE"_s, u"GATTO"_s};
}

void VoiceTest::newWordsAreSaid() {
  // A new word is said as the list has it, never with its gap, once; with "Voce" off it is not.
  QFETCH(QStringList, steps);
  QFETCH(QStringList, said);

  Fixture f;
  f.open();
  QVERIFY(f.child<QCheckBox>("voice")->isChecked());
  for (const QString& step : steps) {
    if (step == QLatin1String("skip")) f.click("skip");
    if (step == QLatin1String("voice")) f.click("voice");
    if (step == QLatin1String("altV")) {
      const bool before = f.child<QCheckBox>("voice")->isChecked();
      f.alt(Qt::Key_V, "v");
      QTRY_COMPARE(f.child<QCheckBox>("voice")->isChecked(), !before);
      f.waitForClicks();
    }
  }
  QCOMPARE(f.words(), said);
  for (const auto& [word, recording] : f.said()) QVERIFY(recording.isEmpty());
  // Switched off, what was being said stops.
  if (!f.child<QCheckBox>("voice")->isChecked()) QVERIFY(f.desktop.fakeVoice.stops > 0);
}

void VoiceTest::listenSaysTheWordAgain_data() {
  QTest::addColumn<QString>("how");  // "click", "alt", "press" (a screen reader's action)
  QTest::addColumn<bool>("voiceOn");

  QTest::newRow("clicked") << "click" << true;
  QTest::newRow("Alt+C") << "alt" << true;
  QTest::newRow("a screen reader's Press") << "press" << true;
  QTest::newRow("clicked, Voce off") << "click" << false;
  QTest::newRow("Alt+C, Voce off") << "alt" << false;
}

void VoiceTest::listenSaysTheWordAgain() {
  // "Ascolta" says the word on screen, whole, however "Voce" is set.
  QFETCH(QString, how);
  QFETCH(bool, voiceOn);

  Fixture f;
  f.open();
  if (!voiceOn) f.click("voice");
  const QStringList before = f.words();
  if (how == QLatin1String("click")) f.click("listen");
  if (how == QLatin1String("alt")) f.alt(Qt::Key_C, "c");
  if (how == QLatin1String("press")) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(f.child("listen"));
    QVERIFY(face && face->actionInterface());
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  }
  QTRY_COMPARE(f.words(), before + QStringList{u"CANE"_s});
  f.waitForClicks();
  QCOMPARE(f.words(), before + QStringList{u"CANE"_s});           // once
  QCOMPARE(f.child<QLabel>("wordPanel")->text().count(u'_'), 1);  // the game goes on as it was
}

void VoiceTest::listenWaitsOutThePause() {
  // Pressed during the pause after a right answer, "Ascolta" runs after it: it says the word
  // then on screen, the next one, which is also said as it comes.
  Fixture f;
  MainWindow& w = f.open();
  f.answerRight(u"CANE"_s);
  QVERIFY(w.isPausing());
  f.click("listen");
  QCOMPARE(f.words(), QStringList{u"CANE"_s});
  f.child<tessivo::InputGate>("inputGate")->endPause();
  QCOMPARE(f.words(), (QStringList{u"CANE"_s, u"TOPO"_s, u"TOPO"_s}));
}

void VoiceTest::recordingIsAskedFor() {
  // Beside a list file, a folder of the list's name holds recordings named after the words, in
  // small letters: the voice is asked to play the word's, and to say words without one.
  Fixture f({u"GATTO"_s, u"CITTÀ"_s});
  for (const char* list : {"uno", "due", "tre"}) {
    std::filesystem::create_directories(f.dir.path() / "tutte_le_liste" / list);
    f.dir.write(std::string("tutte_le_liste/") + list + "/città.ogg", "OggS");
  }
  f.open();
  f.click("listen");  // "Ascolta" asks for the recording too
  f.click("skip");
  QCOMPARE(f.words(), (QStringList{u"CITTÀ"_s, u"CITTÀ"_s, u"GATTO"_s}));
  QVERIFY(f.said()[0].second.endsWith(u"/città.ogg"_s));
  QVERIFY(QFileInfo::exists(f.said()[0].second));
  QCOMPARE(f.said()[1].second, f.said()[0].second);
  QCOMPARE(f.said()[2].second, QString());
}

void VoiceTest::withoutSpeech() {
  // Where nothing can speak, "Voce" and "Ascolta" are disabled and say why; the game plays on.
  // Speech found later enables them again.
  Fixture f;
  f.desktop.fakeVoice.available = false;
  MainWindow& w = f.open();
  for (const char* name : {"voice", "listen"}) {
    QWidget* control = f.child(name);
    QVERIFY(!control->isEnabled());
    QCOMPARE(control->toolTip(), u"Sintesi vocale non disponibile"_s);
    QCOMPARE(control->accessibleDescription(), u"Sintesi vocale non disponibile"_s);
  }
  f.alt(Qt::Key_C, "c");
  f.waitForClicks();
  QCOMPARE(f.words(), QStringList{});
  f.answerRight(u"CANE"_s);
  QVERIFY(w.isPausing());

  f.desktop.fakeVoice.report(true, false);
  QVERIFY(f.child("voice")->isEnabled());
  QVERIFY(f.child("listen")->isEnabled());
  QCOMPARE(f.child("voice")->toolTip(), u"Voce (Alt+V)"_s);
  QCOMPARE(f.child("voice")->accessibleDescription(), u"Voce (Alt+V)"_s);
  QCOMPARE(f.child("listen")->toolTip(), u"Ascolta la parola (Alt+C)"_s);
  QCOMPARE(f.child("listen")->accessibleDescription(), u"Ascolta la parola"_s);
  QCOMPARE(f.child("listen")->accessibleName(), u"Ascolta"_s);
}

void VoiceTest::screenReader_data() {
  // When the voice learns of a screen reader: "start" before the window is made, "later" after
  // the first word, "afterChoice" after the player has switched Voce off and on again.
  QTest::addColumn<QString>("when");
  QTest::addColumn<bool>("voiceOnAfter");
  QTest::addColumn<QStringList>("said");

  QTest::newRow("at start: Voce off, nothing said") << "start" << false << QStringList{};
  QTest::newRow("found later: Voce off, the word stopped")
      << "later" << false << QStringList{u"CANE"_s};
  QTest::newRow("found after the player chose: as chosen")
      << "afterChoice" << true << QStringList{u"CANE"_s, u"TOPO"_s};
}

void VoiceTest::screenReader() {
  // Beside a screen reader, which reads the word itself, the game's voice starts off; the player
  // may switch it on.
  QFETCH(QString, when);
  QFETCH(bool, voiceOnAfter);
  QFETCH(QStringList, said);

  Fixture f;
  f.desktop.fakeVoice.screenReader = when == QLatin1String("start");
  f.open();
  if (when == QLatin1String("later")) {
    const int stops = f.desktop.fakeVoice.stops;
    f.desktop.fakeVoice.report(true, true);
    QVERIFY(f.desktop.fakeVoice.stops > stops);
  }
  if (when == QLatin1String("afterChoice")) {
    f.click("voice");
    f.click("voice");
    f.desktop.fakeVoice.report(true, true);
  }
  QCOMPARE(f.child<QCheckBox>("voice")->isChecked(), voiceOnAfter);
  f.click("skip");
  QCOMPARE(f.words(), said);
  // "Ascolta" still speaks when asked.
  f.click("listen");
  QCOMPARE(f.words().size(), said.size() + 1);
}

QTEST_MAIN(VoiceTest)

#include "voicetest.moc"
