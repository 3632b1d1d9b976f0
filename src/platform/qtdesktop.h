#pragma once

#include "platform/desktop.h"

namespace tessivo {

class WarningSound;

// The desktop as Qt gives it: message boxes, the warning sound, the mail opener.
class QtDesktop : public Desktop {
 public:
  explicit QtDesktop(WarningSound& warningSound) : m_warningSound(warningSound) {}

  void showMessage(QWidget* parent, const QString& text) override;
  void showError(QWidget* parent, const QString& message) override;
  void beep() override;
  void openMailLink(const QString& link, QObject* context,
                    std::function<void(bool taken)> done) override;

 private:
  WarningSound& m_warningSound;
};

}  // namespace tessivo
