// Widget tests of the word panel on the offscreen platform: a text is shown whole at the size
// and on the lines it fits, a long one cut, the marked character is the one asked for and is
// drawn under its letter only, and the layout follows the text, the size and the font; and a
// word is spelled out for the screen reader as far as it is shown.

#include <QImage>
#include <QLabel>
#include <QtTest>
#include <cmath>
#include <memory>

#include "core/words.h"
#include "platform/announcer.h"
#include "platform/theme.h"
#include "ui/wordpanel.h"

using namespace Qt::StringLiterals;

using tessivo::WordPanel;

namespace {

constexpr int kMinimum = WordPanel::kSmallestReadablePixelSize;
constexpr int kLargest = 48;

// The word panel as the main window has it.
std::unique_ptr<WordPanel> makePanel(const QString& text = {}) {
  std::unique_ptr<WordPanel> panel(
      tessivo::makeWordPanel(nullptr, text, {0, 65, 633, 96}, tessivo::kYellow, tessivo::kBlue,
                             tessivo::pixelFont(tessivo::kVerdana, kLargest, true)));
  panel->setEdge({.raised = false, .singleBorder = false});
  return panel;
}

QFont fontAt(const QFont& base, int pixels) {
  QFont font(base);
  font.setPixelSize(pixels);
  return font;
}

// Whether `lines` fit in the panel's text area at `pixels`.
bool linesFit(const WordPanel& panel, const QStringList& lines, int pixels) {
  const QFontMetrics metrics(fontAt(panel.font(), pixels));
  if (lines.size() * metrics.lineSpacing() > panel.textArea().height()) return false;
  for (const QString& line : lines) {
    if (metrics.horizontalAdvance(line) > panel.textArea().width()) return false;
  }
  return true;
}

// The UTF-16 index in `text` where each of `lines` starts, or an empty list when the lines are
// not the whole of `text` in order, with at most the one space each break stands for left out.
QList<qsizetype> lineStarts(const QString& text, const QStringList& lines) {
  QList<qsizetype> starts;
  qsizetype at = 0;
  for (const QString& line : lines) {
    if (!starts.isEmpty() && at < text.size() && text[at] == u' ' && !line.startsWith(u' ') &&
        text.mid(at + 1).startsWith(line))
      ++at;
    if (text.mid(at, line.size()) != line) return {};
    starts << at;
    at += line.size();
  }
  return at == text.size() ? starts : QList<qsizetype>{};
}

// WCAG 2 relative luminance and contrast ratio.
double luminance(const QColor& colour) {
  const auto linear = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How the size of a text is expected to come out.
enum Size { Largest, Smaller, BelowReadable };

}  // namespace

class WordPanelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { tessivo::applyLook(); }

  void showsTheWholeTextAtTheLargestSizeThatFits_data();
  void showsTheWholeTextAtTheLargestSizeThatFits();
  void marksOneCharacter_data();
  void marksOneCharacter();
  void markGoesWithItsWord();
  void markIsDrawnUnderItsLetterOnly_data();
  void markIsDrawnUnderItsLetterOnly();
  void markColourStandsOutOnThePanel();
  void wordOnOneLineLooksCentredBelowTheListName();
  void layoutFollowsTextSizeAndFont();
  void longTextIsShownCut_data();
  void longTextIsShownCut();
  void longWordIsSpelledOutAsFarAsShown();
};

void WordPanelTest::showsTheWholeTextAtTheLargestSizeThatFits_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("lines");
  QTest::addColumn<int>("size");           // a Size
  QTest::addColumn<QString>("firstLine");  // null: not checked

  const QString any;
  const QString pair = u"\U0001D400"_s;  // MATHEMATICAL BOLD CAPITAL A: two UTF-16 units
  const QString phrase60 = u"il gatto della nonna dorme sul divano vicino alla finestra blu"_s;
  QVERIFY(phrase60.size() >= 60);

  QTest::newRow("gap") << u"CA_E"_s << 1 << int(Largest) << any;
  QTest::newRow("one accented letter") << u"È"_s << 1 << int(Largest) << any;
  QTest::newRow("empty") << QString() << 1 << int(Largest) << any;
  QTest::newRow("surrogate pair") << u"CA"_s + pair + u"E"_s << 1 << int(Largest) << any;
  QTest::newRow("starting text") << u"Parola da completare"_s << 1 << int(Largest) << any;
  QTest::newRow("17 letters") << u"ACCHIAPPAFARFALLE"_s << 1 << int(Largest) << any;
  QTest::newRow("23 letters") << u"ELETTROENCEFALOGRAFISTA"_s << 1 << int(Smaller) << any;
  QTest::newRow("26 letters") << u"PRECIPITEVOLISSIMEVOLMENTE"_s << 1 << int(Smaller) << any;
  QTest::newRow("26 letters with gap")
      << u"PRECIPITEVOLISSIMEVOL_ENTE"_s << 1 << int(Smaller) << any;
  QTest::newRow("phrase") << u"la capra canta sotto la panca"_s << 1 << int(Smaller) << any;
  QTest::newRow("60-character phrase, broken at the space nearest the middle")
      << phrase60 << 2 << int(Smaller) << u"il gatto della nonna dorme sul"_s;
  QTest::newRow("hyphens: the first line keeps its hyphen")
      << u"ASCIUGA-CAPELLI-ELETTRICO-PORTATILE-RICARICABILE"_s << 2 << int(Smaller)
      << u"ASCIUGA-CAPELLI-ELETTRICO-"_s;
  QTest::newRow("52 letters, broken in the middle")
      << u"PRECIPITEVOLISSIMEVOLMENTEPRECIPITEVOLISSIMEVOLMENTE"_s << 2 << int(Smaller)
      << u"PRECIPITEVOLISSIMEVOLMENTE"_s;
  QTest::newRow("space far from the middle: the word is broken")
      << u"PRECIPITEVOLISSIMEVOLMENTEPRECIPITEVOLISSIMEVOLMENTE E"_s << 2 << int(Smaller) << any;
  QTest::newRow("40 surrogate pairs, never split") << pair.repeated(40) << 2 << -1 << any;
  QTest::newRow("40 letters with combining accents, never split")
      << u"E\u0301"_s.repeated(40) << 2 << -1 << any;
  QTest::newRow("200 characters cut by shownText")
      << tessivo::shownText(u"_"_s + QString(300, u'E')) << 2 << int(BelowReadable) << any;
  QTest::newRow("200 wide letters")
      << tessivo::shownText(QString(300, u'W')) << 2 << int(BelowReadable) << any;
  QTest::newRow("200 characters of words")
      << tessivo::shownText(u"la capra canta sotto la panca "_s.repeated(10)) << 2
      << int(BelowReadable) << any;
}

void WordPanelTest::showsTheWholeTextAtTheLargestSizeThatFits() {
  QFETCH(QString, text);
  QFETCH(int, lines);
  QFETCH(int, size);
  QFETCH(QString, firstLine);

  auto panel = makePanel();
  panel->showText(text);
  QCOMPARE(panel->text(), text);
  QCOMPARE(panel->markedAt(), -1);

  const QStringList shown = panel->shownLineTexts();
  QCOMPARE(panel->shownLines(), shown.size());
  QCOMPARE(shown.size(), lines);
  QVERIFY2(!lineStarts(text, shown).isEmpty(), qPrintable(shown.join(u'|')));
  // Broken between two characters as the reader sees them, with no space at the break.
  for (const QString& line : shown) {
    QVERIFY(!line.isEmpty() || text.isEmpty());
    QVERIFY2(line.isEmpty() || (!line.front().isLowSurrogate() && !line.front().isMark() &&
                                !line.back().isHighSurrogate()),
             qPrintable(line));
  }
  if (shown.size() == 2) QVERIFY(!shown[0].endsWith(u' ') && !shown[1].startsWith(u' '));
  if (!firstLine.isNull()) QCOMPARE(shown.first(), firstLine);

  const int pixels = panel->shownPixelSize();
  QVERIFY(linesFit(*panel, shown, pixels));
  // The largest size that fits: one pixel more does not.
  if (pixels < kLargest) QVERIFY(!linesFit(*panel, shown, pixels + 1));
  switch (size) {
    case Largest:
      QCOMPARE(pixels, kLargest);
      break;
    case Smaller:
      QVERIFY2(pixels >= kMinimum && pixels < kLargest, qPrintable(QString::number(pixels)));
      break;
    case BelowReadable:
      QVERIFY2(pixels < kMinimum, qPrintable(QString::number(pixels)));
      QVERIFY(!linesFit(*panel, shown, kMinimum));
      break;
  }
  // A text fitting on one line at the largest size keeps it; two lines only when one line does
  // not fit at the readable minimum.
  if (linesFit(*panel, {text}, kLargest)) QCOMPARE(pixels, kLargest);
  if (lines == 2) QVERIFY(!linesFit(*panel, {text}, kMinimum));
}

void WordPanelTest::marksOneCharacter_data() {
  QTest::addColumn<QString>("word");
  QTest::addColumn<qsizetype>("at");
  QTest::addColumn<qsizetype>("length");
  QTest::addColumn<bool>("marked");

  const QString pair = u"\U0001D400"_s;
  const QString withPair = u"CA"_s + pair + u"E"_s;
  QTest::newRow("first") << u"CANE"_s << qsizetype(0) << qsizetype(1) << true;
  QTest::newRow("last") << u"CANE"_s << qsizetype(3) << qsizetype(1) << true;
  QTest::newRow("accented") << u"PERCHÉ"_s << qsizetype(5) << qsizetype(1) << true;
  QTest::newRow("surrogate pair") << withPair << qsizetype(2) << qsizetype(2) << true;
  QTest::newRow("on the second line") << u"PRECIPITEVOLISSIMEVOLMENTEPRECIPITEVOLISSIMEVOLMENTE"_s
                                      << qsizetype(40) << qsizetype(1) << true;
  QTest::newRow("before the word") << u"CANE"_s << qsizetype(-1) << qsizetype(1) << false;
  QTest::newRow("after the word") << u"CANE"_s << qsizetype(4) << qsizetype(1) << false;
  QTest::newRow("two letters") << u"CANE"_s << qsizetype(1) << qsizetype(2) << false;
  QTest::newRow("nothing") << u"CANE"_s << qsizetype(1) << qsizetype(0) << false;
  QTest::newRow("half a pair") << withPair << qsizetype(2) << qsizetype(1) << false;
  QTest::newRow("other half of a pair") << withPair << qsizetype(3) << qsizetype(1) << false;
  QTest::newRow("pair past the end")
      << u"CA"_s + pair.front() << qsizetype(2) << qsizetype(2) << false;
}

void WordPanelTest::marksOneCharacter() {
  QFETCH(QString, word);
  QFETCH(qsizetype, at);
  QFETCH(qsizetype, length);
  QFETCH(bool, marked);

  auto panel = makePanel();
  if (!marked) QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"nothing is marked"_s));
  panel->showTextWithMark(word, at, length);
  QCOMPARE(panel->text(), word);
  QCOMPARE(panel->markedAt(), marked ? at : -1);
  QCOMPARE(panel->markedLength(), marked ? length : 0);
  QVERIFY(!lineStarts(word, panel->shownLineTexts()).isEmpty());
}

void WordPanelTest::markGoesWithItsWord() {
  auto panel = makePanel();
  panel->showTextWithMark(u"CANE"_s, 1, 1);
  panel->showText(u"CANE"_s);
  QCOMPARE(panel->markedAt(), -1);

  // Text set as a label's is shown whole too, without the mark of another text.
  panel->showTextWithMark(u"CANE"_s, 1, 1);
  panel->setText(u"PRECIPITEVOLISSIMEVOLMENTE"_s);
  QCOMPARE(panel->markedAt(), -1);
  QCOMPARE(panel->shownLineTexts(), QStringList{u"PRECIPITEVOLISSIMEVOLMENTE"_s});
  QVERIFY(panel->shownPixelSize() < kLargest);
}

void WordPanelTest::markIsDrawnUnderItsLetterOnly_data() {
  QTest::addColumn<QString>("word");
  QTest::addColumn<qsizetype>("at");
  QTest::addColumn<qsizetype>("length");  // 0: shown without a mark

  const QString pair = u"\U0001D400"_s;
  QTest::newRow("unmarked") << u"CANE"_s << qsizetype(0) << qsizetype(0);
  QTest::newRow("first") << u"CANE"_s << qsizetype(0) << qsizetype(1);
  QTest::newRow("last") << u"CANE"_s << qsizetype(3) << qsizetype(1);
  QTest::newRow("narrow letter") << u"FILI"_s << qsizetype(1) << qsizetype(1);
  QTest::newRow("in a long word") << u"PRECIPITEVOLISSIMEVOLMENTE"_s << qsizetype(12)
                                  << qsizetype(1);
  QTest::newRow("surrogate pair") << u"CA"_s + pair + u"E"_s << qsizetype(2) << qsizetype(2);
  QTest::newRow("second line of a phrase")
      << u"il gatto della nonna dorme sul divano vicino alla finestra blu"_s << qsizetype(33)
      << qsizetype(1);
  QTest::newRow("second line of a word")
      << u"PRECIPITEVOLISSIMEVOLMENTEPRECIPITEVOLISSIMEVOLMENTE"_s << qsizetype(30) << qsizetype(1);
}

void WordPanelTest::markIsDrawnUnderItsLetterOnly() {
  QFETCH(QString, word);
  QFETCH(qsizetype, at);
  QFETCH(qsizetype, length);

  auto panel = makePanel();
  if (length == 0) {
    panel->showText(word);
  } else {
    panel->showTextWithMark(word, at, length);
  }
  const QImage image = panel->grab().toImage();
  const QRgb mark = WordPanel::kMarkColour.rgb();
  QList<QPoint> marked;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == (mark & 0xFFFFFF)) marked << QPoint(x, y);
    }
  }
  if (length == 0) {
    QCOMPARE(marked.size(), 0);
    return;
  }

  // Where the marked letter is, worked out from the lines shown: each line centred in the text
  // area, the letter after the characters before it on its line.
  const QStringList lines = panel->shownLineTexts();
  const QList<qsizetype> starts = lineStarts(word, lines);
  QVERIFY(!starts.isEmpty());
  qsizetype line = starts.size() - 1;
  while (starts[line] > at) --line;
  const QFontMetricsF metrics(fontAt(panel->font(), panel->shownPixelSize()));
  const QRect area = panel->textArea();
  const QString& text = lines[line];
  const qreal left = area.left() + (area.width() - metrics.horizontalAdvance(text)) / 2;
  const qsizetype offset = at - starts[line];
  const qreal from = left + metrics.horizontalAdvance(text.left(offset));
  const qreal to = left + metrics.horizontalAdvance(text.left(offset + length));

  constexpr int kSlack = 2;  // kerning with the next letter, a glyph reaching past its advance
  QVERIFY2(marked.size() > 20, qPrintable(QString::number(marked.size())));
  for (const QPoint& p : marked) {
    QVERIFY2(p.x() >= from - kSlack && p.x() <= to + kSlack,
             qPrintable(u"(%1, %2) outside %3..%4"_s.arg(p.x()).arg(p.y()).arg(from).arg(to)));
    if (line == 1) QVERIFY(p.y() >= area.top() + metrics.lineSpacing());
  }
  // Under the letter: the underline spans most of it on one row of pixels.
  int widestRow = 0;
  for (int y = 0; y < image.height(); ++y) {
    widestRow = std::max<int>(widestRow, std::count_if(marked.begin(), marked.end(),
                                                       [y](QPoint p) { return p.y() == y; }));
  }
  QVERIFY2(widestRow >= (to - from) * 0.8, qPrintable(QString::number(widestRow)));
}

void WordPanelTest::markColourStandsOutOnThePanel() {
  auto panel = makePanel();
  const QColor background = panel->palette().color(QPalette::Window);
  const QColor text = panel->palette().color(QPalette::WindowText);
  QVERIFY2(contrast(WordPanel::kMarkColour, background) >= 4.5,
           qPrintable(QString::number(contrast(WordPanel::kMarkColour, background))));
  QVERIFY(WordPanel::kMarkColour != text);
}

void WordPanelTest::wordOnOneLineLooksCentredBelowTheListName() {
  auto panel = makePanel(u"CANE"_s);
  // The list name as the main window puts it in the panel.
  QLabel* listName =
      tessivo::makeLabel(panel.get(), u"Lista animali (errori) :"_s, {11, 3, 59, 20},
                         tessivo::pixelFont(tessivo::kVerdana, 17, true), tessivo::kRed);
  listName->adjustSize();
  QVERIFY2(listName->geometry().bottom() < panel->textArea().top(),
           qPrintable(QString::number(listName->geometry().bottom())));

  listName->hide();
  const QImage image = panel->grab().toImage();
  int top = image.height();
  int bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) != (tessivo::kYellow.rgb() & 0xFFFFFF)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  QVERIFY(bottom > top);
  QVERIFY(top >= panel->textArea().top());
  const int middle = (top + bottom) / 2;
  QVERIFY2(std::abs(middle - image.height() / 2) <= 5,
           qPrintable(u"ink %1..%2"_s.arg(top).arg(bottom)));
}

void WordPanelTest::layoutFollowsTextSizeAndFont() {
  const QString word = u"PRECIPITEVOLISSIMEVOLMENTE"_s;
  auto panel = makePanel(word);
  const int narrow = panel->shownPixelSize();
  QVERIFY(narrow < kLargest);

  panel->resize(1200, 96);
  QCOMPARE(panel->shownPixelSize(), kLargest);
  panel->resize(633, 96);
  QCOMPARE(panel->shownPixelSize(), narrow);

  panel->setFont(tessivo::pixelFont(tessivo::kVerdana, 20, true));
  QCOMPARE(panel->shownPixelSize(), 20);
  QCOMPARE(panel->shownLines(), 1);

  panel->showText(u"CANE"_s);
  QCOMPARE(panel->shownLineTexts(), QStringList{u"CANE"_s});
}

void WordPanelTest::longTextIsShownCut_data() {
  // A text of any length is laid out as far as kShownCharacters UTF-16 units, then "…"; a mark
  // beyond them marks nothing, as the character is not on screen.
  QTest::addColumn<QString>("text");
  QTest::addColumn<qsizetype>("at");  // -1: shown without a mark
  QTest::addColumn<qsizetype>("length");
  QTest::addColumn<bool>("marked");

  const QString million = u"_"_s + QString(999'999, u'E');
  const QString pairs = u"A"_s + u"\U0001D400"_s.repeated(150);
  QTest::newRow("1,000,000 characters") << million << qsizetype(-1) << qsizetype(0) << false;
  QTest::newRow("marked first") << million << qsizetype(0) << qsizetype(1) << true;
  QTest::newRow("marked last shown") << million << qsizetype(199) << qsizetype(1) << true;
  QTest::newRow("marked first not shown") << million << qsizetype(200) << qsizetype(1) << false;
  QTest::newRow("marked far on") << million << qsizetype(500'000) << qsizetype(1) << false;
  QTest::newRow("marked pair cut off") << pairs << qsizetype(199) << qsizetype(2) << false;
  QTest::newRow("marked last pair shown") << pairs << qsizetype(197) << qsizetype(2) << true;
}

void WordPanelTest::longTextIsShownCut() {
  QFETCH(QString, text);
  QFETCH(qsizetype, at);
  QFETCH(qsizetype, length);
  QFETCH(bool, marked);

  auto panel = makePanel();
  // A mark off screen is no mistake of the caller's: nothing to warn about.
  QTest::failOnWarning(QRegularExpression(u"nothing is marked"_s));
  if (at < 0) {
    panel->showText(text);
  } else {
    panel->showTextWithMark(text, at, length);
  }
  QCOMPARE(panel->text(), tessivo::shownText(text));
  QVERIFY(panel->text().size() <= tessivo::kShownCharacters + 1);
  QVERIFY(panel->text().endsWith(u'…'));
  QCOMPARE(panel->markedAt(), marked ? at : -1);
  QCOMPARE(panel->markedLength(), marked ? length : 0);
  QCOMPARE(panel->shownLines(), 2);
  QCOMPARE(panel->shownLineTexts().join(QString()), panel->text());
}

void WordPanelTest::longWordIsSpelledOutAsFarAsShown() {
  const QString word = u"CA_A "_s.repeated(200'000);
  const QString spoken = tessivo::spelledOut(word);
  QCOMPARE(spoken, tessivo::spelledOut(tessivo::shownText(word)));
  QVERIFY(spoken.startsWith(u"C A trattino basso A spazio C"_s));
  QVERIFY(spoken.endsWith(u" …"_s));
}

QTEST_MAIN(WordPanelTest)
#include "wordpaneltest.moc"
