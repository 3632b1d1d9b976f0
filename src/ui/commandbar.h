#pragma once

#include <array>

#include "platform/panel.h"

class QAbstractButton;
class QCheckBox;

namespace tessivo {

class PanelButton;

// The bar of commands under the letter keyboard: the "Facile" box, then "Seguente", "Liste",
// "Nuove liste", "Autore" and "Esci", in their tab order. Each has a key, Alt and a letter of
// its caption, named in its tooltip and its accessible description. "Seguente" is shown only
// in easy mode. The bar reports what the player asks; the window decides whether it runs.
class CommandBar : public Panel {
  Q_OBJECT

 public:
  explicit CommandBar(QWidget* parent);

  bool easyMode() const;
  // Ticks or clears "Facile" (without easyModeToggled) and shows "Seguente" accordingly.
  void setEasyMode(bool on);

  // The first of the bar's tab stops.
  QWidget* firstTabStop() const;
  // The command (not "Facile") that has the focus, or null.
  QAbstractButton* focusedCommand() const;

 Q_SIGNALS:
  void skipClicked();
  void listsClicked();
  void newListsClicked();
  void aboutClicked();
  void quitClicked();
  // The player ticked or cleared "Facile" (by a click, Space, its key or a screen reader).
  void easyModeToggled(bool on);

 private:
  QCheckBox* m_easyMode = nullptr;
  PanelButton* m_skip = nullptr;
  std::array<PanelButton*, 5> m_commands{};  // in their tab order
};

}  // namespace tessivo
