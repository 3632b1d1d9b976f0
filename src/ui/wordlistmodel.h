#pragma once

#include <QAbstractListModel>

#include "core/words.h"

namespace tessivo {

// The words of a list, read-only, for a list view: one row a word, any number of words. Each
// word shows at most its first characters (shownText).
class WordListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  void setWords(WordsSnapshot words);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  WordsSnapshot m_words = makeSnapshot({});
};

}  // namespace tessivo
