#include "ui/uAbout.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <memory>

namespace tessivo {

namespace {

constexpr int kMargin = 6;
constexpr QSize kContentSize(281, 255);

const QString kContactAddress = QStringLiteral("tessivo@example.org");
const QString kDeveloper = QStringLiteral("Team Tessivo");
const QString kTranslator = QStringLiteral("Team Tessivo");

QString SansSerif() {
  return QStringLiteral("MS Sans Serif");
}

Panel* MakeBox(QWidget* parent, const QRect& geometry, const QColor& background, bool bevel,
               bool singleBorder) {
  auto* panel = new Panel(parent);
  panel->setGeometry(geometry);
  panel->SetColours(background, Qt::black);
  panel->SetRaisedBevel(bevel);
  panel->SetSingleBorder(singleBorder);
  return panel;
}

}  // namespace

TfAbout::TfAbout(QWidget* owner, Desktop& desktop) : PlainDialog(owner), FDesktop(desktop) {
  setWindowTitle(QStringLiteral("Informazioni sull'autore"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(kContentSize + QSize(2 * kMargin, 2 * kMargin));
  Content = new QWidget(this);
  Content->setGeometry(QRect(QPoint(kMargin, kMargin), kContentSize));

  const QColor tooltip = QApplication::palette().color(QPalette::ToolTipBase);
  const QColor face = palette().color(QPalette::Button);
  const QColor purple(128, 0, 128);
  const QColor red(255, 0, 0);
  const QColor blue(0, 0, 255);

  Panel1 = MakeBox(Content, {0, 0, 281, 53}, tooltip, true, true);
  ProductName = MakeLabel(Panel1, QStringLiteral("Tessivo"), {4, 7, 149, 16},
                          PixelFont(SansSerif(), 13, true), purple);
  Version = MakeLabel(Panel1, QStringLiteral("Versione 1.0"), {12, 28, 133, 16},
                      PixelFont(SansSerif(), 12, true), Qt::black);
  Image2 = new QLabel(Panel1);
  Image2->setGeometry(162, 2, 113, 45);
  Image2->setPixmap(QPixmap(QStringLiteral(":/logo.bmp")));
  Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image2->setAccessibleName(QStringLiteral("Logo"));

  Panel4 = MakeBox(Content, {0, 53, 281, 6}, face, false, false);
  Panel2 = MakeBox(Content, {0, 59, 281, 149}, tooltip, true, true);
  Developer = MakeLabel(Panel2, QStringLiteral("Sviluppato da ") + kDeveloper, {30, 14, 200, 13},
                        PixelFont(SansSerif(), 12, true), red);

  email = new Panel(Panel2);
  email->setText(kContactAddress);
  email->setGeometry(30, 30, 200, 19);
  email->setFont(PixelFont(SansSerif(), 12, true, true));
  email->SetColours(tooltip, blue);
  email->setAutoFillBackground(false);
  email->SetRaisedBevel(false);
  email->setWordWrap(true);
  email->setCursor(Qt::PointingHandCursor);
  email->SetClickable(true);
  connect(email, &Panel::clicked, this, &TfAbout::emailClick);

  Label1 = MakeLabel(Panel2, QStringLiteral("Adattato e tradotto da ") + kTranslator,
                     {30, 78, 211, 13}, PixelFont(SansSerif(), 12, true), red);
  for (QLabel* label : {ProductName, Version, Developer, Label1}) {
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }

  Panel5 = MakeBox(Content, {0, 208, 281, 6}, face, false, false);
  Panel3 = MakeBox(Content, {0, 214, 281, 41}, tooltip, true, true);
  btFermer = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                             QStringLiteral("&Chiudi"), Panel3);
  btFermer->setGeometry(88, 4, 95, 27);
  btFermer->setFont(PixelFont(SansSerif(), 12, true));
  btFermer->setAutoDefault(false);
  connect(btFermer, &QPushButton::clicked, this, &TfAbout::btFermerClick);
  btFermer->setFocus();
}

QString TfAbout::MailLink() const {
  return QStringLiteral("mailto:") + email->text() + QStringLiteral("?Subject=A propos de : ") +
         ProductName->text() + QLatin1Char(' ') + Version->text();
}

void TfAbout::emailClick() {
  FDesktop.OpenMailLink(MailLink(), this, [this](bool taken) {
    if (!taken) FDesktop.ShowMessage(this, QStringLiteral("Si è verificato un errore !!"));
  });
}

void TfAbout::btFermerClick() {
  accept();
}

void ShowAbout(QWidget* owner, Desktop& desktop) {
  const std::unique_ptr<TfAbout> about = std::make_unique<TfAbout>(owner, desktop);
  about->ProductName->setText(QStringLiteral("Tessivo"));
  about->Version->setText(QStringLiteral("Versione 1.0"));
  if (QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
    about->winId();  // the frame around the box is known once its window exists
    QRect frame = about->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    about->move(frame.topLeft());
  }
  about->exec();
}

}  // namespace tessivo
