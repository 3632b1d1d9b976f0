#include "platform/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>

namespace tessivo {

namespace {

// The colour behind a control, which its focus mark must stand out from.
QColor backgroundOf(const QWidget* widget, const QStyleOption* option) {
  return widget ? widget->palette().color(widget->backgroundRole())
                : option->palette.button().color();
}

// The style of the desktop, with the focus mark on buttons (push buttons, check boxes, panel
// buttons) in place of the style's own ways of showing their focus (a thin frame, a tinted face
// or check box): a button is drawn as without the focus, and the mark is drawn where it asks for
// its focus frame, or round a push button. Other controls keep the style's focus: a list's
// thin frame leaves the accents of its words in view.
class FocusMarkStyle : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (!qobject_cast<const QAbstractButton*>(widget)) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
    } else if (element == PE_FrameFocusRect) {
      drawFocusMark(*painter, option->rect, backgroundOf(widget, option));
    } else {
      withoutFocus(option, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
    }
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element != CE_PushButton || !(option->state & State_HasFocus)) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    withoutFocus(option, [&] { QProxyStyle::drawControl(element, option, painter, widget); });
    drawFocusMark(*painter, option->rect.adjusted(2, 2, -2, -2), backgroundOf(widget, option));
  }

 private:
  // Runs `draw` with `option` telling no focus. The option is the caller's, lent for the call
  // and given back as it was.
  template <typename Draw>
  static void withoutFocus(const QStyleOption* option, Draw draw) {
    auto* lent = const_cast<QStyleOption*>(option);
    const State state = lent->state;
    lent->state &= ~State_HasFocus;
    draw();
    lent->state = state;
  }
};

}  // namespace

QColor tooltipBackground() {
  return QApplication::palette().color(QPalette::ToolTipBase);
}

QFont pixelFont(const QString& family, int pixels, bool bold, bool underline) {
  QFont font(family);
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

void substituteFonts() {
  QFont::insertSubstitutions(kVerdana,
                             {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
  QFont::insertSubstitutions(kSansSerif,
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

void drawFocusMark(QPainter& painter, const QRect& rect, const QColor& background) {
  const double luma =
      0.299 * background.redF() + 0.587 * background.greenF() + 0.114 * background.blueF();
  const QColor mark = luma < 0.5 ? kWhite : kBlack;
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(mark);
  const QRect inner =
      rect.adjusted(kFocusMarkWidth, kFocusMarkWidth, -kFocusMarkWidth, -kFocusMarkWidth);
  QRegion ring(rect);
  ring -= QRegion(inner);
  painter.setClipRegion(ring, Qt::IntersectClip);
  painter.drawRect(rect);
  painter.restore();
}

void applyLook() {
  substituteFonts();
  // Owned by the application from here on.
  QApplication::setStyle(new FocusMarkStyle);
}

}  // namespace tessivo
