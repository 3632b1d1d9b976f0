/*
 * Reads and writes the lesson, and reads the results folder, as keys of INI files, the user's file
 * ahead of the system's. Reading goes through the files in order and settles each choice on its
 * own, so one lesson can mix values from several files. Writing first reads the system files
 * alone, then stores in the user's file just what differs from them. The words written for a
 * choice must be those its parser accepts, or it would not be read back.
 */
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <optional>

namespace tessivo {

namespace {

constexpr QLatin1StringView kFile("/tessivo/tessivo.conf");
const QString kHideKey = QStringLiteral("lezione/nascondere");
const QString kCaseKey = QStringLiteral("lezione/scrivi");
const QString kWordsKey = QStringLiteral("lezione/parole_per_partita");
const QString kListsKey = QStringLiteral("liste/sempre");
const QString kResultsFolderKey = QStringLiteral("risultati/cartella");
const QString kAll = QStringLiteral("tutte");

// Anything but capitals and small letters becomes "lista". caseFrom compares with these same
// words, so changing one makes existing files lose that choice.
QString caseKey(LetterCase letterCase) {
  switch (letterCase) {
    case LetterCase::Capitals:
      return QStringLiteral("maiuscolo");
    case LetterCase::Small:
      return QStringLiteral("minuscolo");
    case LetterCase::AsInList:
      break;
  }
  return QStringLiteral("lista");
}

// Tries hideKey on each target, so the parser has no table of its own; a target left out of
// kHideTargets could be written but not read back. A missing key arrives as empty text, matches
// nothing and gives nullopt.
std::optional<HideTarget> hideFrom(const QVariant& value) {
  const QString key = value.toString().trimmed().toLower();
  for (const HideTarget target : kHideTargets) {
    if (hideKey(target) == key) return target;
  }
  return std::nullopt;
}

std::optional<LetterCase> caseFrom(const QVariant& value) {
  const QString key = value.toString().trimmed().toLower();
  for (const LetterCase letterCase : kLetterCases) {
    if (caseKey(letterCase) == key) return letterCase;
  }
  return std::nullopt;
}

// 0 is a real answer (all words), so a value that makes no sense needs nullopt: "tutte" and "0"
// give 0, "20" gives 20, "15" and "abc" give nullopt.
std::optional<int> wordsFrom(const QVariant& value) {
  const QString text = value.toString().trimmed().toLower();
  if (text == kAll) return 0;
  bool number = false;
  const int words = text.toInt(&number);
  if (!number || std::find(kWordsPerGameChoices.begin(), kWordsPerGameChoices.end(), words) ==
                     kWordsPerGameChoices.end()) {
    return std::nullopt;
  }
  return words;
}

// Each choice from the first of `files` that has a sensible value for it, over `lesson`.
Lesson readFrom(const QStringList& files, Lesson lesson) {
  bool hideFound = false, caseFound = false, wordsFound = false, listsFound = false;
  for (const QString& file : files) {
    const QSettings settings(file, QSettings::IniFormat);
    if (!listsFound && settings.contains(kListsKey)) {
      // Full paths only: a relative one would depend on where the game is started.
      lesson.listsInPlay.clear();
      for (const QString& path : settings.value(kListsKey).toStringList()) {
        const QString trimmed = path.trimmed();
        if (QDir::isAbsolutePath(trimmed) && !lesson.listsInPlay.contains(trimmed) &&
            lesson.listsInPlay.size() < kListsInPlay) {
          lesson.listsInPlay << trimmed;
        }
      }
      // Set even when the list stays empty: setLesson writes an empty value for "no lists", and
      // that must hide the lists of later files.
      listsFound = true;
    }
    // A missing or unknown value leaves hideFound false, so the next file is asked.
    if (const auto hide = hideFrom(settings.value(kHideKey)); hide && !hideFound) {
      lesson.hide = *hide;
      hideFound = true;
    }
    if (const auto letterCase = caseFrom(settings.value(kCaseKey)); letterCase && !caseFound) {
      lesson.letterCase = *letterCase;
      caseFound = true;
    }
    if (const auto words = wordsFrom(settings.value(kWordsKey)); words && !wordsFound) {
      lesson.wordsPerGame = *words;
      wordsFound = true;
    }
  }
  return lesson;
}

// Whether `file` is there but cannot be read as a settings file.
bool isNoSettingsFile(const QString& file) {
  const QSettings settings(file, QSettings::IniFormat);
  settings.allKeys();  // reads the file, which sets the status
  // A missing file is no format error, and neither is one that may not be opened, so setLesson
  // does not remove those.
  return settings.status() == QSettings::FormatError;
}

QString defaultUserFile() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return folder.isEmpty() ? QString() : folder + kFile;
}

QStringList defaultSystemFiles() {
  QStringList files;
  QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
  // The first is the user's own.
  if (!folders.isEmpty()) folders.removeFirst();
  for (const QString& folder : folders) files << folder + kFile;
  return files;
}

}  // namespace

QString hideKey(HideTarget target) {
  switch (target) {
    case HideTarget::AnyLetter:
      break;
    case HideTarget::Vowels:
      return QStringLiteral("vocali");
    case HideTarget::Doubles:
      return QStringLiteral("doppie");
    case HideTarget::Digraphs:
      return QStringLiteral("gn-gl-sc-ch-gh");
    case HideTarget::CuQu:
      return QStringLiteral("cu-qu-cqu");
    case HideTarget::LetterH:
      return QStringLiteral("acca");
    case HideTarget::Accents:
      return QStringLiteral("accenti");
  }
  return QStringLiteral("lettera");
}

Settings::Settings() : Settings(defaultUserFile(), defaultSystemFiles()) {}

Settings::Settings(QString userFile, QStringList systemFiles)
    : m_userFile(std::move(userFile)), m_systemFiles(std::move(systemFiles)) {}

// The user's file comes first because the readers take the first sensible value.
QStringList Settings::files() const {
  QStringList files = m_systemFiles;
  if (!m_userFile.isEmpty()) files.prepend(m_userFile);
  return files;
}

Lesson Settings::lesson() const {
  return readFrom(files(), {});
}

bool Settings::setLesson(const Lesson& lesson) const {
  if (m_userFile.isEmpty()) return false;
  // With the user's file included, a choice already stored there would equal its own default and
  // be removed. Example: the system says 10; choosing 20 writes 20, choosing 10 again removes the
  // key.
  const Lesson defaults = readFrom(m_systemFiles, {});
  // A file that is no settings file at all holds nothing to keep, and would never be written
  // again: it is replaced.
  if (isNoSettingsFile(m_userFile)) QFile::remove(m_userFile);
  QSettings settings(m_userFile, QSettings::IniFormat);
  const auto keep = [&](const QString& key, bool differs, const QString& value) {
    if (differs) {
      settings.setValue(key, value);
    } else {
      settings.remove(key);
    }
  };
  keep(kHideKey, lesson.hide != defaults.hide, hideKey(lesson.hide));
  keep(kCaseKey, lesson.letterCase != defaults.letterCase, caseKey(lesson.letterCase));
  keep(kWordsKey, lesson.wordsPerGame != defaults.wordsPerGame,
       lesson.wordsPerGame > 0 ? QString::number(lesson.wordsPerGame) : kAll);
  // The comparison counts order, so the same paths in another order are written.
  if (lesson.listsInPlay == defaults.listsInPlay) {
    settings.remove(kListsKey);
  } else if (lesson.listsInPlay.isEmpty()) {
    settings.setValue(kListsKey, QString());  // none, whatever the school's default
  } else {
    settings.setValue(kListsKey, lesson.listsInPlay);
  }
  // Writes the file now; otherwise the destructor would do it after the status had been returned.
  settings.sync();
  return settings.status() == QSettings::NoError;
}

QString Settings::resultsFolder() const {
  for (const QString& file : files()) {
    const QSettings settings(file, QSettings::IniFormat);
    // A missing key gives empty text, which is no absolute path, so the search goes on.
    const QString folder = settings.value(kResultsFolderKey).toString().trimmed();
    // A relative folder would depend on where the game is started.
    if (QDir::isAbsolutePath(folder)) return QDir::cleanPath(folder);
  }
  return {};
}

}  // namespace tessivo
