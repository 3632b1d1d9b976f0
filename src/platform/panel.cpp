/*
 * Draws a flat coloured box with a bevelled edge on top of QLabel's own text painting. A panel
 * holds its edge as a value: setEdge turns the edge's width into contents margins, which keep the
 * caption clear of the lines that paintEvent draws last. Colours travel through the widget's
 * palette, and the two factory functions set up ready-placed widgets owned by their parent.
 */
#include "platform/panel.h"

#include <qdrawutil.h>
#include <QPainter>

namespace tessivo {

void PanelEdge::draw(QPainter& painter, const QRect& rect, const QPalette& palette) const {
  QRect r = rect;
  if (singleBorder) {
    qDrawShadePanel(&painter, r, palette, /*sunken=*/true, 1);
    // The sunken line takes the outermost pixel and the bevel moves one pixel in: with both, a
    // 100x40 rect gets its bevel at 98x38, matching a width() of 2.
    r.adjust(1, 1, -1, -1);
  }
  if (raised) qDrawShadePanel(&painter, r, palette, sunken, 1);
}

Panel::Panel(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  setWordWrap(false);
  setTextFormat(Qt::PlainText);
  setAutoFillBackground(true);
  setEdge({});
}

QPalette panelPalette(QPalette palette, const QColor& background, const QColor& text) {
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, text);
  return palette;
}

void Panel::setColours(const QColor& background, const QColor& text) {
  setPalette(panelPalette(palette(), background, text));
}

void Panel::setEdge(PanelEdge edge) {
  m_edge = edge;
  const int m = edge.width();
  // The margins must follow the edge, or the caption would be laid out under its lines.
  setContentsMargins(m, m, m, m);
  update();
}

void Panel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  QPainter painter(this);
  m_edge.draw(painter, rect(), palette());
}

Panel* makePanel(QWidget* parent, const QString& caption, const QRect& geometry,
                 const QColor& background, const QColor& text, const QFont& font,
                 bool singleBorder) {
  auto* panel = new Panel(parent);
  panel->setText(caption);
  panel->setGeometry(geometry);
  panel->setColours(background, text);
  panel->setFont(font);
  panel->setEdge({.raised = true, .singleBorder = singleBorder});
  return panel;
}

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font,
                  const QColor& colour) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  label->setFont(font);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, colour);
  label->setPalette(pal);
  label->setAutoFillBackground(false);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace tessivo
