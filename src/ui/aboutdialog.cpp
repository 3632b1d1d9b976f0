/*
 * Shows a small information dialog with the product's name and version, credits, a mail link and a
 * close button. showFor is the way in: it creates the dialog, centres it and opens it without
 * waiting, and the dialog then deletes itself when it closes. The constructor places everything at
 * fixed pixel positions. A click on the link builds a mail address from the texts on display and
 * hands it to the desktop, whose answer comes back through a callback.
 */
#include "ui/aboutdialog.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <memory>

#include "platform/appinfo.h"
#include "platform/desktop.h"
#include "platform/panel.h"
#include "platform/panelbutton.h"
#include "platform/theme.h"
#include "platform/windowplacement.h"

namespace tessivo {

namespace {

constexpr int kMargin = 6;
// With the margin on both sides the dialog measures 293 by 267 pixels: 281 + 12 and 255 + 12.
constexpr QSize kContentSize(281, 255);

const QString kContactAddress = QStringLiteral("tessivo@example.org");
const QString kDeveloper = QStringLiteral("Team Tessivo");
const QString kTranslator = QStringLiteral("Team Tessivo");

QString versionText() {
  return QStringLiteral("Versione ") + versionNumber();
}

// A box of the dialog: a bordered panel, or an empty strip between two of them.
Panel* makeBox(QWidget* parent, const char* name, const QRect& geometry, const QColor& background,
               bool strip) {
  Panel* panel = makePanel(parent, {}, geometry, background, kBlack, parent->font(), !strip);
  panel->setObjectName(QLatin1String(name));
  // A strip has neither a raised edge nor a border, so with the window's face colour it reads as a
  // gap between two boxes.
  panel->setEdge({.raised = !strip, .singleBorder = !strip});
  return panel;
}

}  // namespace

AboutDialog::AboutDialog(Desktop& desktop, QWidget* owner)
    : PlainDialog(owner), m_desktop(desktop) {
  setWindowTitle(QStringLiteral("Informazioni sull'autore"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(kContentSize + QSize(2 * kMargin, 2 * kMargin));
  m_content = new QWidget(this);
  m_content->setObjectName(QStringLiteral("content"));
  m_content->setGeometry(QRect(QPoint(kMargin, kMargin), kContentSize));

  const QColor tooltip = tooltipBackground();
  const QColor face = palette().color(QPalette::Button);

  // The five boxes are stacked without gaps, each starting where the last one ends: 53, 53 + 6 =
  // 59, 59 + 149 = 208, 208 + 6 = 214, and 214 + 41 = 255, the content height. A change to one
  // height has to be carried into all tops below it.
  m_titleBox = makeBox(m_content, "titleBox", {0, 0, 281, 53}, tooltip, false);
  m_productName = makeLabel(m_titleBox, productName(), {4, 7, 149, 16},
                            pixelFont(kSansSerif, 13, true), kPurple);
  m_productName->setObjectName(QStringLiteral("productName"));
  m_version = makeLabel(m_titleBox, versionText(), {12, 28, 133, 16},
                        pixelFont(kSansSerif, 12, true), kBlack);
  m_version->setObjectName(QStringLiteral("version"));
  m_logo = new QLabel(m_titleBox);
  m_logo->setObjectName(QStringLiteral("logo"));
  m_logo->setGeometry(162, 2, 113, 45);
  // At the screen's scale: on a 200 % screen Qt picks ":/logo@2x.bmp" by itself.
  m_logo->setPixmap(
      QIcon(QStringLiteral(":/logo.bmp")).pixmap(QSize(113, 45), devicePixelRatioF()));
  m_logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_logo->setAccessibleName(QStringLiteral("Logo"));

  m_upperStrip = makeBox(m_content, "upperStrip", {0, 53, 281, 6}, face, true);
  m_creditsBox = makeBox(m_content, "creditsBox", {0, 59, 281, 149}, tooltip, false);
  m_developer = makeLabel(m_creditsBox, QStringLiteral("Sviluppato da ") + kDeveloper,
                          {30, 14, 200, 13}, pixelFont(kSansSerif, 12, true), kRed);
  m_developer->setObjectName(QStringLiteral("developer"));

  m_mailLink = new PanelButton(m_creditsBox);
  m_mailLink->setObjectName(QStringLiteral("mailLink"));
  // This text is also data: mailLink() reads it back as the recipient, so a friendlier caption
  // here would break the link.
  m_mailLink->setText(kContactAddress);
  m_mailLink->setGeometry(30, 30, 200, 19);
  m_mailLink->setFont(pixelFont(kSansSerif, 12, true, true));
  m_mailLink->setColours(tooltip, kBlue);
  m_mailLink->setFillsBackground(false);
  m_mailLink->setEdge({.raised = false, .singleBorder = false});
  m_mailLink->setWordWrap(true);
  m_mailLink->setCursor(Qt::PointingHandCursor);
  // A tab stop: Enter or Space opens it.
  m_mailLink->setFocusPolicy(Qt::TabFocus);
  connect(m_mailLink, &PanelButton::clicked, this, &AboutDialog::onMailLinkClicked);

  m_translator = makeLabel(m_creditsBox, QStringLiteral("Adattato e tradotto da ") + kTranslator,
                           {30, 78, 211, 13}, pixelFont(kSansSerif, 12, true), kRed);
  m_translator->setObjectName(QStringLiteral("translator"));
  // The labels have fixed widths while texts such as the version number vary in length; centring
  // keeps them in the middle of their space.
  for (QLabel* label : {m_productName, m_version, m_developer, m_translator}) {
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }

  m_lowerStrip = makeBox(m_content, "lowerStrip", {0, 208, 281, 6}, face, true);
  m_buttonBox = makeBox(m_content, "buttonBox", {0, 214, 281, 41}, tooltip, false);
  m_close = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                            QStringLiteral("&Chiudi"), m_buttonBox);
  m_close->setObjectName(QStringLiteral("close"));
  m_close->setGeometry(88, 4, 95, 27);
  m_close->setFont(pixelFont(kSansSerif, 12, true));
  // Push buttons in a Qt dialog are auto-default, so Enter pressed elsewhere could trigger this
  // one. Turned off, it leaves Enter to the control that has the focus, such as the mail link.
  m_close->setAutoDefault(false);
  // accept() ends in QDialog::done(), which also deletes a dialog marked WA_DeleteOnClose.
  connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
  m_close->setFocus();
}

// The subject is put together from the labels, and the version label already holds the word
// "Versione", so the subject ends with the product name, "Versione" and the number.
QString AboutDialog::mailLink() const {
  return QStringLiteral("mailto:") + m_mailLink->text() +
         QStringLiteral("?Subject=A propos de : ") + m_productName->text() + QLatin1Char(' ') +
         m_version->text();
}

void AboutDialog::onMailLinkClicked() {
  m_desktop.openMailLink(mailLink(), this, [this](bool taken) {
    // Only a refusal is reported; when the link was taken, the dialog shows nothing more.
    if (!taken) m_desktop.showMessage(this, QStringLiteral("Si è verificato un errore !!"));
  });
}

// The caller gets no pointer back and has nothing to free. open() returns at once, so code after
// this call runs while the dialog is still on screen.
void AboutDialog::showFor(QWidget* owner, Desktop& desktop) {
  auto* about = new AboutDialog(desktop, owner);
  // This requires the dialog to be on the heap, as it is here; a local object would be destroyed
  // twice.
  about->setAttribute(Qt::WA_DeleteOnClose);
  // Placed before it is opened, so that it does not appear elsewhere and then jump.
  centreOnScreen(about);
  about->open();
}

}  // namespace tessivo
