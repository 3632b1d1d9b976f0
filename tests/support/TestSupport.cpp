/*
 * Gives tests a scratch folder that lasts as long as its object, and one shared Italian collator.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace tessivo::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessivo-XXXXXX").string();
  // Replaces the X's in place, so the buffer must be writable and afterwards holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  FPath = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A failed removal must not throw out of a destructor.
  std::filesystem::remove_all(FPath, ignored);
}

std::string TempDir::Write(const std::string& name, std::string_view bytes) const {
  const std::filesystem::path path = FPath / name;
  // Creates no parent folders; binary keeps line ends as given.
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

const WordCollator& Italian() {
  static const WordCollator collator("it_IT");
  return collator;
}

}  // namespace tessivo::test
