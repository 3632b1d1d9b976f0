#include "lists/listfolder.h"

#include <dirent.h>

#include <cerrno>
#include <memory>

#include "core/error.h"
#include "core/systemerror.h"

namespace tessivo {

namespace {

bool endsWithTxt(std::string_view name) {
  constexpr std::string_view kTxt = ".txt";
  if (name.size() < kTxt.size()) return false;
  const std::string_view ext = name.substr(name.size() - kTxt.size());
  for (std::size_t i = 0; i < kTxt.size(); ++i) {
    char c = ext[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kTxt[i]) return false;
  }
  return true;
}

[[noreturn]] void throwUnreadable(const std::string& folder, int err) {
  throw Error("La cartella delle liste \"" + folder +
              "\" non si può leggere: " + systemErrorText(err));
}

}  // namespace

std::string listFolderIn(std::string_view programFolder) {
  std::string folder(programFolder);
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  folder += "tutte_le_liste/";
  return folder;
}

std::vector<std::string> findListFiles(const std::string& folder) {
  std::vector<std::string> names;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
  if (!dir) {
    const int err = errno;
    if (err == ENOENT) return names;
    throwUnreadable(folder, err);
  }
  for (;;) {
    errno = 0;  // readdir leaves it alone at the end of the folder and sets it on a failure
    const dirent* entry = ::readdir(dir.get());
    if (!entry) break;
    const std::string_view name = entry->d_name;
    if (endsWithTxt(name)) names.emplace_back(name);
  }
  if (const int err = errno; err != 0) throwUnreadable(folder, err);
  return names;
}

std::string listName(std::string_view fileName, std::string_view suffix) {
  const std::size_t at = fileName.find(suffix);
  return std::string(at == std::string_view::npos ? fileName : fileName.substr(0, at));
}

}  // namespace tessivo
