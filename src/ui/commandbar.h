#pragma once

#include <array>

#include "platform/panel.h"

class QAbstractButton;
class QCheckBox;

namespace tessivo {

class PanelButton;

// The bar of commands under the letter keyboard: the "Facile" and "Voce" boxes, one above the
// other, then "Ascolta", "Seguente", "Liste", "Nuove liste", "Autore" and "Esci", in their tab
// order. Each has a key, Alt and a letter of its caption, named in its tooltip and its accessible
// description. "Seguente" is shown only in easy mode; "Voce" and "Ascolta" are disabled, saying
// why, without speech synthesis. The bar reports what the player asks; the window decides
// whether it runs.
class CommandBar : public Panel {
  Q_OBJECT

 public:
  explicit CommandBar(QWidget* parent);

  bool easyMode() const;
  // Ticks or clears "Facile" (without easyModeToggled) and shows "Seguente" accordingly.
  void setEasyMode(bool on);

  bool voiceOn() const;
  // Ticks or clears "Voce" (without voiceToggled).
  void setVoiceOn(bool on);
  // Enables "Voce" and "Ascolta", or disables them with the reason in their tooltips.
  void setVoiceAvailable(bool available);

  // The first of the bar's tab stops.
  QWidget* firstTabStop() const;
  // The command (not "Facile") that has the focus, or null.
  QAbstractButton* focusedCommand() const;

 Q_SIGNALS:
  void listenClicked();
  void skipClicked();
  void listsClicked();
  void newListsClicked();
  void aboutClicked();
  void quitClicked();
  // The player ticked or cleared "Facile" (by a click, Space, its key or a screen reader).
  void easyModeToggled(bool on);
  // The player ticked or cleared "Voce".
  void voiceToggled(bool on);

 private:
  QCheckBox* m_easyMode = nullptr;
  QCheckBox* m_voice = nullptr;
  PanelButton* m_listen = nullptr;
  PanelButton* m_skip = nullptr;
  std::array<PanelButton*, 6> m_commands{};  // in their tab order
};

}  // namespace tessivo
