#include "ui/listchooser.h"

#include <QListView>
#include <QPushButton>
#include <QShortcut>

#include "lists/listfile.h"
#include "lists/listfolder.h"
#include "platform/handlerboundary.h"
#include "platform/panel.h"
#include "platform/panelbutton.h"
#include "platform/theme.h"
#include "platform/windowplacement.h"
#include "platform/wordtext.h"

namespace tessivo {

namespace {

constexpr int kMargin = 4;
constexpr QSize kContentSize(742, 304);
constexpr int kRowHeight = 23;
constexpr int kColumns = 3;

// Where the word list sits, as distances from the content area's four sides.
constexpr int kListLeft = 1;
constexpr int kListTop = 64;
constexpr int kListRight = 742 - (1 + 745);
constexpr int kListBottom = 304 - (64 + 196);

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
  const int lefts[ListDraw::kLists] = {12, 258, 504};
  for (int i = 0; i < ListDraw::kLists; ++i) {
    PanelButton* button =
        makePanelButton(m_listBar, QStringLiteral("Lista %1").arg(i + 1), {lefts[i], 6, 224, 45},
                        kYellow, kBlue, pixelFont(kVerdana, 13, true));
    button->setObjectName(QStringLiteral("listButton%1").arg(i + 1));
    connect(button, &PanelButton::clicked, this, [this, i] { showList(i); });
    // Alt and the list's number shows it too.
    const QKeySequence key(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + i));
    button->setToolTip(key.toString(QKeySequence::NativeText));
    button->setAccessibleDescription(button->toolTip());
    connect(new QShortcut(key, this), &QShortcut::activated, this, [this, i] { showList(i); });
    m_listButtons[static_cast<std::size_t>(i)] = button;
  }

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

  m_buttonBar =
      makePanel(m_content, {}, {}, kYellow, palette().color(QPalette::WindowText), font(), false);
  m_buttonBar->setObjectName(QStringLiteral("buttonBar"));
  m_confirm = new QPushButton(QStringLiteral("Conferma"), m_buttonBar);
  m_confirm->setObjectName(QStringLiteral("confirm"));
  m_confirm->setGeometry(328, 6, 139, 28);
  m_cancel = new QPushButton(QStringLiteral("Annulla"), m_buttonBar);
  m_cancel->setObjectName(QStringLiteral("cancel"));
  m_cancel->setGeometry(64, 5, 139, 28);
  for (QPushButton* button : {m_confirm, m_cancel}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

  setTabOrder(m_words, m_confirm);
  setTabOrder(m_confirm, m_cancel);
  placeContent();
}

void ListChooser::choose(const ListDraw& draw, WordsSnapshot words) {
  m_draw = &draw;
  m_wordsOnDisplay.setWords(std::move(words));
  const int result = exec();
  m_draw = nullptr;
  if (result == QDialog::Accepted) Q_EMIT choiceConfirmed(m_wordsOnDisplay.words());
}

void ListChooser::placeContent() {
  m_content->setGeometry(kMargin, kMargin, width() - 2 * kMargin, height() - 2 * kMargin);
  const int w = m_content->width();
  const int h = m_content->height();
  m_listBar->setGeometry(0, 0, w, 61);
  m_buttonBar->setGeometry(0, h - 41, w, 41);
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
  runHandler(m_desktop, this, [this] { showListNames(); });
}

void ListChooser::showListNames() {
  if (!m_draw) return;
  for (std::size_t i = 0; i < ListDraw::kLists; ++i) {
    const std::string& fileName = m_draw->files[i];
    // The file must still be there: a list that has vanished is reported, and its button and
    // the ones after it keep their captions.
    checkListFile(m_draw->paths[i]);
    m_listButtons[i]->setText(fileNameText(listName(fileName)));
  }
}

void ListChooser::showList(int index) {
  runHandler(m_desktop, this, [this, index] {
    Q_EMIT listPicked(m_listButtons[static_cast<std::size_t>(index)]->text());
    if (m_draw) m_wordsOnDisplay.setWords(m_draw->lists[static_cast<std::size_t>(index)]);
  });
}

}  // namespace tessivo
