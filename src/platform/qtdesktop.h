#pragma once

#include "platform/desktop.h"

namespace tessivo {

// The desktop as Qt gives it: message boxes, the system's bell, the mail opener.
class QtDesktop : public Desktop {
 public:
  void showMessage(QWidget* parent, const QString& text) override;
  void showError(QWidget* parent, const QString& message) override;
  void beep() override;
  void openMailLink(const QString& link, QObject* context,
                    std::function<void(bool taken)> done) override;
};

}  // namespace tessivo
