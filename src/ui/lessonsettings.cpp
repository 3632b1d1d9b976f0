/*
 * Reads a lesson from several INI files in order of precedence and writes it back to the user's
 * file alone. Reading settles each choice separately, from the first file with a valid value.
 * Writing first works out the lesson the system files alone would give, then stores just the
 * choices that differ from it. Both directions use the keys in the choice tables, so a key changed
 * there makes values already stored unreadable.
 */
#include "ui/lessonsettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <algorithm>
#include <optional>

#include "core/settingsfiles.h"

namespace tessivo {

namespace {

const QString kHideKey = QStringLiteral("lezione/nascondere");
const QString kCaseKey = QStringLiteral("lezione/scrivi");
const QString kWordsKey = QStringLiteral("lezione/parole_per_partita");
const QString kListsKey = QStringLiteral("liste/sempre");
const QString kAll = QStringLiteral("tutte");

// Case and surrounding spaces do not matter. A missing entry reads as empty text, matches no key
// and gives nullopt, just like an unknown word, so the caller goes on to the next file.
std::optional<HideTarget> hideFrom(const QVariant& value) {
  const QString key = value.toString().trimmed().toLower();
  for (const HideChoice& choice : hideChoices()) {
    if (choice.key == key) return choice.target;
  }
  return std::nullopt;
}

std::optional<LetterCase> caseFrom(const QVariant& value) {
  const QString key = value.toString().trimmed().toLower();
  for (const CaseChoice& choice : caseChoices()) {
    if (choice.key == key) return choice.letterCase;
  }
  return std::nullopt;
}

std::optional<int> wordsFrom(const QVariant& value) {
  const QString text = value.toString().trimmed().toLower();
  if (text == kAll) return 0;
  // The flag is needed because toInt() returns 0 for text that is no number, and 0 is itself a
  // valid choice meaning all words.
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
    // Here the presence of the key decides, not its value: the lists come whole from the first
    // file that has it and are never merged. An entry with no usable path therefore still counts
    // and means no lists, hiding those of later files.
    if (!listsFound && settings.contains(kListsKey)) {
      // Full paths only: a relative one would depend on where the game is started.
      lesson.listsInPlay.clear();
      for (const QString& path : settings.value(kListsKey).toStringList()) {
        const QString trimmed = path.trimmed();
        // Compared after trimming, so the same path with extra spaces is not added twice. Paths
        // beyond the first kListsInPlay accepted ones are dropped.
        if (QDir::isAbsolutePath(trimmed) && !lesson.listsInPlay.contains(trimmed) &&
            lesson.listsInPlay.size() < kListsInPlay) {
          lesson.listsInPlay << trimmed;
        }
      }
      listsFound = true;
    }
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
  return settings.status() == QSettings::FormatError;
}

}  // namespace

Lesson readLesson() {
  return readFrom(settingsFiles(), {});
}

bool writeLesson(const Lesson& lesson) {
  const QString file = userSettingsFile();
  if (file.isEmpty()) return false;
  // Read without the user's file. Were it included, a stored "doppie" would equal the lesson's
  // "doppie", look like a default and be removed.
  const Lesson defaults = readFrom(systemSettingsFiles(), {});
  // A file that is no settings file at all holds nothing to keep, and would never be written
  // again: it is replaced.
  if (isNoSettingsFile(file)) QFile::remove(file);
  QSettings settings(file, QSettings::IniFormat);
  // Removing the key when the value equals the default also clears an older choice left in the
  // file.
  const auto keep = [&](const QString& key, bool differs, const QString& value) {
    if (differs) {
      settings.setValue(key, value);
    } else {
      settings.remove(key);
    }
  };
  keep(kHideKey, lesson.hide != defaults.hide, hideChoice(lesson.hide).key);
  QString caseKey;
  for (const CaseChoice& choice : caseChoices()) {
    if (choice.letterCase == lesson.letterCase) caseKey = choice.key;
  }
  keep(kCaseKey, lesson.letterCase != defaults.letterCase, caseKey);
  // Zero words per game means all, and is written as the word "tutte" instead of a number.
  keep(kWordsKey, lesson.wordsPerGame != defaults.wordsPerGame,
       lesson.wordsPerGame > 0 ? QString::number(lesson.wordsPerGame) : kAll);
  // The comparison takes order into account: the same paths in another order count as a difference
  // and are written.
  if (lesson.listsInPlay == defaults.listsInPlay) {
    settings.remove(kListsKey);
  } else if (lesson.listsInPlay.isEmpty()) {
    settings.setValue(kListsKey, QString());  // none, whatever the school's default
  } else {
    settings.setValue(kListsKey, lesson.listsInPlay);
  }
  // Writes the file now, so that the status checked next covers the writing; left to the
  // destructor, a failure would come after the result was returned.
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace tessivo
