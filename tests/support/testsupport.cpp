/*
 * Supports the tests with readable word printing, scratch files, temporary environment changes and
 * a final check on worker threads. The two scoped classes take hold of their resource in the
 * constructor and give it back in the destructor, so a test that returns early still cleans up.
 * The word helpers are free functions that keep no state between calls, apart from one shared
 * collator.
 */
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QList>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "core/worker.h"

void PrintTo(const QString& text, std::ostream* os) {
  // Sizes count UTF-16 units: 40 units print whole, while 41 print as the first 20 and then "...
  // (41 characters)" after the dots' closing quote.
  const bool cut = text.size() > 40;
  *os << '"';
  for (const QChar c : cut ? QStringView(text).first(20) : QStringView(text)) {
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
      *os << static_cast<char>(c.unicode());
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04X", c.unicode());
      *os << code;
    }
  }
  *os << (cut ? "...\" (" + std::to_string(text.size()) + " characters)" : "\"");
}

namespace tessivo::test {

std::optional<ShownEntry> entryBehind(const Words& list, const Word& shown) {
  // Compared as whole code points, so a hidden character that takes two UTF-16 units still matches
  // the single "_".
  const QList<uint> shownCharacters = shown.toUcs4();
  std::optional<ShownEntry> found;
  for (const Word& entry : list) {
    const QList<uint> characters = entry.toUcs4();
    if (characters.size() != shownCharacters.size()) continue;
    // Where the entry differs from the shown word, the shown word has its one "_"; an entry
    // equal to it had a "_" hidden.
    qsizetype hole = -1;
    bool fits = true;
    for (qsizetype i = 0; i < characters.size() && fits; ++i) {
      if (characters[i] == shownCharacters[i]) continue;
      // A second difference fails because hole is already set. For "_ANE", CANE fits with hole 0
      // and gives 'C'; GANE beside it in the list would make the result empty, but a second CANE
      // would not.
      fits = shownCharacters[i] == U'_' && hole < 0;
      hole = i;
    }
    if (!fits) continue;
    if (found && found->entry != entry) return std::nullopt;  // two different entries fit
    found = ShownEntry{entry, hole < 0 ? U'_' : static_cast<char32_t>(characters[hole])};
  }
  return found;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessivo-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // mkdtemp has replaced the X's in pattern itself, so the path is only valid after the call.
  m_path = pattern;
}

TempDir::~TempDir() {
  // With an error code, remove_all reports a failed removal without throwing a filesystem error
  // out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

QString TempDir::folder() const {
  return QString::fromStdString(m_path.string()) + u'/';
}

QString TempDir::write(const std::string& name, std::string_view bytes) const {
  const std::filesystem::path path = m_path / name;
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return QString::fromStdString(path.string());
}

ScopedEnvironment::ScopedEnvironment(
    std::initializer_list<std::pair<const char*, const char*>> values) {
  for (const auto& [name, value] : values) {
    const char* old = std::getenv(name);
    // The old value is copied before setenv, which may invalidate getenv's pointer; nullopt keeps
    // an unset variable apart from an empty one.
    m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
}

ScopedEnvironment::~ScopedEnvironment() {
  // Given back in the reverse order, so that a variable named twice ends as it was at first.
  for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
    if (it->second) {
      ::setenv(it->first.c_str(), it->second->c_str(), 1);
    } else {
      ::unsetenv(it->first.c_str());
    }
  }
}

const WordCollator& italian() {
  static const WordCollator collator("it_IT");
  return collator;
}

int runTestsThenEndWorkers() {
  const int status = RUN_ALL_TESTS();
  if (!Worker::finishAll(std::chrono::seconds(30))) {
    std::fprintf(stderr, "a worker's thread is still running after the tests\n");
    return 1;
  }
  return status;
}

}  // namespace tessivo::test
