#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/panel.h"
#include "platform/theme.h"

class QTextLayout;

namespace tessivo {

// The panel that shows the word to complete: a word with its gap ("CA_E"), a whole word, or the
// panel's starting text. The text is shown whole up to kShownCharacters UTF-16 units, and a
// longer one cut as shownText() (core/words.h) cuts it, which bounds the time its layout takes and
// how small it gets. It is written at the panel's font size (48 px in the main window) when it
// fits on one line; else smaller, down to kSmallestReadablePixelSize; below that on two lines,
// broken at a space or after a hyphen near the middle, or else in the middle of the word, at the
// largest size from kSmallestReadablePixelSize up that fits; and only when two lines at that
// size do not fit either, smaller still.
//
// The label's text (QLabel::text(), which assistive technology reads as the panel's name) is
// always the plain text shown; the panel paints it itself, so that it can size, break and mark
// it. The layout is worked out when the text, size or font changes, never while painting.
class WordPanel : public Panel {
  Q_OBJECT
  Q_PROPERTY(int shownPixelSize READ shownPixelSize)
  Q_PROPERTY(int shownLines READ shownLines)

 public:
  // The smallest size a word is written at while two lines of it fit. 27 px is the size of the
  // letters on the keyboard beneath the panel, which the child reads and compares the word with:
  // a word never looks smaller than the letters picked for it. Two lines of 27 px bold (about 32
  // px each) also fit the text area below the top strip, with room to spare.
  static constexpr int kSmallestReadablePixelSize = 27;
  // The strip at the top of the panel that text stays out of: the list name (top left) and the
  // progress ("Parola 3 di 20", top right) sit in it, 3 px from the top and about 20 px high.
  static constexpr int kTopStrip = 23;
  // Room between the text and the panel's sides.
  static constexpr int kSidePadding = 6;
  // The colour of a marked letter, which is underlined too: maroon on the yellow panel has a
  // contrast ratio of about 10:1 (WCAG: at least 4.5:1 for text), where the brighter red has
  // only 3.7:1. The blue of the rest of the word has 8:1.
  static inline const QColor kMarkColour = kMaroon;

  explicit WordPanel(QWidget* parent = nullptr);
  ~WordPanel() override;

  // Shows `text` (cut when long), nothing marked.
  void showText(const QString& text);
  // Shows `word` (cut when long) with the character at UTF-16 index `markedAt` marked
  // (underlined, in kMarkColour); `markedLength` is 1, or 2 for a character written with a
  // surrogate pair. A range that is not one whole character of `word` marks nothing, nor does one
  // beyond the characters shown.
  void showTextWithMark(const QString& word, qsizetype markedAt, qsizetype markedLength);

  // The font size the text is written at, in pixels.
  int shownPixelSize() const;
  // How many lines the text is written on: 1 or 2.
  int shownLines() const;
  // The lines as written (a space the text is broken at is on neither).
  QStringList shownLineTexts() const;
  // Where the text is laid out: the panel inside its edge, without the top strip and the side
  // padding. A single line is centred on the whole panel, moved down as far as needed to stay in
  // this area.
  QRect textArea() const;
  // The marked character: its UTF-16 index in text(), or -1, and its length, or 0.
  qsizetype markedAt() const;
  qsizetype markedLength() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
  };
  struct Layout {
    // What was laid out: text(), the size of the text area and the font when it was.
    QString text;
    QSize area;
    QFont font;
    int pixelSize = 0;
    QList<Line> lines;
    int lineSpacing = 0;
    std::vector<std::unique_ptr<QTextLayout>> painted;  // one a line, with the mark
  };

  void markAndShow(const QString& text, qsizetype markedAt, qsizetype markedLength);
  // The layout of text(), worked out again when text(), the size or the font has changed, or
  // after invalidateLayout().
  const Layout& layout() const;
  void invalidateLayout();
  bool hasMark() const;

  qsizetype m_markedAt = -1;
  qsizetype m_markedLength = 0;
  QString m_markedText;  // the text the mark belongs to: setText() with another drops it
  mutable std::unique_ptr<Layout> m_layout;
};

// A word panel with its text, place, colours and font (its largest size).
WordPanel* makeWordPanel(QWidget* parent, const QString& text, const QRect& geometry,
                         const QColor& background, const QColor& textColour, const QFont& font);

}  // namespace tessivo
