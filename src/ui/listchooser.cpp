#include "ui/listchooser.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <utility>

#include "core/wordcollator.h"
#include "game/game.h"
#include "lists/filename.h"
#include "lists/listfile.h"
#include "lists/listfolder.h"
#include "platform/desktop.h"
#include "platform/panel.h"
#include "platform/panelbutton.h"
#include "platform/theme.h"
#include "platform/windowplacement.h"
#include "ui/gametexts.h"
#include "ui/lessonnames.h"
#include "ui/listerrortext.h"

namespace tessivo {

namespace {

constexpr int kMargin = 4;
// The bar of the list on display and the game's options, between the words and the buttons:
// three rows.
constexpr int kOptionRow = 34;
constexpr int kOptionBarHeight = 3 * kOptionRow + 4;
constexpr QSize kContentSize(742, 304 + kOptionBarHeight);
constexpr int kRowHeight = 23;
constexpr int kColumns = 3;
// The buttons at the bottom.
constexpr int kButtonWidth = 139;
constexpr int kButtonGap = (742 - 4 * kButtonWidth) / 5;

// Where the word list sits, as distances from the content area's four sides.
constexpr int kListLeft = 1;
constexpr int kListTop = 64;
constexpr int kListRight = 742 - (1 + 745);
constexpr int kListBottom = 304 - (64 + 196) + kOptionBarHeight;

}  // namespace

ListChooser::ListChooser(Desktop& desktop, QWidget* parent)
    : PlainDialog(parent), m_desktop(desktop) {
  setWindowTitle(QStringLiteral("Scegli la lista di parole :"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setFont(pixelFont(kVerdana, 19, false));
  resize(kContentSize + QSize(2 * kMargin, 2 * kMargin));

  m_content = new QWidget(this);
  m_content->setObjectName(QStringLiteral("content"));

  m_listBar =
      makePanel(m_content, {}, {}, kMaroon, palette().color(QPalette::WindowText), font(), true);
  m_listBar->setObjectName(QStringLiteral("listBar"));
  // The list buttons are tab stops; the one whose list is on display stays pressed in.
  m_listGroup = new QButtonGroup(this);
  m_listGroup->setExclusive(true);
  const int lefts[ListDraw::kLists] = {12, 258, 504};
  for (int i = 0; i < ListDraw::kLists; ++i) {
    PanelButton* button =
        makePanelButton(m_listBar, QStringLiteral("Lista %1").arg(i + 1), {lefts[i], 6, 224, 45},
                        kYellow, kBlue, pixelFont(kVerdana, 13, true));
    button->setObjectName(QStringLiteral("listButton%1").arg(i + 1));
    button->setCheckable(true);
    button->setFocusPolicy(Qt::TabFocus);
    // Alt and the list's number shows it too.
    button->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + i)));
    button->setAccessibleDescription(button->shortcut().toString(QKeySequence::NativeText));
    m_listGroup->addButton(button, i);
    m_listButtons[static_cast<std::size_t>(i)] = button;
  }
  // A list button pressed in shows its list, by a click, its key or a screen reader's Toggle
  // (which checks it without a click). The one on display is drawn in the other colours.
  connect(m_listGroup, &QButtonGroup::idToggled, this, [this](int i, bool checked) {
    PanelButton* button = m_listButtons[static_cast<std::size_t>(i)];
    button->setColours(checked ? kBlue : kYellow, checked ? kYellow : kBlue);
    if (checked && m_draw && m_onDisplayIndex != i) {
      display(m_draw->lists[static_cast<std::size_t>(i)], i);
    }
  });

  m_words = new QListView(m_content);
  m_words->setObjectName(QStringLiteral("words"));
  m_words->setModel(&m_wordsOnDisplay);
  m_words->setViewMode(QListView::ListMode);
  m_words->setFlow(QListView::TopToBottom);
  m_words->setWrapping(true);
  m_words->setResizeMode(QListView::Adjust);
  m_words->setUniformItemSizes(true);
  m_words->setLayoutMode(QListView::Batched);
  m_words->setBatchSize(5000);
  m_words->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_words->setSelectionMode(QAbstractItemView::SingleSelection);
  m_words->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  m_words->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_words->setAccessibleName(QStringLiteral("Parole"));

  m_optionBar =
      makePanel(m_content, {}, {}, kYellow, palette().color(QPalette::WindowText), font(), false);
  m_optionBar->setObjectName(QStringLiteral("optionBar"));
  const QFont optionFont = pixelFont(kVerdana, 16, false);
  const QColor optionText = palette().color(QPalette::WindowText);
  // A drop-down with its label (whose "&" letter, with Alt, goes to it) and accessible name.
  const auto addChoice = [&](const char* name, const QString& label, const QRect& labelPlace,
                             const QRect& place, const QString& accessibleName) {
    auto* box = new QComboBox(m_optionBar);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(optionFont);
    box->setGeometry(place);
    box->setAccessibleName(accessibleName);
    QLabel* caption = makeLabel(m_optionBar, label, labelPlace, optionFont, optionText);
    caption->setBuddy(box);
    return box;
  };
  // The list on display, named, and whether it is always in play.
  m_onDisplayName = makeLabel(m_optionBar, {}, {12, 4, 400, 28}, optionFont, optionText);
  m_onDisplayName->setObjectName(QStringLiteral("onDisplay"));
  m_keepInPlay = new QCheckBox(QStringLiteral("&Gioca sempre con questa lista"), m_optionBar);
  m_keepInPlay->setObjectName(QStringLiteral("keepInPlay"));
  m_keepInPlay->setFont(optionFont);
  m_keepInPlay->setGeometry(420, 4, 316, 28);
  m_keepInPlay->setAccessibleName(QStringLiteral("Gioca sempre con questa lista"));
  m_keepInPlay->setToolTip(QStringLiteral(
      "Questa lista è fra le tre liste di ogni partenza e di ogni «Nuove liste» (al massimo tre "
      "liste)"));
  // Ticked or cleared by a click, its key or a screen reader's Toggle (which emits no click).
  connect(m_keepInPlay, &QCheckBox::toggled, this, &ListChooser::keepInPlay);

  m_hide = addChoice("hide", QStringLiteral("Cosa &nascondere:"), {12, 4 + kOptionRow, 150, 28},
                     {164, 4 + kOptionRow, 230, 28}, QStringLiteral("Cosa nascondere"));
  for (const HideChoice& choice : hideChoices()) {
    m_hide->addItem(choice.name, static_cast<int>(choice.target));
  }
  m_letterCase = addChoice("letterCase", QStringLiteral("&Scrivi le parole:"),
                           {12, 4 + 2 * kOptionRow, 150, 28}, {164, 4 + 2 * kOptionRow, 230, 28},
                           QStringLiteral("Scrivi le parole"));
  for (const CaseChoice& choice : caseChoices()) {
    m_letterCase->addItem(choice.name, static_cast<int>(choice.letterCase));
  }
  m_wordsPerGame = addChoice("wordsPerGame", QStringLiteral("&Parole per partita:"),
                             {420, 4 + 2 * kOptionRow, 170, 28}, {592, 4 + 2 * kOptionRow, 100, 28},
                             QStringLiteral("Parole per partita"));
  for (const int words : kWordsPerGameChoices) {
    m_wordsPerGame->addItem(words > 0 ? QString::number(words) : QStringLiteral("Tutte"), words);
  }
  m_wordsPerGame->setToolTip(
      QStringLiteral("Quante parole della lista ha una partita; «Tutte»: l'intera lista"));
  m_fittingWords =
      makeLabel(m_optionBar, {}, {420, 4 + kOptionRow, 310, 28}, optionFont, optionText);
  m_fittingWords->setObjectName(QStringLiteral("fittingWords"));
  connect(m_hide, &QComboBox::currentIndexChanged, this, &ListChooser::showFittingWords);

  m_buttonBar =
      makePanel(m_content, {}, {}, kYellow, palette().color(QPalette::WindowText), font(), false);
  m_buttonBar->setObjectName(QStringLiteral("buttonBar"));
  // Four buttons of one width, evenly spaced: "Annulla", "Conferma", "Altra lista…",
  // "Risultati".
  const auto buttonLeft = [](int i) { return kButtonGap + i * (kButtonWidth + kButtonGap); };
  m_confirm = new QPushButton(QStringLiteral("Conferma"), m_buttonBar);
  m_confirm->setObjectName(QStringLiteral("confirm"));
  m_confirm->setGeometry(buttonLeft(1), 6, kButtonWidth, 28);
  m_cancel = new QPushButton(QStringLiteral("Annulla"), m_buttonBar);
  m_cancel->setObjectName(QStringLiteral("cancel"));
  m_cancel->setGeometry(buttonLeft(0), 6, kButtonWidth, 28);
  m_otherList = new QPushButton(QStringLiteral("Altra lista…"), m_buttonBar);
  m_otherList->setObjectName(QStringLiteral("otherList"));
  m_otherList->setGeometry(buttonLeft(2), 6, kButtonWidth, 28);
  m_otherList->setToolTip(QStringLiteral("Gioca con una lista presa da qualunque cartella"));
  m_results = new QPushButton(QStringLiteral("&Risultati"), m_buttonBar);
  m_results->setObjectName(QStringLiteral("results"));
  m_results->setGeometry(buttonLeft(3), 6, kButtonWidth, 28);
  m_results->setAccessibleName(QStringLiteral("Risultati"));
  m_results->setAccessibleDescription(m_results->shortcut().toString(QKeySequence::NativeText));
  m_results->setToolTip(
      QStringLiteral("I risultati degli alunni: le parole sbagliate più spesso, il ripasso, la "
                     "tabella da esportare (Alt+R)"));
  for (QPushButton* button : {m_confirm, m_cancel, m_otherList, m_results}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  connect(m_confirm, &QPushButton::clicked, this, &ListChooser::confirm);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_otherList, &QPushButton::clicked, this, &ListChooser::openOtherList);
  connect(m_results, &QPushButton::clicked, this, &ListChooser::resultsRequested);
  connect(this, &QDialog::finished, this, &ListChooser::onFinished);

  setTabOrder(m_listButtons[0], m_listButtons[1]);
  setTabOrder(m_listButtons[1], m_listButtons[2]);
  setTabOrder(m_listButtons[2], m_words);
  setTabOrder(m_words, m_keepInPlay);
  setTabOrder(m_keepInPlay, m_hide);
  setTabOrder(m_hide, m_letterCase);
  setTabOrder(m_letterCase, m_wordsPerGame);
  setTabOrder(m_wordsPerGame, m_confirm);
  setTabOrder(m_confirm, m_cancel);
  setTabOrder(m_cancel, m_otherList);
  setTabOrder(m_otherList, m_results);
  placeContent();
}

void ListChooser::choose(const ListDraw& draw, const WordList& played, int playedIndex,
                         const Lesson& current) {
  m_draw = &draw;
  const auto select = [](QComboBox* box, int value) {
    box->setCurrentIndex(std::max(0, box->findData(value)));
  };
  select(m_hide, static_cast<int>(current.hide));
  select(m_letterCase, static_cast<int>(current.letterCase));
  select(m_wordsPerGame, current.wordsPerGame);
  m_listsInPlay = current.listsInPlay;
  display(played, playedIndex);
  open();
}

void ListChooser::onFinished(int result) {
  m_draw = nullptr;
  const WordList chosen = std::exchange(m_onDisplay, {});
  m_wordsOnDisplay.setWords(makeSnapshot({}));
  if (result == QDialog::Accepted) Q_EMIT choiceConfirmed(chosen, m_onDisplayIndex, lesson());
}

Lesson ListChooser::lesson() const {
  return {.hide = static_cast<HideTarget>(m_hide->currentData().toInt()),
          .letterCase = static_cast<LetterCase>(m_letterCase->currentData().toInt()),
          .wordsPerGame = m_wordsPerGame->currentData().toInt(),
          .listsInPlay = m_listsInPlay};
}

void ListChooser::keepInPlay(bool keep) {
  const QString& path = m_onDisplay.path;
  if (!keep) {
    m_listsInPlay.removeAll(path);
    return;
  }
  if (!m_listsInPlay.contains(path) && m_listsInPlay.size() >= kListsInPlay) {
    const QSignalBlocker quiet(m_keepInPlay);
    m_keepInPlay->setChecked(false);
    m_desktop.showMessage(this, QStringLiteral("Si possono tenere sempre in gioco al massimo tre "
                                               "liste: togli prima il segno da un'altra."));
    return;
  }
  if (!m_listsInPlay.contains(path)) m_listsInPlay << path;
}

void ListChooser::showFittingWords() {
  const Words& words = m_onDisplay.words ? *m_onDisplay.words : Words{};
  m_fittingWords->setText(QStringLiteral("Parole adatte: %1 su %2")
                              .arg(countAskable(words, lesson().hide))
                              .arg(words.size()));
}

void ListChooser::confirm() {
  const Words& words = m_onDisplay.words ? *m_onDisplay.words : Words{};
  const HideTarget hide = lesson().hide;
  if (hide != HideTarget::AnyLetter && countAskable(words, hide) == 0) {
    // Nothing would be left to play of the choice: it is said, and the chooser stays open. (A
    // list with no word at all is played as it is: the window says so.)
    m_desktop.showMessage(
        this, QStringLiteral("Nella lista \"%1\" non c'è nessuna parola adatta a «%2»: scegli "
                             "un'altra lista o un'altra cosa da nascondere.")
                  .arg(shownListName(m_onDisplay.name), m_hide->currentText()));
    return;
  }
  accept();
}

void ListChooser::display(const WordList& list, int drawIndex) {
  m_onDisplay = list;
  m_onDisplayIndex = drawIndex;
  m_wordsOnDisplay.setWords(list.words);
  showFittingWords();
  m_onDisplayName->setText(QStringLiteral("In mostra: %1").arg(shownListName(list.name)));
  m_onDisplayName->setToolTip(shownFileName(list.path));
  m_keepInPlay->setEnabled(!list.path.isEmpty());
  {
    const QSignalBlocker quiet(m_keepInPlay);
    m_keepInPlay->setChecked(m_listsInPlay.contains(list.path));
  }
  if (drawIndex >= 0 && drawIndex < ListDraw::kLists) {
    m_listButtons[static_cast<std::size_t>(drawIndex)]->setChecked(true);
  } else if (QAbstractButton* checked = m_listGroup->checkedButton()) {
    // No drawn list is on display: none is pressed in.
    m_listGroup->setExclusive(false);
    checked->setChecked(false);
    m_listGroup->setExclusive(true);
  }
}

void ListChooser::placeContent() {
  m_content->setGeometry(kMargin, kMargin, width() - 2 * kMargin, height() - 2 * kMargin);
  const int w = m_content->width();
  const int h = m_content->height();
  m_listBar->setGeometry(0, 0, w, 61);
  m_buttonBar->setGeometry(0, h - 41, w, 41);
  m_optionBar->setGeometry(0, h - 41 - kOptionBarHeight, w, kOptionBarHeight);
  m_words->setGeometry(kListLeft, kListTop, w - kListRight - kListLeft, h - kListTop - kListBottom);
  // Three columns, each a third of the list's inner width; words run down each column.
  const int columnWidth = std::max(1, m_words->viewport()->width() / kColumns);
  m_words->setGridSize(QSize(columnWidth, kRowHeight));
}

void ListChooser::resizeEvent(QResizeEvent* event) {
  PlainDialog::resizeEvent(event);
  placeContent();
}

void ListChooser::showEvent(QShowEvent* event) {
  if (!m_shownBefore) {
    // Centred on the screen the first time; afterwards it keeps its place and size.
    m_shownBefore = true;
    centreOnScreen(this);
  }
  PlainDialog::showEvent(event);
  // The list's inner width, which sets the column width, is only known once it is shown.
  placeContent();
  // The words on display have the focus first; the list buttons come before them in Tab order.
  m_words->setFocus(Qt::OtherFocusReason);
  showListNames();
}

void ListChooser::showListNames() {
  if (!m_draw) return;
  for (std::size_t i = 0; i < ListDraw::kLists; ++i) {
    const WordList& list = m_draw->lists[i];
    // The file must still be there: a list that has vanished is reported, and its button and
    // the ones after it keep their captions.
    if (const std::optional<ListError> error = checkListFile(list.path)) {
      m_desktop.showError(this, listErrorText(*error));
      return;
    }
    PanelButton* button = m_listButtons[i];
    button->setCaption(shownListName(list.name));
    // Where the list comes from, and its key.
    button->setToolTip(shownFileName(list.path) + QLatin1Char('\n') +
                       button->shortcut().toString(QKeySequence::NativeText));
  }
}

void ListChooser::openOtherList() {
  if (!m_draw) return;
  // The dialog starts in the user's list folder, where a teacher keeps her lists, if she has one.
  const QString userFolder = userListFolder();
  const QString start = QFileInfo(userFolder).isDir() ? userFolder : QDir::homePath();
  m_desktop.chooseListFile(this, start, [this](const QString& chosen) {
    if (!m_draw) return;
    // Read as a drawn list is; an error is shown here, and the list on display stays.
    std::variant<Words, ListError> words = loadListFile(chosen, WordCollator::user());
    if (const ListError* error = std::get_if<ListError>(&words)) {
      m_desktop.showError(this, listErrorText(*error));
      return;
    }
    display({listName(chosen), chosen, makeSnapshot(std::move(std::get<Words>(words)))}, -1);
  });
}

}  // namespace tessivo
