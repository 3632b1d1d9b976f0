#pragma once

#include <QAbstractListModel>

#include "core/words.h"

namespace tessivo {

// The words of a list, read-only, for a list view: one row a word, any number of words.
class WordListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  // Shows a copy of `words`.
  void setWords(Words words);
  const Words& words() const { return m_words; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  Words m_words;
};

}  // namespace tessivo
