#pragma once

// The list chooser: shows the names of the three drawn lists, the words of one list at a time in
// three columns, and on "Conferma" hands the list on display back through choiceConfirmed().
// Picking a list, or another list file from anywhere ("Altra lista…"), shows its words here
// only: the main window changes only on "Conferma". "Risultati" asks for the pupils' results
// through resultsRequested(); the chooser itself knows nothing of them.

#include <QString>
#include <array>

#include "core/lesson.h"
#include "core/words.h"
#include "lists/listdraw.h"
#include "platform/plaindialog.h"
#include "ui/wordlistmodel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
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

  // Opens the chooser, modal to its window, on the lists of `draw`, with `played` on display
  // (the drawn list at `playedIndex`, or with -1 a list of its own) and the choices of
  // `current`; returns at once. `draw` must stay as it is while the chooser is open.
  void choose(const ListDraw& draw, const WordList& played, int playedIndex, const Lesson& current);

 Q_SIGNALS:
  // "Conferma" closed the chooser with `list` on display: the drawn list at `drawIndex`, or
  // with -1 another list file; the games to come follow `lesson`.
  void choiceConfirmed(const tessivo::WordList& list, int drawIndex, const tessivo::Lesson& lesson);
  // "Risultati" was pressed: the teacher asks for the pupils' results, over the chooser, which
  // stays open.
  void resultsRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showListNames();
  // The chooser has closed with `result`.
  void onFinished(int result);
  // "Altra lista…": a list file from anywhere, chosen in the desktop's file dialog, on display.
  void openOtherList();
  void display(const WordList& list, int drawIndex);
  // The choices made in the chooser.
  Lesson lesson() const;
  // "Parole adatte: N su M" for the list on display and the choice of what to hide.
  void showFittingWords();
  // "Conferma": closes the chooser, unless no word of the list on display fits the choice.
  void confirm();
  // "Gioca sempre con questa lista" ticked or cleared for the list on display.
  void keepInPlay(bool keep);
  void placeContent();

  Desktop& m_desktop;
  const ListDraw* m_draw = nullptr;
  WordList m_onDisplay;
  int m_onDisplayIndex = -1;
  WordListModel m_wordsOnDisplay;
  bool m_shownBefore = false;

  QWidget* m_content = nullptr;  // the content area inside the 4-pixel margin
  Panel* m_listBar = nullptr;
  QButtonGroup* m_listGroup = nullptr;  // the list buttons; the checked one is on display
  std::array<PanelButton*, ListDraw::kLists> m_listButtons{};
  QListView* m_words = nullptr;
  Panel* m_optionBar = nullptr;
  QComboBox* m_hide = nullptr;
  QComboBox* m_letterCase = nullptr;
  QComboBox* m_wordsPerGame = nullptr;
  QLabel* m_fittingWords = nullptr;
  QLabel* m_onDisplayName = nullptr;
  QCheckBox* m_keepInPlay = nullptr;
  QStringList m_listsInPlay;  // as ticked in the chooser, kept on "Conferma"
  Panel* m_buttonBar = nullptr;
  QPushButton* m_confirm = nullptr;
  QPushButton* m_cancel = nullptr;
  QPushButton* m_otherList = nullptr;
  QPushButton* m_results = nullptr;
};

}  // namespace tessivo

Q_DECLARE_METATYPE(tessivo::WordList)
Q_DECLARE_METATYPE(tessivo::Lesson)
