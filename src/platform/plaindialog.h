#pragma once

#include <QDialog>

namespace tessivo {

// A dialog without a default button: Enter ends nothing by itself, it presses the focused
// button (so does Space); Esc closes the dialog as its close box does.
class PlainDialog : public QDialog {
  Q_OBJECT

 public:
  using QDialog::QDialog;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tessivo
