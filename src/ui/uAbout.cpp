/*
 * Builds a small box of fixed size with the product name, version, logo, credits, a clickable
 * contact address and a close button. The constructor places everything by pixel coordinates
 * inside Content. A click on the address runs emailClick(), which hands the link from MailLink()
 * to the desktop; MailLink() reads the labels, so what is displayed is also what the link says.
 * ShowAbout() creates the dialog, sets its texts, centres it and runs it until it is closed.
 */
#include "ui/uAbout.h"

#include <QPushButton>
#include <QStyle>
#include <memory>

namespace tessivo {

namespace {

constexpr int kMargin = 6;
// The boxes made in the constructor must fill this size exactly: all are 281 wide, and their
// heights 53, 6, 149, 6 and 41 add up to 255.
constexpr QSize kContentSize(281, 255);

const QString kContactAddress = QStringLiteral("tessivo@example.org");
const QString kDeveloper = QStringLiteral("Team Tessivo");
const QString kTranslator = QStringLiteral("Team Tessivo");

QString SansSerif() {
  return QStringLiteral("MS Sans Serif");
}

// A box of the dialog: a bordered panel, or an empty strip between two of them.
Panel* MakeBox(QWidget* parent, const QRect& geometry, const QColor& background, bool strip) {
  // The flag is inverted for both the panel and its bevel, so a strip gets neither and a box gets
  // both.
  Panel* panel = MakePanel(parent, {}, geometry, background, kBlack, parent->font(), !strip);
  panel->SetRaisedBevel(!strip);
  return panel;
}

}  // namespace

TfAbout::TfAbout(QWidget* owner, Desktop& desktop) : PlainDialog(owner), FDesktop(desktop) {
  setWindowTitle(QStringLiteral("Informazioni sull'autore"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The margin counts on both sides: 281 + 12 by 255 + 12 gives a dialog of 293 by 267.
  setFixedSize(kContentSize + QSize(2 * kMargin, 2 * kMargin));
  Content = new QWidget(this);
  Content->setGeometry(QRect(QPoint(kMargin, kMargin), kContentSize));

  const QColor tooltip = TooltipBackground();
  const QColor face = palette().color(QPalette::Button);

  // Each box starts where the one above ends, at 0, 53, 59, 208 and 214. Changing one height means
  // moving all boxes below it and adjusting kContentSize.
  Panel1 = MakeBox(Content, {0, 0, 281, 53}, tooltip, false);
  ProductName = MakeLabel(Panel1, QStringLiteral("Tessivo"), {4, 7, 149, 16},
                          PixelFont(SansSerif(), 13, true), kPurple);
  Version = MakeLabel(Panel1, QStringLiteral("Versione 1.0"), {12, 28, 133, 16},
                      PixelFont(SansSerif(), 12, true), kBlack);
  Image2 = new QLabel(Panel1);
  Image2->setGeometry(162, 2, 113, 45);
  Image2->setPixmap(QPixmap(QStringLiteral(":/logo.bmp")));
  Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image2->setAccessibleName(QStringLiteral("Logo"));

  Panel4 = MakeBox(Content, {0, 53, 281, 6}, face, true);
  Panel2 = MakeBox(Content, {0, 59, 281, 149}, tooltip, false);
  Developer = MakeLabel(Panel2, QStringLiteral("Sviluppato da ") + kDeveloper, {30, 14, 200, 13},
                        PixelFont(SansSerif(), 12, true), kRed);

  email = new Panel(Panel2);
  // This text is also the recipient that MailLink() puts into the link, so it must remain a bare
  // address.
  email->setText(kContactAddress);
  email->setGeometry(30, 30, 200, 19);
  email->setFont(PixelFont(SansSerif(), 12, true, true));
  email->SetColours(tooltip, kBlue);
  email->setAutoFillBackground(false);
  email->SetRaisedBevel(false);
  email->setWordWrap(true);
  email->setCursor(Qt::PointingHandCursor);
  email->SetClickable(true);
  connect(email, &Panel::clicked, this, &TfAbout::emailClick);

  Label1 = MakeLabel(Panel2, QStringLiteral("Adattato e tradotto da ") + kTranslator,
                     {30, 78, 211, 13}, PixelFont(SansSerif(), 12, true), kRed);
  // Each label is centred within its own rectangle, not across the panel.
  for (QLabel* label : {ProductName, Version, Developer, Label1}) {
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }

  Panel5 = MakeBox(Content, {0, 208, 281, 6}, face, true);
  Panel3 = MakeBox(Content, {0, 214, 281, 41}, tooltip, false);
  btFermer = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                             QStringLiteral("&Chiudi"), Panel3);
  btFermer->setGeometry(88, 4, 95, 27);
  btFermer->setFont(PixelFont(SansSerif(), 12, true));
  btFermer->setAutoDefault(false);
  connect(btFermer, &QPushButton::clicked, this, &TfAbout::btFermerClick);
  // With the focus here from the start, the space bar closes the box without the mouse.
  btFermer->setFocus();
}

// The subject is built from the labels as they read at the time of the click, for example "A
// propos de : Tessivo Versione 1.0".
QString TfAbout::MailLink() const {
  return QStringLiteral("mailto:") + email->text() + QStringLiteral("?Subject=A propos de : ") +
         ProductName->text() + QLatin1Char(' ') + Version->text();
}

void TfAbout::emailClick() {
  FDesktop.OpenMailLink(MailLink(), this, [this](bool taken) {
    // The message appears only when the desktop reports that the link was not taken.
    if (!taken) FDesktop.ShowMessage(this, QStringLiteral("Si è verificato un errore !!"));
  });
}

void TfAbout::btFermerClick() {
  // Ends the exec() in ShowAbout().
  accept();
}

void ShowAbout(QWidget* owner, Desktop& desktop) {
  // The owner is the dialog's Qt parent and would otherwise keep it until its own destruction. The
  // unique_ptr deletes it as soon as this function returns, and deleting a child first also
  // removes it from its parent, so it is not deleted twice.
  const std::unique_ptr<TfAbout> about = std::make_unique<TfAbout>(owner, desktop);
  about->ProductName->setText(QStringLiteral("Tessivo"));
  about->Version->setText(QStringLiteral("Versione 1.0"));
  // Done before exec(), so the box opens in its final place; its size is already fixed by the
  // constructor.
  CentreOnScreen(about.get());
  about->exec();
}

}  // namespace tessivo
