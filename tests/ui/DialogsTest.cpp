// The list chooser, the About box and the desktop's mail link, on Qt's offscreen platform.
//
// The dialogs are modal: a test opens one by clicking its panel on the main window, and a timer
// that fires inside the dialog's own event loop drives it (clicks, keys, closing) and notes what
// it shows. A dialog the driver leaves open is rejected, so a failing check never hangs the run.

#include <QAbstractItemModel>
#include <QApplication>
#include <QButtonGroup>
#include <QListView>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeDesktop.h"
#include "lists/Cp1252.h"
#include "lists/ListFiles.h"
#include "platform/Panel.h"
#include "platform/Platform.h"
#include "support/TestSupport.h"
#include "ui/UGame.h"
#include "ui/uAbout.h"
#include "ui/uListes.h"

namespace fs = std::filesystem;
using tessivo::Panel;
using tessivo::TfAbout;
using tessivo::TfGame;
using tessivo::TfListes;
using tessivo::Words;
using tessivo::test::FakeDesktop;
using tessivo::test::ScriptedRandom;
using tessivo::test::TempDir;

namespace {

// One list file of the fixture: its name, its bytes on disk (code page 1252, CR LF), its list
// name and its words in list order.
struct ListFixture {
  std::string file;
  std::string bytes;
  QString name;
  QStringList sorted;
};

const std::vector<ListFixture>& Lists() {
  static const std::vector<ListFixture> lists = {
      {"animali.txt",
       "GATTO\r\nCANE\r\nAPE\r\n",
       QStringLiteral("animali"),
       {QStringLiteral("APE"), QStringLiteral("CANE"), QStringLiteral("GATTO")}},
      {"parole varie.txt",
       "PERCH\xC9\r\nCITT\xC0\r\nCAFF\xC8\r\nBLU\r\n",
       QStringLiteral("parole varie"),
       {QStringLiteral("BLU"), QStringLiteral("CAFFÈ"), QStringLiteral("CITTÀ"),
        QStringLiteral("PERCHÉ")}},
      // The list name ends at the first ".txt"; the word PERA is in it twice.
      {"frutta.txt.txt",
       "PERA\r\nMELA\r\nPERA\r\nFICO\r\n",
       QStringLiteral("frutta"),
       {QStringLiteral("FICO"), QStringLiteral("MELA"), QStringLiteral("PERA"),
        QStringLiteral("PERA")}},
  };
  return lists;
}

const ListFixture& List(int n) {
  return Lists()[static_cast<std::size_t>(n - 1)];
}

QStringList Decoded(const Words& words) {
  QStringList out;
  for (const auto& word : words) out << tessivo::DecodeCp1252(word);
  return out;
}

QStringList WordsShown(const TfListes& chooser) {
  const QAbstractItemModel* model = chooser.lbMOTS->model();
  QStringList words;
  for (int row = 0; row < model->rowCount(); ++row) words << model->index(row, 0).data().toString();
  return words;
}

Panel* ListPanel(const TfListes& chooser, int n) {
  return n == 1 ? chooser.pLista1 : n == 2 ? chooser.pLista2 : chooser.pLista3;
}

QStringList Captions(const TfListes& chooser) {
  return {chooser.pLista1->text(), chooser.pLista2->text(), chooser.pLista3->text()};
}

// The word of `list` that the game's word (with its hole) was made from, or "" for none.
tessivo::Word SourceWord(const tessivo::Game& game, const Words& list) {
  const tessivo::Word& shown = game.ShownWord();
  for (const auto& word : list) {
    if (word.size() != shown.size()) continue;
    bool fits = true;
    for (std::size_t i = 0; i < word.size(); ++i) {
      fits = fits && (shown[i] == '_' || shown[i] == word[i]);
    }
    if (fits) return word;
  }
  return {};
}

char HiddenLetter(const tessivo::Game& game, const Words& list) {
  const tessivo::Word source = SourceWord(game, list);
  const auto hole = game.ShownWord().find('_');
  return source.empty() || hole == std::string::npos ? '\0' : source[hole];
}

bool IsCentredOnScreen(const QWidget& window) {
  const QPoint centre = window.screen()->availableGeometry().center();
  const QPoint delta = window.frameGeometry().center() - centre;
  return std::abs(delta.x()) <= 1 && std::abs(delta.y()) <= 1;
}

// Opens a modal dialog with `open` and runs `drive` on it from inside its event loop. A dialog
// that `drive` leaves open (a failed check returns early) is rejected. Returns whether a dialog
// of class Dialog came up.
template <typename Dialog, typename Open, typename Drive>
bool RunModal(Open open, Drive drive) {
  QObject scope;
  bool seen = false;
  QTimer::singleShot(0, &scope, [&] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen = true;
    drive(dialog);
    if (dialog->isVisible()) dialog->reject();
  });
  open();
  return seen;
}

const QString kErrorMessage = QStringLiteral("Si è verificato un errore !!");
const QString kSubject = QStringLiteral("?Subject=A propos de : Tessivo Versione 1.0");

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();

  void chooserFlow_data();
  void chooserFlow();
  void chooserKeys_data();
  void chooserKeys();
  void chooserKeepsPlaceAndSize();
  void chooserWordListLayout();

  void aboutTexts();
  void aboutMailLink_data();
  void aboutMailLink();
  void aboutClosing_data();
  void aboutClosing();
  void aboutIsFreshEachTime();

  void desktopMailLink_data();
  void desktopMailLink();

 private:
  fs::path ListPath(int n) const { return FDir->Path() / "tutte_le_liste" / List(n).file; }
  bool OpenChooser(const std::function<void(TfListes*)>& drive) {
    return RunModal<TfListes>([this] { QTest::mouseClick(FGame->pListe, Qt::LeftButton); }, drive);
  }
  bool OpenAbout(const std::function<void(TfAbout*)>& drive) {
    return RunModal<TfAbout>([this] { QTest::mouseClick(FGame->pAbout, Qt::LeftButton); }, drive);
  }
  void PlayRightThenWrong();

  std::unique_ptr<TempDir> FDir;
  std::unique_ptr<FakeDesktop> FDesktop;
  std::unique_ptr<ScriptedRandom> FRandom;
  std::unique_ptr<TfGame> FGame;
  std::unique_ptr<TfListes> FChooser;
};

void DialogsTest::initTestCase() {
  tessivo::SubstituteFonts();
}

// A program folder with three lists; the draw is scripted so that list n is Lists()[n - 1].
void DialogsTest::init() {
  FDir = std::make_unique<TempDir>();
  fs::create_directory(FDir->Path() / "tutte_le_liste");
  for (const auto& list : Lists()) FDir->Write("tutte_le_liste/" + list.file, list.bytes);

  const std::vector<std::string> found =
      tessivo::FindListFiles(tessivo::ListFolderIn(FDir->Path().string()));
  QCOMPARE(found.size(), std::size_t{3});
  std::vector<int> draw;
  for (const auto& list : Lists()) {
    draw.push_back(
        static_cast<int>(std::find(found.begin(), found.end(), list.file) - found.begin()));
  }
  FRandom = std::make_unique<ScriptedRandom>(draw);
  FDesktop = std::make_unique<FakeDesktop>();
  FGame = std::make_unique<TfGame>(*FDesktop, *FRandom, FDir->Path().string());
  FGame->SetPauseMs(0);
  FChooser = std::make_unique<TfListes>(*FGame);
  FGame->SetListChooser(FChooser.get());
  FGame->show();
  QVERIFY(QTest::qWaitForWindowExposed(FGame.get()));

  QCOMPARE(FDesktop->errors, QStringList());
  QCOMPARE(Decoded(FGame->WordList()), List(1).sorted);
  QCOMPARE(FGame->Label3->text(), List(1).name + QStringLiteral(" :"));
}

void DialogsTest::cleanup() {
  FChooser.reset();  // a child of the main window
  FGame.reset();
  FDesktop.reset();
  FRandom.reset();
  FDir.reset();
}

// Puts a game under way with something to lose: a point, a second word and a wrong answer on it.
void DialogsTest::PlayRightThenWrong() {
  const char right = HiddenLetter(FGame->GetGame(), FGame->WordList());
  QVERIFY(right >= 'A' && right <= 'Z');
  FGame->FLetters->button(right - 'A')->click();
  QTRY_VERIFY(!FGame->IsPausing());
  const char wrong = HiddenLetter(FGame->GetGame(), FGame->WordList()) == 'Z' ? 'Y' : 'Z';
  FGame->FLetters->button(wrong - 'A')->click();
  QCOMPARE(FGame->GetGame().Score(), 1);
  QCOMPARE(FGame->GetGame().Asked(), 2);
  QVERIFY(!FGame->lResultat->text().isEmpty());
  QVERIFY(!FGame->lScore->text().isEmpty());
}

void DialogsTest::chooserFlow_data() {
  // Each opening of the chooser is a list of steps: "1" to "3" click a list's panel, then
  // "Conferma", "Annulla" or "close" (the title bar's close box) ends the opening.
  QTest::addColumn<QList<QStringList>>("openings");
  QTest::addColumn<int>("removedList");         // list whose file is deleted; 0 for none
  QTest::addColumn<int>("removedBefore");       // ... before this opening (from 0)
  QTest::addColumn<QList<int>>("shownAtOpen");  // whose words each opening shows first
  QTest::addColumn<QStringList>("captions");    // the panels at the last opening
  QTest::addColumn<int>("active");              // the active list afterwards
  QTest::addColumn<QString>("label");
  QTest::addColumn<bool>("newGame");
  QTest::addColumn<bool>("fieldsEmptied");  // result and score
  QTest::addColumn<int>("errors");          // "File not found" reports

  const QStringList names = {List(1).name, List(2).name, List(3).name};
  const QStringList firstCaptions = {QStringLiteral("Lista 1"), QStringLiteral("Lista 2"),
                                     QStringLiteral("Lista 3")};
  auto label = [](const QString& caption) { return caption + QStringLiteral(" :"); };
  const QString ok = QStringLiteral("Conferma");
  const QString cancel = QStringLiteral("Annulla");
  const QString closeBox = QStringLiteral("close");
  const QString l1 = QStringLiteral("1"), l2 = QStringLiteral("2"), l3 = QStringLiteral("3");

  QTest::newRow("Conferma at once: new game on the same words, label kept")
      << QList<QStringList>{{ok}} << 0 << 0 << QList<int>{1} << names << 1 << label(names[0])
      << true << false << 0;
  QTest::newRow("list 2, list 3 (a word twice), Conferma: list 3 active")
      << QList<QStringList>{{l2, l3, ok}} << 0 << 0 << QList<int>{1} << names << 3
      << label(names[2]) << true << true << 0;
  QTest::newRow("list 2, list 1, Conferma: list 1 again")
      << QList<QStringList>{{l2, l1, ok}} << 0 << 0 << QList<int>{1} << names << 1
      << label(names[0]) << true << true << 0;
  QTest::newRow("list 2, Annulla: game goes on, label shows list 2")
      << QList<QStringList>{{l2, cancel}} << 0 << 0 << QList<int>{1} << names << 1
      << label(names[1]) << false << true << 0;
  QTest::newRow("list 3, close box: game goes on, label shows list 3")
      << QList<QStringList>{{l3, closeBox}} << 0 << 0 << QList<int>{1} << names << 1
      << label(names[2]) << false << true << 0;
  QTest::newRow("reopened after list 3 and Annulla: shows the active list")
      << QList<QStringList>{{l3, cancel}, {cancel}} << 0 << 0 << QList<int>{1, 1} << names << 1
      << label(names[2]) << false << true << 0;
  QTest::newRow("reopened after list 2 and Conferma: shows list 2")
      << QList<QStringList>{{l2, ok}, {ok}} << 0 << 0 << QList<int>{1, 2} << names << 2
      << label(names[1]) << true << true << 0;
  QTest::newRow("list 2 file gone at first opening: it and list 3 keep their captions")
      << QList<QStringList>{{l2, ok}} << 2 << 0 << QList<int>{1}
      << QStringList{names[0], firstCaptions[1], firstCaptions[2]} << 2 << label(firstCaptions[1])
      << true << true << 1;
  QTest::newRow("list 1 file gone at first opening: no panel named")
      << QList<QStringList>{{l3, cancel}} << 1 << 0 << QList<int>{1} << firstCaptions << 1
      << label(firstCaptions[2]) << false << true << 1;
  QTest::newRow("list 3 file gone after an opening: its words still usable")
      << QList<QStringList>{{cancel}, {l3, ok}} << 3 << 1 << QList<int>{1, 1} << names << 3
      << label(names[2]) << true << true << 1;
}

void DialogsTest::chooserFlow() {
  QFETCH(QList<QStringList>, openings);
  QFETCH(int, removedList);
  QFETCH(int, removedBefore);
  QFETCH(QList<int>, shownAtOpen);
  QFETCH(QStringList, captions);
  QFETCH(int, active);
  QFETCH(QString, label);
  QFETCH(bool, newGame);
  QFETCH(bool, fieldsEmptied);
  QFETCH(int, errors);

  PlayRightThenWrong();
  if (QTest::currentTestFailed()) return;
  const QString wordBefore = FGame->pMot->text();
  const QString resultBefore = FGame->lResultat->text();
  const QString scoreBefore = FGame->lScore->text();

  QList<QStringList> shownAtOpenSeen;
  QStringList captionsSeen;
  for (int i = 0; i < openings.size(); ++i) {
    if (removedList != 0 && removedBefore == i) QVERIFY(fs::remove(ListPath(removedList)));
    const QStringList& steps = openings[i];
    const bool opened = OpenChooser([&](TfListes* chooser) {
      shownAtOpenSeen << WordsShown(*chooser);
      captionsSeen = Captions(*chooser);
      for (const QString& step : steps) {
        if (step == QLatin1String("Conferma")) {
          QTest::mouseClick(chooser->Button1, Qt::LeftButton);
        } else if (step == QLatin1String("Annulla")) {
          QTest::mouseClick(chooser->Button2, Qt::LeftButton);
        } else if (step == QLatin1String("close")) {
          chooser->close();
        } else {
          const int n = step.toInt();
          QTest::mouseClick(ListPanel(*chooser, n), Qt::LeftButton);
          QCOMPARE(WordsShown(*chooser), List(n).sorted);
        }
      }
      QVERIFY2(!chooser->isVisible(), "the last step did not close the chooser");
    });
    QVERIFY(opened);
    if (QTest::currentTestFailed()) return;
  }

  QList<QStringList> expectedAtOpen;
  for (const int n : shownAtOpen) expectedAtOpen << List(n).sorted;
  QCOMPARE(shownAtOpenSeen, expectedAtOpen);
  QCOMPARE(captionsSeen, captions);
  QCOMPARE(FDesktop->errors, QStringList(errors, QStringLiteral("File not found")));

  QCOMPARE(Decoded(FGame->WordList()), List(active).sorted);
  QCOMPARE(FGame->Label3->text(), label);
  if (newGame) {
    QCOMPARE(FGame->GetGame().Score(), 0);
    QCOMPARE(FGame->GetGame().Asked(), 1);
    QVERIFY2(!SourceWord(FGame->GetGame(), FGame->WordList()).empty(),
             "the word on display is not one of the active list");
  } else {
    QCOMPARE(FGame->pMot->text(), wordBefore);
    QCOMPARE(FGame->GetGame().Score(), 1);
    QCOMPARE(FGame->GetGame().Asked(), 2);
  }
  QCOMPARE(FGame->lResultat->text(), fieldsEmptied ? QString() : resultBefore);
  QCOMPARE(FGame->lScore->text(), fieldsEmptied ? QString() : scoreBefore);
}

void DialogsTest::chooserKeys_data() {
  // Neither button is the default or the cancel button: only a focused button takes Enter.
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("focus");
  QTest::addColumn<bool>("closes");
  QTest::addColumn<bool>("accepted");

  const QString list = QStringLiteral("list");
  const QString ok = QStringLiteral("Conferma");
  const QString cancel = QStringLiteral("Annulla");
  QTest::newRow("Esc on the word list stays") << int(Qt::Key_Escape) << list << false << false;
  QTest::newRow("Enter on the word list stays") << int(Qt::Key_Return) << list << false << false;
  QTest::newRow("keypad Enter on the word list stays")
      << int(Qt::Key_Enter) << list << false << false;
  QTest::newRow("Esc on Conferma stays") << int(Qt::Key_Escape) << ok << false << false;
  QTest::newRow("Esc on Annulla stays") << int(Qt::Key_Escape) << cancel << false << false;
  QTest::newRow("Enter on Conferma presses it") << int(Qt::Key_Return) << ok << true << true;
  QTest::newRow("Enter on Annulla presses it") << int(Qt::Key_Return) << cancel << true << false;
  QTest::newRow("Space on Conferma presses it") << int(Qt::Key_Space) << ok << true << true;
}

void DialogsTest::chooserKeys() {
  QFETCH(int, key);
  QFETCH(QString, focus);
  QFETCH(bool, closes);
  QFETCH(bool, accepted);

  PlayRightThenWrong();
  if (QTest::currentTestFailed()) return;
  const QString wordBefore = FGame->pMot->text();
  bool closed = false;
  QVERIFY(OpenChooser([&](TfListes* chooser) {
    QWidget* target = focus == QLatin1String("Conferma")  ? chooser->Button1
                      : focus == QLatin1String("Annulla") ? chooser->Button2
                                                          : static_cast<QWidget*>(chooser->lbMOTS);
    target->setFocus();
    QCOMPARE(chooser->focusWidget(), target);
    QTest::keyClick(target, static_cast<Qt::Key>(key));
    closed = !chooser->isVisible();
  }));
  QCOMPARE(closed, closes);
  if (closes) QCOMPARE(FChooser->result() == QDialog::Accepted, accepted);
  // Only "Conferma" starts a game; otherwise the one on screen goes on.
  QCOMPARE(FGame->GetGame().Asked(), accepted ? 1 : 2);
  if (!accepted) QCOMPARE(FGame->pMot->text(), wordBefore);
}

void DialogsTest::chooserKeepsPlaceAndSize() {
  QSize contentAtFirstOpening;
  bool centred = false;
  QRect placed;
  QVERIFY(OpenChooser([&](TfListes* chooser) {
    contentAtFirstOpening = chooser->Content->size();
    centred = IsCentredOnScreen(*chooser);
    chooser->move(10, 20);
    chooser->resize(780, 420);
    placed = chooser->geometry();
    QTest::mouseClick(chooser->Button2, Qt::LeftButton);
  }));
  QCOMPARE(contentAtFirstOpening, QSize(742, 304));
  QVERIFY2(centred, "the first opening is not centred on the screen");
  QCOMPARE(placed.size(), QSize(780, 420));

  for (int opening = 2; opening <= 3; ++opening) {
    QRect again;
    QVERIFY(OpenChooser([&](TfListes* chooser) {
      again = chooser->geometry();
      chooser->close();
    }));
    QCOMPARE(again, placed);
  }
}

void DialogsTest::chooserWordListLayout() {
  // Words run down the first column, then the second and the third, and scroll sideways when
  // they do not fit; each column is a third of the list's inner width and each row 23 pixels
  // high, at the first opening and after a resize.
  Words many;
  for (int i = 0; i < 40; ++i) many.push_back("PAROLA" + std::to_string(100 + i));
  QList<QSize> grids;
  QList<int> viewportWidths;
  QStringList shown;
  QList<QPoint> places;
  QVERIFY(OpenChooser([&](TfListes* chooser) {
    QListView* view = chooser->lbMOTS;
    chooser->SetWords(many);
    shown = WordsShown(*chooser);
    grids << view->gridSize();
    viewportWidths << view->viewport()->width();
    QTRY_VERIFY(view->horizontalScrollBar()->maximum() > 0);  // laid out by the event loop
    for (int row = 0; row < view->model()->rowCount(); ++row) {
      places << view->visualRect(view->model()->index(row, 0)).topLeft();
    }
    chooser->resize(chooser->width() + 90, chooser->height() + 60);
    grids << view->gridSize();
    viewportWidths << view->viewport()->width();
    chooser->close();
  }));
  QCOMPARE(shown, Decoded(many));
  QVERIFY(viewportWidths[1] > viewportWidths[0]);
  for (int i = 0; i < grids.size(); ++i) QCOMPARE(grids[i], QSize(viewportWidths[i] / 3, 23));

  const auto secondColumn =
      std::find_if(places.begin(), places.end(), [](const QPoint& p) { return p.x() != 0; });
  const int rows = static_cast<int>(secondColumn - places.begin());
  QVERIFY2(rows > 1 && rows * 3 < places.size(), "the words do not run down the columns");
  for (int i = 0; i < places.size(); ++i) {
    QCOMPARE(places[i], QPoint(i / rows * grids[0].width(), i % rows * 23));
  }
}

void DialogsTest::aboutTexts() {
  QVERIFY(OpenAbout([&](TfAbout* about) {
    QCOMPARE(about->parentWidget(), FGame.get());
    QCOMPARE(about->windowTitle(), QStringLiteral("Informazioni sull'autore"));
    QCOMPARE(about->ProductName->text(), QStringLiteral("Tessivo"));
    QCOMPARE(about->Version->text(), QStringLiteral("Versione 1.0"));
    const QString developer = QStringLiteral("Sviluppato da ");
    const QString translator = QStringLiteral("Adattato e tradotto da ");
    QVERIFY2(about->Developer->text().startsWith(developer) &&
                 about->Developer->text().size() > developer.size(),
             qPrintable(about->Developer->text()));
    QVERIFY2(about->Label1->text().startsWith(translator) &&
                 about->Label1->text().size() > translator.size(),
             qPrintable(about->Label1->text()));
    QCOMPARE(about->email->text().count(QLatin1Char('@')), 1);
    QCOMPARE(about->Image2->pixmap().size(), QSize(113, 45));
    QCOMPARE(about->Image2->size(), QSize(113, 45));
    QCOMPARE(about->Content->size(), QSize(281, 255));
    QCOMPARE(about->minimumSize(), about->size());
    QCOMPARE(about->maximumSize(), about->size());
    QVERIFY(IsCentredOnScreen(*about));
    QTest::mouseClick(about->btFermer, Qt::LeftButton);
  }));
  QCOMPARE(FDesktop->mailLinks, QStringList());
  QCOMPARE(FGame->GetGame().Asked(), 1);  // the game goes on
}

void DialogsTest::aboutMailLink_data() {
  QTest::addColumn<bool>("taken");  // the desktop's answer
  QTest::addColumn<int>("clicks");

  QTest::newRow("taken") << true << 1;
  QTest::newRow("clicked twice, handed on twice") << true << 2;
  QTest::newRow("refused: message, box stays open") << false << 1;
  QTest::newRow("refused twice: two messages") << false << 2;
}

void DialogsTest::aboutMailLink() {
  QFETCH(bool, taken);
  QFETCH(int, clicks);

  FDesktop->mailTaken = taken;
  QString address;
  bool stayedOpen = false;
  QVERIFY(OpenAbout([&](TfAbout* about) {
    address = about->email->text();
    for (int i = 0; i < clicks; ++i) QTest::mouseClick(about->email, Qt::LeftButton);
    stayedOpen = about->isVisible();
    QTest::mouseClick(about->btFermer, Qt::LeftButton);
  }));
  QVERIFY(!address.isEmpty());
  QCOMPARE(FDesktop->mailLinks,
           QStringList(clicks, QStringLiteral("mailto:") + address + kSubject));
  QCOMPARE(FDesktop->messages, taken ? QStringList() : QStringList(clicks, kErrorMessage));
  QVERIFY(stayedOpen);
}

void DialogsTest::aboutClosing_data() {
  // "&Chiudi" and the close box end the box; Esc does not, since no button is the cancel button.
  QTest::addColumn<QString>("how");
  QTest::addColumn<bool>("closes");

  QTest::newRow("Esc stays open") << QStringLiteral("Esc") << false;
  QTest::newRow("Chiudi clicked") << QStringLiteral("click") << true;
  QTest::newRow("Alt+C, the accelerator of Chiudi") << QStringLiteral("Alt+C") << true;
  QTest::newRow("Enter on the focused Chiudi") << QStringLiteral("Enter") << true;
  QTest::newRow("close box") << QStringLiteral("close") << true;
}

void DialogsTest::aboutClosing() {
  QFETCH(QString, how);
  QFETCH(bool, closes);

  QPointer<TfAbout> shown;
  bool closed = false;
  QVERIFY(OpenAbout([&](TfAbout* about) {
    shown = about;
    if (how == QLatin1String("Esc")) {
      QTest::keyClick(about->windowHandle(), Qt::Key_Escape);
      QTest::keyClick(about->btFermer, Qt::Key_Escape);
    } else if (how == QLatin1String("click")) {
      QTest::mouseClick(about->btFermer, Qt::LeftButton);
    } else if (how == QLatin1String("Alt+C")) {
      QVERIFY(QTest::qWaitForWindowActive(about));  // the accelerator works in the active window
      QTest::keyClick(about->windowHandle(), Qt::Key_C, Qt::AltModifier);
      QTRY_VERIFY(!about->isVisible());  // the button shows itself pressed for a moment first
    } else if (how == QLatin1String("Enter")) {
      about->btFermer->setFocus();
      QTest::keyClick(about->btFermer, Qt::Key_Return);
    } else {
      about->close();
    }
    closed = !about->isVisible();
  }));
  QCOMPARE(closed, closes);
  QVERIFY2(shown.isNull(), "the box outlived its showing");
}

void DialogsTest::aboutIsFreshEachTime() {
  // Each "Autore" makes a new box, centred, with the texts it starts with; the old one is gone.
  QPointer<TfAbout> first;
  QVERIFY(OpenAbout([&](TfAbout* about) {
    first = about;
    about->setProperty("seen", true);
    about->ProductName->setText(QStringLiteral("Altro"));
    about->move(about->pos() + QPoint(70, -40));
    QTest::mouseClick(about->btFermer, Qt::LeftButton);
  }));
  QVERIFY(first.isNull());

  QVERIFY(OpenAbout([&](TfAbout* about) {
    QVERIFY2(!about->property("seen").isValid(), "the first box was shown again");
    QCOMPARE(about->ProductName->text(), QStringLiteral("Tessivo"));
    QVERIFY(IsCentredOnScreen(*about));
    QTest::mouseClick(about->email, Qt::LeftButton);
    about->close();
  }));
  QCOMPARE(FDesktop->mailLinks.size(), 1);
  QVERIFY(FDesktop->mailLinks[0].contains(QStringLiteral("Tessivo Versione 1.0")));
}

void DialogsTest::desktopMailLink_data() {
  // The real desktop layer against a stand-in xdg-open that notes its arguments, then waits for
  // the test's go-ahead before it exits with the given status.
  QTest::addColumn<int>("exitCode");    // -1: no xdg-open on PATH
  QTest::addColumn<bool>("askerGone");  // the asking object is deleted before the answer
  QTest::addColumn<int>("answer");      // 1 taken, 0 not taken, -1 no answer at all

  QTest::newRow("exit 0: taken") << 0 << false << 1;
  QTest::newRow("exit 3: not taken") << 3 << false << 0;
  QTest::newRow("no xdg-open: not taken") << -1 << false << 0;
  QTest::newRow("asker gone before the answer: no call") << 0 << true << -1;
}

void DialogsTest::desktopMailLink() {
  QFETCH(int, exitCode);
  QFETCH(bool, askerGone);
  QFETCH(int, answer);

  const TempDir bin;
  const QString log = QString::fromStdString((bin.Path() / "arguments").string());
  if (exitCode >= 0) {
    // Notes its arguments, one a line between < and >, then waits for the go-ahead (10 s at
    // most, so that a caller blocking on it gets it back) and exits with the row's status.
    const std::string script = "#!/bin/sh\nDIR='" + bin.Path().string() +
                               "'\nCODE=" + std::to_string(exitCode) + "\n" + R"(
printf '%s\n' "$#" > "$DIR/arguments.new"
for a in "$@"; do printf '<%s>\n' "$a" >> "$DIR/arguments.new"; done
/bin/mv "$DIR/arguments.new" "$DIR/arguments"
n=0
while [ ! -e "$DIR/gate" ] && [ $n -lt 500 ]; do /bin/sleep 0.02; n=$((n + 1)); done
exit $CODE
)";
    fs::permissions(bin.Write("xdg-open", script), fs::perms::owner_all);
  }
  const QByteArray path = qgetenv("PATH");
  const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
  qputenv("PATH", QFile::encodeName(QString::fromStdString(bin.Path().string())));

  const QString link = QStringLiteral("mailto:tessivo@example.org") + kSubject;
  tessivo::QtDesktop desktop;
  auto asker = std::make_unique<QObject>();
  int answers = 0;
  bool taken = false;
  desktop.OpenMailLink(link, asker.get(), [&](bool t) {
    ++answers;
    taken = t;
  });
  auto openers = [] { return qApp->findChildren<QProcess*>().size(); };

  if (exitCode >= 0) {
    // The call came back before the opener ended, and the event loop runs while it waits.
    QCOMPARE(answers, 0);
    const QObject scope;
    bool ticked = false;
    QTimer::singleShot(0, &scope, [&] { ticked = true; });
    QTRY_VERIFY(ticked);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 10000);
    QCOMPARE(answers, 0);

    QFile arguments(log);
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(arguments.readAll()),
             QStringLiteral("1\n<") + link + QStringLiteral(">\n"));

    if (askerGone) asker.reset();
    bin.Write("gate", "");
  }
  QTRY_COMPARE_WITH_TIMEOUT(openers(), 0, 10000);
  if (answer < 0) {
    QCOMPARE(answers, 0);
  } else {
    QCOMPARE(answers, 1);
    QCOMPARE(taken, answer == 1);
  }
}

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  DialogsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "DialogsTest.moc"
