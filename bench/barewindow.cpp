// The yardstick of the start-up benchmark: a bare Qt Widgets window of the game's size with
// about as many child widgets as the game's main window (41: coloured labels, 26 letter
// buttons, command labels and a check box, in the same kind of fonts), and nothing else: no
// files read, no icon, no resources.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace {

// The size is in pixels, not points, so text keeps its proportion to the fixed pixel geometry
// whatever the screen's DPI.
QFont pixelFont(int pixels, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The label belongs to `parent`, which deletes it, and `geometry` counts from the parent's top
// left corner.
QLabel* box(QWidget* parent, const QString& text, const QRect& geometry, const QColor& colour,
            int pixels) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  label->setAlignment(Qt::AlignCenter);
  label->setFont(pixelFont(pixels, true));
  // Without this a child label paints no background of its own, and the Window colour set below
  // would not show.
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, colour);
  label->setPalette(palette);
  label->setFrameStyle(QFrame::Panel | QFrame::Raised);
  return label;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  // The rows stack without gaps inside a 6-pixel margin: 6 + 65 = 71, then 167, 256, 363, 429 and
  // 451, plus 6 is 457.
  window.setFixedSize(645, 457);
  window.setFont(pixelFont(27, true));

  const QColor yellow(255, 255, 0);
  const QColor maroon(128, 0, 0);
  const QColor pale(255, 255, 225);
  box(&window, QStringLiteral("A question for the player, on one line :"), {6, 6, 633, 65}, pale,
      24);
  QLabel* word = box(&window, QStringLiteral("parola"), {6, 71, 633, 96}, yellow, 48);
  // As a child of `word`, it lands at (6 + 11, 71 + 3) = (17, 74) in the window.
  auto* list = new QLabel(QStringLiteral("List :"), word);
  list->setGeometry(11, 3, 59, 20);
  list->setFont(pixelFont(17, true));
  QLabel* results = box(&window, {}, {6, 167, 633, 89}, maroon, 32);
  for (int x : {3, 328}) {
    auto* caption =
        new QLabel(x == 3 ? QStringLiteral("Result :") : QStringLiteral("Score :"), results);
    caption->setGeometry(x, 3, 160, 20);
    caption->setFont(pixelFont(17, true));
  }
  box(results, QStringLiteral("Right"), {8, 32, 306, 49}, maroon, 32);
  box(results, QStringLiteral("0 / 0"), {320, 32, 306, 49}, maroon, 32);

  // The letter buttons set no font, so they inherit this panel's 27-pixel bold one.
  QLabel* keys = box(&window, {}, {6, 256, 633, 107}, pale, 27);
  for (int i = 0; i < 26; ++i) {
    auto* button = new QPushButton(QString(QLatin1Char(static_cast<char>('A' + i))), keys);
    // Thirteen to a row: i = 14, the letter O, is column 1 of row 1, at (54, 54).
    button->setGeometry(6 + 48 * (i % 13), 4 + 50 * (i / 13), 44, 44);
  }

  QLabel* commands = box(&window, {}, {6, 363, 633, 66}, maroon, 19);
  auto* check = new QCheckBox(QStringLiteral("Easy"), commands);
  check->setGeometry(12, 24, 81, 17);
  check->setFont(pixelFont(16, true));
  check->setChecked(true);
  int x = 96;
  for (const QString& text : {QStringLiteral("Next"), QStringLiteral("Lists")}) {
    box(commands, text, {x, 8, 120, 45}, yellow, 19);
    x += 130;
  }
  box(&window,
      QStringLiteral("Click a letter (or press a key on the keyboard) to complete the word."),
      {6, 429, 633, 22}, pale, 13);

  // Shown last, so the children appear with it; one added to a visible parent stays hidden until
  // shown itself.
  window.show();
  return app.exec();
}
