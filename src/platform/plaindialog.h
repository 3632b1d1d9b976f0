#pragma once

#include <QDialog>

namespace tessivo {

// A dialog without a default or a cancel button: Enter and Esc end nothing by themselves;
// Enter or Space press the focused button.
class PlainDialog : public QDialog {
  Q_OBJECT

 public:
  using QDialog::QDialog;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tessivo
