#pragma once

// The list chooser: shows the names of the three drawn lists, the words of one list at a time in
// three columns, and on "Conferma" hands the words on display back through choiceConfirmed().

#include <array>

#include "core/words.h"
#include "lists/listdraw.h"
#include "platform/plaindialog.h"
#include "ui/wordlistmodel.h"

class QListView;
class QPushButton;

namespace tessivo {

class Desktop;
class Panel;
class PanelButton;

class ListChooser : public PlainDialog {
  Q_OBJECT

 public:
  explicit ListChooser(Desktop& desktop, QWidget* parent = nullptr);

  // Shows the chooser modally on the lists of `draw`, with `words` on display, and returns when
  // it closes. `draw` must stay as it is meanwhile.
  void choose(const ListDraw& draw, WordsSnapshot words);

 Q_SIGNALS:
  // A list's button was clicked: `name` is its caption, and its words are now on display.
  void listPicked(const QString& name);
  // "Conferma" closed the chooser with `words` on display.
  void choiceConfirmed(const tessivo::WordsSnapshot& words);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showListNames();
  void showList(int index);
  void placeContent();

  Desktop& m_desktop;
  const ListDraw* m_draw = nullptr;
  WordListModel m_wordsOnDisplay;
  bool m_shownBefore = false;

  QWidget* m_content = nullptr;  // the content area inside the 4-pixel margin
  Panel* m_listBar = nullptr;
  std::array<PanelButton*, ListDraw::kLists> m_listButtons{};
  QListView* m_words = nullptr;
  Panel* m_buttonBar = nullptr;
  QPushButton* m_confirm = nullptr;
  QPushButton* m_cancel = nullptr;
};

}  // namespace tessivo
