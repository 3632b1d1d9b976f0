#include "platform/theme.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>

namespace tessivo {

namespace {

// The style of the desktop, with the focus mark in place of its own focus frame.
class FocusMarkStyle : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_FrameFocusRect) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    const QColor background = widget ? widget->palette().color(widget->backgroundRole())
                                     : option->palette.window().color();
    drawFocusMark(*painter, option->rect, background);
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
