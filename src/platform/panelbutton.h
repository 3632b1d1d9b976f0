#pragma once

#include <QAbstractButton>

#include "platform/panel.h"

namespace tessivo {

// A panel that acts as a button for the mouse: a left press released inside it clicks it once
// (the second press of a double click does not count). It takes no focus unless given a focus
// policy; then it shows the focus mark, and Space or Enter presses it as its window decides. It
// looks like a Panel: its background, its caption centred on one line and cut off at its edges
// (or wrapped at word breaks), inside its edge. Checked, its bevel is sunken.
//
// Its caption is shown as given; an "&" in it is a character, not a keyboard accelerator.
//
// Checkable panel buttons in a button group are each a tab stop of their own (Qt makes such a
// group one tab stop, as it does radio buttons).
class PanelButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit PanelButton(QWidget* parent = nullptr);

  // The caption, shown verbatim; the button's shortcut stays as it was.
  void setCaption(const QString& caption);
  QString caption() const;

  void setColours(const QColor& background, const QColor& text);
  void setEdge(PanelEdge edge);
  // Without a background only the caption and the edge are painted.
  void setFillsBackground(bool fills);
  void setWordWrap(bool wrap);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  PanelEdge m_edge;
  bool m_fillsBackground = true;
  bool m_wordWrap = false;
};

// A panel button with its caption, place, colours and font, a raised bevel and a single border.
PanelButton* makePanelButton(QWidget* parent, const QString& caption, const QRect& geometry,
                             const QColor& background, const QColor& text, const QFont& font);

}  // namespace tessivo
