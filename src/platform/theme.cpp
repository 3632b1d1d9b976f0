#include "platform/theme.h"

#include <QApplication>
#include <QPalette>

namespace tessivo {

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

}  // namespace tessivo
