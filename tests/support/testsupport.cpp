#include "support/testsupport.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace tessivo::test {

std::optional<ShownEntry> entryBehind(const Words& list, std::string_view shown) {
  std::optional<ShownEntry> found;
  for (const Word& entry : list) {
    if (entry.size() != shown.size()) continue;
    // Where the entry differs from the shown word, the shown word has its one "_"; an entry
    // equal to it had a "_" hidden.
    std::size_t hole = std::string_view::npos;
    bool fits = true;
    for (std::size_t i = 0; i < entry.size() && fits; ++i) {
      if (entry[i] == shown[i]) continue;
      fits = shown[i] == '_' && hole == std::string_view::npos;
      hole = i;
    }
    if (!fits) continue;
    if (found && found->entry != entry) return std::nullopt;  // two different entries fit
    found = ShownEntry{entry, hole == std::string_view::npos ? '_' : entry[hole]};
  }
  return found;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessivo-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::write(const std::string& name, std::string_view bytes) const {
  const std::filesystem::path path = m_path / name;
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::size_t>(bytes.size()));
  return path.string();
}

ScopedEnvironment::ScopedEnvironment(
    std::initializer_list<std::pair<const char*, const char*>> values) {
  for (const auto& [name, value] : values) {
    const char* old = std::getenv(name);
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

}  // namespace tessivo::test
