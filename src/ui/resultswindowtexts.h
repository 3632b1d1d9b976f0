#pragma once

#include <QString>
#include <vector>

#include "results/misses.h"
#include "results/resultserror.h"

namespace tessivo {

// What a teacher reads when the pupils' results cannot be had or kept: one Italian sentence
// that names the file (and the pupil, where one is meant) and says what is wrong, without a
// final full stop (the error box adds it).
QString resultsErrorText(const ResultsError& error);

// The one sentence, with its full stop, that names the result files of the folder that could
// not be read and why; empty when there are none.
QString unreadableFilesText(const std::vector<ResultsError>& unreadable);

// A difficulty as a teacher names it: "doppie", "accenti", "H", …
QString missKindName(MissKind kind);

}  // namespace tessivo
