/*
 * Serves a snapshot of words to a view, one row a word, replacing it whole inside a model reset.
 */
#include "ui/wordlistmodel.h"

#include "core/words.h"

namespace tessivo {

void WordListModel::setWords(WordsSnapshot words) {
  beginResetModel();
  m_words = std::move(words);
  endResetModel();
}

int WordListModel::rowCount(const QModelIndex& parent) const {
  // Gives 0 before the first setWords(), as m_words starts as an empty snapshot.
  return parent.isValid() ? 0 : static_cast<int>(m_words->size());
}

QVariant WordListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  return shownText((*m_words)[static_cast<std::size_t>(index.row())]);
}

}  // namespace tessivo
