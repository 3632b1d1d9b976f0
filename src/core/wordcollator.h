#pragma once

#include <QStringView>
#include <string>

#include "core/words.h"

class QLocale;
struct UCollator;

namespace tessivo {

// Compares words as the player's language orders them, without regard to case: "casa", "Casa"
// and "CASA" compare equal, accents still count ("ancora" < "àncora" < "ape").
class WordCollator {
 public:
  // `locale` is an ICU locale name such as "it_IT".
  explicit WordCollator(const std::string& locale);
  ~WordCollator();
  WordCollator(const WordCollator&) = delete;
  WordCollator& operator=(const WordCollator&) = delete;

  // The collator of the user's locale (LC_ALL, LC_COLLATE, LANG); Italian when that is C or POSIX.
  static const WordCollator& user();
  // The ICU locale name that words are collated in for `collation`, a collation locale such as
  // the user's: Italian when it is C or POSIX (which would order by code, "àncora" after "zebra").
  static std::string localeNameFor(const QLocale& collation);

  // <0, 0 or >0 as `a` sorts before, with or after `b`.
  int compare(QStringView a, QStringView b) const;

  // Sorts `words` in this order; words that compare equal keep their order. Throws
  // std::bad_alloc when memory runs out; `words` is then as it was.
  void sort(Words& words) const;

 private:
  UCollator* m_collator;
};

}  // namespace tessivo
