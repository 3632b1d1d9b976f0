#pragma once

// The About box: the program's name and version, a logo, the credits and a contact address
// that hands a prepared mail link to the desktop.

#include "platform/Panel.h"
#include "platform/Platform.h"

class QPushButton;

namespace tessivo {

class TfAbout : public PlainDialog {
  Q_OBJECT

 public:
  TfAbout(QWidget* owner, Desktop& desktop);

  QWidget* Content = nullptr;  // the content area inside the 6-pixel margin
  Panel* Panel1 = nullptr;
  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;
  QLabel* Image2 = nullptr;
  Panel* Panel2 = nullptr;
  QLabel* Developer = nullptr;
  Panel* email = nullptr;
  Panel* Panel3 = nullptr;
  QPushButton* btFermer = nullptr;
  Panel* Panel4 = nullptr;
  Panel* Panel5 = nullptr;
  QLabel* Label1 = nullptr;

  // The mail link made from the captions as they stand.
  QString MailLink() const;

  void emailClick();
  void btFermerClick();

 private:
  Desktop& FDesktop;
};

// "Autore": a fresh About box, centred, shown modally, destroyed when it closes.
void ShowAbout(QWidget* owner, Desktop& desktop);

}  // namespace tessivo
