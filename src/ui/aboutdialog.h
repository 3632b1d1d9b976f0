#pragma once

// The About box: the program's name and version, a logo, the credits and a contact address
// that hands a prepared mail link to the desktop.

#include "platform/plaindialog.h"

class QLabel;
class QPushButton;

namespace tessivo {

class Desktop;
class Panel;
class PanelButton;

class AboutDialog : public PlainDialog {
  Q_OBJECT

 public:
  AboutDialog(Desktop& desktop, QWidget* owner);

  // "Autore": a fresh About box, centred, modal to `owner`, destroyed when it closes; returns at
  // once.
  static void showFor(QWidget* owner, Desktop& desktop);

 private:
  // The mail link made from the captions as they stand.
  QString mailLink() const;
  void onMailLinkClicked();

  Desktop& m_desktop;

  QWidget* m_content = nullptr;  // the content area inside the 6-pixel margin
  Panel* m_titleBox = nullptr;
  QLabel* m_productName = nullptr;
  QLabel* m_version = nullptr;
  QLabel* m_logo = nullptr;
  Panel* m_upperStrip = nullptr;
  Panel* m_creditsBox = nullptr;
  QLabel* m_developer = nullptr;
  PanelButton* m_mailLink = nullptr;
  QLabel* m_translator = nullptr;
  Panel* m_lowerStrip = nullptr;
  Panel* m_buttonBox = nullptr;
  QPushButton* m_close = nullptr;
};

}  // namespace tessivo
