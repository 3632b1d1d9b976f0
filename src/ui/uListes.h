#pragma once

// The list chooser: shows the names of the three drawn lists, the words of one list at a time in
// three columns, and hands the words on display back to the main window on "Conferma".

#include <QAbstractListModel>
#include <QDialog>

#include "core/Words.h"
#include "platform/Panel.h"

class QListView;
class QPushButton;

namespace tessivo {

class TfGame;

// The words of a list, read-only, for a list view: one row a word, any number of words.
class WordsModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;
  void SetWords(Words words);
  const Words& Items() const { return FWords; }
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  Words FWords;
};

class TfListes : public PlainDialog {
  Q_OBJECT

 public:
  explicit TfListes(TfGame& game);

  // The words on display, by copy.
  void SetWords(const Words& words) { FWords.SetWords(words); }
  const Words& WordsOnDisplay() const { return FWords.Items(); }

  QWidget* Content = nullptr;  // the content area inside the 4-pixel margin
  Panel* Panel3 = nullptr;
  Panel* pLista1 = nullptr;
  Panel* pLista2 = nullptr;
  QListView* lbMOTS = nullptr;
  Panel* Panel1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  Panel* pLista3 = nullptr;

  void PanelClick(Panel* sender);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormShow();
  void PlaceContent();

  TfGame& FGame;
  WordsModel FWords;
  bool FShownBefore = false;
};

}  // namespace tessivo
