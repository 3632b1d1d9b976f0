#pragma once

#include <QColor>
#include <QDialog>
#include <QLabel>

namespace tessivo {

// A flat coloured box with a one-line caption centred in it, cut off at its edges, drawn with a
// 1-pixel raised bevel (or none) and, with a single border, a sunken edge around it. A clickable
// panel acts as a button for the mouse only: a left press released inside it emits clicked()
// once (the second press of a double click does not count); it never takes the focus. Screen
// readers see a clickable panel as a push button named by its caption, with a Press action.
class Panel : public QLabel {
  Q_OBJECT

 public:
  explicit Panel(QWidget* parent = nullptr);

  void SetColours(const QColor& background, const QColor& text);
  void SetRaisedBevel(bool raised);
  void SetSingleBorder(bool single);
  void SetClickable(bool clickable);
  bool IsClickable() const { return FClickable; }

  // Tells apart panels that share one click handler.
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }

  // Runs the click as the mouse would (for assistive technology).
  void Click();

 Q_SIGNALS:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void UpdateMargins();

  bool FRaised = true;
  bool FSingleBorder = false;
  bool FClickable = false;
  bool FPressed = false;
  int FTag = 0;
};

// The colours the windows are painted in.
inline const QColor kYellow(255, 255, 0);
inline const QColor kMaroon(128, 0, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kRed(255, 0, 0);
inline const QColor kPurple(128, 0, 128);
inline const QColor kWhite(255, 255, 255);
inline const QColor kBlack(0, 0, 0);
// The system's tooltip background, behind the windows' captions and credits.
QColor TooltipBackground();

// A panel with its caption, place, colours and font; a single border adds the sunken edge.
Panel* MakePanel(QWidget* parent, const QString& caption, const QRect& geometry,
                 const QColor& background, const QColor& text, const QFont& font,
                 bool singleBorder);

// A label with a fixed box and a transparent background, like the captions on the panels.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font,
                  const QColor& colour);

// Moves a top-level window, frame included, to the middle of its screen.
void CentreOnScreen(QWidget* window);

// A font by face and character height in pixels.
QFont PixelFont(const QString& family, int pixels, bool bold, bool underline = false);

}  // namespace tessivo

namespace tessivo {

// A dialog without a default or a cancel button: Enter and Esc end nothing by themselves;
// Enter or Space press the focused push button.
class PlainDialog : public QDialog {
  Q_OBJECT

 public:
  using QDialog::QDialog;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tessivo
