#pragma once

#include <QColor>
#include <QLabel>

class QPainter;

namespace tessivo {

// How a panel's edge is drawn: a 1-pixel raised bevel (or none) and, with a single border, a
// sunken edge around it. A pressed-in panel (`sunken`) draws its bevel sunken instead.
struct PanelEdge {
  bool raised = true;
  bool singleBorder = false;
  bool sunken = false;

  // The width of the edge on each side.
  int width() const { return (raised ? 1 : 0) + (singleBorder ? 1 : 0); }
  // Draws the edge just inside `rect`.
  void draw(QPainter& painter, const QRect& rect, const QPalette& palette) const;
};

// `palette` with a panel's background and text colours (Window and WindowText: the panel's
// children, push buttons among them, keep their own button colours).
QPalette panelPalette(QPalette palette, const QColor& background, const QColor& text);

// A flat coloured box with a one-line caption centred in it, cut off at its edges, inside its
// edge. It shows text only; PanelButton is the clickable one.
class Panel : public QLabel {
  Q_OBJECT

 public:
  explicit Panel(QWidget* parent = nullptr);

  void setColours(const QColor& background, const QColor& text);
  void setEdge(PanelEdge edge);

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The edge, for a panel that paints its own text and then the edge over it.
  const PanelEdge& edge() const { return m_edge; }

 private:
  PanelEdge m_edge;
};

// A panel with its caption, place, colours and font; a single border adds the sunken edge.
Panel* makePanel(QWidget* parent, const QString& caption, const QRect& geometry,
                 const QColor& background, const QColor& text, const QFont& font,
                 bool singleBorder);

// A label with a fixed box and a transparent background, like the captions on the panels.
QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font,
                  const QColor& colour);

}  // namespace tessivo
