#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QRect;

namespace tessivo {

// The colours the windows are painted in.
inline const QColor kYellow(255, 255, 0);
inline const QColor kMaroon(128, 0, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kRed(255, 0, 0);
inline const QColor kPurple(128, 0, 128);
inline const QColor kWhite(255, 255, 255);
inline const QColor kBlack(0, 0, 0);

// The system's tooltip background, behind the windows' captions and credits.
QColor tooltipBackground();

// The faces the windows ask for; substituteFonts() maps them to fonts that Linux has.
inline const QString kVerdana = QStringLiteral("Verdana");
inline const QString kSansSerif = QStringLiteral("MS Sans Serif");

// A font by face and character height in pixels.
QFont pixelFont(const QString& family, int pixels, bool bold, bool underline = false);

// Maps the faces the windows ask for to free fonts of close metrics.
void substituteFonts();

// The width of the focus mark, in pixels.
inline constexpr int kFocusMarkWidth = 2;

// Draws the focus mark just inside `rect`: a ring kFocusMarkWidth pixels wide, black on a light
// `background` and white on a dark one, so that it stands out on the yellow panels and on the
// maroon ones alike.
void drawFocusMark(QPainter& painter, const QRect& rect, const QColor& background);

// The program's look, set once on the application: the fonts substituted, and every control's
// focus shown by the focus mark.
void applyLook();

}  // namespace tessivo
