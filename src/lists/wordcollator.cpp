/*
 * Orders single-byte words (code page 1252) by a locale's alphabet through ICU. Each word is
 * widened to UTF-16 before ICU compares it. The shared collator takes the system's collation
 * locale, with Italian in place of C, and each object owns its ICU handle until it is destroyed.
 */
#include "lists/wordcollator.h"

#include <unicode/ucol.h>

#include <QLocale>
#include <string>

#include "core/cp1252.h"
#include "core/error.h"

namespace tessivo {

namespace {

std::u16string toUnicode(std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Without the cast, a byte such as 0xE0 ("à") would be negative where char is signed.
    text[i] = cp1252ToUnicode(static_cast<unsigned char>(bytes[i]));
  }
  return text;
}

}  // namespace

WordCollator::WordCollator(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  m_collator = ucol_open(locale.c_str(), &status);
  // ICU reports falling back to a parent or root locale as a warning, not a failure, so an unknown
  // locale name may pass here.
  if (U_FAILURE(status)) {
    throw Error("Manca l'ordine alfabetico della lingua " + locale + " (ICU)");
  }
  // Secondary strength: letters and accents count, case does not.
  ucol_setStrength(m_collator, UCOL_SECONDARY);
}

WordCollator::~WordCollator() {
  ucol_close(m_collator);
}

std::string WordCollator::localeNameFor(const QLocale& collation) {
  if (collation.language() == QLocale::C) return "it_IT";
  return collation.name().toStdString();
}

std::string WordCollator::userLocaleName() {
  return localeNameFor(QLocale::system().collation());
}

const WordCollator& WordCollator::user() {
  // Built on the first call and kept: a later change of locale is not seen.
  static const WordCollator collator(userLocaleName());
  return collator;
}

int WordCollator::compare(std::string_view a, std::string_view b) const {
  const std::u16string ua = toUnicode(a);
  const std::u16string ub = toUnicode(b);
  return ucol_strcoll(m_collator, ua.data(), static_cast<int32_t>(ua.size()), ub.data(),
                      static_cast<int32_t>(ub.size()));
}

}  // namespace tessivo
