#include "platform/panelbutton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace tessivo {

PanelButton::PanelButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
}

void PanelButton::setColours(const QColor& background, const QColor& text) {
  setPalette(panelPalette(palette(), background, text));
}

void PanelButton::setEdge(PanelEdge edge) {
  m_edge = edge;
  update();
}

void PanelButton::setFillsBackground(bool fills) {
  m_fillsBackground = fills;
  update();
}

void PanelButton::setWordWrap(bool wrap) {
  m_wordWrap = wrap;
  update();
}

QSize PanelButton::sizeHint() const {
  const int edge = 2 * m_edge.width();
  return fontMetrics().size(Qt::TextSingleLine, text()) + QSize(edge, edge);
}

void PanelButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_fillsBackground) painter.fillRect(rect(), palette().color(QPalette::Window));
  const int m = m_edge.width();
  const QRect inside = rect().adjusted(m, m, -m, -m);
  painter.setClipRect(inside);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(inside, Qt::AlignCenter | (m_wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine),
                   text());
  painter.setClipping(false);
  m_edge.draw(painter, rect(), palette());
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = inside;
    focus.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

void PanelButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click starts no click of its own. Input given during a pause
  // comes back later with that press as a plain one just before the double click: it is undone.
  setDown(false);
  event->accept();
}

PanelButton* makePanelButton(QWidget* parent, const QString& caption, const QRect& geometry,
                             const QColor& background, const QColor& text, const QFont& font) {
  auto* button = new PanelButton(parent);
  button->setText(caption);
  button->setGeometry(geometry);
  button->setColours(background, text);
  button->setFont(font);
  button->setEdge({.raised = true, .singleBorder = true});
  return button;
}

}  // namespace tessivo
