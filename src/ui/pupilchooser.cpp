#include "ui/pupilchooser.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "results/pupils.h"

namespace tessivo {

PupilChooser::PupilChooser(const QStringList& pupils, QWidget* owner) : PlainDialog(owner) {
  setWindowTitle(QStringLiteral("Chi gioca?"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // The main window's large bold face is too big for a list of names.
  QFont face = font();
  face.setPixelSize(18);
  face.setBold(false);
  setFont(face);

  m_question = new QLabel(QStringLiteral("Scegli il tuo nome e premi «Gioca»:"), this);
  m_question->setObjectName(QStringLiteral("question"));

  m_pupils = new QListWidget(this);
  m_pupils->setObjectName(QStringLiteral("pupils"));
  m_pupils->setAccessibleName(QStringLiteral("Alunni"));
  // The guest comes once, last, whatever the file says.
  for (const QString& pupil : pupils) {
    if (!isGuest(pupil)) m_pupils->addItem(pupil);
  }
  m_pupils->addItem(guestName());
  m_pupils->setCurrentRow(0);
  // Names a child finds at a glance: as large as the letter buttons' letters.
  QFont names = face;
  names.setPixelSize(26);
  m_pupils->setFont(names);
  m_pupils->setMinimumSize(380, 320);
  m_question->setBuddy(m_pupils);
  // Enter on a name activates it; so does a double click, whatever the desktop's style says.
  connect(m_pupils, &QListWidget::itemActivated, this, &QDialog::accept);
  connect(m_pupils, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  m_play = new QPushButton(QStringLiteral("Gioca"), this);
  m_play->setObjectName(QStringLiteral("play"));
  m_play->setDefault(true);
  QFont play = face;
  play.setPixelSize(22);
  play.setBold(true);
  m_play->setFont(play);
  connect(m_play, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_question);
  layout->addWidget(m_pupils);
  layout->addWidget(m_play, 0, Qt::AlignRight);
  m_pupils->setFocus();
}

QString PupilChooser::pupil() const {
  const QListWidgetItem* picked = m_pupils->currentItem();
  return picked ? picked->text() : guestName();
}

void PupilChooser::keyPressEvent(QKeyEvent* event) {
  // "Gioca" is the default: Enter plays the name picked wherever the focus is (on "Gioca" too,
  // which the plain dialog would press).
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
    accept();
    return;
  }
  PlainDialog::keyPressEvent(event);
}

void PupilChooser::ask(QWidget* owner, const QStringList& pupils,
                       std::function<void(const QString& pupil)> picked) {
  auto* chooser = new PupilChooser(pupils, owner);
  chooser->setAttribute(Qt::WA_DeleteOnClose);
  connect(chooser, &QDialog::finished, chooser, [chooser, picked = std::move(picked)](int result) {
    picked(result == QDialog::Accepted ? chooser->pupil() : guestName());
  });
  chooser->open();
}

}  // namespace tessivo
