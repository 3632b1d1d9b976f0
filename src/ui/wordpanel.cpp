#include "ui/wordpanel.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <climits>

#include "core/words.h"

namespace tessivo {

namespace {

struct Piece {
  qsizetype start = 0;
  qsizetype length = 0;
};

QFont fontAt(const QFont& base, int pixels) {
  QFont font(base);
  font.setPixelSize(pixels);
  return font;
}

int advance(const QFontMetrics& metrics, const QString& text, Piece piece) {
  return metrics.horizontalAdvance(text.mid(piece.start, piece.length));
}

bool fits(const QFont& base, int pixels, const QString& text, const QList<Piece>& lines,
          const QSize& area) {
  const QFontMetrics metrics(fontAt(base, pixels));
  if (lines.size() * metrics.lineSpacing() > area.height()) return false;
  return std::all_of(lines.begin(), lines.end(),
                     [&](Piece line) { return advance(metrics, text, line) <= area.width(); });
}

// The largest size from `low` to `high` at which `lines` fit in `area`, or 0. Text only grows
// with its size, so a binary search finds it.
int largestFitting(const QFont& base, int low, int high, const QString& text,
                   const QList<Piece>& lines, const QSize& area) {
  int found = 0;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    if (fits(base, middle, text, lines, area)) {
      found = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return found;
}

// `text` on two lines, measured with `metrics`: broken at the space, or after the hyphen, that
// leaves the shorter longer line, when that line is at most three quarters of the whole text;
// else between the two characters nearest the middle, so that a long word is broken rather than
// a phrase unevenly. No hyphen is added where a word is broken: the child would take it for one
// of the word's letters. A text of one character stays on one line.
QList<Piece> twoLines(const QString& text, const QFontMetrics& metrics) {
  const qsizetype size = text.size();
  const int whole = metrics.horizontalAdvance(text);
  const auto longer = [&](const QList<Piece>& lines) {
    return std::max(advance(metrics, text, lines[0]), advance(metrics, text, lines[1]));
  };

  QList<Piece> best;
  int bestLonger = INT_MAX;
  for (qsizetype i = 0; i < size; ++i) {
    QList<Piece> lines;
    if (text[i].isSpace()) {
      lines = {{0, i}, {i + 1, size - i - 1}};  // the space is on neither line
    } else if (text[i] == u'-' || text[i] == QChar(0x2010)) {
      lines = {{0, i + 1}, {i + 1, size - i - 1}};  // the hyphen ends the first line
    } else {
      continue;
    }
    if (lines[0].length == 0 || lines[1].length == 0) continue;
    if (const int l = longer(lines); l < bestLonger) {
      best = lines;
      bestLonger = l;
    }
  }
  if (!best.isEmpty() && qint64(bestLonger) * 4 <= qint64(whole) * 3) return best;

  // Between two characters as the reader sees them: never inside a surrogate pair or between a
  // letter and its accent.
  QList<qsizetype> breaks;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  for (qsizetype at = finder.toNextBoundary(); at > 0 && at < size; at = finder.toNextBoundary())
    breaks << at;
  if (breaks.isEmpty()) return {{0, size}};
  // The first break whose first line is at least half the text, or the one before it.
  const auto firstHalf = std::partition_point(breaks.begin(), breaks.end(), [&](qsizetype at) {
    return metrics.horizontalAdvance(text.left(at)) * 2 < whole;
  });
  const auto split = [&](qsizetype at) { return QList<Piece>{{0, at}, {at, size - at}}; };
  QList<Piece> chosen = split(firstHalf == breaks.end() ? breaks.last() : *firstHalf);
  if (firstHalf != breaks.begin()) {
    const QList<Piece> before = split(*(firstHalf - 1));
    if (longer(before) < longer(chosen)) chosen = before;
  }
  return chosen;
}

}  // namespace

WordPanel::WordPanel(QWidget* parent) : Panel(parent) {}

WordPanel::~WordPanel() = default;

void WordPanel::showText(const QString& text) {
  markAndShow(shownText(text), -1, 0);
}

void WordPanel::showTextWithMark(const QString& word, qsizetype markedAt, qsizetype markedLength) {
  const bool oneCharacter =
      markedAt >= 0 && markedAt < word.size() &&
      ((markedLength == 1 && !word[markedAt].isSurrogate()) ||
       (markedLength == 2 && markedAt + 1 < word.size() && word[markedAt].isHighSurrogate() &&
        word[markedAt + 1].isLowSurrogate()));
  if (!oneCharacter) {
    qWarning(
        "WordPanel: %lld characters at %lld are not one character of the word; nothing is "
        "marked",
        static_cast<long long>(markedLength), static_cast<long long>(markedAt));
    markAndShow(shownText(word), -1, 0);
    return;
  }
  const bool shown = markedAt + markedLength <= shownUnits(word);
  markAndShow(shownText(word), shown ? markedAt : -1, shown ? markedLength : 0);
}

void WordPanel::markAndShow(const QString& text, qsizetype markedAt, qsizetype markedLength) {
  m_markedAt = markedAt;
  m_markedLength = markedLength;
  m_markedText = text;
  setText(text);
  invalidateLayout();
}

bool WordPanel::hasMark() const {
  return m_markedLength > 0 && m_markedText == text();
}

qsizetype WordPanel::markedAt() const {
  return hasMark() ? m_markedAt : -1;
}

qsizetype WordPanel::markedLength() const {
  return hasMark() ? m_markedLength : 0;
}

int WordPanel::shownPixelSize() const {
  return layout().pixelSize;
}

int WordPanel::shownLines() const {
  return static_cast<int>(layout().lines.size());
}

QStringList WordPanel::shownLineTexts() const {
  const Layout& shown = layout();
  QStringList lines;
  for (const Line& line : shown.lines) lines << shown.text.mid(line.start, line.length);
  return lines;
}

QRect WordPanel::textArea() const {
  return contentsRect().adjusted(kSidePadding, kTopStrip, -kSidePadding, 0);
}

void WordPanel::invalidateLayout() {
  m_layout.reset();
  update();
}

const WordPanel::Layout& WordPanel::layout() const {
  const QString shown = text();
  const QSize area = textArea().size();
  const QFont base = font();
  if (m_layout && m_layout->text == shown && m_layout->area == area && m_layout->font == base)
    return *m_layout;

  auto laidOut = std::make_unique<Layout>();
  laidOut->text = shown;
  laidOut->area = area;
  laidOut->font = base;
  const int largest = std::max(QFontInfo(base).pixelSize(), 1);
  const int smallest = std::min(kSmallestReadablePixelSize, largest);

  QList<Piece> lines{{0, shown.size()}};
  int pixels = largestFitting(base, smallest, largest, shown, lines, area);
  if (pixels == 0) {
    lines = twoLines(shown, QFontMetrics(fontAt(base, largest)));
    pixels = largestFitting(base, smallest, largest, shown, lines, area);
    if (pixels == 0)
      pixels = std::max(largestFitting(base, 1, smallest - 1, shown, lines, area), 1);
  }
  laidOut->pixelSize = pixels;
  const QFont font = fontAt(base, pixels);
  laidOut->lineSpacing = QFontMetrics(font).lineSpacing();

  QTextCharFormat marked;
  marked.setForeground(kMarkColour);
  marked.setFontUnderline(true);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  for (const Piece& piece : lines) {
    laidOut->lines << Line{piece.start, piece.length};
    auto line = std::make_unique<QTextLayout>(shown.mid(piece.start, piece.length), font);
    line->setTextOption(option);
    line->setCacheEnabled(true);
    if (hasMark()) {
      const qsizetype from = std::max(m_markedAt, piece.start);
      const qsizetype to = std::min(m_markedAt + m_markedLength, piece.start + piece.length);
      if (from < to)
        line->setFormats({{.start = static_cast<int>(from - piece.start),
                           .length = static_cast<int>(to - from),
                           .format = marked}});
    }
    line->beginLayout();
    line->createLine().setPosition({0, 0});
    line->endLayout();
    laidOut->painted.push_back(std::move(line));
  }
  m_layout = std::move(laidOut);
  return *m_layout;
}

void WordPanel::paintEvent(QPaintEvent* /*event*/) {
  const Layout& shown = layout();
  const QRect area = textArea();
  // Centred on the whole panel, so that a word on one line sits in its middle, unless that puts
  // it into the top strip.
  const int height = static_cast<int>(shown.lines.size()) * shown.lineSpacing;
  const QRect contents = contentsRect();
  const int top = std::max(contents.top() + (contents.height() - height) / 2, area.top());

  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  for (std::size_t i = 0; i < shown.painted.size(); ++i) {
    const QTextLayout& line = *shown.painted[i];
    const qreal width = line.lineAt(0).naturalTextWidth();
    line.draw(&painter, {area.left() + (area.width() - width) / 2,
                         qreal(top) + static_cast<int>(i) * shown.lineSpacing});
  }
  edge().draw(painter, rect(), palette());
}

WordPanel* makeWordPanel(QWidget* parent, const QString& text, const QRect& geometry,
                         const QColor& background, const QColor& textColour, const QFont& font) {
  auto* panel = new WordPanel(parent);
  panel->setGeometry(geometry);
  panel->setColours(background, textColour);
  panel->setFont(font);
  panel->showText(text);
  return panel;
}

}  // namespace tessivo
