/*
 * Lays out a dialog with three clickable list panels, a word view and two buttons, and fits them
 * to the dialog's size. Each time it is shown, the panel captions are refreshed from the file
 * names in the main window's draw. A click on a panel changes the main window's labels and puts
 * that list's words in the model the view reads. The buttons only close the dialog with their
 * result; the words stay in the model for the caller to read.
 */
#include "ui/uListes.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>

#include "lists/Cp1252.h"
#include "lists/ListFiles.h"
#include "ui/UGame.h"

namespace tessivo {

namespace {

constexpr int kMargin = 4;
constexpr QSize kContentSize(742, 304);
constexpr int kRowHeight = 23;
constexpr int kColumns = 3;

// Where the word list sits, as distances from the content area's four sides.
constexpr int kListLeft = 1;
constexpr int kListTop = 64;
// Comes to -4, so the list runs 4 pixels past the content area's right side: at width 742 it is
// 742 + 4 - 1 = 745 wide.
constexpr int kListRight = 742 - (1 + 745);
// Comes to 44, which leaves 3 pixels between the list and the 41-pixel button panel.
constexpr int kListBottom = 304 - (64 + 196);

}  // namespace

void WordsModel::SetWords(tessivo::Words words) {
  // The swap sits between the two reset calls so that an attached view drops its old indexes and
  // asks for the rows again.
  beginResetModel();
  FWords = std::move(words);
  endResetModel();
}

int WordsModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a word, and words have no children.
  return parent.isValid() ? 0 : static_cast<int>(FWords.size());
}

QVariant WordsModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  return DecodeCp1252(FWords[static_cast<std::size_t>(index.row())]);
}

TfListes::TfListes(TfGame& game) : PlainDialog(&game), FGame(game) {
  setWindowTitle(QStringLiteral("Scegli la lista di parole :"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setFont(PixelFont(QStringLiteral("Verdana"), 19, false));
  // A hidden widget gets its resize event only when shown, so PlaceContent() does not run before
  // Content exists.
  resize(kContentSize + QSize(2 * kMargin, 2 * kMargin));

  Content = new QWidget(this);

  Panel3 = MakePanel(Content, {}, {}, kMaroon, palette().color(QPalette::WindowText), font(), true);
  auto listPanel = [&](int tag, int left) {
    Panel* panel = MakePanel(Panel3, QStringLiteral("Lista %1").arg(tag), {left, 6, 224, 45},
                             kYellow, kBlue, PixelFont(QStringLiteral("Verdana"), 13, true), true);
    panel->SetClickable(true);
    panel->SetTag(tag);
    // The panel pointer is captured by value because the local variable is gone when a click
    // arrives.
    connect(panel, &Panel::clicked, this, [this, panel] { PanelClick(panel); });
    return panel;
  };
  pLista1 = listPanel(1, 12);
  pLista2 = listPanel(2, 258);

  lbMOTS = new QListView(Content);
  lbMOTS->setModel(&FWords);
  lbMOTS->setViewMode(QListView::ListMode);
  lbMOTS->setFlow(QListView::TopToBottom);
  // A full column continues in a new one to its right, so long lists scroll sideways and need no
  // vertical bar.
  lbMOTS->setWrapping(true);
  lbMOTS->setResizeMode(QListView::Adjust);
  lbMOTS->setUniformItemSizes(true);
  // Items are laid out 5000 at a time, which keeps the window responsive while a long list loads.
  lbMOTS->setLayoutMode(QListView::Batched);
  lbMOTS->setBatchSize(5000);
  lbMOTS->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lbMOTS->setSelectionMode(QAbstractItemView::SingleSelection);
  lbMOTS->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  lbMOTS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lbMOTS->setAccessibleName(QStringLiteral("Parole"));

  Panel1 =
      MakePanel(Content, {}, {}, kYellow, palette().color(QPalette::WindowText), font(), false);
  Button1 = new QPushButton(QStringLiteral("Conferma"), Panel1);
  Button1->setGeometry(328, 6, 139, 28);
  Button2 = new QPushButton(QStringLiteral("Annulla"), Panel1);
  Button2->setGeometry(64, 5, 139, 28);
  for (QPushButton* button : {Button1, Button2}) {
    // QDialog makes its buttons auto-default; without this, Enter could press one of them.
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  pLista3 = listPanel(3, 504);

  setTabOrder(lbMOTS, Button1);
  setTabOrder(Button1, Button2);
  PlaceContent();
}

void TfListes::PlaceContent() {
  Content->setGeometry(kMargin, kMargin, width() - 2 * kMargin, height() - 2 * kMargin);
  const int w = Content->width();
  const int h = Content->height();
  Panel3->setGeometry(0, 0, w, 61);
  Panel1->setGeometry(0, h - 41, w, 41);
  lbMOTS->setGeometry(kListLeft, kListTop, w - kListRight - kListLeft, h - kListTop - kListBottom);
  // Three columns, each a third of the list's inner width; words run down each column.
  const int columnWidth = std::max(1, lbMOTS->viewport()->width() / kColumns);
  // The division rounds down: a 741-pixel viewport gives 247. The minimum of 1 matters because an
  // empty grid size would turn the grid off.
  lbMOTS->setGridSize(QSize(columnWidth, kRowHeight));
}

void TfListes::resizeEvent(QResizeEvent* event) {
  PlainDialog::resizeEvent(event);
  PlaceContent();
}

void TfListes::showEvent(QShowEvent* event) {
  if (!FShownBefore) {
    // Centred on the screen the first time; afterwards it keeps its place and size.
    FShownBefore = true;
    CentreOnScreen(this);
  }
  PlainDialog::showEvent(event);
  // The list's inner width, which sets the column width, is only known once it is shown.
  PlaceContent();
  RunHandler(FGame.GetDesktop(), this, [this] { FormShow(); });
}

void TfListes::FormShow() {
  const ListDraw& draw = FGame.Draw();
  const std::pair<Panel*, const std::string*> lists[] = {
      {pLista1, &draw.ListFile1}, {pLista2, &draw.ListFile2}, {pLista3, &draw.ListFile3}};
  for (const auto& [panel, fileName] : lists) {
    // The file must still be there: a list that has vanished is reported, and its panel and
    // the ones after it keep their captions.
    CheckListFile(draw.ListFolder + *fileName);
    panel->setText(QFile::decodeName(QByteArray::fromStdString(ListName(*fileName))));
  }
}

void TfListes::PanelClick(Panel* sender) {
  FGame.Label3->setText(sender->text() + QStringLiteral(" :"));
  // The label does not grow with its text by itself.
  FGame.Label3->adjustSize();
  FGame.lResultat->clear();
  FGame.lScore->clear();
  const ListDraw& draw = FGame.Draw();
  // Tags 1 to 3 come from listPanel() in the constructor; another tag leaves the words as they
  // are.
  switch (sender->Tag()) {
    case 1:
      FWords.SetWords(draw.lbLista1.Items());
      break;
    case 2:
      FWords.SetWords(draw.lbLista2.Items());
      break;
    case 3:
      FWords.SetWords(draw.lbLista3.Items());
      break;
    default:
      break;
  }
}

}  // namespace tessivo
