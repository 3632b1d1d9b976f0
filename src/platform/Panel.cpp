#include "platform/Panel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace tessivo {

namespace {

// Clickable panels are buttons to a screen reader, the others plain text. Qt keeps the first
// interface it makes for a widget, often before the panel is made clickable (setting a caption
// while a screen reader listens already asks for it), so the role is decided when asked.
class PanelAccessible : public QAccessibleWidget {
 public:
  explicit PanelAccessible(Panel* panel) : QAccessibleWidget(panel, QAccessible::StaticText) {}

  QAccessible::Role role() const override {
    return Self()->IsClickable() ? QAccessible::Button : QAccessible::StaticText;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return Self()->text();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override {
    return Self()->IsClickable() ? QStringList{pressAction()} : QStringList{};
  }
  // The click runs from the event loop, as a push button's does: a click that opens a modal
  // dialog must not hold up the screen reader's call until the dialog closes.
  void doAction(const QString& action) override {
    if (action != pressAction()) return;
    Panel* panel = Self();
    QMetaObject::invokeMethod(
        panel, [panel] { panel->Click(); }, Qt::QueuedConnection);
  }

 private:
  Panel* Self() const { return static_cast<Panel*>(widget()); }
};

QAccessibleInterface* PanelAccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("tessivo::Panel"))
    return new PanelAccessible(static_cast<Panel*>(object));
  return nullptr;
}

void DrawEdge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  p.setPen(topLeft);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(bottomRight);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

Panel::Panel(QWidget* parent) : QLabel(parent) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(&PanelAccessibleFactory);
    return true;
  }();
  static_cast<void>(factoryInstalled);
  setAlignment(Qt::AlignCenter);
  setWordWrap(false);
  setTextFormat(Qt::PlainText);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::NoFocus);
  UpdateMargins();
}

void Panel::SetColours(const QColor& background, const QColor& text) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, background);
  pal.setColor(QPalette::WindowText, text);
  setPalette(pal);
}

void Panel::SetRaisedBevel(bool raised) {
  FRaised = raised;
  UpdateMargins();
  update();
}

void Panel::SetSingleBorder(bool single) {
  FSingleBorder = single;
  UpdateMargins();
  update();
}

void Panel::SetClickable(bool clickable) {
  FClickable = clickable;
}

void Panel::UpdateMargins() {
  const int m = (FRaised ? 1 : 0) + (FSingleBorder ? 1 : 0);
  setContentsMargins(m, m, m, m);
}

void Panel::Click() {
  if (FClickable) Q_EMIT clicked();
}

void Panel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  QPainter p(this);
  QRect r = rect().adjusted(0, 0, -1, -1);
  if (FSingleBorder) {
    DrawEdge(p, r, palette().color(QPalette::Dark), palette().color(QPalette::Light));
    r.adjust(1, 1, -1, -1);
  }
  if (FRaised) DrawEdge(p, r, palette().color(QPalette::Light), palette().color(QPalette::Dark));
}

void Panel::mousePressEvent(QMouseEvent* event) {
  if (!FClickable) return QLabel::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) FPressed = true;
}

void Panel::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click does not start another click.
  if (!FClickable) QLabel::mouseDoubleClickEvent(event);
}

void Panel::mouseReleaseEvent(QMouseEvent* event) {
  if (!FClickable) return QLabel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !FPressed) return;
  FPressed = false;
  if (rect().contains(event->position().toPoint())) Q_EMIT clicked();
}

QColor TooltipBackground() {
  return QApplication::palette().color(QPalette::ToolTipBase);
}

Panel* MakePanel(QWidget* parent, const QString& caption, const QRect& geometry,
                 const QColor& background, const QColor& text, const QFont& font,
                 bool singleBorder) {
  auto* panel = new Panel(parent);
  panel->setText(caption);
  panel->setGeometry(geometry);
  panel->SetColours(background, text);
  panel->setFont(font);
  panel->SetSingleBorder(singleBorder);
  return panel;
}

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen) return;
  window->winId();  // the frame around the window is known once its native window exists
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font,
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

QFont PixelFont(const QString& family, int pixels, bool bold, bool underline) {
  QFont font(family);
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

}  // namespace tessivo

namespace tessivo {

void PlainDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace tessivo
