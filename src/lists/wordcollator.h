#pragma once

#include <string>
#include <string_view>

class QLocale;
struct UCollator;

namespace tessivo {

// Compares words as the player's language orders them, without regard to case: "casa", "Casa"
// and "CASA" compare equal, accents still count ("ancora" < "àncora" < "ape").
class WordCollator {
 public:
  // `locale` is an ICU locale name such as "it_IT"; throws Error when ICU has no collator.
  explicit WordCollator(const std::string& locale);
  ~WordCollator();
  WordCollator(const WordCollator&) = delete;
  WordCollator& operator=(const WordCollator&) = delete;

  // The collator of the user's locale (LC_ALL, LC_COLLATE, LANG); Italian when that is C or POSIX.
  static const WordCollator& user();
  // The locale name user() is made for.
  static std::string userLocaleName();
  // The ICU locale name that words are collated in for `collation`, a collation locale such as
  // the user's: Italian when it is C or POSIX (which would order by code, "àncora" after "zebra").
  static std::string localeNameFor(const QLocale& collation);

  // <0, 0 or >0 as `a` sorts before, with or after `b`.
  int compare(std::string_view a, std::string_view b) const;

  // The ICU collator itself, for sorting many words at once.
  const UCollator* handle() const { return m_collator; }

 private:
  UCollator* m_collator;
};

}  // namespace tessivo
