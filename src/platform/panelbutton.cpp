#include "platform/panelbutton.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QPainter>
#include <utility>
#include <vector>

#include "platform/theme.h"

namespace tessivo {

PanelButton::PanelButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
}

void PanelButton::setCaption(const QString& caption) {
  // A button's text makes "&x" a shortcut and hides the "&": doubled, it is shown as it is.
  QString text = caption;
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  // A new text also replaces the button's shortcut with the text's accelerator, which a
  // caption never has: the key the button was given stays.
  const QKeySequence key = shortcut();
  setText(text);
  setShortcut(key);
}

QString PanelButton::caption() const {
  QString caption = text();
  caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
  return caption;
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
  return fontMetrics().size(Qt::TextSingleLine | Qt::TextShowMnemonic, text()) + QSize(edge, edge);
}

void PanelButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor background = palette().color(QPalette::Window);
  if (m_fillsBackground) painter.fillRect(rect(), background);
  const int m = m_edge.width();
  const QRect inside = rect().adjusted(m, m, -m, -m);
  painter.setClipRect(inside);
  painter.setPen(palette().color(QPalette::WindowText));
  // TextShowMnemonic turns the doubled "&&" back into one "&"; no accelerator is underlined.
  painter.drawText(
      inside,
      Qt::AlignCenter | Qt::TextShowMnemonic | (m_wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine),
      text());
  painter.setClipping(false);
  PanelEdge edge = m_edge;
  if (isChecked() && edge.raised) edge.sunken = true;
  edge.draw(painter, rect(), palette());
  if (hasFocus()) drawFocusMark(painter, inside, background);
}

void PanelButton::focusInEvent(QFocusEvent* event) {
  // On focus, a button of a group takes Tab away from the other checkable buttons of its group;
  // they are given it back.
  std::vector<std::pair<QAbstractButton*, Qt::FocusPolicy>> policies;
  if (QButtonGroup* buttons = group()) {
    for (QAbstractButton* button : buttons->buttons()) {
      policies.emplace_back(button, button->focusPolicy());
    }
  }
  QAbstractButton::focusInEvent(event);
  for (const auto& [button, policy] : policies) button->setFocusPolicy(policy);
}

void PanelButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click starts no click of its own.
  event->accept();
}

PanelButton* makePanelButton(QWidget* parent, const QString& caption, const QRect& geometry,
                             const QColor& background, const QColor& text, const QFont& font) {
  auto* button = new PanelButton(parent);
  button->setCaption(caption);
  button->setGeometry(geometry);
  button->setColours(background, text);
  button->setFont(font);
  button->setEdge({.raised = true, .singleBorder = true});
  return button;
}

}  // namespace tessivo
