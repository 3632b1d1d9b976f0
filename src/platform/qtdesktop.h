#pragma once

#include "platform/desktop.h"
#include "platform/warningsound.h"

namespace tessivo {

// The desktop as Qt gives it: message boxes, the warning sound, the mail opener.
class QtDesktop : public Desktop {
 public:
  // Opens the warning sound's one context; until then (and when that fails) beep() rings the
  // X bell. Called once, at start-up.
  void openWarningSound() { m_warningSound.open(); }

  void showMessage(QWidget* parent, const QString& text) override;
  int ask(QWidget* parent, const Question& question) override;
  void showError(QWidget* parent, const QString& message) override;
  QString chooseListFile(QWidget* parent, const QString& folder) override;
  void playSound(GameSound sound) override;
  void openMailLink(const QString& link, QObject* context,
                    std::function<void(bool taken)> done) override;

 private:
  WarningSound m_warningSound;
};

}  // namespace tessivo
