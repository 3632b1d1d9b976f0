#pragma once

// "Chi gioca?": before the first game, when the class has a pupils file, the pupil picks a name
// from the list (or "Ospite", whose games are not kept). The keyboard alone does it: the first
// name is picked at the start, the arrows and a name's first letter move through the list,
// Enter plays; a double click on a name plays as well.

#include <functional>

#include "platform/plaindialog.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tessivo {

class PupilChooser : public PlainDialog {
  Q_OBJECT

 public:
  // `pupils`: the class's names, in the file's order; "Ospite" is added after them.
  PupilChooser(const QStringList& pupils, QWidget* owner);

  // The name picked: the one picked in the list.
  QString pupil() const;

  // Asks who plays, modal to `owner`, and returns at once; `picked` runs with the name picked,
  // or "Ospite" when the dialog was closed without a pick.
  static void ask(QWidget* owner, const QStringList& pupils,
                  std::function<void(const QString& pupil)> picked);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLabel* m_question = nullptr;
  QListWidget* m_pupils = nullptr;
  QPushButton* m_play = nullptr;
};

}  // namespace tessivo
