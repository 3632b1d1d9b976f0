#include "lists/listfolder.h"

#include <dirent.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include "core/error.h"
#include "core/systemerror.h"

namespace tessivo {

namespace {

// Where the lists are inside a folder of data files (XDG_DATA_HOME, XDG_DATA_DIRS).
constexpr std::string_view kDataListFolder = "tessivo/tutte_le_liste/";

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

// `folder` and `rest` with one '/' between them.
std::string joined(std::string_view folder, std::string_view rest) {
  std::string path(folder);
  if (path.empty() || path.back() != '/') path.push_back('/');
  path += rest;
  return path;
}

bool isAbsolute(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

[[noreturn]] void throwUnreadable(const std::string& folder, int err) {
  throw Error("La cartella delle liste \"" + folder +
              "\" non si può leggere: " + systemErrorText(err));
}

}  // namespace

std::string listFolderIn(std::string_view programFolder) {
  return joined(programFolder, "tutte_le_liste/");
}

std::string userListFolder() {
  const std::string_view dataHome = environment("XDG_DATA_HOME");
  const std::string_view home = environment("HOME");
  if (isAbsolute(dataHome)) return joined(dataHome, kDataListFolder);
  if (isAbsolute(home)) return joined(joined(home, ".local/share"), kDataListFolder);
  return {};
}

std::vector<std::string> listFolders(std::string_view programFolder) {
  std::vector<std::string> folders;
  if (std::string user = userListFolder(); !user.empty()) folders.push_back(std::move(user));

  std::string_view dataDirs = environment("XDG_DATA_DIRS");
  if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
  while (!dataDirs.empty()) {
    const std::size_t colon = dataDirs.find(':');
    const std::string_view dir = dataDirs.substr(0, colon);
    if (isAbsolute(dir)) folders.push_back(joined(dir, kDataListFolder));
    dataDirs = colon == std::string_view::npos ? std::string_view() : dataDirs.substr(colon + 1);
  }

  folders.push_back(listFolderIn(programFolder));
  return folders;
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
